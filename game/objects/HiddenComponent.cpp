#include "objects/HiddenComponent.h"

const NComponentTableRow HiddenComponent::CreationRow{&NComponentTableRow::Handle<HiddenComponent>, {"Hidden"}};

HiddenComponent::HiddenComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString HiddenComponent::GetSerialDataTag()
{
	static const NHashedString tag("Hidden", false);
	return tag;
}

void HiddenComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
