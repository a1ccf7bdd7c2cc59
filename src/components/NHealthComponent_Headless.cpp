#include "components/NHealthComponent.h"

// A build without a renderer has no sprite, renderable or delete components: its entities never
// enter a hurt state, never blink and are not deleted by their health.
bool NHealthComponent::OwnerHasSprite()
{
	return false;
}

void NHealthComponent::SetOwnerPaletteOverride(NHashedString) {}

void NHealthComponent::SetOwnerVisibility(bool) {}

void NHealthComponent::DeleteOwnerForGood() {}
