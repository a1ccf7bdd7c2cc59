#include "combat/EquipmentComponent.h"

const NComponentTableRow EquipmentComponent::CreationRow{&NComponentTableRow::Handle<EquipmentComponent>,
                                                         {"Equipment"}};

EquipmentComponent::EquipmentComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString EquipmentComponent::GetSerialDataTag()
{
	static const NHashedString tag("Equipment", false);
	return tag;
}

void EquipmentComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
