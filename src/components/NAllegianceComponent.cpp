#include "components/NAllegianceComponent.h"

const NComponentTableRow NAllegianceComponent::CreationRow{&NComponentTableRow::Handle<NAllegianceComponent>,
                                                           {"Allegiance", "Alleg"}};

NAllegianceComponent::NAllegianceComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NAllegianceComponent::GetSerialDataTag()
{
	static const NHashedString tag("Allegiance", false);
	return tag;
}

void NAllegianceComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
