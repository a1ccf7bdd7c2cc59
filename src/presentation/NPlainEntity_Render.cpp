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
	if (NRenderableComponent* renderables = GetComponent<NRenderableComponent>())
	{
		// Renderables made by the game may outlive this entity: they must not ask it for parameters.
		for (NUtilMapIter<NRenderableInterface*, NHashedString> it(renderables->Renderables); it.IsValid(); it.next())
		{
			if (it.GetValue() != nullptr && it.GetValue()->GetDeferredSPI() == this)
				it.GetValue()->SetDeferredSPI(nullptr);
		}
		renderables->RemoveRenderables();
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
		renderables->AddRenderable(renderable, NHashedString(name));
}
