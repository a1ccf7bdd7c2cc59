/*
 * Hides its entity's renderable whenever a definition is applied, and can remove the entity
 * altogether. ApplyDefinitionData records the "Fully" wish in bFully, and PostLoad acts on it
 * later.
 */
#include "objects/HiddenComponent.h"

#include "components/NDeleteComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "presentation/NRenderableComponent.h"

const NComponentTableRow HiddenComponent::CreationRow{&NComponentTableRow::Handle<HiddenComponent>, {"Hidden"}};

HiddenComponent::HiddenComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void HiddenComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	static const NHashedString FullyKey("Fully", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	// The ^ compares text without regard to case: "TRUE" sets the flag, while "1" leaves it as it
	// was.
	if (node.HasKey(FullyKey) && (node.GetKeyValue(FullyKey) ^ "true"))
		bFully = true;
	UpdateVisibility();
}

void HiddenComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	// The deletion waits for this call, when the base's own load work is done, instead of running
	// while the definition is still being applied.
	if (!bFully)
		return;
	if (NDeleteComponent* deletion = Resolve<NDeleteComponent>(Owner))
		deletion->TryDelete(false);
}

NHashedString HiddenComponent::GetSerialDataTag()
{
	static const NHashedString tag("Hidden", false);
	return tag;
}

void HiddenComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void HiddenComponent::UpdateVisibility()
{
	if (NRenderableComponent* renderable = Resolve<NRenderableComponent>(Owner))
		renderable->SetVisibility(false);
}
