/*
 * Ties the definition tag "HUD" to the component's creation row and answers the same name as its
 * serial tag.
 */
#include "frontend/HUDComponent.h"

const NComponentTableRow HUDComponent::CreationRow{&NComponentTableRow::Handle<HUDComponent>, {"HUD"}};

HUDComponent::HUDComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString HUDComponent::GetSerialDataTag()
{
	static const NHashedString tag("HUD", false);
	return tag;
}

void HUDComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
