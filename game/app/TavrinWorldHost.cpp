/*
 * Answers the tile world's requests by handing them to the game, its rooms and its generation
 * host. A broken block takes the longest path: OnBlockDestroyed drops the loot and builds the
 * sparkle at once, or queues the block while the tick manager is in its post-tick pass.
 * BuildPendingBlockEffects later feeds the queue through the same method, so it has to be called
 * once that pass is over. The queue is the only state kept here.
 */
#include "app/TavrinWorldHost.h"

#include "app/TavrinGame.h"
#include "combat/LootComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "core/NTickableManager.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "world/DynWorldEntity.h"

void TavrinWorldHost::SelectCampaign(const NString& campaign)
{
	Game.SelectCampaign(campaign);
}

bool TavrinWorldHost::LoadMap(const NString& map)
{
	return Game.LoadMap(map);
}

void TavrinWorldHost::ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats,
                                     ProcGenEditorHints* hints)
{
	Game.ProcGenSession(session, stats, hints);
}

void TavrinWorldHost::ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints)
{
	Game.ProcGenMap(record, stats, hints);
}

bool TavrinWorldHost::UsesCopyGenerator()
{
	return Game.bCopyGenerator;
}

void TavrinWorldHost::UseCopyGenerator(bool copy)
{
	Game.bCopyGenerator = copy;
}

bool TavrinWorldHost::CompileRoom(NPoint room, bool earlyPass)
{
	return Game.rooms.CompileRoom(room, earlyPass);
}

void TavrinWorldHost::CreatePendingEntities(bool earlyPass)
{
	Game.rooms.CreatePendingEntities(earlyPass);
}

bool TavrinWorldHost::PlacePlayerAtCheckpoint(NHandle checkpoint)
{
	PlayerBase* player = Cast<PlayerBase>(Game.playerEntity);
	if (player == nullptr)
		return false;
	player->ArriveAtCheckpoint(checkpoint);
	// True means only that the player was told to arrive; the outcome of the arrival is not looked
	// at.
	return true;
}

NString TavrinWorldHost::GetCampaignPrefix()
{
	return Game.campaignPrefix;
}

NMersenne* TavrinWorldHost::GetGenerationStream()
{
	return Game.generationHost.GetGenerationStream();
}

void TavrinWorldHost::OnBlockDestroyed(const NVec2& centre, uint8_t type)
{
	// Entities built now would join the tick manager in the middle of its adoption pass; they wait for
	// the end of the step instead.
	if (NTickableManager::Instance != nullptr && NTickableManager::Instance->bPostTicking)
	{
		// The record holds its own copy of the centre, because the reference passed in need not
		// outlive this call.
		PendingBlockEffects.push(PendingBlockEffect{centre, type});
		return;
	}
	// The world loot entity's table for the tile: "Soft", "Hard", else the unnamed one.
	if (LootComponent* loot = Resolve<LootComponent>(Game.sessionEntities.GetWorldLootEntity()))
	{
		NHashedString opportunity = gNullStr;
		if (type == TT_Soft)
			opportunity = NHashedString("Soft", false);
		else if (type == TT_Hard)
			opportunity = NHashedString("Hard", false);
		// DropLoot is given the address of a local copy, so the sparkle below starts from the
		// caller's centre whatever happens to this point.
		NVec2 point = centre;
		loot->DropLoot(&point, &opportunity);
	}
	NUtilVector<NHashedString> defs;
	defs.push(NHashedString(Game.ResolveSource(NString("Subdued Sparkle.ndd")).getString(), false));
	NEntity* sparkle = NEntityFactory::BuildEntity<NEntity>(defs, NHandle(), NGUIDComponent::NoGUID);
	if (sparkle == nullptr)
		return;
	// A failed build has already returned, so no null enters the list from here. The loot was
	// dropped before that, so it does not depend on the sparkle.
	Game.DynamicEntities.push(sparkle);
	if (NSpatialComponent* spatial = sparkle->GetComponent<NSpatialComponent>())
	{
		// The position is written before Init, so that Init runs with the sparkle already at the
		// block's centre.
		spatial->Game_Curr.Position.x = centre.x;
		spatial->Game_Curr.Position.y = centre.y;
		spatial->Init();
	}
}

void TavrinWorldHost::BuildPendingBlockEffects()
{
	// Taken out of the list before the builds run: nothing is adopting now, so none of them waits again.
	const NUtilVector<PendingBlockEffect> pending = PendingBlockEffects;
	// Cleared before the loop because OnBlockDestroyed can push onto this same list: clearing
	// afterwards would throw away a block queued during the loop, and walking the member itself
	// would mean reading a list that may grow.
	PendingBlockEffects.clear();
	for (uint32_t i = 0; i < pending.Count; ++i)
		OnBlockDestroyed(pending.Data[i].Centre, pending.Data[i].Type);
}

void TavrinWorldHost::RebuildBackgroundLayer()
{
	Game.rooms.RebuildBackgroundLayer();
}

void TavrinWorldHost::OnPaletteDataCleared()
{
	if (Game.dynWorldEntity != nullptr)
		Game.dynWorldEntity->OnPaletteDataCleared();
}

void TavrinWorldHost::EndCycleMeshes()
{
	Game.rooms.EndCycleMeshes();
}
