#include "player/SwimComponent.h"

const NComponentTableRow SwimComponent::CreationRow{&NComponentTableRow::Handle<SwimComponent>, {"Swim"}};

SwimComponent::SwimComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString SwimComponent::GetSerialDataTag()
{
	static const NHashedString tag("Swim", false);
	return tag;
}

void SwimComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
