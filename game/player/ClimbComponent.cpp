#include "player/ClimbComponent.h"

const NComponentTableRow ClimbComponent::CreationRow{&NComponentTableRow::Handle<ClimbComponent>, {"Climb"}};

ClimbComponent::ClimbComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString ClimbComponent::GetSerialDataTag()
{
	static const NHashedString tag("Climb", false);
	return tag;
}

void ClimbComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
