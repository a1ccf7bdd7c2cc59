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

// What the engine's default menus (title, options, pause and the settings pages) ask of the
// application above them: its menus of each kind, its game's state, what the menus show and its video
// modes. The base game installs its host with its menu hooks, answering with its methods of the same
// names; without a host each static call answers the default named beside it, which is what tests
// without a game see. Main thread only.
class NDefaultMenuHost
{
public:
	virtual ~NDefaultMenuHost() = default;

	// ---- Menu factories: each answers a new menu owned by the caller, or null ----

	virtual NGameMenu* GetTitleScreenMenu(bool flag) = 0;
	virtual NGameMenu* GetOptionsMenu() = 0;
	virtual NGameMenu* GetGameOptionsMenu() = 0;
	virtual NGameMenu* GetVideoMenu() = 0;
	virtual NGameMenu* GetAudioMenu() = 0;
	virtual NGameMenu* GetAccessibilityMenu() = 0;
	virtual NGameMenu* GetBrightnessMenu() = 0;
	virtual NGameMenu* GetAboutMenu() = 0;
	virtual NGameMenu* GetTopLevelControlsMenu() = 0;
	virtual NGameMenu* GetLanguageMenu() = 0;
	virtual NDefaultConfirmationMenu* GetConfirmationMenu(bool hasCancel) = 0;

	// ---- The game's state ----

	virtual void ResetGame(bool flag) = 0;
	virtual void TerminateGameInProgress() = 0;
	virtual void QuitGame() = 0;
	virtual void OnTitleScreenOpened(NGameMenu* menu) = 0;
	// Logs the address and leaves a full-screen window.
	virtual void OpenURL(const NString& address) = 0;
	// Whether a new game may start.
	virtual bool OnNewGameStart() = 0;
	// The text appended to the reset question.
	virtual NString GetAdditionalDataForReset() = 0;

	// ---- What the menus show ----

	// The product's display name; null counts as empty.
	virtual const char* GetProjectName() = 0;
	// Whether the title screen shows its picture and the product name.
	virtual bool DrawTexturalTitle() = 0;
	virtual bool DrawTextualTitle() = 0;
	// Whether post effects may be adjusted.
	virtual bool CanAdjustPostEffects() = 0;
	// The engine clock's per-frame delta in seconds.
	virtual float GetFrameDelta() = 0;

	// ---- Video ----

	// Appends the available resolutions, ascending, to list (which the caller emptied).
	virtual void GetAvailableResolutions(NUtilVector<NMenuResolution>& list) = 0;
	// The configured resolution of the current mode.
	virtual void GetConfiguredResolution(int32_t& width, int32_t& height) = 0;
	// Stores and applies a complete set of video options.
	virtual void SetAllVideoOptions(int32_t width, int32_t height, bool vsync, bool fullscreen, int32_t fxaa,
	                                int32_t tate) = 0;

	// The installed host (not owned), or null.
	static NDefaultMenuHost* Installed();
	// Installs host (null removes it).
	static void Install(NDefaultMenuHost* host);

	// The installed host's answers, or without one:
	// the engine's own menu of that kind (the options menu with its buttons set up);
	static NGameMenu* CallGetTitleScreenMenu(bool flag);
	static NGameMenu* CallGetOptionsMenu();
	static NGameMenu* CallGetGameOptionsMenu();
	static NGameMenu* CallGetVideoMenu();
	static NGameMenu* CallGetAudioMenu();
	static NGameMenu* CallGetAccessibilityMenu();
	static NGameMenu* CallGetBrightnessMenu();
	static NGameMenu* CallGetAboutMenu();
	// null (the engine's controls and language menus live with the application);
	static NGameMenu* CallGetTopLevelControlsMenu();
	static NGameMenu* CallGetLanguageMenu();
	// a new NDefaultConfirmationMenu(hasCancel);
	static NDefaultConfirmationMenu* CallGetConfirmationMenu(bool hasCancel);
	// nothing;
	static void CallResetGame(bool flag);
	static void CallTerminateGameInProgress();
	static void CallQuitGame();
	static void CallOnTitleScreenOpened(NGameMenu* menu);
	static void CallOpenURL(const NString& address);
	// true;
	static bool CallOnNewGameStart();
	// empty;
	static NString CallGetAdditionalDataForReset();
	// empty (never null);
	static const char* CallGetProjectName();
	// the picture (true) and not the product name (false);
	static bool CallDrawTexturalTitle();
	static bool CallDrawTextualTitle();
	// while the root variable "HighPerfMode" is off;
	static bool CallCanAdjustPostEffects();
	// 0;
	static float CallGetFrameDelta();
	// list emptied, then none;
	static void CallGetAvailableResolutions(NUtilVector<NMenuResolution>& list);
	// 0 x 0;
	static void CallGetConfiguredResolution(int32_t& width, int32_t& height);
	// nothing.
	static void CallSetAllVideoOptions(int32_t width, int32_t height, bool vsync, bool fullscreen, int32_t fxaa,
	                                   int32_t tate);
};
