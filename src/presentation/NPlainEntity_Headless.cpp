#include "presentation/NGameView.h"
#include "presentation/NPlainEntity.h"
#include "presentation/NPresentationLinks.h"

// Without a renderer the plain entity has no renderable component and nothing to draw.
NPlainEntity::NPlainEntity(EEnforcement) : NActorEntity(EEnforcement_None)
{
	NPresentationLinks::Get().AddPlainComponents(this, NGameView::Get().GetCamera());
}

NPlainEntity::~NPlainEntity() = default;

void NPlainEntity::AddRenderable(NRenderableInterface*, NMaterialInterface*, NHashedString group)
{
	GroupName = group;
}
