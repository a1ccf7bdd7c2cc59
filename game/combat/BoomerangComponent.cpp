#include "combat/BoomerangComponent.h"

const NComponentTableRow BoomerangComponent::CreationRow{&NComponentTableRow::Handle<BoomerangComponent>,
                                                         {"Boomerang"}};

BoomerangComponent::BoomerangComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString BoomerangComponent::GetSerialDataTag()
{
	static const NHashedString tag("Boomerang", false);
	return tag;
}

void BoomerangComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
