#include "objects/LegacyComponent.h"

const NComponentTableRow LegacyComponent::CreationRow{&NComponentTableRow::Handle<LegacyComponent>, {"Legacy"}};

LegacyComponent::LegacyComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString LegacyComponent::GetSerialDataTag()
{
	static const NHashedString tag("Legacy", false);
	return tag;
}

void LegacyComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

BaseNode* LegacyComponent::OutputDialogTree(NDialogProviderComponent*, NHandle, NDefFileNode const&, BaseNode*)
{
	return nullptr;
}
