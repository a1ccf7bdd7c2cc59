// The game's flow: the end of the intro, the quick start and the saves that tear the world down and
// build it again.
#include "app/TavrinGame.h"

#include "audio/NAudioMgr.h"
#include "audio/NStreamingAudio_NMS.h"
#include "components/NEntityFactory.h"
#include "core/NSteamworks.h"
#include "crt/DrellwickIntroSplash_LaserGrid.h"
#include "entity/GenericData.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderPass.h"
#include "render/NRenderable.h"
#include "sequences/TavrinIntroSequence.h"
#include "ui/NSubroutineMgr.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "entity/NSerialResource.h"
#include "render/NCamera.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"

bool (*TavrinGame::CurrentRoomQuery)(NPoint& room) = nullptr;
void (*TavrinGame::QuickStartHook)(TavrinGame& game, const QuickStartRequest& request) = nullptr;
void (*TavrinGame::ReloadTearDownHook)(TavrinGame& game) = nullptr;
void (*TavrinGame::CompositeParityHook)(TavrinGame& game, bool parity) = nullptr;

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

} // namespace

void TavrinGame::PostIntro()
{
	introFinished = true;
	if (NRenderer* renderer = NRenderer::GetInstance())
	{
		const bool crt = UseCRTSim();
		EnableGroup(renderer, "Screen Group", introFinished && crt);
		EnableGroup(renderer, "No CRT Group", introFinished && !crt);
	}
	if (spriteCamera != nullptr)
		spriteCamera->setPos(GetRoomCameraHome());
	if (worldCamera != nullptr)
		worldCamera->setPos(GetRoomCameraHome());
}

void TavrinGame::QuickStartAt(const NString& campaign, const NString& map, const NPoint& room, bool usePrefab)
{
	LastQuickStart.Campaign = campaign;
	LastQuickStart.Map = map;
	LastQuickStart.Room = room;
	LastQuickStart.bUsePrefab = usePrefab;
	SelectFirstCharacter();
	if (QuickStartHook != nullptr)
		QuickStartHook(*this, LastQuickStart);
	else
		NLogDevErrorf("QuickStart: no map commit is installed; \"%s\" is not started",
		              campaign.getString() != nullptr ? campaign.getString() : "");
}

void TavrinGame::ReloadTearDown()
{
	ClearDynamicEntities(false);
	world.ClearMapData();
	if (playerEntity != nullptr)
	{
		NEntityFactory::DestroyEntity(playerEntity);
		playerEntity = nullptr;
	}
	if (ReloadTearDownHook != nullptr)
		ReloadTearDownHook(*this);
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
	if (worldEntity != nullptr)
		NEntityFactory::PostBuildEntity(worldEntity, NUtilVector<NHashedString>(), NHandle());
}

// ---- Title screen, new game, end and quit ----

bool (*TavrinGame::PlayerTitleQuery)(NHandle player, NString& title) = nullptr;
void (*TavrinGame::TitleScreenHook)(TavrinGame& game) = nullptr;
void (*TavrinGame::NewGameHook)(TavrinGame& game) = nullptr;

void TavrinGame::QueueIntroCinematics()
{
	QueueIntroCinematic(new DrellwickIntroSplash_LaserGrid());
	QueueIntroCinematic(new TavrinIntroSequence(true));
}

void TavrinGame::OnTitleScreenOpened(NGameMenu* menu)
{
	NBaseGame::OnTitleScreenOpened(menu);
	PostIntro();
	world.ClearMapData();
	if (playerEntity != nullptr)
		if (NRenderableComponent* renderables = playerEntity->GetComponent<NRenderableComponent>())
			if (NRenderableInterface* body = renderables->GetRenderableByName(gNullStr))
				body->bVisible = false;
	ToggleDynamicEntityVisibility(false);
	ClearDynamicEntities(false);
	// The session entities, the world component, the group manager and the world entities' visibility.
	if (TitleScreenHook != nullptr)
		TitleScreenHook(*this);
	if (NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance())
		subroutines->FinishAllSubroutines(false);
	if (NStreamingAudio_NMS* synth = dynamic_cast<NStreamingAudio_NMS*>(multiSynth))
		if (!endingMusicHeld)
			synth->ClearTunes();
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
		if (NRenderPass_Clear* clear = renderer->GetRenderPass<NRenderPass_Clear>(NHashedString("World Layer 0 Clear")))
			clear->Color = NColor8(0, 0, 0, 0);
	saveProfile = NHashedString("etc");
}

bool TavrinGame::OnNewGameStart()
{
	// The framework's default, which shows the dynamic entities, does not run.
	if (NewGameHook != nullptr)
		NewGameHook(*this);
	return false;
}

void TavrinGame::EndGame(bool full)
{
	if (full && playerEntity != nullptr)
	{
		NEntityFactory::DestroyEntity(playerEntity);
		playerEntity = nullptr;
	}
	NBaseGame::EndGame(full);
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
