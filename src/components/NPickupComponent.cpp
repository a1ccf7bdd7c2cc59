#include "components/NPickupComponent.h"

const NComponentTableRow NPickupComponent::CreationRow{&NComponentTableRow::Handle<NPickupComponent>, {"Pickup"}};

NPickupComponent::NPickupComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NPickupComponent::GetSerialDataTag()
{
	static const NHashedString tag("Pickup", false);
	return tag;
}

void NPickupComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
