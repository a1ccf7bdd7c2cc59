// Campaign selection: the lists, prefixes and sub-palette atlas of the campaign a run plays.
#include "app/TavrinGame.h"

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "data/NDefMgr.h"
#include "entity/NDataComponent.h"
#include "entity/NScriptComponent.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"
#include "procgen/SeedComponent.h"
#include "render/NImage.h"
#include "render/NRenderer.h"
#include "world/CampaignLoader.h"
#include "world/DynWorldEntity.h"
#include "world/WorldMesh.h"

namespace
{

void FlushRenderable(NEntity* entity)
{
	if (entity == nullptr)
		return;
	if (NRenderableComponent* renderable = entity->GetComponent<NRenderableComponent>())
		renderable->FlushParams();
}

// An entity without a sprite component is passed over, so the callers need not sort their lists
// first.
void RefreshSubpalette(NEntity* entity)
{
	if (entity == nullptr)
		return;
	if (NSpriteComponent* sprite = entity->GetComponent<NSpriteComponent>())
		sprite->TrySubpaletteLookup();
}

} // namespace

// Runs in dependent steps: session entities and seed, campaign lists and prefixes, preloaded
// definitions, the player's setup, and last the sub-palettes with everything that draws from them.
void TavrinGame::SelectCampaign(NString const& campaignName)
{
	// The session entities come first: they exist for every selection, even of a missing campaign.
	sessionEntities.BuildSessionEntity();
	// A waiting reroll by the clock is already done when the new session entity had no seed of its own:
	// its build took the clock a moment ago, and a second take would only log the same seed again.
	const SeedComponent* built = Resolve<SeedComponent>(sessionEntities.GetSessionEntity());
	// Only a waiting reroll without an argument is dropped here. One that carries an argument
	// still runs below, even when the clock seeded the new session entity.
	if (sessionEntities.seedRerollPending && !sessionEntities.seedRerollArgument && built != nullptr &&
	    built->bSeededByClock)
		sessionEntities.seedRerollPending = false;
	if (sessionEntities.seedRerollPending)
		RerollFixedTimeSeed(sessionEntities.seedRerollArgument);
	sessionEntities.BuildWorldLootEntity();
	sessionEntities.BuildProcGenEntity();
	sessionEntities.BuildSessionEventEntity();

	NDefMgr* defs = NDefMgr::GetInstance();
	// Must come before the sub-palette step, which builds both of its file names from the
	// campaignPrefix filled in here.
	CampaignLoader::ReadCampaign(campaignName, campaignMaps, campaignSwatches, campaignPalettes, campaignPrefix,
	                             kernelPrefix);
	// Held as a local object rather than a reference into NDefMgr, because the preloads and the
	// player's script run while its child nodes are still in use.
	const NDefFileNode campaignCopy =
	    defs->GetDefMapRef(NHashedString(campaignName.getString())).GetChildByName(NHashedString("Campaign"));
	rooms.guidQCells.clear();

	const NDefFileNode& preLoad = campaignCopy.GetChildByName(NHashedString("PreLoad"));
	for (NDefFileNodeIterator it = preLoad.IterBegin(NHashedString("Entity")); it; it.Advance())
	{
		const NHashedString name(it.Get().GetKeyValue(NHashedString("Name")).getString());
		const NHashedString file(it.Get().GetKeyValue(NHashedString("Filename")).getString());
		// The name has to be mapped to its file before GetDefByName asks for it. The lookup's
		// result is dropped, as the call is made only for its effect on the manager.
		defs->MapNameToFilename(name, file);
		(void)defs->GetDefByName(name);
	}

	if (playerEntity != nullptr)
	{
		NScriptComponent* script = playerEntity->GetComponent<NScriptComponent>();
		// The data component is only tested for: a player lacking either component skips both the
		// script and PostBuildEntity.
		if (script != nullptr && playerEntity->GetComponent<NDataComponent>() != nullptr)
		{
			const NDefFileNode& initPlayer =
			    campaignCopy.GetChildByName(NHashedString("Metadata")).GetChildByName(NHashedString("InitPlayer"));
			const NHandle self = GetHandle(playerEntity);
			// The player is passed for both handles, and PostBuildEntity follows so that it meets
			// the state the InitPlayer script left.
			script->RunFunctionNode(initPlayer, self, self);
			NEntityFactory::PostBuildEntity(playerEntity, NUtilVector<NHashedString>(), NHandle());
		}
	}

	const NDefFileNode& subpalettes =
	    defs->GetDefMapRef(NHashedString((campaignPrefix + "Subpalettes.ndd").getString()));
	const NDefFileNode subpaletteCopy = subpalettes;
	const NString atlasFile = campaignPrefix + "Subpalettes.bmp";
	NImage atlas;
	// A missing or unreadable atlas does not stop the selection; the upload below still runs, with
	// the freed image.
	if (!atlas.loadBMP(atlasFile.getString()))
		atlas.free();
	NSpriteComponent::UploadSubPalAtlas(subpaletteCopy, atlas);
	FlushRenderable(worldEntity);
	FlushRenderable(dynWorldEntity);
	if (NRenderer* renderer = NRenderer::Instance; renderer != nullptr && renderer->IsInitialised())
	{
		// The new atlas is loaded under the same name as the old one, so the old one is unloaded
		// first.
		renderer->unloadTexture(NHashedString("Texture_Subpalette_Atlas"));
		(void)renderer->loadTexture(atlasFile.getString(), NHashedString("Texture_Subpalette_Atlas"), nullptr);
	}
	WorldMesh::UploadSubPalAtlas(subpaletteCopy);

	// Sprites repeat their lookup only now, after the new atlas is uploaded; done earlier, they
	// would search the previous campaign's sub-palettes. Dynamic entities, persistent entities and
	// the player are held separately, hence three passes.
	for (uint32_t i = 0; i < DynamicEntities.Count; ++i)
		RefreshSubpalette(DynamicEntities.Data[i]);
	for (NUtilMapIter<NEntity*, NHashedString> it(PersistentEntities); it.IsValid(); it.next())
		RefreshSubpalette(it.GetValue());
	RefreshSubpalette(playerEntity);
	atlas.free();
}
