#include "components/NMeleeComponent.h"

const NComponentTableRow NMeleeComponent::CreationRow{&NComponentTableRow::Handle<NMeleeComponent>, {"Melee"}};

NMeleeComponent::NMeleeComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NMeleeComponent::GetSerialDataTag()
{
	static const NHashedString tag("Melee", false);
	return tag;
}

void NMeleeComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
