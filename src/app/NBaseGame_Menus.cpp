// The menu framework's side of the application: its hooks, the engine's menu factories.
#include "app/NBaseGame.h"

#include "app/QeskTextInput.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultTextEntryMenu.h"
#include "ui/NMenuHooks.h"
#include "ui/NTextEntryBackend.h"

NDefaultTextEntryMenu* NBaseGame::GetTextEntryMenu(bool hasCancel)
{
	return new NDefaultTextEntryMenu(hasCancel);
}

NDefaultConfirmationMenu* NBaseGame::GetConfirmationMenu(bool hasCancel)
{
	return new NDefaultConfirmationMenu(hasCancel);
}

void NBaseGame::InstallMenuHooks()
{
	// Each hook finds the game object anew: the hooks outlive no game, but a test may swap it.
	NMenuHooks::GetEngineTime = []()
	{
		NBaseGame* game = GetInstance();
		return game != nullptr ? game->EngineTime : 0.0f;
	};
	NMenuHooks::PauseGame = [](bool paused)
	{
		if (NBaseGame* game = GetInstance())
			game->PauseGame(paused);
	};
	NMenuHooks::GamePaused = []()
	{
		NBaseGame* game = GetInstance();
		return game != nullptr && game->GamePaused();
	};
	NMenuHooks::IsConsoleOpen = []()
	{
		NBaseGame* game = GetInstance();
		return game != nullptr && game->Console.bOpen;
	};
	NMenuHooks::GetGameMousePos = []()
	{
		NBaseGame* game = GetInstance();
		return game != nullptr ? game->GetGameMousePos(false) : NVec2(0.0f, 0.0f);
	};
	NMenuHooks::GetMenuTransform = [](NVec2& offset, NVec2& scale)
	{
		if (NBaseGame* game = GetInstance())
		{
			offset = NVec2(game->SafeOffsetX, game->SafeOffsetY);
			scale = NVec2(game->CanvasUnitsPerPixelX, game->CanvasUnitsPerPixelY);
		}
	};
	NMenuHooks::GetDefaultMenuFont = []() -> NFont*
	{
		NBaseGame* game = GetInstance();
		return game != nullptr ? static_cast<NFont*>(game->GetDefaultMenuFont()) : nullptr;
	};
	NMenuHooks::GameWantsMenuUnderlays = []()
	{
		NBaseGame* game = GetInstance();
		return game == nullptr || game->GameWantsMenuUnderlays();
	};
	NMenuHooks::GetMeshUnderlayMaterial = []() -> NMaterialInterface*
	{
		NBaseGame* game = GetInstance();
		return game != nullptr ? game->GetMeshUnderlayMaterial() : nullptr;
	};
	NMenuHooks::GetMenuBackdropGroupName = []()
	{
		NBaseGame* game = GetInstance();
		return game != nullptr ? game->GetMenuBackdropGroupName() : NHashedString("__Vorn_Menu_Backdrop_Group");
	};
	NMenuHooks::GetMenuUnderlayGroupName = []()
	{
		NBaseGame* game = GetInstance();
		return game != nullptr ? game->GetMenuUnderlayGroupName() : NHashedString("__Vorn_Menu_Underlay_Group");
	};
	NMenuHooks::AddTextInput = [](NTextEntryBackend* backend)
	{
		if (NBaseGame* game = GetInstance())
			game->AddQeskTextInterface(backend);
	};
	NMenuHooks::RemoveTextInput = [](NTextEntryBackend* backend)
	{
		if (NBaseGame* game = GetInstance())
			game->RemoveQeskTextInterface(backend);
	};
}

void NBaseGame::RemoveMenuHooks()
{
	NMenuHooks::Reset();
}
