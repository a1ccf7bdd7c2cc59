#include "ui/NPopupComponent.h"

const NComponentTableRow NPopupComponent::CreationRow{&NComponentTableRow::Handle<NPopupComponent>, {"Popup"}};

NPopupComponent::NPopupComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NPopupComponent::GetSerialDataTag()
{
	static const NHashedString tag("Popup", false);
	return tag;
}

void NPopupComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
