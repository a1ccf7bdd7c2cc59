/*
 * Carries the game through the framework's life cycle, with the framework's step first on the way
 * up and last on the way down. The constructor installs the hosts through which other areas ask
 * the game, preinit adds the callback tables, and init makes the assets once a window exists.
 * Other overrides supply the packs, the render path, the version and the menus. The world and
 * player answers read the entity pointers at each call, so they follow the entity that is current.
 */
#include "app/TavrinGame.h"

#include <cstdio>

#include "app/TavrinVersion.h"
#include "components/NEntityFactory.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "core/NStringMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLogicCore.h"
#include "entity/NSaveBuildHost.h"
#include "frontend/TavrinMenus.h"
#include "frontend/TavrinTitleScreenMenu.h"
#include "presentation/NPostMaterialApplicator.h"
#include "presentation/NRenderPathApplicator.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "tables/TavrinTables.h"
#include "ui/NMenuMgr.h"

TavrinGame::TavrinGame() : saveProfile("etc")
{
	// The host members are fully built before this body runs, so their addresses can be handed out
	// here.
	rooms.InstallRoomHooks();
	CRTPictureHost::Install(this);
	GameHost::Install(&gameHost);
	FrontEndHost::Install(&frontEndHost);
	StagingHost::Install(&stagingHost);
	PlayerHost::Install(&playerHost);
	ObjectsHost::Install(&objectsHost);
	GenerationHost::Install(&generationHost);
	WorldHost::Install(&worldHost);
}

TavrinGame::~TavrinGame()
{
	// The slot is emptied only if it still holds this object, so a picture host installed later by
	// someone else stays; the save-build host below is treated the same way.
	if (CRTPictureHost::Installed() == this)
		CRTPictureHost::Install(nullptr);
	rooms.RemoveRoomHooks();
	if (NSaveBuildHost::Installed() == &saveBuildHost)
		NSaveBuildHost::Install(nullptr);
	GameHost::Remove(&gameHost);
	FrontEndHost::Remove(&frontEndHost);
	StagingHost::Remove(&stagingHost);
	PlayerHost::Remove(&playerHost);
	ObjectsHost::Remove(&objectsHost);
	GenerationHost::Remove(&generationHost);
	WorldHost::Remove(&worldHost);
}

void TavrinGame::AddGameCallbacks()
{
	NEntityFactory::AddEntityCreationCallback(TavrinEntityCreationCallbacks::ExtendedEntityCreation);
	NDefinitionApplicator::AddCreationCallback(TavrinCreationCallbacks::ExtendedCreation);
	NLogicApplicator::AddActionCallback(TavrinActionCallbacks::ExtendedAction);
	NLogicApplicator::AddQueryCallback(TavrinQueryCallbacks::ExtendedQuery);
	NRenderPathApplicator::AddHandler(TavrinRenderPathHandlers::ExtendedHandler);
	NPostMaterialApplicator::AddHandler(TavrinPostMaterialHandlers::ExtendedHandler);
	NHealthComponent::dModifyDamage.Functions.push(TavrinDamageModifiers::ModifyDamage);
}

void TavrinGame::preinit()
{
	NBaseGame::preinit();
	// Runs after the framework's preinit, which keeps the game's callbacks behind the engine's
	// defaults.
	AddGameCallbacks();
	// Every save records the build that wrote it: without these a default save would never count as usable.
	NSaveBuildHost::Install(&saveBuildHost);
}

void TavrinGame::init()
{
	NBaseGame::init();
	// Without a window nothing can be shown or played: end at once, with an error code.
	if (Window == nullptr)
	{
		NLogDevError("The window could not be made; is there a display?");
		std::fprintf(stderr, "tavrin: the window could not be made; is there a display?\n");
		// Set before quitting so that the process ends with 1; the return then keeps the assets
		// from being made without a window.
		ExitCode = 1;
		QuitGame();
		return;
	}
	assets.CreateAssets();
	OnRenderPipelineChanged();
}

void TavrinGame::postinit()
{
	NBaseGame::postinit();
}

int TavrinGame::deinit()
{
	if (NMenuMgr* menus = NMenuMgr::GetInstance())
		menus->PrepareForShutdown();
	// The reverse of init: the game's assets go while the framework they were made on is still up.
	assets.DeleteAssets();
	return NBaseGame::deinit();
}

void TavrinGame::addStreamSources()
{
	NBaseGame::addStreamSources();
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourcePack("Tavrin.npk");
	streams->AddSourcePack("TavrinVersion.npk");
	// Extra packs come last, so none of them hides a file of the game's own packs.
	NUtilVector<NString> extras;
	// The list is filled before the first extra pack is added, so adding packs does not change
	// what the loop walks.
	streams->ListFiles(extras, "*.xpk", false);
	for (uint32_t i = 0; i < extras.Count; ++i)
		streams->AddSourcePack(extras.Data[i].getString());
}

void TavrinGame::CreateRenderPasses()
{
	NBaseGame::CreateRenderPasses();
	// The game's path has render targets of fixed size, which are made on the device at once: without a
	// running renderer (no display) there is nothing to make them on.
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return;
	NRenderPathApplicator::LoadAndApplyRenderPathData("RenderPath_Tavrin.ndd");
	// Read right after the path is loaded, before a room's background can replace the colour; the
	// title screen later restores this value. A path without the pass leaves opaque black.
	if (NRenderPass_Clear* scene =
	        NRenderer::Instance->GetRenderPass<NRenderPass_Clear>(NHashedString("Clear Pass (Game Scene)")))
		titleSceneClear = scene->Color;
}

const char* TavrinGame::GetProjectVersion()
{
	// The last field is padded to at least four digits: changelist 57 gives "0.01.0057", and 12345
	// gives "0.01.12345".
	return Text("%d.%02d.%04d", 0, 1, GetProjectChangelist());
}

int TavrinGame::GetProjectChangelist()
{
	return TavrinVersion::GetChangelistNumber();
}

NGameMenu* TavrinGame::GetTitleScreenMenu(bool flag)
{
	return new TavrinTitleScreenMenu(flag);
}

NGameMenu* TavrinGame::GetOptionsMenu()
{
	TavrinOptionsMenu* menu = new TavrinOptionsMenu();
	// This menu's buttons are set up in a separate call after construction, so it must happen
	// before the menu is handed out.
	menu->SetUpButtons();
	return menu;
}

NGameMenu* TavrinGame::GetAudioMenu()
{
	return new TavrinAudioMenu();
}

NGameMenu* TavrinGame::GetGameOptionsMenu()
{
	return new TavrinGameOptionsMenu();
}

WorldComponent* TavrinGame::GetWorldComponent()
{
	return worldEntity != nullptr ? worldEntity->GetComponent<WorldComponent>() : nullptr;
}

DynEntRecComponent* TavrinGame::GetDynEntRecComponent()
{
	return worldEntity != nullptr ? worldEntity->GetComponent<DynEntRecComponent>() : nullptr;
}

NHandle TavrinGame::GetPlayerHandle()
{
	// Without a player the answer is a default-made handle, so playerEntity is not dereferenced
	// while it is null.
	return playerEntity != nullptr ? playerEntity->GetHandle() : NHandle();
}

NHandle TavrinGame::GetWorldHandle()
{
	return worldEntity != nullptr ? worldEntity->GetHandle() : NHandle();
}
