#include "objects/RadialComponent.h"

const NComponentTableRow RadialComponent::CreationRow{&NComponentTableRow::Handle<RadialComponent>, {"Radial"}};

RadialComponent::RadialComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString RadialComponent::GetSerialDataTag()
{
	static const NHashedString tag("Radial", false);
	return tag;
}

void RadialComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
