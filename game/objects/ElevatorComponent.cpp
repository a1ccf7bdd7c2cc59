#include "objects/ElevatorComponent.h"

const NComponentTableRow ElevatorComponent::CreationRow{&NComponentTableRow::Handle<ElevatorComponent>, {"Elevator"}};

ElevatorComponent::ElevatorComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString ElevatorComponent::GetSerialDataTag()
{
	static const NHashedString tag("Elevator", false);
	return tag;
}

void ElevatorComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
