#include <cstdio>

#include "presentation/NGameView.h"
#include "presentation/NPlainEntity.h"
#include "presentation/NPresentationLinks.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"

NPlainEntity::NPlainEntity(EEnforcement) : NActorEntity(EEnforcement_None)
{
	AddComponent<NRenderableComponent>();
	NPresentationLinks::Get().AddPlainComponents(this, NGameView::Get().GetCamera());
}

NPlainEntity::~NPlainEntity()
{
	NRenderableComponent* renderables = GetComponent<NRenderableComponent>();
	if (renderables == nullptr)
		return;
	// Only what was handed to AddRenderable goes back to the code that made it. Anything else in the
	// renderable component was registered there by one of the entity's own components (the sprite of
	// an entity built from definitions) and belongs to it: left there, it is deleted with the
	// components, where taking it out would leave it to nobody.
	for (uint32_t i = 0; i < HandedNames.Count; ++i)
	{
		NRenderableInterface* renderable = renderables->GetRenderableByName(HandedNames.Data[i]);
		if (renderable == nullptr)
			continue;
		// Renderables made by the game may outlive this entity: they must not ask it for parameters.
		if (renderable->GetDeferredSPI() == this)
			renderable->SetDeferredSPI(nullptr);
		if (NRenderer::Instance != nullptr)
			NRenderer::Instance->RemoveRenderableFromAll(renderable);
		renderables->Renderables.remove(HandedNames.Data[i]);
	}
}

void NPlainEntity::AddRenderable(NRenderableInterface* renderable, NMaterialInterface* material, NHashedString group)
{
	GroupName = group;
	renderable->SetDeferredSPI(this);
	if (material != nullptr)
		renderable->Material = material;
	NRenderer::GetInstance()->AddRenderableToRenderGroup(renderable, group);
	char name[32];
	std::snprintf(name, sizeof(name), "__PLAIN_%d", PlainEntityRenderableNum);
	++PlainEntityRenderableNum;
	if (NRenderableComponent* renderables = GetComponent<NRenderableComponent>())
	{
		renderables->AddRenderable(renderable, NHashedString(name));
		HandedNames.push(NHashedString(name));
	}
}
