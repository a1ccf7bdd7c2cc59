#include "sequences/Staging_Death.h"

#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NGodModeComponent.h"
#include "core/NEntity.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "objects/RolloverComponent.h"
#include "player/PlayTimeComponent.h"
#include "sequences/StagingFrame.h"
#include "sequences/Staging_GameOver.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "ui/NSubroutineMgr.h"
#include "sequences/StagingHost.h"
#include "base/GameHost.h"
#include "base/LoadFlags.h"
#include "core/NLog.h"
#include "player/PlayerBase.h"
#include "world/EventLockComponent.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

namespace
{
const NHashedString RolloverBlock("Rollover", false);

// The package without the top-level blocks its "Rollover" block's exceptions name.
NSerialDataPackage FilteredCopy(const NSerialDataPackage& package)
{
	NSerialDataPackage copy = package;
	const NDefFileNode& rollover = package.TopNode.GetChildByName(RolloverBlock);
	static const NHashedString Exception("Exception", false);
	static const NHashedString Text("Text", false);
	for (NDefFileNodeIterator it = rollover.IterBegin(Exception); it; it.Advance())
	{
		if (!it.Get().HasKey(Text))
			continue;
		const NHashedString dropped(it.Get().GetKeyValue(Text).getString(), false);
		NUtilVector<NDefFileNode>& children = copy.TopNode.Children;
		for (uint32_t i = children.Count; i > 0; --i)
			if (children.Data[i - 1].Name == dropped)
				children.erase(i - 1, 1);
	}
	return copy;
}

// A restart in the room the player died in keeps the room's creatures, and the locks they hold on it.
// The level's load that follows in this step (the title card's) releases every lock, as the creatures
// of a room built anew raise theirs at the end of the step they were built in: the locks held now are
// raised again the same way, so the room stays held exactly while the creatures holding it live.
void HoldKeptRoomAgain(WorldComponent& world)
{
	const EventLockComponent* lock = Resolve<EventLockComponent>(&world);
	for (int32_t i = 0; lock != nullptr && i < lock->LockCounter; ++i)
		NLogicCore::DeferAction(NString("eventlock true"), NHandle(), NHandle());
}
} // namespace

Staging_Death::Staging_Death(NHandle player) : dyingPlayer(player)
{
	updateMask = 2;
	timeLimit = Duration;
	blocksInput = false;
	defaultPriority = 0;
	defaultName = NHashedString(Name, false);
}

void Staging_Death::Init()
{
	NTimedSubroutine::Init();
	StagingFrame::SetFade(0.0f);
}

bool Staging_Death::Update(float time, float dt)
{
	const bool running = NTimedSubroutine::Update(time, dt);
	if (elapsedTime > HoldSeconds)
		StagingFrame::SetFade(StagingFrame::FadeOut(elapsedTime, HoldSeconds));
	return running;
}

void Staging_Death::Deinit(bool aborted)
{
	NTimedSubroutine::Deinit(aborted);
	StagingFrame::SetFade(1.0f);
	if (aborted)
		return;
	NGodModeComponent* god = Resolve<NGodModeComponent>(dyingPlayer.Get());
	const float playTime = GetRunPlayTime();
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	if (god == nullptr || !god->bNoGameOverEnabled)
	{
		subroutines->RunSubroutine(new Staging_GameOver(), gNullStr, -1);
		return;
	}
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
		if (it.GetKey() != nullptr && it.GetKey()->GetComponent<RolloverComponent>() != nullptr)
			NEntityFactory::SaveEntity(it.GetKey());
	const NUtilMap<NSerialDataPackage, unsigned int> packages = CollectRolloverPackages();
	PlaceForRestart(Cast<PlayerBase>(Resolve<NEntity>(dyingPlayer.Get())));
	subroutines->RunSubroutine(new Staging_LevelTitleCard(true, playTime, true, packages), gNullStr, -1);
}

void Staging_Death::PlaceForRestart(PlayerBase* player)
{
	GameHost* shared = GameHost::Installed();
	StagingHost* game = StagingHost::Installed();
	WorldComponent* world = shared != nullptr ? shared->GetWorldComponent() : nullptr;
	const TavrinWorld* tiles = shared != nullptr ? shared->GetWorld() : nullptr;
	if (player == nullptr || game == nullptr || world == nullptr || tiles == nullptr)
		return;
	// Where the player died may be the kill surface that killed it: it starts again where it last stood
	// safely, loading that room when it died in another.
	const NHashedString map = world->CurLoc.Map;
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bForceReload = true;
	NPoint room;
	NVec3 position;
	if (player->TakeSafeSpot(room, position))
	{
		if (room != world->CurLoc.Room)
			game->PrimaryRoomLoad(NString(map.getString()), room, gNullStr, flags);
		else
			HoldKeptRoomAgain(*world);
		player->PlaceAt(position);
		player->HoldRestartPlace();
		NLogf("Restart: the player stands again where it last stood safely, room (%d, %d) at (%.1f, %.1f)",
		      static_cast<int>(room.x), static_cast<int>(room.y), static_cast<double>(position.x),
		      static_cast<double>(position.y));
		return;
	}
	// It stood nowhere safe since the level began or since its last restart, or it died where its last
	// restart stood it before it left that place: the level's start.
	const NPoint start(tiles->CurrentDetails.startRoomX, tiles->CurrentDetails.startRoomY);
	game->PrimaryRoomLoad(NString(map.getString()), start, gNullStr, flags);
	NLogf("Restart: the player stands again at the level's start, room (%d, %d)", static_cast<int>(start.x),
	      static_cast<int>(start.y));
}

NUtilMap<NSerialDataPackage, unsigned int> Staging_Death::CollectRolloverPackages()
{
	NUtilMap<bool, unsigned int> guids;
	const NSerialDataSet& live = NSerialResource::GetInstance()->GetDataSetRef(gNullStr);
	for (NUtilMapIter<NSerialDataPackage, unsigned int> it(live.Packages); it.IsValid(); it.next())
		if (!it.GetValue().TopNode.GetChildByName(RolloverBlock).IsDummy)
			guids.insert(true, it.GetKey());
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
		if (it.GetKey() != nullptr && it.GetKey()->GetComponent<RolloverComponent>() != nullptr)
		{
			const uint32_t guid = NGUIDComponent::GetGUID(it.GetKey()->GetComponent<NGUIDComponent>());
			if (guid != NGUIDComponent::NoGUID)
				guids.insert(true, guid);
		}
	NUtilMap<NSerialDataPackage, unsigned int> packages;
	for (NUtilMapIter<bool, unsigned int> it(guids); it.IsValid(); it.next())
	{
		// An entity that saved nothing has no live package: it hands nothing over.
		if (!live.Packages.exists(it.GetKey()))
			continue;
		packages.insert(FilteredCopy(live.Packages[it.GetKey()]), it.GetKey());
	}
	return packages;
}

float Staging_Death::GetRunPlayTime()
{
	StagingHost* game = StagingHost::Installed();
	NEntity* events = game != nullptr ? game->GetSessionEventEntity() : nullptr;
	PlayTimeComponent* playTime = events != nullptr ? events->GetComponent<PlayTimeComponent>() : nullptr;
	return playTime != nullptr ? playTime->PlayTime : -1.0f;
}
