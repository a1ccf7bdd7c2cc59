// Steps of the game that its hosts take and that are not the game's own work elsewhere: the player's
// and the session entities' teardown, the generators, the broken blocks' effects.
#include "app/TavrinGame.h"

#include "combat/LootComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "core/NTickableManager.h"
#include "physics/NSpatialComponent.h"
#include "procgen/TavrinProcGen.h"

void TavrinGame::DestroyPlayer()
{
	if (playerEntity == nullptr)
		return;
	NEntityFactory::DestroyEntity(playerEntity);
	playerEntity = nullptr;
}

void TavrinGame::DestroySessionEntities()
{
	DestroySessionEntity();
	DestroyWorldLootEntity();
	DestroyProcGenEntity();
	DestroySessionEventEntity();
}

void TavrinGame::ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints)
{
	if (bCopyGenerator)
		TavrinProcGen::CopySession(session, stats, hints);
	else
		TavrinProcGen::ProcGenSession(session, stats, hints);
}

void TavrinGame::ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints)
{
	if (bCopyGenerator)
		TavrinProcGen::CopyMap(record, stats, hints);
	else
		TavrinProcGen::ProcGenMap(record, stats, hints);
}

void TavrinGame::OnBlockDestroyed(const NVec2& centre, uint8_t type)
{
	// Entities built now would join the tick manager in the middle of its adoption pass; they wait for
	// the end of the step instead.
	if (NTickableManager::Instance != nullptr && NTickableManager::Instance->bPostTicking)
	{
		pendingBlockEffects.push(PendingBlockEffect{centre, type});
		return;
	}
	// The world loot entity's table for the tile: "Soft", "Hard", else the unnamed one.
	if (LootComponent* loot = Resolve<LootComponent>(GetWorldLootEntity()))
	{
		NHashedString opportunity = gNullStr;
		if (type == TT_Soft)
			opportunity = NHashedString("Soft", false);
		else if (type == TT_Hard)
			opportunity = NHashedString("Hard", false);
		NVec2 point = centre;
		loot->DropLoot(&point, &opportunity);
	}
	NUtilVector<NHashedString> defs;
	defs.push(NHashedString(ResolveSource(NString("Subdued Sparkle.ndd")).getString(), false));
	NEntity* sparkle = NEntityFactory::BuildEntity<NEntity>(defs, NHandle(), NGUIDComponent::NoGUID);
	if (sparkle == nullptr)
		return;
	DynamicEntities.push(sparkle);
	if (NSpatialComponent* spatial = sparkle->GetComponent<NSpatialComponent>())
	{
		spatial->Game_Curr.Position.x = centre.x;
		spatial->Game_Curr.Position.y = centre.y;
		spatial->Init();
	}
}

void TavrinGame::BuildPendingBlockEffects()
{
	// Taken out of the list before the builds run: nothing is adopting now, so none of them waits again.
	const NUtilVector<PendingBlockEffect> pending = pendingBlockEffects;
	pendingBlockEffects.clear();
	for (uint32_t i = 0; i < pending.Count; ++i)
		OnBlockDestroyed(pending.Data[i].Centre, pending.Data[i].Type);
}

const char* const TavrinGame::LevelTitleKeys[6] = {"NameHeader", "Name", "DescHeader", "Desc", "ShortName", "SepBar"};
