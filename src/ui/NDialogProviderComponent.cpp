#include "ui/NDialogProviderComponent.h"

const NComponentTableRow NDialogProviderComponent::CreationRow{&NComponentTableRow::Handle<NDialogProviderComponent>,
                                                               {"DialogProvider"}};

NDialogProviderComponent::NDialogProviderComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NDialogProviderComponent::GetSerialDataTag()
{
	static const NHashedString tag("DialogProvider", false);
	return tag;
}

void NDialogProviderComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
