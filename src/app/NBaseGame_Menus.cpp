// The menu framework's side of the application: its hooks, the engine's menu factories.
#include "app/NBaseGame.h"

#include "app/NDefaultBindingMenu.h"
#include "app/NDefaultControlGroupsMenu.h"
#include "app/NDefaultControlsTopMenu.h"
#include "app/NDefaultJoysticksMenu.h"
#include "app/NDefaultLanguageMenu.h"
#include "app/QeskTextInput.h"
#include "data/NConfigFile.h"
#include "ui/NDefaultAboutMenu.h"
#include "ui/NDefaultAccessibilityMenu.h"
#include "ui/NDefaultAudioMenu.h"
#include "ui/NDefaultBrightnessMenu.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultGameOptionsMenu.h"
#include "ui/NDefaultMenuHooks.h"
#include "ui/NDefaultMouseMenu.h"
#include "ui/NDefaultOptionsMenu.h"
#include "ui/NDefaultPauseMenu.h"
#include "ui/NDefaultTextEntryMenu.h"
#include "ui/NDefaultTitleScreenMenu.h"
#include "ui/NDefaultVideoMenu.h"
#include "ui/NMenuHost.h"
#include "ui/NTextEntryBackend.h"

NDefaultTextEntryMenu* NBaseGame::GetTextEntryMenu(bool hasCancel)
{
	return new NDefaultTextEntryMenu(hasCancel);
}

NDefaultConfirmationMenu* NBaseGame::GetConfirmationMenu(bool hasCancel)
{
	return new NDefaultConfirmationMenu(hasCancel);
}

NGameMenu* NBaseGame::GetTitleScreenMenu(bool flag)
{
	return new NDefaultTitleScreenMenu(flag);
}

NGameMenu* NBaseGame::GetOptionsMenu()
{
	// The buttons are built once the object has its final class, so a game's list takes effect.
	NDefaultOptionsMenu* menu = new NDefaultOptionsMenu();
	menu->SetUpButtons();
	return menu;
}

NGameMenu* NBaseGame::GetPauseMenu()
{
	return new NDefaultPauseMenu();
}

NGameMenu* NBaseGame::GetGameOptionsMenu()
{
	return new NDefaultGameOptionsMenu();
}

NGameMenu* NBaseGame::GetVideoMenu()
{
	return new NDefaultVideoMenu();
}

NGameMenu* NBaseGame::GetAudioMenu()
{
	return new NDefaultAudioMenu();
}

NGameMenu* NBaseGame::GetAccessibilityMenu()
{
	return new NDefaultAccessibilityMenu();
}

NGameMenu* NBaseGame::GetBrightnessMenu()
{
	return new NDefaultBrightnessMenu();
}

NGameMenu* NBaseGame::GetAboutMenu()
{
	return new NDefaultAboutMenu();
}

NGameMenu* NBaseGame::GetTopLevelControlsMenu()
{
	return new NDefaultControlsTopMenu();
}

NGameMenu* NBaseGame::GetControlGroupsMenu()
{
	return new NDefaultControlGroupsMenu();
}

NGameMenu* NBaseGame::GetControlBindingsMenu(NHashedString group, NHashedString control)
{
	return new NDefaultBindingMenu(group, control);
}

NGameMenu* NBaseGame::GetLanguageMenu()
{
	return new NDefaultLanguageMenu();
}

NGameMenu* NBaseGame::GetJoysticksMenu()
{
	return new NDefaultJoysticksMenu();
}

NGameMenu* NBaseGame::GetMouseControlsMenu()
{
	return new NDefaultMouseMenu();
}

namespace
{

// The default menus' hooks: each finds the game object anew and answers the hook's default without one.
void InstallDefaultMenuHooks()
{
	typedef NDefaultMenuHooks H;
	H::GetTitleScreenMenu = [](bool flag)
	{
		NBaseGame* game = NBaseGame::GetInstance();
		return game != nullptr ? game->GetTitleScreenMenu(flag) : nullptr;
	};
#define TAVRIN_MENU_FACTORY_HOOK(Name)                                                                                 \
	H::Name = []()                                                                                                     \
	{                                                                                                                  \
		NBaseGame* game = NBaseGame::GetInstance();                                                                    \
		return game != nullptr ? game->Name() : nullptr;                                                               \
	}
	TAVRIN_MENU_FACTORY_HOOK(GetOptionsMenu);
	TAVRIN_MENU_FACTORY_HOOK(GetGameOptionsMenu);
	TAVRIN_MENU_FACTORY_HOOK(GetVideoMenu);
	TAVRIN_MENU_FACTORY_HOOK(GetAudioMenu);
	TAVRIN_MENU_FACTORY_HOOK(GetAccessibilityMenu);
	TAVRIN_MENU_FACTORY_HOOK(GetBrightnessMenu);
	TAVRIN_MENU_FACTORY_HOOK(GetAboutMenu);
	TAVRIN_MENU_FACTORY_HOOK(GetTopLevelControlsMenu);
	TAVRIN_MENU_FACTORY_HOOK(GetLanguageMenu);
#undef TAVRIN_MENU_FACTORY_HOOK
	H::GetConfirmationMenu = [](bool hasCancel)
	{
		NBaseGame* game = NBaseGame::GetInstance();
		return game != nullptr ? game->GetConfirmationMenu(hasCancel) : nullptr;
	};
	H::ResetGame = [](bool flag)
	{
		if (NBaseGame* game = NBaseGame::GetInstance())
			game->ResetGame(flag);
	};
	H::TerminateGameInProgress = []()
	{
		if (NBaseGame* game = NBaseGame::GetInstance())
			game->TerminateGameInProgress();
	};
	H::QuitGame = []()
	{
		if (NBaseGame* game = NBaseGame::GetInstance())
			game->QuitGame();
	};
	H::OnTitleScreenOpened = [](NGameMenu* menu)
	{
		if (NBaseGame* game = NBaseGame::GetInstance())
			game->OnTitleScreenOpened(menu);
	};
	H::OpenURL = [](const NString& address)
	{
		if (NBaseGame* game = NBaseGame::GetInstance())
			game->OpenURL(address);
	};
	H::OnNewGameStart = []()
	{
		NBaseGame* game = NBaseGame::GetInstance();
		return game == nullptr || game->OnNewGameStart();
	};
	H::GetAdditionalDataForReset = []()
	{
		NBaseGame* game = NBaseGame::GetInstance();
		return game != nullptr ? game->GetAdditionalDataForReset() : NString("");
	};
	H::GetProjectName = []()
	{
		NBaseGame* game = NBaseGame::GetInstance();
		return game != nullptr ? game->GetProjectName() : "";
	};
	H::DrawTexturalTitle = []()
	{
		NBaseGame* game = NBaseGame::GetInstance();
		return game == nullptr || game->DrawTexturalTitle();
	};
	H::DrawTextualTitle = []()
	{
		NBaseGame* game = NBaseGame::GetInstance();
		return game != nullptr && game->DrawTextualTitle();
	};
	H::CanAdjustPostEffects = []()
	{
		NBaseGame* game = NBaseGame::GetInstance();
		return game == nullptr || game->HACK_CanAdjustPostEffects();
	};
	H::GetFrameDelta = []()
	{
		NBaseGame* game = NBaseGame::GetInstance();
		return game != nullptr ? game->FrameDelta : 0.0f;
	};
	H::GetAvailableResolutions = [](NUtilVector<NMenuResolution>& list)
	{
		NBaseGame* game = NBaseGame::GetInstance();
		if (game == nullptr)
			return;
		for (uint32_t i = 0; i < game->ScreenResolutions.Count; ++i)
		{
			NMenuResolution entry;
			entry.Width = (int32_t)game->ScreenResolutions.Data[i].Width;
			entry.Height = (int32_t)game->ScreenResolutions.Data[i].Height;
			list.push(entry);
		}
	};
	H::GetConfiguredResolution = [](int32_t& width, int32_t& height)
	{
		// The size of the configured mode, as the screen maths reads it.
		NConfigFile* config = NConfigFile::GetInstance();
		const NHashedString video("Video");
		const bool fullscreen = config->GetVariableValue_Bool(video, NHashedString("Fullscreen"));
		width = config->GetVariableValue_Int(video, NHashedString(fullscreen ? "WidthFullscreen" : "WidthWindowed"));
		height = config->GetVariableValue_Int(video, NHashedString(fullscreen ? "HeightFullscreen" : "HeightWindowed"));
	};
	H::SetAllVideoOptions = [](int32_t width, int32_t height, bool vsync, bool fullscreen, int32_t fxaa, int32_t tate)
	{
		if (NBaseGame* game = NBaseGame::GetInstance())
			game->SetAllVideoOptions(width, height, vsync, fullscreen, fxaa, tate);
	};
}

} // namespace

void NBaseGame::InstallMenuHooks()
{
	InstallDefaultMenuHooks();
	NMenuHost::Install(&MenuHost);
}

void NBaseGame::RemoveMenuHooks()
{
	if (NMenuHost::Installed() == &MenuHost)
		NMenuHost::Install(nullptr);
	NDefaultMenuHooks::Reset();
}
