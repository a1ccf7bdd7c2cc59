// Campaign selection: the lists, prefixes and sub-palette atlas of the campaign a run plays.
#include "app/TavrinGame.h"

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "data/NDefMgr.h"
#include "entity/NDataComponent.h"
#include "entity/NScriptComponent.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"
#include "render/NImage.h"
#include "render/NRenderer.h"
#include "world/DynWorldEntity.h"
#include "world/WorldMesh.h"

namespace
{

// Replaces list with the children named childName of block in the campaign, then of the kernel.
void FillList(NUtilVector<NDefFileNode>& list, const NDefFileNode& campaign, const NDefFileNode& kernel,
              const char* block, const char* childName)
{
	list.clear();
	const NHashedString blockName(block);
	const NHashedString name(childName);
	for (const NDefFileNode* root : {&campaign, &kernel})
		for (NDefFileNodeIterator it = root->GetChildByName(blockName).IterBegin(name); it; it.Advance())
			list.push(it.Get());
}

void FlushRenderable(NEntity* entity)
{
	if (entity == nullptr)
		return;
	if (NRenderableComponent* renderable = entity->GetComponent<NRenderableComponent>())
		renderable->FlushParams();
}

void RefreshSubpalette(NEntity* entity)
{
	if (entity == nullptr)
		return;
	if (NSpriteComponent* sprite = entity->GetComponent<NSpriteComponent>())
		sprite->TrySubpaletteLookup();
}

} // namespace

void TavrinGame::SelectCampaign(NString const& campaignName)
{
	// The session entities come first: they exist for every selection, even of a missing campaign.
	BuildSessionEntity();
	if (seedRerollPending)
		RerollFixedTimeSeed(seedRerollArgument);
	BuildWorldLootEntity();
	BuildProcGenEntity();
	BuildSessionEventEntity();

	NDefMgr* defs = NDefMgr::GetInstance();
	const NDefFileNode& campaignRoot = defs->GetDefMapRef(NHashedString(campaignName.getString()));
	const NDefFileNode& campaign = campaignRoot.GetChildByName(NHashedString("Campaign"));
	const NString kernelName = campaign.GetChildByName(NHashedString("Kernel")).GetKeyValue(NHashedString("Cooked"));
	// Fetching the kernel may grow the manager's cache; the campaign node is copied first so that no
	// reference into the cache is held across the fetch.
	const NDefFileNode campaignCopy = campaign;
	const NDefFileNode& kernelRoot = defs->GetDefMapRef(NHashedString(kernelName.getString()));
	const NDefFileNode kernel = kernelRoot.GetChildByName(NHashedString("Kernel"));

	FillList(campaignMaps, campaignCopy, kernel, "Maps", "Map");
	FillList(campaignSwatches, campaignCopy, kernel, "Swatches", "Swatch");
	FillList(campaignPalettes, campaignCopy, kernel, "Palettes", "Palette");
	guidQCells.clear();

	const NDefFileNode& preLoad = campaignCopy.GetChildByName(NHashedString("PreLoad"));
	for (NDefFileNodeIterator it = preLoad.IterBegin(NHashedString("Entity")); it; it.Advance())
	{
		const NHashedString name(it.Get().GetKeyValue(NHashedString("Name")).getString());
		const NHashedString file(it.Get().GetKeyValue(NHashedString("Filename")).getString());
		defs->MapNameToFilename(name, file);
		(void)defs->GetDefByName(name);
	}

	if (playerEntity != nullptr)
	{
		NScriptComponent* script = playerEntity->GetComponent<NScriptComponent>();
		if (script != nullptr && playerEntity->GetComponent<NDataComponent>() != nullptr)
		{
			const NDefFileNode& initPlayer =
			    campaignCopy.GetChildByName(NHashedString("Metadata")).GetChildByName(NHashedString("InitPlayer"));
			const NHandle self = GetHandle(playerEntity);
			script->RunFunctionNode(initPlayer, self, self);
			NEntityFactory::PostBuildEntity(playerEntity, NUtilVector<NHashedString>(), NHandle());
		}
	}

	campaignPrefix = campaignCopy.GetKeyValue(NHashedString("ID")) + "_";
	kernelPrefix = kernel.GetKeyValue(NHashedString("ID")) + "_";

	const NDefFileNode& subpalettes =
	    defs->GetDefMapRef(NHashedString((campaignPrefix + "Subpalettes.ndd").getString()));
	const NDefFileNode subpaletteCopy = subpalettes;
	const NString atlasFile = campaignPrefix + "Subpalettes.bmp";
	NImage atlas;
	if (!atlas.loadBMP(atlasFile.getString()))
		atlas.free();
	NSpriteComponent::UploadSubPalAtlas(subpaletteCopy, atlas);
	FlushRenderable(worldEntity);
	FlushRenderable(dynWorldEntity);
	if (NRenderer* renderer = NRenderer::Instance; renderer != nullptr && renderer->IsInitialised())
	{
		renderer->unloadTexture(NHashedString("Texture_Subpalette_Atlas"));
		(void)renderer->loadTexture(atlasFile.getString(), NHashedString("Texture_Subpalette_Atlas"), nullptr);
	}
	WorldMesh::UploadSubPalAtlas(subpaletteCopy);

	for (uint32_t i = 0; i < DynamicEntities.Count; ++i)
		RefreshSubpalette(DynamicEntities.Data[i]);
	for (NUtilMapIter<NEntity*, NHashedString> it(PersistentEntities); it.IsValid(); it.next())
		RefreshSubpalette(it.GetValue());
	RefreshSubpalette(playerEntity);
	atlas.free();
}
