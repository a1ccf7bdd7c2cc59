#include "objects/TouchComponent.h"

const NComponentTableRow TouchComponent::CreationRow{&NComponentTableRow::Handle<TouchComponent>, {"Touch"}};

TouchComponent::TouchComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString TouchComponent::GetSerialDataTag()
{
	static const NHashedString tag("Touch", false);
	return tag;
}

void TouchComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
