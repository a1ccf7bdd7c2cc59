/*
 * Passes palette names, visibility and the frozen-shadow state on by looking up the components at
 * each call and writing to them directly. Nothing is cached, and a missing component makes the
 * call do nothing.
 */
#include "core/NEntity.h"
#include "presentation/NPresentationLinks.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NShadowComponent.h"
#include "presentation/NSpriteComponent.h"

void NPresentationLinks::PassSubpalettes(NEntity* child, NEntity* parent, bool transmit, bool inherit,
                                         bool overrideOnly)
{
	if (child == nullptr || parent == nullptr)
		return;
	NSpriteComponent* childSprite = child->GetComponent<NSpriteComponent>();
	NSpriteComponent* parentSprite = parent->GetComponent<NSpriteComponent>();
	if (childSprite == nullptr || parentSprite == nullptr)
		return;
	// Transmit wins when both flags are set; with neither, nothing changes.
	if (transmit)
	{
		parentSprite->MySubpaletteName = childSprite->MySubpaletteName;
		// Looked up after each write: first with the new name and the parent's old override, then
		// with both new.
		parentSprite->TrySubpaletteLookup();
		parentSprite->MySubpaletteOverrideName = childSprite->MySubpaletteOverrideName;
		parentSprite->TrySubpaletteLookup();
	}
	else if (inherit)
	{
		if (!overrideOnly)
		{
			childSprite->MySubpaletteName = parentSprite->MySubpaletteName;
			childSprite->TrySubpaletteLookup();
		}
		childSprite->MySubpaletteOverrideName = parentSprite->MySubpaletteOverrideName;
		childSprite->TrySubpaletteLookup();
	}
}

void NPresentationLinks::PassVisibility(NEntity* child, NEntity* parent)
{
	if (child == nullptr || parent == nullptr)
		return;
	NRenderableComponent* childRenderables = child->GetComponent<NRenderableComponent>();
	NRenderableComponent* parentRenderables = parent->GetComponent<NRenderableComponent>();
	// A parent whose component holds no renderables reports false, so the child is hidden.
	if (childRenderables != nullptr && parentRenderables != nullptr)
		childRenderables->SetVisibility(parentRenderables->GetVisibility());
}

void NPresentationLinks::SetShadowStatic(NEntity* entity, bool frozen)
{
	NShadowComponent* shadow = Resolve<NShadowComponent>(entity);
	if (shadow != nullptr)
		shadow->SetStatic(frozen);
}
