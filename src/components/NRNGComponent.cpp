#include "components/NRNGComponent.h"

const NComponentTableRow NRNGComponent::CreationRow{&NComponentTableRow::Handle<NRNGComponent>, {"RNG"}};

NRNGComponent::NRNGComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	SortKey = -100;
}

NHashedString NRNGComponent::GetSerialDataTag()
{
	static const NHashedString tag("RNG", false);
	return tag;
}

void NRNGComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
