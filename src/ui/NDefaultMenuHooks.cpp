/*
 * Lets a game replace the engine's menus and menu actions through static function pointers. Menu
 * code goes through the Call wrappers, which test the pointer and either run the hook or fall
 * back: they build the engine's menu, return a fixed value or do nothing. The pointers are shared
 * state without a lock, and Reset sets them all back to null.
 */
#include "ui/NDefaultMenuHooks.h"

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

// Null means "not installed". These are constant initialisers, so the wrappers give their defaults
// even during static start-up. A new hook needs its definition here, a wrapper, and a line in
// Reset.
NGameMenu* (*NDefaultMenuHooks::GetTitleScreenMenu)(bool) = nullptr;
NGameMenu* (*NDefaultMenuHooks::GetOptionsMenu)() = nullptr;
NGameMenu* (*NDefaultMenuHooks::GetGameOptionsMenu)() = nullptr;
NGameMenu* (*NDefaultMenuHooks::GetVideoMenu)() = nullptr;
NGameMenu* (*NDefaultMenuHooks::GetAudioMenu)() = nullptr;
NGameMenu* (*NDefaultMenuHooks::GetAccessibilityMenu)() = nullptr;
NGameMenu* (*NDefaultMenuHooks::GetBrightnessMenu)() = nullptr;
NGameMenu* (*NDefaultMenuHooks::GetAboutMenu)() = nullptr;
NGameMenu* (*NDefaultMenuHooks::GetTopLevelControlsMenu)() = nullptr;
NGameMenu* (*NDefaultMenuHooks::GetLanguageMenu)() = nullptr;
NDefaultConfirmationMenu* (*NDefaultMenuHooks::GetConfirmationMenu)(bool) = nullptr;
void (*NDefaultMenuHooks::ResetGame)(bool) = nullptr;
void (*NDefaultMenuHooks::TerminateGameInProgress)() = nullptr;
void (*NDefaultMenuHooks::QuitGame)() = nullptr;
void (*NDefaultMenuHooks::OnTitleScreenOpened)(NGameMenu*) = nullptr;
void (*NDefaultMenuHooks::OpenURL)(const NString&) = nullptr;
bool (*NDefaultMenuHooks::OnNewGameStart)() = nullptr;
NString (*NDefaultMenuHooks::GetAdditionalDataForReset)() = nullptr;
const char* (*NDefaultMenuHooks::GetProjectName)() = nullptr;
// This name and the next differ by one letter, and their defaults are opposite: unset, this one
// counts as true and DrawTextualTitle as false.
bool (*NDefaultMenuHooks::DrawTexturalTitle)() = nullptr;
bool (*NDefaultMenuHooks::DrawTextualTitle)() = nullptr;
bool (*NDefaultMenuHooks::CanAdjustPostEffects)() = nullptr;
float (*NDefaultMenuHooks::GetFrameDelta)() = nullptr;
void (*NDefaultMenuHooks::GetAvailableResolutions)(NUtilVector<NMenuResolution>&) = nullptr;
void (*NDefaultMenuHooks::GetConfiguredResolution)(int32_t&, int32_t&) = nullptr;
void (*NDefaultMenuHooks::SetAllVideoOptions)(int32_t, int32_t, bool, bool, int32_t, int32_t) = nullptr;

// A hook's result is passed on unchecked, null included, so callers should test it. The default
// menu is new on each call and no pointer to it is kept here, so it belongs to the receiving side.
// The other menu getters work the same way.
NGameMenu* NDefaultMenuHooks::CallGetTitleScreenMenu(bool flag)
{
	return GetTitleScreenMenu != nullptr ? GetTitleScreenMenu(flag) : new NDefaultTitleScreenMenu(flag);
}

NGameMenu* NDefaultMenuHooks::CallGetOptionsMenu()
{
	if (GetOptionsMenu != nullptr)
		return GetOptionsMenu();
	// This default is built in two steps, as its constructor alone does not run SetUpButtons. A
	// hook has to return a menu that is already set up, because the call is not made for it.
	NDefaultOptionsMenu* menu = new NDefaultOptionsMenu();
	menu->SetUpButtons();
	return menu;
}

NGameMenu* NDefaultMenuHooks::CallGetGameOptionsMenu()
{
	return GetGameOptionsMenu != nullptr ? GetGameOptionsMenu() : new NDefaultGameOptionsMenu();
}

NGameMenu* NDefaultMenuHooks::CallGetVideoMenu()
{
	return GetVideoMenu != nullptr ? GetVideoMenu() : new NDefaultVideoMenu();
}

NGameMenu* NDefaultMenuHooks::CallGetAudioMenu()
{
	return GetAudioMenu != nullptr ? GetAudioMenu() : new NDefaultAudioMenu();
}

NGameMenu* NDefaultMenuHooks::CallGetAccessibilityMenu()
{
	return GetAccessibilityMenu != nullptr ? GetAccessibilityMenu() : new NDefaultAccessibilityMenu();
}

NGameMenu* NDefaultMenuHooks::CallGetBrightnessMenu()
{
	return GetBrightnessMenu != nullptr ? GetBrightnessMenu() : new NDefaultBrightnessMenu();
}

NGameMenu* NDefaultMenuHooks::CallGetAboutMenu()
{
	return GetAboutMenu != nullptr ? GetAboutMenu() : new NDefaultAboutMenu();
}

// The engine has no default page for this, so null is the normal answer without a hook. The
// language menu below behaves alike.
NGameMenu* NDefaultMenuHooks::CallGetTopLevelControlsMenu()
{
	return GetTopLevelControlsMenu != nullptr ? GetTopLevelControlsMenu() : nullptr;
}

NGameMenu* NDefaultMenuHooks::CallGetLanguageMenu()
{
	return GetLanguageMenu != nullptr ? GetLanguageMenu() : nullptr;
}

// Returns the confirmation type itself, because openers set its question and callbacks directly; a
// hook's menu must therefore derive from NDefaultConfirmationMenu.
NDefaultConfirmationMenu* NDefaultMenuHooks::CallGetConfirmationMenu(bool hasCancel)
{
	return GetConfirmationMenu != nullptr ? GetConfirmationMenu(hasCancel) : new NDefaultConfirmationMenu(hasCancel);
}

// Without a hook the request is dropped and the caller is not told. The four wrappers after this
// one do the same.
void NDefaultMenuHooks::CallResetGame(bool flag)
{
	if (ResetGame != nullptr)
		ResetGame(flag);
}

void NDefaultMenuHooks::CallTerminateGameInProgress()
{
	if (TerminateGameInProgress != nullptr)
		TerminateGameInProgress();
}

void NDefaultMenuHooks::CallQuitGame()
{
	if (QuitGame != nullptr)
		QuitGame();
}

void NDefaultMenuHooks::CallOnTitleScreenOpened(NGameMenu* menu)
{
	if (OnTitleScreenOpened != nullptr)
		OnTitleScreenOpened(menu);
}

void NDefaultMenuHooks::CallOpenURL(const NString& address)
{
	if (OpenURL != nullptr)
		OpenURL(address);
}

bool NDefaultMenuHooks::CallOnNewGameStart()
{
	// An unset hook counts as consent; only a hook that returns false makes this false. The null
	// test comes first and keeps the call from going through a null pointer.
	return OnNewGameStart == nullptr || OnNewGameStart();
}

NString NDefaultMenuHooks::CallGetAdditionalDataForReset()
{
	return GetAdditionalDataForReset != nullptr ? GetAdditionalDataForReset() : NString("");
}

const char* NDefaultMenuHooks::CallGetProjectName()
{
	// Covers both a missing hook and a hook that returns null, so the caller gets a readable
	// string either way. The hook's pointer is handed on without a copy, so its text must outlive
	// the caller's use.
	const char* name = GetProjectName != nullptr ? GetProjectName() : nullptr;
	return name != nullptr ? name : "";
}

bool NDefaultMenuHooks::CallDrawTexturalTitle()
{
	return DrawTexturalTitle == nullptr || DrawTexturalTitle();
}

bool NDefaultMenuHooks::CallDrawTextualTitle()
{
	return DrawTextualTitle != nullptr && DrawTextualTitle();
}

bool NDefaultMenuHooks::CallCanAdjustPostEffects()
{
	// An installed hook decides alone, and the configuration is then not consulted.
	if (CanAdjustPostEffects != nullptr)
		return CanAdjustPostEffects();
	// Without a hook, the effects can be adjusted unless HighPerfMode is on. The value is asked
	// for on each call, so a changed setting takes effect at the next one.
	return !NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("HighPerfMode"));
}

float NDefaultMenuHooks::CallGetFrameDelta()
{
	// With a delta of 0, whatever advances by it stands still.
	return GetFrameDelta != nullptr ? GetFrameDelta() : 0.0f;
}

void NDefaultMenuHooks::CallGetAvailableResolutions(NUtilVector<NMenuResolution>& list)
{
	// Cleared before the hook is tested, so entries from an earlier call cannot survive, and the
	// hook only has to append.
	list.clear();
	if (GetAvailableResolutions != nullptr)
		GetAvailableResolutions(list);
}

void NDefaultMenuHooks::CallGetConfiguredResolution(int32_t& width, int32_t& height)
{
	// Set first, so a missing hook, or one that writes nothing, leaves 0 x 0 and not the caller's
	// old values.
	width = 0;
	height = 0;
	if (GetConfiguredResolution != nullptr)
		GetConfiguredResolution(width, height);
}

// The neighbouring parameters share types (two sizes, two flags, two integers), so swapped
// arguments would still compile; keep this order in the hook and its callers.
void NDefaultMenuHooks::CallSetAllVideoOptions(int32_t width, int32_t height, bool vsync, bool fullscreen, int32_t fxaa,
                                               int32_t tate)
{
	if (SetAllVideoOptions != nullptr)
		SetAllVideoOptions(width, height, vsync, fullscreen, fxaa, tate);
}

// Affects later calls only: menus that a hook has already made stay as they are. A pointer left
// out here would go on calling its old hook.
void NDefaultMenuHooks::Reset()
{
	GetTitleScreenMenu = nullptr;
	GetOptionsMenu = nullptr;
	GetGameOptionsMenu = nullptr;
	GetVideoMenu = nullptr;
	GetAudioMenu = nullptr;
	GetAccessibilityMenu = nullptr;
	GetBrightnessMenu = nullptr;
	GetAboutMenu = nullptr;
	GetTopLevelControlsMenu = nullptr;
	GetLanguageMenu = nullptr;
	GetConfirmationMenu = nullptr;
	ResetGame = nullptr;
	TerminateGameInProgress = nullptr;
	QuitGame = nullptr;
	OnTitleScreenOpened = nullptr;
	OpenURL = nullptr;
	OnNewGameStart = nullptr;
	GetAdditionalDataForReset = nullptr;
	GetProjectName = nullptr;
	DrawTexturalTitle = nullptr;
	DrawTextualTitle = nullptr;
	CanAdjustPostEffects = nullptr;
	GetFrameDelta = nullptr;
	GetAvailableResolutions = nullptr;
	GetConfiguredResolution = nullptr;
	SetAllVideoOptions = nullptr;
}
