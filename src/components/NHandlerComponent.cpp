#include "components/NHandlerComponent.h"

const NComponentTableRow NHandlerComponent::CreationRow{&NComponentTableRow::Handle<NHandlerComponent>, {"Handler"}};

NHandlerComponent::NHandlerComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NHandlerComponent::GetSerialDataTag()
{
	static const NHashedString tag("Handler", false);
	return tag;
}

void NHandlerComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
