#include "components/NAIComponent.h"

const NComponentTableRow NAIComponent::CreationRow{&NComponentTableRow::Handle<NAIComponent>, {"AI"}};

NAIComponent::NAIComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NAIComponent::GetSerialDataTag()
{
	static const NHashedString tag("AI", false);
	return tag;
}

void NAIComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
