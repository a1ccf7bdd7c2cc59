#include "components/NInventoryComponent.h"

const NComponentTableRow NInventoryComponent::CreationRow{&NComponentTableRow::Handle<NInventoryComponent>,
                                                          {"Inventory"}};

NInventoryComponent::NInventoryComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NInventoryComponent::GetSerialDataTag()
{
	static const NHashedString tag("Inventory", false);
	return tag;
}

void NInventoryComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
