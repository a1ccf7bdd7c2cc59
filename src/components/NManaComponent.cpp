#include "components/NManaComponent.h"

const NComponentTableRow NManaComponent::CreationRow{&NComponentTableRow::Handle<NManaComponent>, {"Mana"}};

NManaComponent::NManaComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NManaComponent::GetSerialDataTag()
{
	static const NHashedString tag("Mana", false);
	return tag;
}

void NManaComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
