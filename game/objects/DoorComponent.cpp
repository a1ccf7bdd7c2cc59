#include "objects/DoorComponent.h"

const NComponentTableRow DoorComponent::CreationRow{&NComponentTableRow::Handle<DoorComponent>, {"Door"}};

DoorComponent::DoorComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString DoorComponent::GetSerialDataTag()
{
	static const NHashedString tag("Door", false);
	return tag;
}

void DoorComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
