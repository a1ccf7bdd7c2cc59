// The legacy list as a dialog callback: with the dialog box only.
#include "objects/LegacyComponent.h"

#include "core/NEntity.h"
#include "ui/NDialogProviderComponent.h"

BaseNode* LegacyComponent::OutputDialogTree(NDialogProviderComponent* provider, NHandle handle, const NDefFileNode&,
                                            BaseNode* parent)
{
	if (provider == nullptr)
		return nullptr;
	const LegacyComponent* legacy = Resolve<LegacyComponent>(provider);
	if (legacy == nullptr)
		legacy = Resolve<LegacyComponent>(handle.Get());
	const NDefFileNode collection = BuildCollection(legacy);
	return provider->BuildTree_Rec(collection, parent);
}
