/*
 * Keeps a list of distinct renderables and orders it so that those sharing a shader, technique or
 * material stand next to each other. SortRenderableList passes the pass name through the sort's
 * context to SortRenderables, which compares the keys gathered by CollectKeys.
 */
#include "render/NRenderGroup.h"

#include <cstdint>

#include "core/NSort.h"
#include "render/NMaterial.h"
#include "render/NRenderable.h"
#include "render/NShader.h"

NRenderGroup::NRenderGroup(EEnforcement, NHashedString name) : NRenderPathAsset(EEnforcement_None), Name(name) {}

void NRenderGroup::AddRenderable(NRenderableInterface* r)
{
	Renderables.pushUniqueElement(r);
}

void NRenderGroup::RemoveRenderable(NRenderableInterface* r)
{
	Renderables.eraseElement(r);
}

void NRenderGroup::SortRenderableList(NHashedString passName)
{
	if (!bSorting || Renderables.Count == 0)
		return;
	QuickSort(Renderables.Data, Renderables.Count, &NRenderGroup::SortRenderables, &passName);
}

namespace
{

// The six sort keys of one renderable; a renderable without a material sorts with null keys.
void CollectKeys(NRenderableInterface* r, NHashedString passName, uintptr_t keys[6])
{
	NMaterialInterface* material = r ? r->GetMaterial() : nullptr;
	NTechnique* technique = material ? material->GetTechniqueForPass(passName) : nullptr;
	// Keys are integers because ordering unrelated pointers directly is not well defined. Null
	// becomes the lowest key, so renderables without a technique for this pass come first.
	keys[0] = (uintptr_t)(technique ? technique->Shader : nullptr);
	keys[1] = (uintptr_t)technique;
	keys[2] = (uintptr_t)(material ? material->GetTemplate() : nullptr);
	keys[3] = (uintptr_t)(material ? material->GetInstance() : nullptr);
	keys[4] = (uintptr_t)(r ? r->GetTemplate() : nullptr);
	keys[5] = (uintptr_t)(r ? r->GetInstance() : nullptr);
}

} // namespace

int NRenderGroup::SortRenderables(NRenderableInterface* const* a, NRenderableInterface* const* b, void* context)
{
	const NHashedString passName = context ? *static_cast<NHashedString*>(context) : NHashedString();
	uintptr_t ka[6], kb[6];
	CollectKeys(*a, passName, ka);
	CollectKeys(*b, passName, kb);
	// The first differing key decides, so later keys only order renderables equal in all earlier
	// ones. Addresses vary between runs, and so may the order.
	for (int i = 0; i < 6; ++i)
		if (ka[i] != kb[i])
			return ka[i] < kb[i] ? -1 : 1;
	return 0;
}
