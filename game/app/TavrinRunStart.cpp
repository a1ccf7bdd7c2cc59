// How a run begins: the command line's quick start and a save slot's run from the title.
#include "app/TavrinRunStart.h"

#include "app/TavrinGame.h"

#include <cstdio>

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "objects/BGMusicComponent.h"
#include "objects/LegacyComponent.h"
#include "objects/SuccessionComponent.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialResource.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderable.h"
#include "sequences/RunEnd.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

void TavrinRunStart::QuickStartAt(const NString& campaign, const NString& map, const NPoint& room, bool usePrefab)
{
	LastQuickStart.Campaign = campaign;
	LastQuickStart.Map = map;
	LastQuickStart.Room = room;
	LastQuickStart.bUsePrefab = usePrefab;
	WorldComponent* wc = Game.GetWorldComponent();
	if (wc == nullptr)
	{
		NLogDevErrorf("QuickStart: the world entity has no world component; \"%s\" is not started",
		              campaign.getString() != nullptr ? campaign.getString() : "");
		return;
	}
	Game.SelectFirstCharacter();
	// The plain quick start shows the map's hand-made rooms as they are; "useprefab" generates a level.
	Game.bCopyGenerator = !usePrefab;
	wc->NextLoc.Campaign = NHashedString(campaign.getString() != nullptr ? campaign.getString() : "", false);
	wc->NextLoc.Map = NHashedString(map.getString() != nullptr ? map.getString() : "", false);
	wc->NextLoc.Room = room;
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bRoomChange = true;
	flags.bNewSession = true;
	flags.bUseHints = usePrefab;
	flags.HintX = room.x;
	flags.HintY = room.y;
	wc->CommitPending(NString("QuickStart"), flags);
	const char* campaignText = campaign.getString() != nullptr ? campaign.getString() : "";
	const char* mapText = map.getString() != nullptr ? map.getString() : "";
	if (Game.world.SessionDetails.Count == 0 || !Game.world.GenerationRefusal.IsEmpty())
	{
		char why[768];
		if (!Game.world.GenerationRefusal.IsEmpty())
			std::snprintf(why, sizeof why, "QuickStart: %s", Game.world.GenerationRefusal.getString());
		else
			std::snprintf(why, sizeof why, "QuickStart: the campaign \"%s\" has no maps (no such campaign file?)",
			              campaignText);
		FailQuickStart(why);
		return;
	}
	// The new session began at its first map's start room: go on to the map and room the quick start names.
	const NHashedString wanted(mapText, false);
	int index = -1;
	for (uint32_t i = 0; i < Game.world.SessionDetails.Count && index < 0; ++i)
		if (Game.world.SessionDetails.Data[i].mapName == wanted)
			index = static_cast<int>(i);
	if (index < 0)
	{
		char why[512];
		std::snprintf(why, sizeof why, "QuickStart: the campaign \"%s\" has no map \"%s\"", campaignText, mapText);
		FailQuickStart(why);
		return;
	}
	// A named map other than the first is generated too, with the hint under usePrefab: the run then
	// starts where the prefab landed. Without usePrefab the run starts in the named room of either map.
	if (wc->CurLoc.Map != wanted || (!usePrefab && wc->CurLoc.Room != room))
	{
		Game.world.SessionMapIndex = index;
		wc->NextLoc.Map = wanted;
		wc->NextLoc.Room = room;
		LoadFlags onward;
		onward.bEarlyBuild = true;
		onward.bForceReload = true;
		onward.bRoomChange = usePrefab;
		onward.bUseHints = usePrefab;
		onward.HintX = room.x;
		onward.HintY = room.y;
		wc->CommitPending(NString("QuickStart"), onward);
	}
	if (!Game.world.HasRoom(wc->CurLoc.Room, RoomSet_Primary))
	{
		char why[512];
		std::snprintf(why, sizeof why, "QuickStart: the map \"%s\" has no room (%d, %d)", mapText, wc->CurLoc.Room.x,
		              wc->CurLoc.Room.y);
		FailQuickStart(why);
		return;
	}
	EnterFirstRoom();
	LogRunPlace("Quick start");
}

void TavrinRunStart::FailQuickStart(const char* why)
{
	NLogDevError(why);
	std::fprintf(stderr, "tavrin: %s\n", why);
	Game.ExitCode = 2;
	Game.QuitGame();
}

void TavrinRunStart::EnterFirstRoom()
{
	// The early pass of the commit left the entities that may not appear during a transition.
	Game.rooms.CreatePendingEntities(false);
	if (PlayerBase* player = Cast<PlayerBase>(Game.playerEntity))
	{
		player->OnRoomLoad(Game.rooms.debugStarts, gNullStr);
		player->OnInitialLevelLoad(true, -1.0f, false);
		// A player kept from an earlier run was hidden when the title opened.
		if (NRenderableComponent* renderables = player->GetComponent<NRenderableComponent>())
			if (NRenderableInterface* body = renderables->GetRenderableByName(gNullStr))
				body->bVisible = true;
	}
}

void TavrinRunStart::StartNewGameFromTitle()
{
	Game.OnNewGameStart();
	if (NMenuMgr* menus = NMenuMgr::GetInstance())
		menus->CloseAll(MenuNav_Forward);
	Game.saveProfile = NHashedString(TavrinSaves::RunProfileName);
	NSerialResource* store = NSerialResource::GetInstance();
	store->ClearMemory();
	NHashedString persistentSet;
	const bool hadSave = Game.saves.GetBothSaves(NPlayerProfile(Game.saveProfile), persistentSet);
	if (hadSave)
	{
		// The session event entity the commit builds reads the previous runs' package from the loaded save.
		store->Load(NPlayerProfile(Game.saveProfile),
		            store->GetSavedGame(NPlayerProfile(Game.saveProfile), NHashedString("defaultsave")));
		Game.RerollFixedTimeSeed(false);
	}
	Game.PreSelectZeroContent();
	StartRunFromSlot(hadSave);
}

void TavrinRunStart::StartRunFromSlot(bool hadSave)
{
	WorldComponent* wc = Game.GetWorldComponent();
	if (wc == nullptr)
	{
		NLogDevError("New game: the world entity has no world component; no run starts");
		return;
	}
	wc->NextLoc.Campaign = NHashedString(Game.campaignFile.getString(), false);
	Game.bCopyGenerator = false;
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bRoomChange = true;
	flags.bNewSession = true;
	wc->CommitPending(NString("ThreeSlot"), flags);
	if (!Game.world.GenerationRefusal.IsEmpty())
	{
		RunEnd::ReturnToTitleRefused(Game.world.GenerationRefusal);
		return;
	}
	// The player stands on the room's start, hidden; the title card begins the level for it and the level
	// intro builds the rest of the room and shows it.
	if (PlayerBase* player = Cast<PlayerBase>(Game.playerEntity))
	{
		player->OnRoomLoad(Game.rooms.debugStarts, gNullStr);
		if (BGMusicComponent* music = player->GetComponent<BGMusicComponent>())
			music->SetAutoPlay(false);
	}
	if (Game.playerEntity != nullptr)
	{
		if (NRenderableComponent* renderables = Game.playerEntity->GetComponent<NRenderableComponent>())
			renderables->SetVisibility(false);
		if (NScriptComponent* script = Game.playerEntity->GetComponent<NScriptComponent>())
			script->RunFunction(NString("OnNewGameStart"), Game.playerEntity->GetHandle(), NHandle());
	}
	NEntity* events = Game.sessionEntities.GetSessionEventEntity();
	if (SuccessionComponent* succession = events != nullptr ? events->GetComponent<SuccessionComponent>() : nullptr)
		succession->ApplyEffects(Game.playerEntity != nullptr ? Game.playerEntity->GetHandle() : NHandle(), true);
	NEntityFactory::ForceSaveAllEntities();
	if (events != nullptr)
		NEntityFactory::ForceSaveEntity(events);
	Game.saves.WritePersistentSave();
	if (NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance())
		subroutines->RunSubroutine(
		    new Staging_LevelTitleCard(!hadSave, -1.0f, hadSave, Staging_LevelTitleCard::PackageMap()), gNullStr, -1);
	const LegacyComponent* legacy =
	    Game.playerEntity != nullptr ? Game.playerEntity->GetComponent<LegacyComponent>() : nullptr;
	// Profile names are lower case; the interned spelling may be a string table's "Slot1".
	NLogf("New run in profile %s: %s, %u legacy option(s)",
	      NString(Game.saveProfile.getString()).GetLower().getString(),
	      hadSave ? "the previous runs' save loaded" : "no usable save",
	      legacy != nullptr ? legacy->LegacyOptions.Count : 0u);
	LogRunPlace("New game");
}

void TavrinRunStart::LogRunPlace(const char* event)
{
	const WorldComponent* wc = Game.GetWorldComponent();
	const char* map = wc != nullptr && wc->CurLoc.Map.getString() != nullptr ? wc->CurLoc.Map.getString() : "";
	const NPoint room = wc != nullptr ? wc->CurLoc.Room : NPoint();
	NVec3 at;
	const NSpatialComponent* spatial =
	    Game.playerEntity != nullptr ? Game.playerEntity->GetComponent<NSpatialComponent>() : nullptr;
	if (spatial != nullptr)
		at = spatial->Game_Curr.Position;
	NLogf("%s: map %s, room (%d, %d), player at (%.1f, %.1f)", event, map, room.x, room.y, static_cast<double>(at.x),
	      static_cast<double>(at.y));
}
