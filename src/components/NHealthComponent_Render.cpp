/*
 * Links the health logic to the owner's sprite, renderable and delete components; each is looked
 * up on every call, and a missing one makes the call do nothing or answer false.
 */
#include "components/NHealthComponent.h"

#include "components/NDeleteComponent.h"
#include "core/NEntity.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"

bool NHealthComponent::OwnerHasSprite()
{
	return Resolve<NSpriteComponent>(this) != nullptr;
}

void NHealthComponent::SetOwnerPaletteOverride(NHashedString name)
{
	if (NSpriteComponent* sprite = Resolve<NSpriteComponent>(this))
	{
		// Set before the lookup, so that the lookup runs with the new name.
		sprite->MySubpaletteOverrideName = name;
		sprite->TrySubpaletteLookup();
	}
}

void NHealthComponent::SetOwnerVisibility(bool visible)
{
	if (NRenderableComponent* renderable = Resolve<NRenderableComponent>(this))
		renderable->SetVisibility(visible);
}

void NHealthComponent::DeleteOwnerForGood()
{
	if (NDeleteComponent* deleter = Resolve<NDeleteComponent>(this))
		deleter->TryDelete(true);
}
