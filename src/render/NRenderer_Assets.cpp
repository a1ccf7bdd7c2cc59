#include "render/NRenderer.h"

#include "render/NIndBuf.h"
#include "render/NMesh.h"
#include "render/NPostMaterial.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NVertBuf.h"

void NRenderer::CreateRootPass()
{
	if (RootPass != nullptr)
		return;
	RootPass = new NRenderPass_Subpasses(EEnforcement_None);
	RootPass->Name = NHashedString("__Vorn_Root_Pass");
	RootPass->bVisible = true;
	RootPass->Parent = nullptr;
	RootPass->bAnchored = false;
}

void NRenderer::DestroyAllManagedAssets()
{
	// The count is read again after each deletion: a destructor may touch the list.
	for (uint32_t i = 0; i < ManagedMaterials.Count; ++i)
	{
		if (ManagedMaterials.Data[i] != nullptr)
		{
			NPostMaterial* material = ManagedMaterials.Data[i];
			ManagedMaterials.Data[i] = nullptr;
			delete material;
		}
	}
	ManagedMaterials.clear();

	for (uint32_t i = 0; i < ManagedQuads.Count; ++i)
	{
		NMesh* quad = ManagedQuads.Data[i];
		if (quad == nullptr)
			continue;
		quad->DeleteBuffers();
		ManagedQuads.Data[i] = nullptr;
		delete quad;
	}
	ManagedQuads.clear();
}

void NRenderer::DestroyAllAssets()
{
	// The root pass's sub-passes live in the pass map and go with DestroyAllRenderPasses.
	delete RootPass;
	RootPass = nullptr;
	DestroyAllRenderTargets();
	DestroyAllRenderPasses();
	DestroyAllRenderGroups();
	DestroyAllManagedAssets();
}
