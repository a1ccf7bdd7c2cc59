#include "physics/NWalkComponent.h"

const NComponentTableRow NWalkComponent::CreationRow{&NComponentTableRow::Handle<NWalkComponent>, {"Walk"}};

NWalkComponent::NWalkComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NWalkComponent::GetSerialDataTag()
{
	static const NHashedString tag("Walk", false);
	return tag;
}

void NWalkComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
