// The menu framework's side of the application: its hooks, the engine's menu factories.
#include "app/NBaseGame.h"

#include "app/NDefaultBindingMenu.h"
#include "app/NDefaultControlGroupsMenu.h"
#include "app/NDefaultControlsTopMenu.h"
#include "app/NDefaultJoysticksMenu.h"
#include "app/NDefaultLanguageMenu.h"
#include "ui/NDefaultAboutMenu.h"
#include "ui/NDefaultAccessibilityMenu.h"
#include "ui/NDefaultAudioMenu.h"
#include "ui/NDefaultBrightnessMenu.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultGameOptionsMenu.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NDefaultMouseMenu.h"
#include "ui/NDefaultOptionsMenu.h"
#include "ui/NDefaultPauseMenu.h"
#include "ui/NDefaultTextEntryMenu.h"
#include "ui/NDefaultTitleScreenMenu.h"
#include "ui/NDefaultVideoMenu.h"
#include "ui/NMenuHost.h"

// Each call allocates a new menu and this class stores no pointer to it, so two calls give two
// separate objects and nothing here frees them. The factories below work the same way.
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
	// Code that creates an options menu without going through this factory has to make this call
	// itself, because the constructor leaves the button list unbuilt.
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

// The group and control are handed on as given; whether they name an existing binding is not
// checked here.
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

// Both slots receive the address of a member of this object, so the hooks may stay installed only
// as long as the object lives.
void NBaseGame::InstallMenuHooks()
{
	NDefaultMenuHost::Install(&DefaultMenuHost);
	NMenuHost::Install(&MenuHost);
}

void NBaseGame::RemoveMenuHooks()
{
	// A slot is cleared only while it still holds this object's host, so a host that another
	// object installed later stays in place. The destructor makes the same tests again, in case
	// this method was not called.
	if (NMenuHost::Installed() == &MenuHost)
		NMenuHost::Install(nullptr);
	if (NDefaultMenuHost::Installed() == &DefaultMenuHost)
		NDefaultMenuHost::Install(nullptr);
}
