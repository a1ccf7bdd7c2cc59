#include "objects/ElevatorCallerComponent.h"

const NComponentTableRow ElevatorCallerComponent::CreationRow{&NComponentTableRow::Handle<ElevatorCallerComponent>,
                                                              {"ElevatorCaller"}};

ElevatorCallerComponent::ElevatorCallerComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString ElevatorCallerComponent::GetSerialDataTag()
{
	static const NHashedString tag("ElevatorCaller", false);
	return tag;
}

void ElevatorCallerComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
