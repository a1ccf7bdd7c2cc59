#pragma once

#include <cstdint>

#include "core/NString.h"
#include "core/NUtilVector.h"

class NDefaultConfirmationMenu;
class NGameMenu;

// One screen resolution the video menu offers, in pixels.
struct NMenuResolution
{
	int32_t Width = 0;
	int32_t Height = 0;
};

// The calls the engine's default menus (title, options, pause and the settings pages) make up into
// the application, which installs them at start-up with its virtual methods of the same names. A null
// entry takes the default named beside it, which is what tests without a game see. Main thread only.
struct NDefaultMenuHooks
{
	// ---- Menu factories: each answers a new menu owned by the caller, or null ----

	// Default: the engine's own menu of that kind (the options menu with its buttons set up).
	static NGameMenu* (*GetTitleScreenMenu)(bool flag);
	static NGameMenu* (*GetOptionsMenu)();
	static NGameMenu* (*GetGameOptionsMenu)();
	static NGameMenu* (*GetVideoMenu)();
	static NGameMenu* (*GetAudioMenu)();
	static NGameMenu* (*GetAccessibilityMenu)();
	static NGameMenu* (*GetBrightnessMenu)();
	static NGameMenu* (*GetAboutMenu)();
	// Default: null (the engine's controls and language menus live with the application).
	static NGameMenu* (*GetTopLevelControlsMenu)();
	static NGameMenu* (*GetLanguageMenu)();
	// Default: a new NDefaultConfirmationMenu(hasCancel).
	static NDefaultConfirmationMenu* (*GetConfirmationMenu)(bool hasCancel);

	// ---- The game's state ----

	// Default for each: nothing.
	static void (*ResetGame)(bool flag);
	static void (*TerminateGameInProgress)();
	static void (*QuitGame)();
	static void (*OnTitleScreenOpened)(NGameMenu* menu);
	// Logs the address and leaves a full-screen window; default: nothing.
	static void (*OpenURL)(const NString& address);
	// Whether a new game may start; default: true.
	static bool (*OnNewGameStart)();
	// The text appended to the reset question; default: empty.
	static NString (*GetAdditionalDataForReset)();

	// ---- What the menus show ----

	// The product's display name; default: empty.
	static const char* (*GetProjectName)();
	// Whether the title screen shows its picture (default true) and the product name (default false).
	static bool (*DrawTexturalTitle)();
	static bool (*DrawTextualTitle)();
	// Whether post effects may be adjusted; default: the root variable "HighPerfMode" is off.
	static bool (*CanAdjustPostEffects)();
	// The engine clock's per-frame delta in seconds; default: 0.
	static float (*GetFrameDelta)();

	// ---- Video ----

	// Fills list (emptied first) with the available resolutions, ascending; default: none.
	static void (*GetAvailableResolutions)(NUtilVector<NMenuResolution>& list);
	// The configured resolution of the current mode; default: 0 x 0.
	static void (*GetConfiguredResolution)(int32_t& width, int32_t& height);
	// Stores and applies a complete set of video options; default: nothing.
	static void (*SetAllVideoOptions)(int32_t width, int32_t height, bool vsync, bool fullscreen, int32_t fxaa,
	                                  int32_t tate);

	static NGameMenu* CallGetTitleScreenMenu(bool flag);
	static NGameMenu* CallGetOptionsMenu();
	static NGameMenu* CallGetGameOptionsMenu();
	static NGameMenu* CallGetVideoMenu();
	static NGameMenu* CallGetAudioMenu();
	static NGameMenu* CallGetAccessibilityMenu();
	static NGameMenu* CallGetBrightnessMenu();
	static NGameMenu* CallGetAboutMenu();
	static NGameMenu* CallGetTopLevelControlsMenu();
	static NGameMenu* CallGetLanguageMenu();
	static NDefaultConfirmationMenu* CallGetConfirmationMenu(bool hasCancel);
	static void CallResetGame(bool flag);
	static void CallTerminateGameInProgress();
	static void CallQuitGame();
	static void CallOnTitleScreenOpened(NGameMenu* menu);
	static void CallOpenURL(const NString& address);
	static bool CallOnNewGameStart();
	static NString CallGetAdditionalDataForReset();
	static const char* CallGetProjectName();
	static bool CallDrawTexturalTitle();
	static bool CallDrawTextualTitle();
	static bool CallCanAdjustPostEffects();
	static float CallGetFrameDelta();
	static void CallGetAvailableResolutions(NUtilVector<NMenuResolution>& list);
	static void CallGetConfiguredResolution(int32_t& width, int32_t& height);
	static void CallSetAllVideoOptions(int32_t width, int32_t height, bool vsync, bool fullscreen, int32_t fxaa,
	                                   int32_t tate);
	// Restores every hook to null.
	static void Reset();
};
