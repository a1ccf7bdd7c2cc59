#include "objects/PopComponent.h"

const NComponentTableRow PopComponent::CreationRow{&NComponentTableRow::Handle<PopComponent>, {"Pop"}};

PopComponent::PopComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString PopComponent::GetSerialDataTag()
{
	static const NHashedString tag("Pop", false);
	return tag;
}

void PopComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
