// The life of the process: the three start-up steps, the frame loop's driver, the ordered shutdown and
// the game-state operations (pause, quit, new game).
#include "app/NBaseGame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <SDL.h>

#include "app/NShutdown.h"
#include "app/NSplashScreen.h"
#include "app/NStartup.h"
#include "app/NVersionInfo.h"
#include "app/NWindow.h"
#include "audio/NAudioMgr.h"
#include "components/NComponentGameHost.h"
#include "components/NActorHost.h"
#include "components/NDefaultVocabulary.h"
#include "components/NEntityFactory.h"
#include "core/NAscii.h"
#include "core/NLog.h"
#include "physics/NPhysicsClock.h"
#include "core/NLogger.h"
#include "core/NMessageBox.h"
#include "core/NSteamworks.h"
#include "core/NThreadTagger.h"
#include "core/NTimer.h"
#include "data/NConfigFile.h"
#include "data/NDefMgr.h"
#include "data/NFileIO.h"
#include "data/NHTTPMgr.h"
#include "data/NLocMgr.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"
#include "entity/NLogicHost.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialResource.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "input/NInputHost.h"
#include "presentation/NColorBlind.h"
#include "presentation/NDefaultPostMaterialHandlers.h"
#include "presentation/NDefaultRenderPathHandlers.h"
#include "presentation/NPostMaterialApplicator.h"
#include "presentation/NRenderPathApplicator.h"
#include "render/NGlyphSetHost.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultSplashCinematic.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"
#include "ui/NTimedSubroutine.h"

namespace
{

// Logs a line to the file only, when logging is on.
void LogToFile(const char* text)
{
	NCore* core = NCore::GetInstance();
	if (core != nullptr && core->DoLogging() && NLogger::Instance != nullptr)
		NLogger::Instance->SafeWrite(text);
}

// The per-user configuration folder followed by a file name; false when there is none or it is too long.
bool ConfigFilePath(NBaseGame* game, const char* fileName, char (&out)[260])
{
	char folder[260] = {};
	if (!GetLocalAppDataPath(folder, game->GetLocalAppDataPathName(), game->GetConfigFolderName(), true))
		return false;
	// The return value is the length the whole path needs. At 260 or more it did not fit, and the
	// caller must not use the cut text.
	const int length = std::snprintf(out, sizeof(out), "%s%s", folder, fileName);
	return length > 0 && length < (int)sizeof(out);
}

// A plain function that can be put in the definition manager's list and passes the name to the
// game. Without a game the name comes back unchanged.
NString FilenameGuesserTarget(const NString& name)
{
	NBaseGame* game = NBaseGame::GetInstance();
	return game != nullptr ? game->GuessFilename(name) : name;
}

// Applies the root variable Language to the string tables.
void ApplyLanguage(bool startupPass)
{
	// preinit calls this after each of its two SetDefaultPath calls, with the same pass flag, so
	// the chosen language is laid over the default both times.
	const NHashedString language =
	    NConfigFile::GetInstance()->GetVariableValue_String(gNullStr, NHashedString("Language"));
	const char* text = language.getString();
	if (language == gNullStr || text == nullptr || text[0] == '\0')
		return;
	// "xxx" is no language: it switches on bXOut, as the TestLoc switch does, and leaves the
	// default path in place.
	if (NAsciiEqualNoCase(text, "xxx"))
		NLocMgr::GetInstance()->bXOut = true;
	else
		NLocMgr::GetInstance()->SetLocalizedPath(text, startupPass);
}

} // namespace

// Owns the whole run: three start-up steps, the loop, then deinit, whose result is the return
// value. The arguments are stored first because the start-up steps read them from the members.
int NBaseGame::run(void* first, void* second, char* commandLine, int last)
{
	StartArgFirst = first;
	StartArgSecond = second;
	CommandLineText = commandLine;
	StartArgLast = last;
	preinit();
	init();
	postinit();
	long frames = 0;
	while (isRunning())
	{
		upkeep();
		if (shouldUpdate())
		{
			// A frame may run no fixed step, one or several. GameTime moves on before the step, so
			// the step already sees the time it ends at.
			for (int32_t i = 0; i < StepCount; ++i)
			{
				GameTime += FixedStep;
				update_game();
			}
			bool fixed = false;
			float step = 0.0f;
			GetEffFixedGameDeltaTime(fixed, step);
			// With fixed steps the picture is placed between two steps: GameTime 2.00, a fraction
			// of 0.5 and a step of 0.02 give 2.01. Otherwise it is drawn at GameTime itself.
			RenderTime = GameTime + (fixed ? InterpolationFraction * step : 0.0f);
			update_engine();
			update_render();
			prerender();
			render();
			postrender();
		}
		// Replies and events are handled on each pass, also when no update was due, so they do not
		// wait for the next frame.
		PumpZephrinReplies();
		DispatchCachedSDLEvents();
		SDL_Delay(0);
		++frames;
		// The count includes passes that drew nothing. A limit of 0 or less means none, and the
		// WantsToQuit test keeps a game that is already quitting from being ended twice.
		if (MaxFrames > 0 && frames >= MaxFrames && !NCore::WantsToQuit)
		{
			NLogf("#### Frame limit of %ld reached", MaxFrames);
			TerminateGameInProgress();
			QuitGame();
		}
	}
	return deinit();
}

// Brings up what the rest of start-up leans on: configuration, version, preferences, strings,
// commands and the handlers. The order matters, since variables must be registered before the file
// fills them, and Language must be loaded before it is applied.
void NBaseGame::preinit()
{
	// Both branches end with an NStartup destroyed and Instance null. An instance that already
	// exists is used up instead of a second one being made.
	if (NStartup::Instance != nullptr)
	{
		delete NStartup::Instance;
		NStartup::Instance = nullptr;
	}
	else
	{
		NStartup::Instance = new NStartup();
		delete NStartup::Instance;
		NStartup::Instance = nullptr;
	}
	NLog("preinit");
	OwnTimer.init();
	CreateSubfolders();

	SDL_DisplayMode mode;
	// If SDL cannot tell the display mode, the stored desktop size stays as it was.
	if (SDL_GetCurrentDisplayMode(0, &mode) == 0)
		SetDesktopSize(mode.w, mode.h);

	addStreamSources();

	NLog("#### Show splash screen!!! (This needs to happen as soon as possible!)");
	NSplashScreen::ShowSplashScreen(GetSplashScreenFileName());

	NConfigFile* config = NConfigFile::GetInstance();
	// Registering gives the variables their first values. Callbacks are held back meanwhile, so
	// they do not reach systems that have not been set up yet.
	config->ToggleSuppressCallbacks(true);
	registerConfigVars();
	config->ToggleSuppressCallbacks(false);
	bConfigPending = false;

	NLog("#### Load version info.");
	VersionFile.LoadINIFile(GetVersionFileName(), false, false, false);
	// This is a pointer to the game's own member, not a copy, so it is good only as long as the
	// game object lives.
	NVersionInfo::VersionINI = &VersionFile;

	char identifier[260] = {};
	GetProjectVersionIdentifier(identifier);
	NLog(identifier);

	const NString libConfig = NString("Lib config:\r\n") + GetCompleteConfigString();
	const char* text = libConfig.getString();
	// Logs the text piece by piece: "a\r\nb" becomes the lines "a" and "b", and empty pieces are
	// dropped. A last piece without "\r\n" moves the pointer onto the terminator, which ends the
	// loop.
	while (text != nullptr && *text != '\0')
	{
		const char* end = std::strstr(text, "\r\n");
		const size_t length = end != nullptr ? static_cast<size_t>(end - text) : std::strlen(text);
		const std::string piece(text, length);
		if (!piece.empty())
			NLog(piece.c_str());
		text = end != nullptr ? end + 2 : text + length;
	}

	NLog("Loading config vars from file...");
	char path[260] = {};
	if (ConfigFilePath(this, GetPreferencesFileName(), path))
	{
		// The file's own value decides logging: a file without DoLogging, or a new one, leaves it off.
		if (ConfigVariable* logging = config->Access(gNullStr, NHashedString("DoLogging")))
		{
			if (logging->Value.Bool)
			{
				// Writing the field directly notifies nobody, so the callback is run by hand to
				// make the change take effect.
				logging->Value.Bool = false;
				logging->TryCallback();
			}
		}
		config->LoadConfigFile(path);
	}

	NLog("Initializing localization... (CRITICAL)");
	NLog("Load table of contents...");
	AddLocLanguages();
	AddLocStringFiles();
	NLog("Set default path...");
	NLocMgr::GetInstance()->SetDefaultPath("", true);
	ApplyLanguage(true);

	NLog("Registering console command callbacks...");
	// The commands have to be in place before the console can run any; the command line below is
	// matched against switches and does not use them.
	RegisterConsoleCommands();
	NLog("Running command line arguments (first pass)...");
	commandLine(CommandLineText, false);

	NLog("Get and parse screen modes...");
	GetSortedDisplaySettings(ScreenResolutions);

	NString::SeedStandardSymbols();

	NEntityFactory::AddEntityCreationCallback(NDefaultEntityCreationCallbacks::DefaultEntityCreation);
	NDefinitionApplicator::AddCreationCallback(NDefaultCreationCallbacks::DefaultCreation);
	NLogicApplicator::AddActionCallback(NDefaultActionCallbacks::DefaultAction);
	NLogicApplicator::AddQueryCallback(NDefaultQueryCallbacks::DefaultQuery);
	// Clearing first leaves exactly one literal handler, even if this step were to run again. The
	// filename guesser below is set the same way.
	NLogicCore::dLiteralHandler.Functions.clear();
	NLogicCore::dLiteralHandler.Functions.push(&NBaseGame::StaticLiteralHandler);
	NRenderPathApplicator::AddHandler(NDefaultRenderPathHandlers::DefaultHandler);
	NPostMaterialApplicator::AddHandler(&NDefaultPostMaterialHandlers::DefaultHandler);

	NDefMgr::dFilenameGuesser.Functions.clear();
	NDefMgr::dFilenameGuesser.Functions.push(FilenameGuesserTarget);

	InstallEngineHooks();

	NColorBlind::InitMatrices();

	NLog("Initializing localization... (NON-CRITICAL)");
	NLog("Set default path...");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	ApplyLanguage(false);
}

void NBaseGame::init()
{
	NLog("init");
	// All clocks start at zero together, since run adds to GameTime and derives RenderTime from
	// it.
	EngineTime = FrameDelta = ScaledGameTime = ScaledGameDelta = GameTime = RenderTime = FixedStep = 0.0f;
	Accumulator = InterpolationFraction = GameDelta = 0.0f;
	StepCount = 0;
	TimeDilationFactors.clear();
	GameSpeed = 1.0f;

	NLog("Set current screen res...");
	SetCurrentScreenRes();
	NLog("Date and time logging...");
	ReadHostName();
	NLog("Setting up windows...");
	LogToFile("Window class registering");
	setupWindowClass(AppHandle);
	setupWindow();

	NLog("Default RNG seeding");
	std::srand(static_cast<unsigned>(std::time(nullptr)));

	NLog("Initializing frame time array");
	// Deleting first lets init run again without leaking; on a null pointer it does nothing. The
	// trailing brackets on new zero the array, which has to agree with the sum being set to 0. The
	// step array follows the same rule, and deinit frees both.
	delete[] FrameTimes;
	FrameTimes = new float[static_cast<size_t>(GetNumFrameTimes())]();
	FrameTimeIndex = 0;
	FrameTimeSum = 0.0f;
	NLog("Initializing step num array");
	delete[] StepNums;
	StepNums = new float[static_cast<size_t>(GetNumStepNums())]();
	StepNumIndex = 0;
	StepNumSum = 0.0f;

	initSubSystems();

	NLog("Initialize console...");
	// The console is set up before its saved memory is loaded into it.
	Console.Init();
	NLog("Load console memory...");
	char path[260] = {};
	if (ConfigFilePath(this, GetConsoleMemoryFileName(), path))
		Console.LoadMemory(path);

	NSerialResource* store = NSerialResource::GetInstance();
	NUtilVector<NPlayerProfile> profiles;
	store->GetProfiles(profiles);
	for (uint32_t i = 0; i < profiles.Count; ++i)
	{
		NUtilVector<NSavedGame> saves;
		store->GetSavedGames(profiles.Data[i], saves);
	}

	CreateRenderPasses();
	SetViewports();
	CreateSoundGroups();
	// The controls must exist before the saved bindings are loaded for them.
	CreateControls();
	LoadControlBindings();
	PreLoadEngineAssets();
	LoadEngineAssets();
}

void NBaseGame::postinit()
{
	NLog("postinit");
	NSplashScreen::HideSplashScreen();
	bWindowLive = true;
	if (Window != nullptr && Window->Window != nullptr)
	{
		// The context is made current for this window before the resolution and the renderer are
		// set, as both may issue OpenGL calls.
		if (NRenderer::Instance != nullptr && NRenderer::Instance->GLContext != nullptr)
			SDL_GL_MakeCurrent(Window->Window, NRenderer::Instance->GLContext);
		SDL_ShowWindow(Window->Window);
		int width = 0;
		int height = 0;
		// The size is read back after showing the window, because the system may grant another
		// than the one requested.
		SDL_GetWindowSize(Window->Window, &width, &height);
		SetResolution(width, height);
	}
	ResetRenderer();
	// Forced, because the stored mouse state may already equal the wanted one and the call would
	// then return without ever having set the input mode.
	TryCooperativeLevelChange(true);
	LockCursor(false);

	InitGame(false);
	QueueIntroCinematics();

	NInputHandler::GetInstance()->poll(0.0f, EHLD_None);
	NInputHandler::GetInstance()->poll(0.0f, EHLD_None);
	NControlConfig::GetInstance()->SetDefaultPrimaryDevice();

	gTimer->update();
	// The timer is logged and then restarted, so the time spent loading does not count as part of
	// the first frame.
	NLog("####");
	NLogf("#### Initialization took %f seconds. Resetting gTimer.", gTimer->getAbsoluteTime());
	NLog("####");
	gTimer->init();

	// Queued intro cinematics come before anything else. Without them only a QuickStart result of
	// 2 goes straight into a game; 1, from the configuration, still opens the title menu.
	if (IntroCinematics.Count > 0)
	{
		if (NSubroutine* first = GetNextSplashCinematic())
			NSubroutineMgr::GetInstance()->RunSubroutine(first, gNullStr, -1);
	}
	else if (QuickStart() == 2)
		OnNewGameStart();
	else if (NGameMenu* menu = GetTitleScreenMenu(false))
	{
		// The first screen shows without a fade-in.
		++menu->FadesToSkip;
		NMenuMgr::GetInstance()->OpenMenu(menu, MenuNav_Forward);
	}

	if (NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("StartInConsole")))
	{
		// In demo mode the variable alone is not enough; the game must also allow the console
		// there.
		if (!NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("DemoMode")) ||
		    AllowConsoleInDemoMode())
			Console.Toggle();
	}

	NLog("Running command line arguments (second pass)...");
	commandLine(CommandLineText, true);
}

// Polls until neither the HTTP manager nor the tagged threads are active. If that lasts longer
// than DeadlockCheckTime seconds, a message box names what is still running and the wait is given
// up, so shutdown goes on. A limit of 0 or less waits without end.
void NBaseGame::WaitForWorkerThreads()
{
	NTimer timer;
	timer.init();
	bool warned = false;
	while ((NHTTPMgr::ThreadsAreActive() || NThreadTagger::ThreadsAreActive()) && !warned)
	{
		timer.update();
		const float limit =
		    NConfigFile::GetInstance()->GetVariableValue_Float(gNullStr, NHashedString("DeadlockCheckTime"));
		if (limit > 0.0f && timer.getAbsoluteTime() > limit)
		{
			// The text is allocated for the caller and freed below with delete[]. A very long one
			// is cut to fit the message.
			char* details = NThreadTagger::AllocThreadDetails();
			char message[1024];
			std::snprintf(message, sizeof(message),
			              "Possible deadlock waiting for threads to shut down.\n\nHTTP manager: Waiting for %d "
			              "threads.\n\n%s",
			              (int)NHTTPMgr::GetThreadCount(), details != nullptr ? details : "");
			delete[] details;
			NMessageBox::Show(message, GetProjectName(), 2);
			warned = true;
		}
		SDL_Delay(0);
	}
}

// Takes things down in order of use: entities and menus first, then assets, then the files are
// saved while their managers still exist, then threads, hooks and subsystems, and the window last.
int NBaseGame::deinit()
{
	NLog("deinit");
	NShaderMgr::GetInstance()->ClearAllParams();
	NSteamworks::GetInstance()->StoreStats();
	// false destroys the entities at once. Merely flagging them would need another game step to
	// remove them, and none follows.
	ClearDynamicEntities(false);
	ClearPersistentEntities(false);
	// The menus' widgets draw with the engine's fonts, so they go first.
	if (NMenuMgr::Instance != nullptr)
		NMenuMgr::Instance->PrepareForShutdown();
	UnloadEngineAssets();
	if (NRenderer::Instance != nullptr)
		NRenderer::Instance->DestroyAllAssets();
	delete[] FrameTimes;
	FrameTimes = nullptr;
	delete[] StepNums;
	StepNums = nullptr;
	OwnTimer.update();

	NConfigFile* config = NConfigFile::GetInstance();
	if (NInputHandler::Instance != nullptr)
	{
		if (ConfigVariable* controller = config->Access(NHashedString("Input"), NHashedString("Controller")))
		{
			// The controller text has to be stored before the preferences are saved below, or the
			// file would keep the old one.
			controller->AssignString(GetControllerConfigText());
		}
	}
	char path[260] = {};
	if (ConfigFilePath(this, GetPreferencesFileName(), path))
		config->SaveConfigFile(path);
	// path is reused for each file, so every save hangs on the call that has just filled it.
	if (ConfigFilePath(this, GetControlBindingsFileName(), path) && NControlConfig::Instance != nullptr)
		NControlConfig::Instance->SaveControlFile(path);
	if (ConfigFilePath(this, GetConsoleMemoryFileName(), path) && !Console.SaveMemory(path))
		NLogDevErrorf("The console memory could not be written to \"%s\"", path);

	// Streaming is told to stop before the wait below, so that its thread can be gone by then.
	if (NAudioMgr::Instance != nullptr)
		NAudioMgr::Instance->ShutDownStreamingSounds();
	if (NLogger::Instance != nullptr)
		NLogger::Instance->ShutDown();

	WaitForWorkerThreads();

	NRenderPathApplicator::ClearHandlers();
	NPostMaterialApplicator::ClearHandlers();
	// The hooks point at parts of this game, so they are withdrawn while the game object is still
	// whole.
	RemoveEngineHooks();
	deinitSubSystems();
	delete Window;
	Window = nullptr;
	return 0;
}

namespace
{
// The physics reads the game clock through this: the time the fixed steps have reached, the length of
// the step being run, and how far the frame lies between two steps.
class NBaseGamePhysicsClock final : public NPhysicsClock
{
public:
	float GetGameTime() const override
	{
		const NBaseGame* game = NBaseGame::GetInstance();
		return game != nullptr ? game->GameTime : 0.0f;
	}
	float GetStepLength() const override
	{
		const NBaseGame* game = NBaseGame::GetInstance();
		return game != nullptr ? game->FixedStep : 0.0f;
	}
	float GetInterpolationFraction() const override
	{
		const NBaseGame* game = NBaseGame::GetInstance();
		// Without a game the answer is 1, the end of the current step, so readers use the newest
		// state unblended.
		return game != nullptr ? game->InterpolationFraction : 1.0f;
	}
	float GetEngineTime() const override
	{
		const NBaseGame* game = NBaseGame::GetInstance();
		return game != nullptr ? game->EngineTime : 0.0f;
	}
};
// The clock has no state of its own and lives as long as the program. Its address also serves to
// recognise it when the hooks are removed.
NBaseGamePhysicsClock gPhysicsClock;
} // namespace

// Hands the engine's parts pointers to this game's hosts, through which they call back into it.
// Nothing is given away: the hosts stay the game's, so RemoveEngineHooks must run before they are
// gone.
void NBaseGame::InstallEngineHooks()
{
	NComponentGameHost::Install(&ComponentHost);
	NInputHost::Install(&InputHost);
	// Once, however often the hooks are installed: known pads are shown under their localized names.
	AvailableEnumedJoystick::dProductNameOverride.Functions.eraseElement(&NBaseGame::GetJoystickNameOverride);
	AvailableEnumedJoystick::dProductNameOverride.Functions.push(&NBaseGame::GetJoystickNameOverride);
	NSubroutineHost::Install(&SubroutineHost);
	NSplashHost::Install(&SplashHost);
	NDepthBackdropHost::Install(&DepthBackdropHost);
	NGlyphSetHost::Install(&GlyphSetHost);
	NPhysicsClock::Installed = &gPhysicsClock;
	NLogicHost::Install(&LogicHost);
	NActorHost::Install(&ActorHost);
	InstallMenuHooks();
	InstallDefaultVocabulary();
	InstallDialogHooks();
}

// A slot is cleared only while it still holds this game's host; one that someone else has filled
// since is left alone. A hook added to InstallEngineHooks needs its counterpart here.
void NBaseGame::RemoveEngineHooks()
{
	if (NComponentGameHost::Installed() == &ComponentHost)
		NComponentGameHost::Install(nullptr);
	if (NPhysicsClock::Installed == &gPhysicsClock)
		NPhysicsClock::Installed = nullptr;
	if (NInputHost::Installed() == &InputHost)
		NInputHost::Install(nullptr);
	AvailableEnumedJoystick::dProductNameOverride.Functions.eraseElement(&NBaseGame::GetJoystickNameOverride);
	if (NSubroutineHost::Installed() == &SubroutineHost)
		NSubroutineHost::Install(nullptr);
	if (NSplashHost::Installed() == &SplashHost)
		NSplashHost::Install(nullptr);
	if (NDepthBackdropHost::Installed() == &DepthBackdropHost)
		NDepthBackdropHost::Install(nullptr);
	if (NGlyphSetHost::Installed() == &GlyphSetHost)
		NGlyphSetHost::Install(nullptr);
	if (NLogicHost::Installed() == &LogicHost)
		NLogicHost::Install(nullptr);
	if (NActorHost::Installed() == &ActorHost)
		NActorHost::Install(nullptr);
	RemoveMenuHooks();
	RemoveDefaultVocabulary();
	RemoveDialogHooks();
}

// Static so that it fits the literal handler list; the real work is in the virtual method, which a
// game can override. Without a game it returns false and leaves out untouched.
bool NBaseGame::StaticLiteralHandler(NHandle self, NHandle other, const NString& token, GenericData& out)
{
	NBaseGame* game = GetInstance();
	return game != nullptr && game->VirtualLiteralHandler(self, other, token, out);
}

void NBaseGame::deinitSubSystems()
{
	// The same pattern as NStartup in preinit: a waiting instance is used up, otherwise one is
	// made and destroyed at once, and Instance ends null.
	if (NShutdown::Instance != nullptr)
	{
		delete NShutdown::Instance;
		NShutdown::Instance = nullptr;
		return;
	}
	NShutdown::Instance = new NShutdown();
	delete NShutdown::Instance;
	NShutdown::Instance = nullptr;
}

bool NBaseGame::OnNewGameStart()
{
	// Undoes the hiding done by OnTitleScreenOpened.
	ToggleDynamicEntityVisibility(true);
	return true;
}

void NBaseGame::OnTitleScreenOpened(NGameMenu*)
{
	// A forced quick start is dropped here, so QuickStart no longer answers 2 once the title
	// screen has been reached.
	bForceQuickStart = false;
	ClearDynamicEntities(false);
	NSubroutineMgr::GetInstance()->FinishAllSubroutines(false);
	ToggleDynamicEntityVisibility(false);
}

// Pauses nest: after two calls with true, one with false leaves the game paused and the second
// resumes it. OnPauseGame hears only of the first pause and the last release.
void NBaseGame::PauseGame(bool paused)
{
	if (paused)
	{
		if (PauseCount == 0)
			OnPauseGame(true);
		++PauseCount;
		return;
	}
	// A release without a matching pause is ignored, so the count never drops below zero and the
	// next pause still works.
	if (PauseCount <= 0)
		return;
	--PauseCount;
	if (PauseCount == 0)
		OnPauseGame(false);
}

void NBaseGame::OnPauseGame(bool paused)
{
	LogToFile(paused ? "Pausing" : "Unpausing");
	// While quitting the mouse mode is left alone, since the window is on its way out.
	if (!NCore::WantsToQuit)
		TryCooperativeLevelChange(false);
}

void NBaseGame::OnPrimaryDeviceChanged(EHighLevelDevice, EHighLevelDevice)
{
	TryCooperativeLevelChange(false);
}

// Returns 2 when a quick start is forced, 1 when the configuration asks for one and 0 otherwise.
// postinit starts a game only on 2.
int NBaseGame::QuickStart()
{
	if (bForceQuickStart)
		return 2;
	return NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("QuickStart")) ? 1 : 0;
}

void NBaseGame::TryCooperativeLevelChange(bool force)
{
	const bool keyboardAndMouse = NControlConfig::Instance != nullptr &&
	                              NControlConfig::Instance->primaryDevice == static_cast<EHighLevelDevice>(1);
	// The mouse is let go only when device 1 is the primary one and the game is either paused or
	// wants the pointer visible. With any other device it stays captured, even in a pause.
	const bool released = keyboardAndMouse && (GamePaused() || GameWantsVisibleMouse());
	// Repeating an unchanged state is skipped unless forced, so callers may call this freely after
	// each change.
	if (released == bMouseReleased && !force)
		return;
	bMouseReleased = released;
	if (Window != nullptr && Window->Window != nullptr)
	{
		if (NInputHandler::Instance != nullptr)
			NInputHandler::Instance->ChangeCooperativeLevel(Window->Window, !released, false, !released);
		// The old lock is released first, then LockCursor decides afresh for the new state.
		UnlockCursor();
	}
	LockCursor(false);
}

// Ends the game in progress, raises the flag that other code checks, and hides the window at once.
// The resources themselves go later, in deinit, after the loop has ended.
void NBaseGame::QuitGame()
{
	LogToFile("Exiting");
	EndGame(true);
	NCore::WantsToQuit = true;
	OnQuit();
	if (Window != nullptr && Window->Window != nullptr)
		SDL_HideWindow(Window->Window);
	bWindowLive = false;
	// Cinematics still in the queue belong to the game and are deleted here. The list is cleared
	// afterwards so that no stale pointers stay behind.
	for (uint32_t i = 0; i < IntroCinematics.Count; ++i)
		delete IntroCinematics.Data[i];
	IntroCinematics.clear();
	if (NSubroutineMgr::Instance != nullptr)
		NSubroutineMgr::Instance->FinishAllSubroutines(true);
}

void NBaseGame::OnQuit()
{
	if (NAudioMgr::Instance != nullptr)
	{
		// Sounds are stopped before their data is unloaded, so nothing is still playing from it.
		NAudioMgr::Instance->StopAllSounds();
		NAudioMgr::Instance->UnloadAllSounds();
	}
}
