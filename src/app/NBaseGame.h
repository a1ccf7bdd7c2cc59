#pragma once

#include <cstdint>

#include "core/NCore.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "app/NBaseGameHosts.h"
#include "app/NBaseGame_Zephrin.h"
#include "app/NScreenModes.h"
#include "core/NTimer.h"
#include "data/NINIFile.h"
#include "input/NInputTypes.h"
#include "app/NConsoleCommand.h"
#include "app/NGameConsole.h"
#include "data/NSXMLElement.h"
#include "presentation/NGameView.h"

class GenericData;
class NEntity;
class NCamera;
class NRenderable;
class NConsoleBackdrop;
class NDefaultFont;
class NFont;
class NMaterialInterface;
class NSubroutine;
class NDefaultSplashCinematic;
class NGameMenu;
class NGlyphSet;
class NRenderableInterface;
class NDefaultConfirmationMenu;
class NDefaultTextEntryMenu;
class NWindow;

// The application object: one per process, the game derives its own class from it. This part holds the
// engine's configuration variables with their change callbacks, the screen maths that turns the video
// variables into the mode, window and render sizes, the 4:3 safe area and the mouse position in game
// pixels, and the one game window that follows them. The screen maths works without a window; the
// window operations skip their window work while none exists.
class NBaseGame : public NCore, public NGameView
{
public:
	NBaseGame();
	~NBaseGame() override;
	NBaseGame(const NBaseGame&) = delete;
	NBaseGame& operator=(const NBaseGame&) = delete;

	// The application object, or null while none exists.
	static NBaseGame* GetInstance() { return GameInstance; }

	// The per-user folder name ("Vorn Base Game"); the game answers its own.
	const char* GetLocalAppDataPathName() override;
	// "Config.ini", the preferences file under the configuration folder.
	virtual const char* GetPreferencesFileName();

	// Defaults of the configuration variables; a game may answer its own.
	virtual float GetDefaultFixedAspectRatio() { return 0.0f; }
	virtual float GetDefaultPixelRatio() { return 1.0f; }
	virtual float GetDefaultFixedEngineFPS() { return 0.0f; }
	virtual float GetDefaultFixedGameFPS() { return 0.0f; }
	virtual float GetDefaultMinGameFPS() { return 10.0f; }
	virtual float GetDefaultRecGameFPS() { return 60.0f; }
	virtual float GetDefaultCameraFOV() { return 75.0f; }
	virtual NVec4 GetDefaultBackgroundColor() { return NVec4(0.0f, 0.0f, 0.0f, 1.0f); }
	virtual bool GetDefaultHighPerfMode() { return false; }
	virtual float GetDefaultMainVolume() { return 0.7f; }
	virtual float GetDefaultBGMVolume() { return 0.3f; }
	virtual float GetDefaultSFXVolume() { return 0.7f; }
	// What drawing reads of the game (installed as the game view while the game object lives).
	int GetRenderWidth() const override { return RenderWidth; }
	int GetRenderHeight() const override { return RenderHeight; }
	float GetRenderAspect() const override { return RenderAspect; }
	float GetMenuInvHalfWidth() const override { return InvHalfScreenWidth; }
	float GetMenuInvHalfHeight() const override { return InvHalfScreenHeight; }
	float GetMenuXOffset() const override { return SafeMarginX; }
	float GetMenuYOffset() const override { return SafeMarginY; }
	float GetBrightnessFactor() const override { return BrightnessFactor; }
	float GetSceneFade() const override { return SceneFade; }
	void SetSceneFade(float fade) override { SceneFade = fade; }

	// The product's display name, also the window title; the game answers its title.
	virtual const char* GetProjectName() { return "Vorn Base Game"; }
	// Names of the sound groups the audio callback sets the volumes of.
	NHashedString GetAudioGroupSFX() override;
	virtual NHashedString GetAudioGroupBGM();

	// Registers the engine's fifty variables in their order (sections root, Video, Audio, Input,
	// Accessibility), then instruments the sliders. Needs the desktop size (SetDesktopSize) for the
	// windowed and fullscreen defaults. Ends the configuration-pending state.
	virtual void registerConfigVars();
	// The windowed size chosen for a desktop: the first of 1024x768, 800x600, 640x480 strictly smaller
	// in both directions, else 320x240.
	static void GetDefaultWindowedSize(int desktopWidth, int desktopHeight, int& width, int& height);

	// True while the configuration is pending, afterwards the root variable DoLogging.
	bool DoLogging() override;
	// Ignored while the configuration is pending; otherwise sets DoLogging (callback when it changed).
	void SetDoLogging(bool bDoLogging) override;
	// Writes "Config.ini" now into the per-user configuration folder (created when missing).
	void ResaveConfig();
	// Whether the brightness may be adjusted: not in the cheaper render pipeline.
	virtual bool HACK_CanAdjustPostEffects();
	// The localized product name of a joystick: file "Input", section "Devices", the key. Registered
	// in AvailableEnumedJoystick::dProductNameOverride while the engine's hooks are installed.
	static NString GetJoystickNameOverride(NHashedString key);

	// Change callbacks: each reaches the game through GetInstance() and does nothing without one.
	static void ConfigCallback_Language();
	static void ConfigCallback_FPS();
	static void ConfigCallback_FOV();
	static void ConfigCallback_Logging();
	static void ConfigCallback_HighPerfMode();
	static void ConfigCallback_Video();
	static void ConfigCallback_Brightness();
	static void ConfigCallback_Tate();
	static void ConfigCallback_FixedAspectRatio();
	static void ConfigCallback_PixelRatio();
	static void ConfigCallback_Audio();
	static void ConfigCallback_MouseScalar();
	static void ConfigCallback_LockCursor();
	static void ConfigCallback_GlyphOverride();
	static void ConfigCallback_ColorBlind();
	static void ConfigCallback_BackgroundColor();

	// Applies HighPerfMode to the render path: the pre-HUD pass shows only without it, the pre-HUD target
	// setter draws into the pre-HUD texture's target (with it: the final pass's), the actual setter draws
	// to the back buffer, and the final pass material picks its fast technique. Passes the render path
	// lacks are skipped. Run by the HighPerfMode callback and when the engine's assets load; a game's
	// override calls this first. Idempotent.
	virtual void OnRenderPipelineChanged();
	// Run by SetCurrentScreenRes after a new resolution, before the resolution-sensitive objects hear of
	// it; the engine's version fits the final viewport (SetViewports).
	virtual void OnSetScreenRes();
	// A new field of view; nothing in the base.
	virtual void OnSetFOV() {}
	// Fits "__Vorn_Final_Pass_Viewport" into the output (WindowWidth x WindowHeight) with bars above and
	// below or at the sides, keeping the picture's aspect: Video.FixedAspectRatio when positive, else
	// the render aspect, inverted for odd Video.Tate. Nothing without that pass or with an empty output.
	virtual void SetViewports();
	// Video.Tate as every reader applies it: quarter turns bounded to 0..3 (a value loaded without its
	// callback, from a preset, can lie outside).
	static int GetTate();
	// Names of the passes the pipeline switch looks up; a game may answer its own.
	virtual NHashedString GetPreHUDPassName();
	virtual NHashedString GetPreHUDRTSetterName();
	virtual NHashedString GetActualRTSetterName();

	// The desktop size the defaults and the fullscreen-windowed test use (the current mode of display 0).
	void SetDesktopSize(int width, int height);
	// True when Fullscreen is on or the mode size equals the desktop size.
	bool EffectivelyFullscreenWindowed();
	// Recomputes the mode, window, render and safe-area fields from the configuration, then OnSetScreenRes.
	void SetCurrentScreenRes();
	// Stores and applies a complete set of video options (a call nested inside another does nothing; a
	// size below 1x1 is ignored).
	void SetAllVideoOptions(int width, int height, bool vsync, bool fullscreen, int fxaa, int tate);
	// SetAllVideoOptions with the configured options and the mode size of the configured Fullscreen.
	void ApplyAllVideoOptions();
	// SetAllVideoOptions with this size and the configured vsync, fullscreen, FXAA and rotation.
	void SetResolution(int width, int height);
	// Reads "1280x720", "1280X720", "1280" 0xD7 "720" or "1280 720" (blanks before allowed); false for
	// anything else, width and height then undefined.
	[[nodiscard]] static bool ParseSetResCommand(const char* text, int& width, int& height);
	// The mouse in game pixels (origin top left), or normalized to -1..1 with y up; the mouse is read from
	// the window, (0, 0) without one.
	NVec2 GetGameMousePos(bool normalized);
	// The same for a mouse position in window pixels.
	NVec2 GetGameMousePosAt(float mouseX, float mouseY, bool normalized);

	// ---- The game window ----

	// A platform hook run before setupWindow; the base only logs its name.
	virtual void setupWindowClass(void*& appHandle);
	// Creates the hidden game window at the computed size (the desktop size when effectively
	// fullscreen-windowed, else the windowed size), sizes and centres it, then LockCursor(false). Run
	// once, after SetCurrentScreenRes; Window stays null when SDL refuses.
	virtual void setupWindow();
	// Gives the window the desktop size when effectively fullscreen-windowed, else the mode size; then
	// LockCursor(false). Nothing without a window.
	void ResizeWindow();
	// Moves the window to (0, 0) when effectively fullscreen-windowed, else centres it on the desktop.
	// Nothing without a window.
	void CenterWindow();
	// Resizes (and re-centres unless the window lies wholly inside the desktop) after a change; with
	// applyFullscreenState, sets the borderless desktop fullscreen state from Fullscreen instead. The
	// display mode never changes. Nothing without a window.
	void SetCurrentWindowStyle(bool applyFullscreenState);
	// Inverts Fullscreen (its callback applies the options), saves the configuration and applies the
	// options once more.
	void ToggleFullscreen();
	// ToggleFullscreen when Fullscreen is on.
	void SwitchToWindowed();
	// Re-creates the renderer's device state for the window size and writes the vsync it chose back into
	// VSync. Nothing before the renderer is initialised.
	void ResetRenderer();
	// Hooks around a renderer reset and on a lost device; the base logs them. The static forms call them
	// on GetInstance() and are what the renderer's callback lists hold.
	virtual void OnPreResetRenderer();
	virtual void OnPostResetRenderer();
	virtual void OnLostDevice();
	static void StaticOnPreResetRenderer();
	static void StaticOnPostResetRenderer();
	static void StaticOnLostDevice();
	// Takes the mouse grab when the window is live and either Input LockCursor is on or the mouse is not
	// released for a menu; force makes no difference. Nothing without a live window.
	void LockCursor(bool force);
	// Releases the mouse grab; nothing without a window.
	void UnlockCursor();
	// Window activation hooks; none is called by the engine's own loop. ActivateWindow logs
	// "(D3DHasBeenInitialized)" when the renderer is up, makes sure the input handler exists and, unless
	// bKeepCursor is true, takes the mouse grab (LockCursor(true)). DeactivateWindow releases the grab
	// (nothing without a window). CloseWindow does nothing in the base. A game's override calls down.
	virtual void ActivateWindow(bool bKeepCursor);
	virtual void DeactivateWindow();
	virtual void CloseWindow() {}
	// False without a window, else true (the engine does not ask the window system for focus).
	bool AppWndHasFocus();
	// Logs "Opening donation window" and, as OpenURL does for the maker's donation page, switches to
	// windowed mode; no browser is started.
	void OpenDonationWindow();
	// The maker's donation page.
	static constexpr const char* DonationSite = "https://drellwick.example/donate";

	// Screen fields, valid after the first SetCurrentScreenRes.
	int DesktopWidth = -1;
	int DesktopHeight = -1;
	int ModeWidth = 0;
	int ModeHeight = 0;
	int WindowWidth = 0;
	int WindowHeight = 0;
	int RenderWidth = 1;
	int RenderHeight = 1;
	float RenderAspect = 1.0f;
	float InvHalfScreenWidth = 0.0f;
	float InvHalfScreenHeight = 0.0f;
	float SafeMarginX = 0.0f;
	float SafeMarginY = 0.0f;
	float CanvasUnitsPerPixelX = 0.0f;
	float CanvasUnitsPerPixelY = 0.0f;
	float SafeOffsetX = 0.0f;
	float SafeOffsetY = 0.0f;
	// The game window, owned, null until setupWindow; deleted with the game object.
	NWindow* Window = nullptr;
	// The application handle passed on in the window parameters.
	void* AppHandle = nullptr;
	// Set while the window is maximized.
	bool bMaximized = false;
	// Set once the window is shown; the mouse grab waits for it.
	bool bWindowLive = false;
	// The mouse is free for menus: the cursor shows and the grab is not taken.
	bool bMouseReleased = false;

	// Fields the callbacks write.
	float BrightnessFactor = 1.0f;
	// The scene fade: 1 normally; splash sequences and title screens animate it.
	float SceneFade = 1.0f;
	float FixedEngineStep = 0.0f; // seconds; 0 = real time
	float FixedGameStep = 0.0f;   // seconds; 0 = one variable step per frame
	float MaxGameStep = 0.0f;     // seconds; 0 = no cap
	float RecordingStep = 0.0f;   // seconds; 0 = none
	float MouseScale = 1.0f;      // the input handler's mouse scale
	bool bStringTableTestMode = false;
	bool bConfigPending = true;

	// ---- Post passes ----

	// A new NPreHUDPassMaterial at the level held in Video.FXAA, owned by the caller; a game answers
	// a material of its own.
	NMaterialInterface* GetNewPreHUDPassMaterial() override;
	// A new NFinalPassMaterial, owned by the caller; the render path's final pass takes its material
	// from here, so a game may answer a material of its own.
	NMaterialInterface* GetNewFinalPassMaterial() override;

	// ---- Console commands and text input ----

	// Stores (or replaces) the handler, usage and developer flag of a command name.
	void RegisterConsoleCommand(NHashedString name, ConsoleCommandCallback callback, const NString& usage,
	                            bool devOnly);
	// Fills the registry with the engine's command table; a game calls the base first.
	virtual void RegisterConsoleCommands();
	// Splits a line (cut at 96 characters) into words pointing into one shared buffer, valid until the
	// next parse anywhere; a quoted word runs to the same quote and may be empty. True when a word was
	// ended by a separator or was quoted.
	static bool parseCommand(const char* line, NUtilVector<char*>& words);
	// Echoes "> line", parses and runs it (a line without a word runs nothing), clears the words, then
	// rewrites the console memory file in the configuration folder.
	void consoleCommand(const char* line);
	// Calls the handler of the first word (case ignored; developer commands too), or reports the word
	// unrecognized. A game's override tries its own words first.
	virtual void runConsoleCommand(NUtilVector<char*>& words);
	// Parses a program command line and hands its words to runCommandLine; nothing for an empty line.
	void commandLine(const char* line, bool secondPass);
	// First pass only: "TestLoc" (case ignored) switches the string tables' X-out on; other words are
	// ignored.
	virtual void runCommandLine(NUtilVector<char*>& words, bool secondPass);
	// Fills matches with the commands whose names contain the line's first word (only the name equal to
	// it once the word is finished), developer commands only while DevMode is on, in registry order;
	// answers the length of the first word (0 without one).
	int GetAutocompleteMatches(char* line, NUtilVector<ConsoleCommandMatch>& matches);
	// Pushes a receiver on top unless it is already stacked (it then keeps its place).
	void AddQeskTextInterface(QeskTextInput* receiver);
	// Removes the receiver's first occurrence; nothing when it is not stacked.
	void RemoveQeskTextInterface(QeskTextInput* receiver);
	// Hand one SDL text event to the top receiver; nothing while the stack is empty.
	void EditTextInterface(const SDL_TextEditingEvent& event);
	void InputTextInterface(const SDL_TextInputEvent& event);
	virtual NHashedString GetConsolePassName();
	virtual NHashedString GetConsoleBackdropGroupName();
	virtual NHashedString GetConsoleGroupName();
	virtual NHashedString GetConsoleGlyphGroupName();
	virtual const char* GetConsoleMemoryFileName();
	// The game is not a command-line tool.
	bool IsCommandLineTool() override { return false; }

	// ---- The engine's command table (handlers take the words of the line and a null user pointer) ----

	static void CC_Quit(NUtilVector<char*>& words, void* userData);
	static void CC_Crash(NUtilVector<char*>& words, void* userData);
	static void CC_ResetRenderer(NUtilVector<char*>& words, void* userData);
	static void CC_ApplyVideoOptions(NUtilVector<char*>& words, void* userData);
	static void CC_CLS(NUtilVector<char*>& words, void* userData);
	static void CC_SetConfig(NUtilVector<char*>& words, void* userData);
	static void CC_ShowConfig(NUtilVector<char*>& words, void* userData);
	static void CC_SetRes(NUtilVector<char*>& words, void* userData);
	static void CC_Hitch(NUtilVector<char*>& words, void* userData);
	static void CC_DumpStrings(NUtilVector<char*>& words, void* userData);
	static void CC_ExportCSV(NUtilVector<char*>& words, void* userData);
	static void CC_ImportCSV(NUtilVector<char*>& words, void* userData);
	static void CC_DumpRender(NUtilVector<char*>& words, void* userData);
	static void CC_Slomo(NUtilVector<char*>& words, void* userData);
	static void CC_DebugName(NUtilVector<char*>& words, void* userData);
	static void CC_ShowName(NUtilVector<char*>& words, void* userData);
	static void CC_Clipboard(NUtilVector<char*>& words, void* userData);
	static void CC_UITest(NUtilVector<char*>& words, void* userData);
	static void CC_Thread(NUtilVector<char*>& words, void* userData);
	static void CC_AllThreads(NUtilVector<char*>& words, void* userData);
	static void CC_AudioThread(NUtilVector<char*>& words, void* userData);
	static void CC_ListConfig(NUtilVector<char*>& words, void* userData);
	static void CC_ListConfigSections(NUtilVector<char*>& words, void* userData);
	static void CC_ListConfigDeltas(NUtilVector<char*>& words, void* userData);
	static void CC_SetLanguage(NUtilVector<char*>& words, void* userData);
	static void CC_LocStats(NUtilVector<char*>& words, void* userData);
	static void CC_StringCount(NUtilVector<char*>& words, void* userData);
	static void CC_OutputVideoStats(NUtilVector<char*>& words, void* userData);
	static void CC_ListVideoTestCases(NUtilVector<char*>& words, void* userData);
	static void CC_OpenGameFolder(NUtilVector<char*>& words, void* userData);
	static void CC_OpenConfigFile(NUtilVector<char*>& words, void* userData);
	static void CC_UnlockAchievement(NUtilVector<char*>& words, void* userData);
	static void CC_ResetAchievements(NUtilVector<char*>& words, void* userData);
	static void CC_DisplayAchievements(NUtilVector<char*>& words, void* userData);
	static void CC_SteamInfo(NUtilVector<char*>& words, void* userData);
	static void CC_PlatformTests(NUtilVector<char*>& words, void* userData);
	static void CC_Path(NUtilVector<char*>& words, void* userData);
	static void CC_OutputRenderTargets(NUtilVector<char*>& words, void* userData);
	static void CC_Version(NUtilVector<char*>& words, void* userData);
	static void CC_ToggleCommandConsole(NUtilVector<char*>& words, void* userData);
	static void CC_ShowLibConfig(NUtilVector<char*>& words, void* userData);
	static void CC_ClearDevTrans(NUtilVector<char*>& words, void* userData);
	static void CC_ExportDevTrans(NUtilVector<char*>& words, void* userData);
	static void CC_ShowFixedTimeSeed(NUtilVector<char*>& words, void* userData);
	// "help": one line per registered command, "name usage", in name order; "help name" that command's
	// line alone, or says the name is unknown.
	static void CC_Help(NUtilVector<char*>& words, void* userData);

	// Diagnostics the commands report.
	// "0x%08x" of the ELF hash of the debug computer name when one is set, else of the host name.
	NString GetHashedComputerName();
	// "%d.%02d.%04d" of 1, 12 and the engine changelist.
	NString GetEngineVersion();
	// The engine changelist number from "Version.ini" (0 without one).
	int GetEngineChangelist();
	// Writes "%s (%s) %s (%s)" of the project name and version and the engine name and version into out,
	// a buffer of 260 bytes.
	void GetProjectVersionIdentifier(char* out);
	// Writes "(unknown)" into out.
	void GetDate(char* out);
	int GetCPUSpeed() { return 0; }
	// The build lines of the math, utility, renderer, audio and game libraries, each ending in CR LF.
	virtual NString GetCompleteConfigString();
	// Copies every string-table file the stream sources hold, byte for byte, into the folder "English"
	// of the user's localization folder, one console line per file.
	void DumpStringTable();
	// Abnormal ends for testing crash reports: no crash reporter runs in this build, so both only say so
	// on the console and the program goes on.
	void Crash(bool hard);

	// ---- Members the console commands touch; the main loop and the start-up complete them ----

	virtual const char* GetProjectVersion() { return "1.00.0000"; }
	virtual int GetProjectChangelist() { return 0; }
	virtual const char* GetEngineName() { return "Qesk Game Engine"; }
	// The game's fixed-time seed (0 in the base).
	virtual uint32_t GetFixedTimeSeed() { return 0; }
	// The object whose achievements component the achievement hooks act on; the null handle in the base.
	virtual NHandle GetAchievementsOwnerHandle() { return NHandle(); }
	virtual void SetUpAchievements() {}
	virtual void CheckAchievements(const NString&) {}
	// Empties the unlocked achievements of the owner's achievements component (the owner itself or the
	// component of the owner entity); nothing without one.
	virtual void ResetAchievements();
	// Unlocks the achievement in the owner's achievements component; nothing without one.
	virtual void UnlockAchievement(NHashedString name);
	// A new text-entry menu (with or without Cancel), owned by the caller until it is opened.
	virtual NDefaultTextEntryMenu* GetTextEntryMenu(bool hasCancel);
	// A new Yes/No (with hasCancel, Yes/No/Cancel) question, owned by the caller until it is opened.
	virtual NDefaultConfirmationMenu* GetConfirmationMenu(bool hasCancel);
	// New menus of the engine's front end and settings pages, owned by the caller until opened: the
	// options hub (its buttons set up), the pause menu and the game-options, video, audio,
	// accessibility, brightness and about pages, the controls hub and the language page.
	// A game answers its own where it replaces one.
	virtual NGameMenu* GetOptionsMenu();
	virtual NGameMenu* GetPauseMenu();
	virtual NGameMenu* GetGameOptionsMenu();
	virtual NGameMenu* GetVideoMenu();
	virtual NGameMenu* GetAudioMenu();
	virtual NGameMenu* GetAccessibilityMenu();
	virtual NGameMenu* GetBrightnessMenu();
	virtual NGameMenu* GetAboutMenu();
	virtual NGameMenu* GetTopLevelControlsMenu();
	virtual NGameMenu* GetLanguageMenu();
	// The controls pages, new and owned by the caller until opened: the binding overview, the capture of
	// one input for a control, the mouse page and the joystick page.
	virtual NGameMenu* GetControlGroupsMenu();
	virtual NGameMenu* GetControlBindingsMenu(NHashedString group, NHashedString control);
	virtual NGameMenu* GetMouseControlsMenu();
	virtual NGameMenu* GetJoysticksMenu();
	// Ends a game in progress; nothing in the base.
	virtual void TerminateGameInProgress() {}
	// Logs "Exiting", EndGame(true), sets NCore::WantsToQuit, OnQuit, hides the window, clears bWindowLive,
	// deletes the queued intro cinematics and ends every subroutine (queued ones deleted).
	virtual void QuitGame();
	// Logs "Opening URL %s in a new window" and switches to windowed mode; no browser is started.
	void OpenURL(const NString& address);
	// Stores the machine's host name (at most 256 bytes) in HostName; empty when it cannot be read.
	void ReadHostName();

	// The factor the main loop multiplies into the game's time step: 1 at start, 0..10 through "slomo".
	float GameSpeed = 1.0f;
	// The machine's host name (ReadHostName) and the in-memory override "debugname" sets (empty: none).
	NString HostName;
	// Set once ReadHostName ran; the client id reads the host name on first use before that.
	bool bHostNameRead = false;
	NString DebugComputerName;

	// The console, the command registry and the text-input receivers (the last is the top).
	NGameConsole Console;
	NUtilMap<ConsoleCommandData, NHashedString> ConsoleCommands;
	NUtilVector<QeskTextInput*> TextInputReceivers;

	// ---- Online request exchange ----

	// One exchange at a time with the online request service: a handshake post that the service answers
	// with a key, then the post of the caller's fields with that key, whose XML reply goes to the caller's
	// callback. The posts run on HTTP request threads; their replies wait in ZephrinReplies until
	// PumpZephrinReplies hands them, in arrival order, to the handlers below on the main thread, so the
	// stored fields, the callback and the console are only touched there. Every exchange has a
	// generation: opening one replaces the stored fields and callback, and the replies of the exchange it
	// replaced are dropped.
	typedef void (*ZephrinCallback)(NSXMLElement& reply, void* game);
	// Main thread. Stores a copy of params and the callback (replacing a pending exchange) and sends the
	// handshake post: "action" = "handshake", "context" = "drellwick_client", "id_client".
	virtual void OpenZephrinRequest(NUtilMap<NString, NString> params, ZephrinCallback callback);
	// Main thread. Sends the second post ("context", "id_client", "key_act" = key, then the stored fields,
	// which replace same-named ones) for the current exchange, then empties the stored fields.
	virtual void CloseZephrinRequest(NString key);
	// Handlers of the replies, run by PumpZephrinReplies with the game as user data. Opened reads the key
	// of "zephrin" / "zeph_action" (empty when missing) and calls CloseZephrinRequest; Closed hands the
	// parsed reply to the stored callback, which is cleared first (a callback may open a new exchange);
	// ConnectionFailed logs "ZEPHRIN CONNECTION FAILED." and clears the stored fields and callback. A null
	// reply reads as an empty document.
	static void OnZephrinRequestOpened(char* reply, int length, void* game);
	static void OnZephrinRequestClosed(char* reply, int length, void* game);
	static void OnZephrinConnectionFailed(void* game);
	// Main thread, once per frame: handles every reply that arrived since the last call, in arrival
	// order, and drops those of replaced exchanges.
	void PumpZephrinReplies();
	// The game's id at the service; 0 (the base) means the game has none.
	virtual int GetZephrinID() { return 0; }
	// The console command "zeph", "zephrin" and "vatch": create | redeem.
	static void CC_Zephrin(NUtilVector<char*>& args, void* userData);
	// The console command's reply handler: dumps the reply to the console and puts the attribute "url"
	// of "zephrin" / "zeph_event", when present, on the clipboard.
	static void DEBUG_ZephCallback(NSXMLElement& reply, void* game);
	// Console lines of an element at depth (four blanks each): its attributes, its text, then each child
	// as "[name]" followed by the child's lines one level deeper. Each line is cut to 255 characters.
	static void DEBUG_ZephCallback_RecConsoleLog(NSXMLElement element, int depth);

	// The caller's fields, kept until the second post is sent or the exchange fails.
	NUtilMap<NString, NString> ZephrinRequestParams;
	// The caller's reply handler; null when no exchange is pending.
	ZephrinCallback ZephrinRequestCallback = nullptr;
	// The service's host: "name" (port 80) or "name:port".
	NString ZephrinHost = "127.0.0.1";
	// The generation of the current exchange; raised by every OpenZephrinRequest.
	uint32_t ZephrinGeneration = 0;
	// Replies waiting for the main thread; waits for the posts still running when the game goes.
	NZephrinReplyQueue ZephrinReplies;

	// ---- End of the online request exchange ----

	// ---- The fixed game step and the live entity registries ----

	// One fixed game step: the step's controls, the tickables of group 2 and the subroutines of mask 2,
	// then every dynamic entity whose delete component is flagged is destroyed through the entity
	// factory and leaves the list (those flagged during this step included), then the debug camera
	// when the game wants it. The main loop runs it after adding FixedStep to GameTime; a game's
	// override calls this first.
	virtual void update_game();
	// Whether the fixed step moves the debug camera; false in the base.
	virtual bool GameWantsDebugCameraMovement() { return false; }
	// Flies GetCamera() by one fixed step d (FixedStep) from the held keys: W/S forward and back and A/D
	// left and right by 3 d, Space/left Ctrl up and down by 3 d, Q/E roll by -/+1.5 d; then turns it by
	// the frame's relative mouse motion (yaw by x, pitch by y, each times -0.001 d / FrameDelta; no
	// turn for a frame without length). Nothing without a window, a camera or the input handler, or
	// while GamePaused() answers true.
	virtual void DoDebugCameraMovement();
	// Clear the dynamic entities: all, those that are of at least one of types (IsA, so a base class
	// selects its derived classes), or those of none. With viaDeleteComponent each selected entity
	// gets TryDelete(false) from its delete component (one without stays) and the next update_game
	// destroys it; without, each is destroyed at once and leaves the list. Null entries are skipped.
	virtual void ClearDynamicEntities(bool viaDeleteComponent);
	virtual void ClearDynamicEntitiesOfType(const NUtilVector<NHashedString>& types, bool viaDeleteComponent);
	virtual void ClearDynamicEntitiesNotOfType(const NUtilVector<NHashedString>& types, bool viaDeleteComponent);
	// The same for the persistent entities, in key order. With viaDeleteComponent they are only
	// flagged: update_game destroys dynamic entities only, so they stay until a clear without it.
	virtual void ClearPersistentEntities(bool viaDeleteComponent);

	// Entities spawned while playing, in spawn order (owned; built and destroyed by the entity factory).
	NUtilVector<NEntity*> DynamicEntities;
	// Long-lived entities by name (owned).
	NUtilMap<NEntity*, NHashedString> PersistentEntities;
	// The game clock and the step handed to update_game, in seconds; the main loop advances them.
	float GameTime = 0.0f;
	float FixedStep = 0.0f;
	// ---- End of the fixed game step ----

	// ---- The engine's answers to the game's questions (a game overrides what it names differently) ----

	// Names of the engine's render passes, render groups and sound groups.
	virtual NHashedString GetDefaultPassName() { return NHashedString("__Vorn_Default_Pass"); }
	virtual NHashedString GetFinalRTSetterName() { return NHashedString("__Vorn_Final_RT_Setter"); }
	virtual NHashedString GetHUDPassName() { return NHashedString("__Vorn_HUD_Pass"); }
	virtual NHashedString GetMenuPassName() { return NHashedString("__Vorn_Menu_Pass"); }
	virtual NHashedString GetFinalPassName() { return NHashedString("__Vorn_Final_Pass"); }
	NHashedString GetDefaultGroupName() override { return NHashedString("__Vorn_Default_Group"); }
	virtual NHashedString GetDefaultBackdropGroupName() { return NHashedString("__Vorn_Default_Backdrop_Group"); }
	virtual NHashedString GetDefaultAlphaGroupName() { return NHashedString("__Vorn_Default_Alpha_Group"); }
	virtual NHashedString GetPreHUDGroupName() { return NHashedString("__Vorn_PreHUD_Group"); }
	virtual NHashedString GetHUDGroupName() { return NHashedString("__Vorn_HUD_Group"); }
	virtual NHashedString GetHUDGlyphGroupName() { return NHashedString("__Vorn_HUD_Glyph_Group"); }
	virtual NHashedString GetMenuGroupName() { return NHashedString("__Vorn_Menu_Group"); }
	virtual NHashedString GetMenuGlyphGroupName() { return NHashedString("__Vorn_Menu_Glyph_Group"); }
	virtual NHashedString GetMenuBackdropGroupName() { return NHashedString("__Vorn_Menu_Backdrop_Group"); }
	virtual NHashedString GetMenuUnderlayGroupName() { return NHashedString("__Vorn_Menu_Underlay_Group"); }
	virtual NHashedString GetFinalGroupName() { return NHashedString("__Vorn_Final_Group"); }
	NHashedString GetDefaultTitleScreenGroupName() override
	{
		return NHashedString("__Vorn_Default_Title_Screen_Group");
	}
	// Files and product texts.
	virtual const char* GetSetupHeaderFileName() { return "header.bmp"; }
	virtual const char* GetProjectSite() { return "https://drellwick.example/"; }
	virtual const char* GetAuthorName() { return "Drellwick Games"; }
	virtual const char* GetAuthorSite() { return "https://drellwick.example/"; }
	virtual const char* GetScriptHost() { return "drellwick.example"; }
	const char* GetDefaultTitleScreenTextureFilename() override { return "default_title.dds"; }
	const char* GetDefaultCalibrationTextureFilename() override { return "default_calibration.dds"; }
	float GetDefaultTitleScreenScale() override { return 0.5f; }
	float GetDefaultTitleScreenOffset() override { return 0.35f; }
	float GetDefaultCalibrationScale() override { return 0.4f; }
	float GetDefaultCalibrationOffset() override { return 0.35f; }
	virtual bool DrawTextualTitle() { return false; }
	virtual bool DrawTexturalTitle() { return true; }
	virtual bool GameWantsMenuUnderlays() { return true; }
	// No window icon in the base.
	virtual void* GetAppIcon() { return nullptr; }
	// Sprite renderables the game supplies by name; none in the base.
	virtual NRenderable* GetSpriteRenderableTemplate(NHashedString) { return nullptr; }
	virtual NMaterialInterface* GetSpriteRenderableMaterial(NHashedString) { return nullptr; }
	virtual NHashedString GetSpriteRenderableGroupName() { return GetDefaultGroupName(); }
	// No dialog string table in the base.
	virtual NHashedString GetDialogLocFilename() { return gNullStr; }
	// Told of each dialog cue (DialogAudioCue: open, close, advance, selection moves, reveal); nothing in
	// the base. Runs inside the dialog box's or a script's call; must not delete the box or the provider.
	virtual void PlayDialogAudio(int32_t) {}
	virtual NString ResolveLocSource(const char*, NHashedString, NHashedString) { return NString(""); }
	virtual NString GetAdditionalDataForReset() { return NString(""); }
	virtual NString ResolveSource(const NString& source) { return source; }
	// Handles the logic asks for; the null handle in the base.
	virtual NHandle GetPlayerHandle() { return NHandle(); }
	virtual NHandle GetPlayerProxyHandle() { return NHandle(); }
	virtual NHandle GetWorldHandle() { return NHandle(); }
	// The checkpoint hook, run by a checkpoint component once per hint with its own handle and the
	// entity that reached it; nothing in the base. A game's override saves its world here.
	virtual void GameDoCheckpoint(NHandle, NHandle, const NString&) {}
	// The logic's only literal handler: asks the game object's VirtualLiteralHandler; false without one.
	static bool StaticLiteralHandler(NHandle self, NHandle other, const NString& token, GenericData& out);
	// Writes the value of a word the game knows into out and answers true; false in the engine.
	virtual bool VirtualLiteralHandler(NHandle, NHandle, const NString&, GenericData&) { return false; }
	virtual void RerollFixedTimeSeed(bool) {}
	// Makes the per-user subfolders a game needs; nothing in the base.
	virtual void CreateSubfolders() {}
	// ---- End of the engine's answers ----

	// ---- Life cycle, main loop and clocks ----

	// Stores the start arguments, runs preinit, init and postinit, runs frames while isRunning answers
	// true (at most maxFrames of them when it is above 0), and answers what deinit answers.
	int run(void* first, void* second, char* commandLine, int last);
	// Start-up in three steps; a game's override calls the base first. Each logs its name on entry.
	// preinit: configuration, string tables, tables of callbacks; no window yet.
	virtual void preinit();
	// init: the window, renderer, audio, input, console and the engine's assets.
	virtual void init();
	// postinit: shows the window and starts the first screen.
	virtual void postinit();
	// Saves the settings, releases the assets, waits for worker threads, deletes the singletons and
	// the window. Answers 0.
	virtual int deinit();
	// Creates and at once destroys the shutdown object.
	void deinitSubSystems();
	// Points the lower layers' hooks (pause, primary device, the menu font of subroutines, the intro
	// chain, the depth backdrop, glyph families, the components' and the logic's game calls) at this
	// game; preinit does it, deinit undoes it.
	void InstallEngineHooks();
	void RemoveEngineHooks();
	// The menu framework's host (NMenuHost) and the default menus' host (NDefaultMenuHost), part of
	// the two above.
	void InstallMenuHooks();
	void RemoveMenuHooks();
	// The dialog box's and popups' host (NDialogHost) and the dialog's script words.
	void InstallDialogHooks();
	void RemoveDialogHooks();
	// Waits while HTTP or tagged worker threads run; with DeadlockCheckTime above 0, once that many
	// seconds passed it shows the deadlock warning once and stops waiting (0: waits without limit).
	void WaitForWorkerThreads();

	// One frame's parts, run by run() in this order: upkeep, the game steps, update_engine,
	// update_render, prerender, render, postrender, then DispatchCachedSDLEvents.
	// Drains the window-system events; false once the program quits.
	virtual bool isRunning();
	virtual bool shouldUpdate() { return true; }
	// Measures the frame, turns it into game steps (AdvanceClocks) and runs the per-frame updates.
	virtual void upkeep();
	// Statistics, the console and pause controls, the Alt keys, developer keys and overlay texts.
	virtual void update_engine();
	// The tickables of mask 4 and the subroutines of mask 4, in scaled game time.
	virtual void update_render();
	virtual void prerender() {}
	virtual void postrender() {}
	// Draws the frame, the final pass folded first (NFinalPassFold); nothing once quitting, a lost device resets.
	virtual void render();
	// Hands the frame's cached text to the top text receiver, then empties the cache.
	virtual void DispatchCachedSDLEvents();
	// Holds the frame delta at 0 until the program runs smoothly (or 5 s passed), then never again.
	virtual void DoStartupThrottling(float& delta);
	virtual void OnStartupThrottlingDisabled() {}
	// Whether startup throttling may end: (true delta < 0.1 and average FPS > 10) or 5 s passed.
	static bool StartupThrottlingThresholdMet(float trueDelta, float trueAbsolute, float averageFPS);
	// True while the console is open (no menus exist yet).
	virtual bool GamePaused();
	// Turns the measured TrueDelta (and TrueAbsoluteTime) into the frame delta (the fixed engine step
	// when set; 0 while startup throttling holds), advances engine time and computes this frame's game
	// steps, interpolation fraction and scaled game time. At most MaxStepsPerFrame steps run, the
	// backlog beyond a step's fraction is dropped, and a step too small to reduce the accumulator ends
	// the stepping.
	void AdvanceClocks();
	static constexpr int32_t MaxStepsPerFrame = 1000;
	// The product of the time dilation factors (1 without any).
	float GetTimeDilation();
	// The fixed game step (the recorder's while it records or plays back); valid tells whether above 0.
	void GetEffFixedGameDeltaTime(bool& valid, float& delta);
	void TickFrameTimes();
	void TickStepNums();
	float GetAverageFPS();
	float GetAverageGameSteps();
	virtual int GetNumFrameTimes() { return 16; }
	virtual int GetNumStepNums() { return 32; }
	// Takes one SDL text event: dropped when it repeats the last one's timestamp and text with no key
	// down between (NoteKeyDownForText, called for each key-down event).
	void CacheTextInput(uint32_t timestamp, const char* text);
	void NoteKeyDownForText();

	// The stopwatch (a developer tool): toggling switches it on paused and empties it.
	void ToggleTimer();
	void PauseTimer();
	void LapTimer();
	void ResetTimer();
	// Writes the stopwatch text into out (size bytes, always terminated): the stopwatch format with
	// elapsed, then per lap a line feed and the lap format with (number, time, time since the previous
	// lap). A table format is used only when its conversions are exactly "%f", resp. "%d %f %f";
	// otherwise a built-in one. Stops before a lap that would not fit. Answers the length written.
	static int BuildStopwatchText(char* out, int size, const char* stopwatchFormat, const char* lapFormat,
	                              float elapsed, const NUtilVector<float>& laps);
	// Whether format's conversions are exactly those of conversions (e.g. "df f" for "%d %f %f"): flags,
	// width and precision allowed, "%%" a literal, nothing else.
	static bool FormatHasConversions(const char* format, const char* conversions);

	// Game-state operations; a game inserts its own work and calls down.
	virtual void ResetGame(bool b) { InitGame(b); }
	virtual void InitGame(bool b) { EndGame(b); }
	virtual void EndGame(bool) { ClearDynamicEntities(false); }
	virtual bool OnNewGameStart();
	// The title screen opened: the forced quick start ends, the dynamic entities are cleared and
	// hidden, and every running subroutine ends.
	virtual void OnTitleScreenOpened(NGameMenu* menu);
	// Nested pauses: OnPauseGame runs only on the outer transitions.
	virtual void PauseGame(bool paused);
	virtual void OnPauseGame(bool paused);
	// 2 under the force-quick-start flag, else the root variable QuickStart (0 or 1).
	int QuickStart();
	// Releases the mouse when paused or a visible mouse is wanted (keyboard and mouse only).
	void TryCooperativeLevelChange(bool force);
	virtual bool GameWantsVisibleMouse() { return false; }
	// Whether the console may open while DemoMode is on; false in the base.
	virtual bool AllowConsoleInDemoMode() { return false; }
	// The file name the definition manager should load for a name; the name itself in the base.
	virtual NString GuessFilename(const NString& name) { return name; }
	void OnPrimaryDeviceChanged(EHighLevelDevice previous, EHighLevelDevice current);
	// Stops, then unloads every sound.
	void OnQuit() override;

	// ---- Engine start-up of subsystems and assets ----

	void initSubSystems();
	void InputInit();
	void InputDeinit();
	// The text "Input" "Controller" keeps for the selected joystick: its GUID text, or the empty text
	// (the variable's default) when none is selected, never the null name that would be written "NULL".
	static NHashedString GetControllerConfigText();
	virtual void addStreamSources();
	virtual void AddLocStringFiles();
	virtual void AddLocLanguages();
	virtual const char* GetLanguageListFileName() { return "Language List.ini"; }
	virtual const char* GetVersionFileName() { return "Version.ini"; }
	virtual const char* GetSplashScreenFileName() { return "splash.bmp"; }
	virtual const char* GetControlBindingsFileName() { return "ControlBindings.bnd"; }
	virtual void CreateSoundGroups();
	virtual void CreateRenderPasses();
	virtual void CreateControls();
	virtual void SetUpDefaultControlBindings();
	virtual void LoadControlBindings();
	virtual void PreLoadEngineAssets();
	void LoadEngineAssets();
	void UnloadEngineAssets();
	virtual void ConstructDefaultCamera();
	virtual NCamera* GetCamera() { return Camera; }
	virtual NCamera* GetCameraForPass(NHashedString) { return Camera; }
	virtual NCamera* GetDefaultCameraForComponents() { return Camera; }
	virtual NDefaultFont* GetDefaultFont() { return DefaultFont; }
	// The menu font and the in-game font (the default font); a game may answer fonts of its own.
	virtual NFont* GetDefaultMenuFont();
	virtual NDefaultFont* GetDefaultConsoleFont() { return ConsoleFont; }
	virtual NFont* GetDefaultInGameFont();
	virtual bool GameWantsDepthBackdrop() { return true; }
	// A new depth-backdrop quad (null while the renderer is not running) and a new backdrop material;
	// the caller owns them.
	virtual NRenderableInterface* GetNewDepthBackdropRenderable();
	virtual NMaterialInterface* GetNewDepthBackdropMaterial();
	// A new menu underlay material (the menu HUD family's defaults); the caller owns it.
	virtual NMaterialInterface* GetMeshUnderlayMaterial();
	// A new title-screen menu (the engine's NDefaultTitleScreenMenu built with the flag), owned by the
	// caller; a game answers its own.
	virtual NGameMenu* GetTitleScreenMenu(bool flag);
	// A new entity of class NDepthBackdrop from the entity factory, or null.
	virtual NEntity* GetNewDepthBackdropEntity();
	// Gives the depth backdrop's unnamed renderable the material (deleting its old one); without one,
	// deletes the material. Always takes ownership.
	void AssignDepthBackdropMaterial(NMaterialInterface* material);
	// Queues the intro cinematics of the first screen: the engine's queues the maker's logo splash; a
	// game queues its own instead.
	virtual void QueueIntroCinematics();
	// Appends the cinematic (owned from now on) after a spacer (the first only) and before another;
	// under quick start every one of them gets a time limit of 0. A null cinematic queues nothing.
	void QueueIntroCinematic(NDefaultSplashCinematic* cinematic);
	// Removes and answers the first queued cinematic; null when none.
	NSubroutine* GetNextSplashCinematic();
	virtual void ToggleDynamicEntityVisibility(bool visible);
	virtual void TogglePersistentEntityVisibility(bool visible);
	// Shows the start-up warning of a section ("D3DInitWarnings", "DSoundInitWarnings") of "General".
	void ShowInitWarnings(const char* section, const NUtilVector<NHashedString>& warnings);

	// Start arguments (run).
	void* StartArgFirst = nullptr;
	void* StartArgSecond = nullptr;
	char* CommandLineText = nullptr;
	int StartArgLast = 0;
	// Limits the frames run() runs (0: no limit); the program entry's --frames option.
	long MaxFrames = 0;

	// Clocks, in seconds (see AdvanceClocks).
	float TrueAbsoluteTime = 0.0f;
	float TrueDelta = 0.0f;
	float EngineTime = 0.0f;
	float FrameDelta = 0.0f;
	float ScaledGameTime = 0.0f;
	float ScaledGameDelta = 0.0f;
	float Accumulator = 0.0f;
	float InterpolationFraction = 0.0f;
	int32_t StepCount = 0;
	float GameDelta = 0.0f;
	float RenderTime = 0.0f;
	NUtilMap<float, NHashedString> TimeDilationFactors;
	bool bStartupThrottlingDone = false;
	// Statistics rings: frame rates and step counts.
	float* FrameTimes = nullptr;
	int32_t FrameTimeIndex = 0;
	float FrameTimeSum = 0.0f;
	float* StepNums = nullptr;
	int32_t StepNumIndex = 0;
	float StepNumSum = 0.0f;

	int32_t PauseCount = 0;
	bool bSuppressPauseMenu = false;
	bool bConsoleToggleBlocked = false;
	bool bForceQuickStart = false;
	// Text of the frame's text-input events, delivered after rendering.
	NUtilVector<NString> CachedTextEvents;
	NUtilVector<ScreenResolution> ScreenResolutions;
	NTimer OwnTimer;
	NINIFile VersionFile;

	// The engine's assets (owned).
	NDefaultFont* DefaultFont = nullptr;
	NDefaultFont* MenuFont = nullptr;
	NDefaultFont* ConsoleFont = nullptr;
	NConsoleBackdrop* ConsoleBackdrop = nullptr;
	NCamera* Camera = nullptr;
	// The ten glyph sets in their start-up order (xbox, ps, gen: HUD, menu, console; then ui menu).
	static constexpr int NumGlyphSets = 10;
	NGlyphSet* GlyphSets[NumGlyphSets] = {};
	// Queued intro cinematics, owned until started.
	NUtilVector<NDefaultSplashCinematic*> IntroCinematics;

	// Stopwatch.
	NUtilVector<float> StopwatchLaps;
	bool bStopwatchOn = false;
	bool bStopwatchPaused = false;
	float StopwatchElapsed = 0.0f;
	// ---- End of the life cycle ----

private:
	int VideoOptionsDepth = 0;
	static NBaseGame* GameInstance;
	// The lower layers' hosts, installed with the engine hooks.
	NBaseGameInputHost InputHost{*this};
	NBaseGameDialogHost DialogHost{*this};
	NBaseGameMenuHost MenuHost{*this};
	NBaseGameDefaultMenuHost DefaultMenuHost{*this};
	NBaseGameSubroutineHost SubroutineHost{*this};
	NBaseGameDepthBackdropHost DepthBackdropHost{*this};
	NBaseGameSplashHost SplashHost{*this};
	NBaseGameActorHost ActorHost{*this};
	NBaseGameComponentHost ComponentHost{*this};
	NBaseGameLogicHost LogicHost{*this};
	NBaseGameGlyphSetHost GlyphSetHost;
};
