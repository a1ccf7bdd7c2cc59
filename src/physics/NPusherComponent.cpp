#include "physics/NPusherComponent.h"

const NComponentTableRow NPusherComponent::CreationRow{&NComponentTableRow::Handle<NPusherComponent>, {"Pusher"}};

NPusherComponent::NPusherComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NPusherComponent::GetSerialDataTag()
{
	static const NHashedString tag("Pusher", false);
	return tag;
}

void NPusherComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
