// The game's flow: the end of the intro, the title screen, the end of the game world, and the saves that tear the world
// down and build it again.
#include "app/TavrinGame.h"

#include <cstdio>

#include "audio/NAudioMgr.h"
#include "audio/NStreamingAudio_NMS.h"
#include "combat/TitleComponent.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "core/NSteamworks.h"
#include "objects/BGMusicComponent.h"
#include "objects/GroupManager.h"
#include "objects/LegacyComponent.h"
#include "objects/SuccessionComponent.h"
#include "crt/DrellwickIntroSplash_LaserGrid.h"
#include "frontend/TavrinBackdropMaterial.h"
#include "entity/GenericData.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialResource.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "presentation/NRenderableComponent.h"
#include "render/NCamera.h"
#include "render/NMesh.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "sequences/RunEnd.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "sequences/TavrinIntroSequence.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"
#include "world/DynWorldEntity.h"

namespace
{

// Shows or hides a render group of the picture; a missing one is logged and skipped.
void EnableGroup(NRenderer* renderer, const char* name, bool enabled)
{
	NRenderGroup* group = renderer->GetRenderGroup(NHashedString(name));
	if (group == nullptr)
	{
		NLogDevErrorf("PostIntro: render group \"%s\" is missing; the picture keeps its state", name);
		return;
	}
	group->bVisible = enabled;
}

NSavedGame QuickSaveOf(const NPlayerProfile& profile)
{
	return NSerialResource::GetInstance()->GetSavedGame(profile, NHashedString("quicksave"));
}

void ClearRoomRecords(TavrinGame& game)
{
	if (DynEntRecComponent* records = game.GetDynEntRecComponent())
		records->ClearAllRecords();
}

} // namespace

void TavrinGame::PostIntro()
{
	if (!introFinished)
		NLog("End of the intro");
	introFinished = true;
	// From the intro on the menus' backdrop takes the CRT settings' background colour.
	if (PersistentEntities.exists(NHashedString("Depth Backdrop")))
		if (NEntity* backdrop = PersistentEntities[NHashedString("Depth Backdrop")])
			if (NRenderableComponent* renderables = backdrop->GetComponent<NRenderableComponent>())
				if (NRenderableInterface* quad = renderables->GetRenderableByName(gNullStr))
					if (quad->Material != nullptr && quad->Material->IsA(TavrinBackdropMaterial::StaticGetClassName()))
						static_cast<TavrinBackdropMaterial*>(quad->Material)->bFixedColor = false;
	if (NRenderer* renderer = NRenderer::GetInstance())
	{
		const bool crt = UseCRTSim();
		EnableGroup(renderer, "Screen Group", introFinished && crt);
		EnableGroup(renderer, "Screen Lookup Group", introFinished && crt);
		EnableGroup(renderer, "No CRT Group", introFinished && !crt);
	}
	if (spriteCamera != nullptr)
		spriteCamera->setPos(GetRoomCameraHome());
	if (worldCamera != nullptr)
		worldCamera->setPos(GetRoomCameraHome());
}

void TavrinGame::ReloadTearDown()
{
	ClearDynamicEntities(false);
	ClearRoomRecords(*this);
	// What a room change left queued (an early pass keeps its late entities for the change's end)
	// belongs to the room being torn down: the rebuild builds the loaded room's queue, and a stale entry
	// would be built in the loaded room as well.
	rooms.pendingInstances.clear();
	rooms.pendingDynEntRecords.clear();
	world.ClearMapData();
	DestroyPlayer();
	DestroySessionEntities();
	if (WorldComponent* wc = GetWorldComponent())
		wc->Clear();
}

void TavrinGame::RebuildFromLoadedSave()
{
	if (worldEntity == nullptr)
		return;
	NEntityFactory::PostBuildEntity(worldEntity, NUtilVector<NHashedString>(), NHandle());
	// The post-load compiles the room's early entities only: without this the room's creatures and
	// keepers (and the region's spawning) would wait for the next room change.
	rooms.CreatePendingEntities(false);
}

void TavrinGame::DoQuickSave()
{
	TavrinGame* game = GetInstance();
	NEntityFactory::ForceSaveAllEntities();
	const NPlayerProfile profile(game->saveProfile);
	if (!NSerialResource::GetInstance()->Save(profile, QuickSaveOf(profile)))
		NLogDevError("The quick save could not be written");
}

void TavrinGame::DoQuickLoad()
{
	ReloadTearDown();
	const NPlayerProfile profile(saveProfile);
	NSerialResource::GetInstance()->Load(profile, QuickSaveOf(profile));
	RebuildFromLoadedSave();
}

// ---- Title screen, new game, end and quit ----

bool (*TavrinGame::PlayerTitleQuery)(NHandle player, NString& title) = &TitleComponent::QueryPlayerTitle;

void TavrinGame::QueueIntroCinematics()
{
	QueueIntroCinematic(new DrellwickIntroSplash_LaserGrid());
	QueueIntroCinematic(new TavrinIntroSequence(true));
}

void TavrinGame::OnTitleScreenOpened(NGameMenu* menu)
{
	NBaseGame::OnTitleScreenOpened(menu);
	NLog("Title screen opened");
	PostIntro();
	world.ClearMapData();
	if (WorldComponent* wc = GetWorldComponent())
		wc->Clear();
	if (WorldEntity* tiles = Cast<WorldEntity>(worldEntity))
		tiles->ToggleVisFromGame(false);
	if (dynWorldEntity != nullptr)
		dynWorldEntity->ToggleVisFromGame(false);
	if (playerEntity != nullptr)
		if (NRenderableComponent* renderables = playerEntity->GetComponent<NRenderableComponent>())
			if (NRenderableInterface* body = renderables->GetRenderableByName(gNullStr))
				body->bVisible = false;
	ToggleDynamicEntityVisibility(false);
	ClearDynamicEntities(false);
	DestroySessionEntities();
	if (GroupManager* groups = Cast<GroupManager>(groupManager))
		groups->Clear();
	if (NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance())
		subroutines->FinishAllSubroutines(false);
	if (NStreamingAudio_NMS* synth = dynamic_cast<NStreamingAudio_NMS*>(multiSynth))
		if (!endingMusicHeld)
			synth->ClearTunes();
	// The ending's hold spares the tunes of this one opening only: left set, the menus would never lower
	// the music again and later titles would keep leftover tunes, until the credits happened to close.
	endingMusicHeld = false;
	PlayTitleTheme();
	if (NCamera* monitor = GetCamera())
	{
		monitor->setPos(GetMonitorCameraHome());
		monitor->lookAt(GetMonitorCameraHome() + NVec3(1.0f, 0.0f, 0.0f));
		OnSetFOV();
	}
	if (spriteCamera != nullptr)
		spriteCamera->setPos(GetRoomCameraHome());
	if (worldCamera != nullptr)
		worldCamera->setPos(GetRoomCameraHome());
	if (NRenderer* renderer = NRenderer::GetInstance())
	{
		if (NRenderPass_Clear* clear = renderer->GetRenderPass<NRenderPass_Clear>(NHashedString("World Layer 0 Clear")))
			clear->Color = NColor8(0, 0, 0, 0);
		// A run left its last room's background colour in the scene's clear pass, which would tint the
		// title behind its menu: the title shows the colour it had before any run.
		if (NRenderPass_Clear* scene =
		        renderer->GetRenderPass<NRenderPass_Clear>(NHashedString("Clear Pass (Game Scene)")))
			scene->Color = titleSceneClear;
	}
	saveProfile = NHashedString("etc");
}

bool TavrinGame::OnNewGameStart()
{
	// The framework's default, which shows the dynamic entities, does not run.
	ClearRoomRecords(*this);
	if (assets.tunerBackMesh != nullptr)
		assets.tunerBackMesh->bVisible = false;
	if (assets.tunerBallMesh != nullptr)
		assets.tunerBallMesh->bVisible = false;
	return false;
}

void TavrinGame::ResetGame(bool full)
{
	// A playback the console started ("attract play") has no end of its own: after its last event it
	// goes on writing its channels over the game's input every step. It plays into the run, so the run's
	// end ends it, or the next run would start under it and answer no key. Every way back to the title
	// (the pause menu's Quit to Title, the run's end) is a full reset; the title's demo starts with a
	// reset that is not.
	if (full)
		replays.EndConsolePlayback();
	NBaseGame::ResetGame(full);
}

void TavrinGame::EndGame(bool full)
{
	if (full)
	{
		if (playerEntity != nullptr)
		{
			NEntityFactory::DestroyEntity(playerEntity);
			playerEntity = nullptr;
		}
		rooms.pendingInstances.clear();
		rooms.pendingDynEntRecords.clear();
	}
	NBaseGame::EndGame(full);
	if (WorldEntity* tiles = Cast<WorldEntity>(worldEntity))
		tiles->DestroyMeshAndCollision();
	if (dynWorldEntity != nullptr)
		dynWorldEntity->DestroyMeshAndCollision();
	world.Reset();
}

void TavrinGame::QuitGame()
{
	if (NAudioMgr* audio = NAudioMgr::GetInstance())
		audio->UnloadSound(NHashedString("MultiSynth"));
	multiSynth = nullptr;
	NBaseGame::QuitGame();
}

void TavrinGame::PreSelectZeroContent()
{
	playerKernelFile = "XK_Vireo.ndd";
	mapPlayerKernelFile = "XK_Mapfarer.ndd";
	campaignFile = "XP_Tavrin Prefabs.xdd";
}

void TavrinGame::SetUpAchievements()
{
	if (NSteamworks* store = NSteamworks::GetInstance())
		store->AddAchievement(NHashedString("ACH_EXAMPLE"));
}

bool TavrinGame::VirtualLiteralHandler(NHandle, NHandle, const NString& name, GenericData& value)
{
	if (name ^ "pname")
	{
		NString title;
		if (PlayerTitleQuery == nullptr || !PlayerTitleQuery(GetPlayerHandle(), title))
			return false;
		value = GenericData();
		value.Type = GenDataType_String;
		value.Data.String = title;
		return true;
	}
	if (name ^ "bossmusic")
	{
		value = GenericData();
		value.Type = GenDataType_String;
		value.Data.String = bossMusic;
		return true;
	}
	return false;
}
