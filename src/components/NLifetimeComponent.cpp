#include "components/NLifetimeComponent.h"

const NComponentTableRow NLifetimeComponent::CreationRow{&NComponentTableRow::Handle<NLifetimeComponent>, {"Lifetime"}};

NLifetimeComponent::NLifetimeComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NLifetimeComponent::GetSerialDataTag()
{
	static const NHashedString tag("Lifetime", false);
	return tag;
}

void NLifetimeComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
