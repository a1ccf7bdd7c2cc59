#include "objects/SecretComponent.h"

#include "core/NEntity.h"
#include "objects/TouchComponent.h"
#include "presentation/NRenderableComponent.h"

const NComponentTableRow SecretComponent::CreationRow{&NComponentTableRow::Handle<SecretComponent>, {"Secret"}};

namespace
{
const NHashedString& VisibleKey()
{
	static const NHashedString key("bVisible", false);
	return key;
}
} // namespace

SecretComponent::SecretComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void SecretComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)DoEZLoad(node, VisibleKey(), bVisible);
}

void SecretComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	if (TouchComponent* touch = Resolve<TouchComponent>(Owner))
	{
		touch->dOnTouch.Functions.push(&SecretComponent::OnTouch);
		touch->dOnUntouch.Functions.push(&SecretComponent::OnUntouch);
	}
	if (!bVisible)
	{
		if (NRenderableComponent* renderable = Resolve<NRenderableComponent>(Owner))
			renderable->SetVisibility(false);
	}
}

NHashedString SecretComponent::GetSerialDataTag()
{
	static const NHashedString tag("Secret", false);
	return tag;
}

void SecretComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, VisibleKey(), bVisible);
}

void SecretComponent::OnTouch(NEntity*, NHandle) {}

void SecretComponent::OnUntouch(NEntity* entity, NHandle other)
{
	static const NHashedString RevealedEvent("OnRevealed", false);
	SecretComponent* secret = Resolve<SecretComponent>(entity);
	if (secret == nullptr || secret->bVisible)
		return;
	secret->bVisible = true;
	if (NRenderableComponent* renderable = Resolve<NRenderableComponent>(entity))
		renderable->SetVisibility(true);
	secret->RunEvent(RevealedEvent, entity->GetHandle(), other);
}
