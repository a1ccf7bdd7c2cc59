/*
 * Ties the backdrop entity to its renderable through a renderable component. The constructor takes
 * the renderable from the host, puts it into the backdrop group and registers it under the null
 * name, the key GetBackdropRenderable looks up later. Without a renderable it returns before
 * asking for the renderer.
 */
#include "presentation/NDepthBackdrop.h"

#include "presentation/NDepthBackdropHost.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderer.h"

NDepthBackdrop::NDepthBackdrop(EEnforcement) : NEntity(EEnforcement_None)
{
	NRenderableComponent* component = AddComponent<NRenderableComponent>();
	NRenderableInterface* renderable = NDepthBackdropHost::CallGetNewDepthBackdropRenderable();
	if (renderable == nullptr)
		return;
	NRenderer::GetInstance()->AddRenderableToRenderGroup(renderable,
	                                                     NDepthBackdropHost::CallGetDefaultBackdropGroupName());
	component->AddRenderable(renderable, gNullStr);
}

NDepthBackdrop::~NDepthBackdrop()
{
	// The base entity's destructor runs after this body, so the component can still be looked up
	// here.
	if (NRenderableComponent* component = GetComponent<NRenderableComponent>())
		component->DeleteRenderables();
}

NRenderableInterface* NDepthBackdrop::GetBackdropRenderable()
{
	NRenderableComponent* component = GetComponent<NRenderableComponent>();
	return component != nullptr ? component->GetRenderableByName(gNullStr) : nullptr;
}
