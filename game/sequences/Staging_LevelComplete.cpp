/*
 * Fades a finished level out and swaps the world to the next map while the picture is black.
 * Update only drives the fade; the change itself happens in Deinit, whose order matters: advance
 * the map index, empty the old level's state, commit the new map, place the player in it, then
 * start the next sequence. That is the title card, or the ending after the final exit.
 */
#include "sequences/Staging_LevelComplete.h"

#include "core/NEntity.h"
#include "core/NLog.h"
#include "core/NUtilMap.h"
#include "entity/NSerialResource.h"
#include "objects/BGMusicComponent.h"
#include "objects/GroupManager.h"
#include "player/Player.h"
#include "sequences/RunEnd.h"
#include "sequences/StagingFrame.h"
#include "sequences/Staging_Death.h"
#include "sequences/Staging_Ending.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "ui/NSubroutineMgr.h"
#include "world/DynEntRecComponent.h"
#include "base/GameHost.h"
#include "sequences/StagingHost.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

Staging_LevelComplete::Staging_LevelComplete(NHashedString destination, bool final)
    : destinationName(destination), bFinal(final)
{
	updateMask = 2;
	timeLimit = Duration;
	blocksInput = false;
	defaultPriority = 0;
	defaultName = NHashedString(Name, false);
}

void Staging_LevelComplete::Init()
{
	NTimedSubroutine::Init();
	StagingFrame::SetFade(0.0f);
}

bool Staging_LevelComplete::Update(float time, float dt)
{
	const bool running = NTimedSubroutine::Update(time, dt);
	if (elapsedTime > 0.0f)
		StagingFrame::SetFade(StagingFrame::FadeOut(elapsedTime, 0.0f));
	return running;
}

void Staging_LevelComplete::Deinit(bool aborted)
{
	NTimedSubroutine::Deinit(aborted);
	StagingHost* game = StagingHost::Installed();
	GameHost* shared = GameHost::Installed();
	// Advanced ahead of the early return and of CommitPending, which loads the map this index
	// selects.
	if (shared != nullptr && shared->GetWorld() != nullptr)
		++shared->GetWorld()->SessionMapIndex;
	StagingFrame::SetFade(1.0f);
	if (aborted || game == nullptr || shared == nullptr)
		return;

	NUtilVector<unsigned int> keep;
	// Both bounds are included, which gives six GUIDs.
	for (unsigned int guid = FirstKeptGUID; guid <= LastKeptGUID; ++guid)
		keep.push(guid);
	NSerialResource::GetInstance()->ClearAllSerialData(keep, gNullStr);

	// Each piece of the level's state is emptied where it exists; a missing one leaves the others'
	// steps in their order.
	WorldComponent* world = shared->GetWorldComponent();
	// The records and groups are emptied before the commit; done afterwards, this would also wipe
	// whatever the new map's load had entered.
	if (world != nullptr)
	{
		world->DestRec.clear();
		if (DynEntRecComponent* records = Resolve<DynEntRecComponent>(world))
			records->ClearAllRecords();
	}
	if (GroupManager* groups = Cast<GroupManager>(game->GetGroupManager()))
		groups->Clear();
	if (world != nullptr)
	{
		LoadFlags flags;
		flags.bEarlyBuild = true;
		flags.bRoomChange = true;
		flags.bRegenerate = true;
		(void)world->CommitPending(NString("LevelComplete"), flags);
		// The next map's level could not be generated: the run ends at the title, saying why. After the
		// final exit the index has wrapped to a map nobody plays: its refusal is only logged, and the
		// ending (which records the won run) follows all the same.
		const TavrinWorld* tiles = shared->GetWorld();
		if (tiles != nullptr && !tiles->GenerationRefusal.IsEmpty())
		{
			if (!bFinal)
			{
				// Leaves before the player is placed or another sequence is started, since there
				// is no new level to stand in.
				RunEnd::ReturnToTitleRefused(tiles->GenerationRefusal);
				return;
			}
			NLogf("Level complete: the map after the final exit was not generated (%s); the ending follows.",
			      tiles->GenerationRefusal.getString());
		}
	}
	NEntity* player = shared->GetPlayer();
	// Runs after the commit, so the start list is the new room's. The list is copied, and without
	// one OnRoomLoad receives an empty vector.
	if (PlayerBase* placed = Cast<PlayerBase>(player))
	{
		NUtilVector<NHandle> starts;
		if (const NUtilVector<NHandle>* list = shared->GetStartList())
			starts = *list;
		placed->OnRoomLoad(starts, gNullStr);
	}
	// Silent through the change of level: the title card switches auto-play on again when its own
	// fade-out begins.
	if (player != nullptr)
		if (BGMusicComponent* music = player->GetComponent<BGMusicComponent>())
			music->SetAutoPlay(false);

	if (world != nullptr)
	{
		// A null string must not reach the %s of the log line, so it is replaced by an empty one.
		const char* map = world->CurLoc.Map.getString();
		NLogf("Level complete: %s, map %s, room (%d, %d)", bFinal ? "the ending next" : "the next level",
		      map != nullptr ? map : "", static_cast<int>(world->CurLoc.Room.x),
		      static_cast<int>(world->CurLoc.Room.y));
	}
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	if (bFinal)
	{
		// The return keeps the level-load call and the title card below from running after the
		// final exit.
		subroutines->RunSubroutine(new Staging_Ending(), gNullStr, -1);
		return;
	}
	// The title card's Init makes this call again, then with the run's play time instead of -1.
	if (Player* side = Cast<Player>(StagingFrame::GetPlayer()))
		side->OnInitialLevelLoad(false, -1.0f, false);
	const NUtilMap<NSerialDataPackage, unsigned int> none;
	subroutines->RunSubroutine(new Staging_LevelTitleCard(false, Staging_Death::GetRunPlayTime(), false, none),
	                           gNullStr, -1);
}
