#include "components/NHealthComponent.h"

const NComponentTableRow NHealthComponent::CreationRow{&NComponentTableRow::Handle<NHealthComponent>, {"Health"}};

NHealthComponent::NHealthComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NHealthComponent::GetSerialDataTag()
{
	static const NHashedString tag("Health", false);
	return tag;
}

void NHealthComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
