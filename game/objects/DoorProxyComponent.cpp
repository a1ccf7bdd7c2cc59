#include "objects/DoorProxyComponent.h"

const NComponentTableRow DoorProxyComponent::CreationRow{&NComponentTableRow::Handle<DoorProxyComponent>,
                                                         {"DoorProxy"}};

DoorProxyComponent::DoorProxyComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString DoorProxyComponent::GetSerialDataTag()
{
	static const NHashedString tag("DoorProxy", false);
	return tag;
}

void DoorProxyComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
