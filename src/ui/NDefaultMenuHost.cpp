/*
 * Routes what the default menus need from the application through one installed host pointer. Each
 * Call function tests that pointer when it runs: with a host it forwards the arguments and hands
 * back the answer, and without one it builds an engine menu, gives a fixed fallback, reads a
 * configuration variable or does nothing, so the menus work with no application attached. No
 * answer is kept, so a change of host takes effect at the next call. Menus handed out belong to
 * the caller, who must also expect null from a host.
 */
#include "ui/NDefaultMenuHost.h"

#include "core/NHashedString.h"
#include "data/NConfigFile.h"
#include "ui/NDefaultAboutMenu.h"
#include "ui/NDefaultAccessibilityMenu.h"
#include "ui/NDefaultAudioMenu.h"
#include "ui/NDefaultBrightnessMenu.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultGameOptionsMenu.h"
#include "ui/NDefaultOptionsMenu.h"
#include "ui/NDefaultTitleScreenMenu.h"
#include "ui/NDefaultVideoMenu.h"

namespace
{
// Shared by all the calls below and not owned, so a host has to outlive its installation. It
// starts null, so calls made before Install get the defaults.
NDefaultMenuHost* InstalledHost = nullptr;
}

NDefaultMenuHost* NDefaultMenuHost::Installed()
{
	return InstalledHost;
}

void NDefaultMenuHost::Install(NDefaultMenuHost* host)
{
	// The previous host is replaced without being deleted or told. Whoever destroys a host must
	// first install null or another one, or the next call would go through a dangling pointer.
	InstalledHost = host;
}

NGameMenu* NDefaultMenuHost::CallGetTitleScreenMenu(bool flag)
{
	return InstalledHost != nullptr ? InstalledHost->GetTitleScreenMenu(flag) : new NDefaultTitleScreenMenu(flag);
}

NGameMenu* NDefaultMenuHost::CallGetOptionsMenu()
{
	if (InstalledHost != nullptr)
		return InstalledHost->GetOptionsMenu();
	NDefaultOptionsMenu* menu = new NDefaultOptionsMenu();
	// The constructor builds no widgets, and SetUpButtons collects its entries through a virtual
	// method, so it has to run on the finished object. A host's menu is returned as it came, so
	// the host's factory must do this step itself.
	menu->SetUpButtons();
	return menu;
}

NGameMenu* NDefaultMenuHost::CallGetGameOptionsMenu()
{
	return InstalledHost != nullptr ? InstalledHost->GetGameOptionsMenu() : new NDefaultGameOptionsMenu();
}

NGameMenu* NDefaultMenuHost::CallGetVideoMenu()
{
	return InstalledHost != nullptr ? InstalledHost->GetVideoMenu() : new NDefaultVideoMenu();
}

NGameMenu* NDefaultMenuHost::CallGetAudioMenu()
{
	return InstalledHost != nullptr ? InstalledHost->GetAudioMenu() : new NDefaultAudioMenu();
}

NGameMenu* NDefaultMenuHost::CallGetAccessibilityMenu()
{
	return InstalledHost != nullptr ? InstalledHost->GetAccessibilityMenu() : new NDefaultAccessibilityMenu();
}

NGameMenu* NDefaultMenuHost::CallGetBrightnessMenu()
{
	return InstalledHost != nullptr ? InstalledHost->GetBrightnessMenu() : new NDefaultBrightnessMenu();
}

NGameMenu* NDefaultMenuHost::CallGetAboutMenu()
{
	return InstalledHost != nullptr ? InstalledHost->GetAboutMenu() : new NDefaultAboutMenu();
}

NGameMenu* NDefaultMenuHost::CallGetTopLevelControlsMenu()
{
	// The options menu passes a null on to the menu manager, whose queue skips it, so choosing the
	// page then opens nothing.
	return InstalledHost != nullptr ? InstalledHost->GetTopLevelControlsMenu() : nullptr;
}

NGameMenu* NDefaultMenuHost::CallGetLanguageMenu()
{
	return InstalledHost != nullptr ? InstalledHost->GetLanguageMenu() : nullptr;
}

NDefaultConfirmationMenu* NDefaultMenuHost::CallGetConfirmationMenu(bool hasCancel)
{
	return InstalledHost != nullptr ? InstalledHost->GetConfirmationMenu(hasCancel)
	                                : new NDefaultConfirmationMenu(hasCancel);
}

void NDefaultMenuHost::CallResetGame(bool flag)
{
	if (InstalledHost != nullptr)
		InstalledHost->ResetGame(flag);
}

void NDefaultMenuHost::CallTerminateGameInProgress()
{
	if (InstalledHost != nullptr)
		InstalledHost->TerminateGameInProgress();
}

void NDefaultMenuHost::CallQuitGame()
{
	if (InstalledHost != nullptr)
		InstalledHost->QuitGame();
}

void NDefaultMenuHost::CallOnTitleScreenOpened(NGameMenu* menu)
{
	if (InstalledHost != nullptr)
		InstalledHost->OnTitleScreenOpened(menu);
}

void NDefaultMenuHost::CallOpenURL(const NString& address)
{
	if (InstalledHost != nullptr)
		InstalledHost->OpenURL(address);
}

bool NDefaultMenuHost::CallOnNewGameStart()
{
	// A missing host short-circuits to true; only an installed host can refuse.
	return InstalledHost == nullptr || InstalledHost->OnNewGameStart();
}

NString NDefaultMenuHost::CallGetAdditionalDataForReset()
{
	return InstalledHost != nullptr ? InstalledHost->GetAdditionalDataForReset() : NString("");
}

const char* NDefaultMenuHost::CallGetProjectName()
{
	// A missing host and a host that answers null both end as the empty string, so callers can use
	// the result without a test.
	const char* name = InstalledHost != nullptr ? InstalledHost->GetProjectName() : nullptr;
	return name != nullptr ? name : "";
}

bool NDefaultMenuHost::CallDrawTexturalTitle()
{
	return InstalledHost == nullptr || InstalledHost->DrawTexturalTitle();
}

bool NDefaultMenuHost::CallDrawTextualTitle()
{
	return InstalledHost != nullptr && InstalledHost->DrawTextualTitle();
}

bool NDefaultMenuHost::CallCanAdjustPostEffects()
{
	if (InstalledHost != nullptr)
		return InstalledHost->CanAdjustPostEffects();
	return !NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("HighPerfMode"));
}

float NDefaultMenuHost::CallGetFrameDelta()
{
	return InstalledHost != nullptr ? InstalledHost->GetFrameDelta() : 0.0f;
}

void NDefaultMenuHost::CallGetAvailableResolutions(NUtilVector<NMenuResolution>& list)
{
	// Emptied here because a host only appends; a list reused from an earlier call would otherwise
	// keep its old entries.
	list.clear();
	if (InstalledHost != nullptr)
		InstalledHost->GetAvailableResolutions(list);
}

void NDefaultMenuHost::CallGetConfiguredResolution(int32_t& width, int32_t& height)
{
	// Zeroed before the host is asked, so both outputs are defined even if there is no host or it
	// writes neither.
	width = 0;
	height = 0;
	if (InstalledHost != nullptr)
		InstalledHost->GetConfiguredResolution(width, height);
}

void NDefaultMenuHost::CallSetAllVideoOptions(int32_t width, int32_t height, bool vsync, bool fullscreen, int32_t fxaa,
                                              int32_t tate)
{
	if (InstalledHost != nullptr)
		InstalledHost->SetAllVideoOptions(width, height, vsync, fullscreen, fxaa, tate);
}
