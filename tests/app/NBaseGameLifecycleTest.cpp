// The base game's frame timing, pause nesting, shutdown wait, text-event delivery, stopwatch texts and
// the start-up of input, audio and the depth backdrop.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "AppTestSupport.h"
#include "InputTestSupport.h"
#include "app/NBaseGame.h"
#include "physics/NPhysicsClock.h"
#include "app/QeskTextInput.h"
#include "audio/NAudioMgr.h"
#include "core/NEntity.h"
#include "core/NMessageBox.h"
#include "core/NPlatform.h"
#include "core/NThreadTagger.h"
#include "data/NConfigFile.h"
#include "input/NInputHandler.h"
#include "input/NInputHost.h"
#include "render/NMaterial.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NDialogHost.h"
#include "ui/NMenuHost.h"
#include "ui/NSubroutineMgr.h"
#include "ui/NDefaultSplashCinematic.h"
#include "ui/NTimedSubroutine.h"

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

void SetConfig(const char* section, const char* name, const char* value)
{
	ASSERT_TRUE(
	    NConfigFile::GetInstance()->SetVariableValue(section != nullptr ? N(section) : gNullStr, N(name), value))
	    << name;
}

// A game object with its variables registered and throttling over, so frames measure as given.
class ClockFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Fixture = new apptest::GameFixture(1920, 1080);
		Game = Fixture->Game;
		Game->bStartupThrottlingDone = true;
	}
	void TearDown() override
	{
		delete Fixture;
		NSubroutineMgr::DestroyInstance();
	}
	apptest::GameFixture* Fixture = nullptr;
	NBaseGame* Game = nullptr;
};

struct ClockCase
{
	const char* Name;
	float FixedGameStep;
	float MaxGameStep;
	float GameSpeed;
	float TrueDelta;
	int ExpectedSteps;
	float ExpectedFixedStep;
	float ExpectedAccumulator;
	float ExpectedFraction;
	float ExpectedGameDelta;
};

TEST_F(ClockFixture, OneFrameTurnsIntoGameStepsAsTabled)
{
	const ClockCase cases[] = {
	    // 60 steps a second, 0.04 s of game time: two steps, a third of a step left over.
	    {"fixed 60, delta 0.04", 1.0f / 60.0f, 0.0f, 1.0f, 0.04f, 2, 1.0f / 60.0f, 0.04f - 2.0f / 60.0f, 0.4f, 0.04f},
	    // A 0.5 s hitch under MinGameFPS 10 counts as 0.1 s.
	    {"hitch capped", 0.0f, 0.1f, 1.0f, 0.5f, 1, 0.1f, 0.0f, 1.0f, 0.1f},
	    // Game speed 0: the frame cannot advance, so one step of length 0 runs.
	    {"game speed 0", 1.0f / 60.0f, 0.0f, 0.0f, 0.016f, 1, 0.0f, 0.0f, 0.0f, 0.0f},
	    // Variable steps: one step of the whole game delta.
	    {"variable", 0.0f, 0.0f, 1.0f, 0.02f, 1, 0.02f, 0.0f, 1.0f, 0.02f},
	    // Half speed halves the game delta.
	    {"half speed", 0.0f, 0.0f, 0.5f, 0.02f, 1, 0.01f, 0.0f, 1.0f, 0.01f},
	};
	for (const ClockCase& c : cases)
	{
		Game->FixedGameStep = c.FixedGameStep;
		Game->MaxGameStep = c.MaxGameStep;
		Game->GameSpeed = c.GameSpeed;
		Game->Accumulator = 0.0f;
		Game->TrueDelta = c.TrueDelta;
		Game->AdvanceClocks();
		EXPECT_EQ(Game->StepCount, c.ExpectedSteps) << c.Name;
		EXPECT_NEAR(Game->FixedStep, c.ExpectedFixedStep, 1e-6f) << c.Name;
		EXPECT_NEAR(Game->Accumulator, c.ExpectedAccumulator, 1e-5f) << c.Name;
		EXPECT_NEAR(Game->InterpolationFraction, c.ExpectedFraction, 1e-3f) << c.Name;
		EXPECT_NEAR(Game->GameDelta, c.ExpectedGameDelta, 1e-6f) << c.Name;
		EXPECT_NEAR(Game->ScaledGameDelta, c.ExpectedGameDelta, 1e-6f) << c.Name;
	}
}

TEST_F(ClockFixture, TheDilationFactorsMultiplyIntoTheGameDelta)
{
	Game->TimeDilationFactors[N("boss")] = 0.5f;
	Game->TimeDilationFactors[N("dialog")] = 0.5f;
	EXPECT_FLOAT_EQ(Game->GetTimeDilation(), 0.25f);
	Game->TrueDelta = 0.04f;
	Game->AdvanceClocks();
	EXPECT_NEAR(Game->GameDelta, 0.01f, 1e-7f);
}

TEST_F(ClockFixture, AFixedEngineStepAdvancesEngineTimeByExactlyThatStep)
{
	Game->FixedEngineStep = 1.0f / 30.0f;
	for (float delta : {0.001f, 0.25f, 0.0f, 0.05f})
	{
		const float before = Game->EngineTime;
		Game->TrueDelta = delta;
		Game->AdvanceClocks();
		EXPECT_EQ(Game->FrameDelta, 1.0f / 30.0f) << "true delta " << delta;
		EXPECT_NEAR(Game->EngineTime - before, 1.0f / 30.0f, 1e-6f) << "true delta " << delta;
	}
	// While startup throttling holds, the frame delta stays 0.
	Game->bStartupThrottlingDone = false;
	Game->TrueDelta = 0.5f;
	Game->TrueAbsoluteTime = 1.0f;
	const float before = Game->EngineTime;
	Game->AdvanceClocks();
	EXPECT_EQ(Game->FrameDelta, 0.0f);
	EXPECT_EQ(Game->EngineTime, before);
	EXPECT_EQ(Game->StepCount, 1);
}

TEST_F(ClockFixture, WhilePausedScaledGameTimeStopsAndOneZeroStepRuns)
{
	Game->FixedGameStep = 1.0f / 60.0f;
	Game->TrueDelta = 0.1f;
	Game->AdvanceClocks();
	const float scaled = Game->ScaledGameTime;
	const float accumulator = Game->Accumulator;
	Game->Console.bOpen = true;
	ASSERT_TRUE(Game->GamePaused());
	const float engine = Game->EngineTime;
	Game->AdvanceClocks();
	EXPECT_EQ(Game->StepCount, 1);
	EXPECT_EQ(Game->FixedStep, 0.0f);
	EXPECT_EQ(Game->ScaledGameDelta, 0.0f);
	EXPECT_EQ(Game->GameDelta, 0.0f);
	EXPECT_EQ(Game->ScaledGameTime, scaled);
	EXPECT_EQ(Game->Accumulator, accumulator);
	EXPECT_NEAR(Game->EngineTime - engine, 0.1f, 1e-6f) << "engine time goes on while paused";
	Game->Console.bOpen = false;
}

TEST_F(ClockFixture, ATinyOrOverdueStepEndsTheSteppingWithinTheBound)
{
	// FixedGameFPS 1e30: a step far below the accumulator's resolution.
	Game->FixedGameStep = 1e-30f;
	Game->TrueDelta = 0.016f;
	Game->AdvanceClocks();
	EXPECT_GE(Game->StepCount, 1);
	EXPECT_LE(Game->StepCount, NBaseGame::MaxStepsPerFrame);
	EXPECT_GE(Game->InterpolationFraction, 0.0f);
	EXPECT_LT(Game->InterpolationFraction, 1.0f);

	// A backlog of 100 s at 60 steps a second runs the bound, the rest is dropped.
	Game->FixedGameStep = 1.0f / 60.0f;
	Game->MaxGameStep = 0.0f;
	Game->Accumulator = 0.0f;
	Game->TrueDelta = 100.0f;
	Game->AdvanceClocks();
	EXPECT_EQ(Game->StepCount, NBaseGame::MaxStepsPerFrame);
	EXPECT_LT(Game->Accumulator, Game->FixedGameStep);
	EXPECT_LT(Game->InterpolationFraction, 1.0f);
	// The next ordinary frame steps as usual.
	Game->Accumulator = 0.0f;
	Game->TrueDelta = 0.04f;
	Game->AdvanceClocks();
	EXPECT_EQ(Game->StepCount, 2);
}

// The physics reads the game's clock once the engine's hooks are in: the time the steps reached, the
// step being run and the fraction between steps; without them it reads time 0, no step, fraction 1.
TEST_F(ClockFixture, ThePhysicsReadsTheGameClockWhileTheHooksAreInstalled)
{
	Game->GameTime = 12.5f;
	Game->FixedStep = 1.0f / 60.0f;
	Game->InterpolationFraction = 0.25f;
	Game->InstallEngineHooks();
	EXPECT_EQ(NPhysicsClock::GameTime(), 12.5f);
	EXPECT_EQ(NPhysicsClock::StepLength(), 1.0f / 60.0f);
	EXPECT_EQ(NPhysicsClock::InterpolationFraction(), 0.25f);
	Game->RemoveEngineHooks();
	EXPECT_EQ(NPhysicsClock::Installed, nullptr);
	EXPECT_EQ(NPhysicsClock::GameTime(), 0.0f);
	EXPECT_EQ(NPhysicsClock::InterpolationFraction(), 1.0f);
}

// The input layer asks the game while the engine's hooks are in: its pause (the console open pauses
// it) and, in demo mode, the device family "DemoModeHLD" names for prompts; without them, the
// defaults. A game that dies with its hooks in leaves no host behind.
TEST_F(ClockFixture, TheInputLayerAsksTheGameWhileTheHooksAreInstalled)
{
	Game->InstallEngineHooks();
	ASSERT_NE(NInputHost::Installed(), nullptr);
	EXPECT_FALSE(NInputHost::CallGamePaused());
	Game->Console.bOpen = true;
	EXPECT_TRUE(NInputHost::CallGamePaused()) << "the game's pause";
	Game->Console.bOpen = false;
	struct DemoCase
	{
		const char* Name;
		const char* DemoMode;
		const char* Device;
		int Expected;
	} cases[] = {
	    {"demo mode off", "false", "2", 0}, {"demo mode on", "true", "2", 2},       {"another family", "true", "3", 3},
	    {"no family", "true", "0", 0},      {"a negative family", "true", "-1", 0},
	};
	for (const DemoCase& c : cases)
	{
		SetConfig(nullptr, "DemoMode", c.DemoMode);
		SetConfig(nullptr, "DemoModeHLD", c.Device);
		EXPECT_EQ(NInputHost::CallDemoModeDevice(), c.Expected) << c.Name;
	}
	Game->RemoveEngineHooks();
	EXPECT_EQ(NInputHost::Installed(), nullptr);
	EXPECT_EQ(NInputHost::CallDemoModeDevice(), 0) << "without a host demo mode forces nothing";

	Game->InstallEngineHooks();
	delete Fixture;
	EXPECT_EQ(NInputHost::Installed(), nullptr) << "the dead game's host";
	EXPECT_EQ(NDialogHost::Installed(), nullptr) << "the dead game's host";
	EXPECT_EQ(NMenuHost::Installed(), nullptr) << "the dead game's host";
	EXPECT_EQ(NDefaultMenuHost::Installed(), nullptr) << "the dead game's host";
	// The other hooks that game left: a new game's removal clears them for the next test.
	Fixture = new apptest::GameFixture(1920, 1080);
	Fixture->Game->RemoveEngineHooks();
}

// The dialog box and the popups ask the game while the engine's hooks are in: its render size, frame
// time, persistent entities, and it keeps their time dilation; without them, the defaults.
TEST_F(ClockFixture, TheDialogsAskTheGameWhileTheHooksAreInstalled)
{
	Game->RenderWidth = 640;
	Game->RenderHeight = 360;
	Game->FrameDelta = 0.02f;
	NEntity backdrop(EEnforcement_None);
	Game->PersistentEntities[NHashedString("Dialog Backdrop")] = &backdrop;
	Game->InstallEngineHooks();
	int32_t width = 0;
	int32_t height = 0;
	NDialogHost::CallGetScreenSize(width, height);
	EXPECT_EQ(width, 640);
	EXPECT_EQ(height, 360);
	EXPECT_EQ(NDialogHost::CallGetEngineFrameTime(), 0.02f);
	EXPECT_EQ(NDialogHost::CallGetNamedEntity(NHashedString("Dialog Backdrop")), &backdrop);
	EXPECT_EQ(NDialogHost::CallGetNamedEntity(NHashedString("Nothing")), nullptr);
	NDialogHost::CallSetTimeDilationFactor(NHashedString("Dialog"), 0.0f);
	ASSERT_TRUE(Game->TimeDilationFactors.exists(NHashedString("Dialog")));
	EXPECT_EQ(Game->TimeDilationFactors[NHashedString("Dialog")], 0.0f);
	Game->RemoveEngineHooks();
	EXPECT_EQ(NDialogHost::Installed(), nullptr);
	NDialogHost::CallGetScreenSize(width, height);
	EXPECT_EQ(width, 1024) << "without a host";
	EXPECT_EQ(height, 768);
	EXPECT_EQ(NDialogHost::CallGetNamedEntity(NHashedString("Dialog Backdrop")), nullptr);
	Game->PersistentEntities.remove(NHashedString("Dialog Backdrop"));
}

TEST(StartupThrottling, TheThresholdNeedsASmoothFrameOrFiveSeconds)
{
	struct Case
	{
		float TrueDelta, Absolute, Fps;
		bool Met;
	} cases[] = {
	    {0.05f, 1.0f, 11.0f, true}, {0.2f, 1.0f, 60.0f, false}, {0.05f, 1.0f, 10.0f, false},
	    {0.1f, 1.0f, 60.0f, false}, {0.5f, 5.1f, 0.0f, true},   {0.5f, 5.0f, 0.0f, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(NBaseGame::StartupThrottlingThresholdMet(c.TrueDelta, c.Absolute, c.Fps), c.Met)
		    << c.TrueDelta << " " << c.Absolute << " " << c.Fps;
}

TEST_F(ClockFixture, TheRingsAverageOverTheirWholeSize)
{
	Game->FrameTimes = new float[16]();
	Game->StepNums = new float[32]();
	Game->TrueDelta = 0.01f;
	Game->StepCount = 2;
	for (int i = 0; i < 4; ++i)
	{
		Game->TickFrameTimes();
		Game->TickStepNums();
	}
	EXPECT_NEAR(Game->GetAverageFPS(), 400.0f / 16.0f, 1e-3f);
	EXPECT_NEAR(Game->GetAverageGameSteps(), 8.0f / 32.0f, 1e-6f);
	// Two frames in one timer tick add nothing.
	Game->TrueDelta = 0.0f;
	Game->TickFrameTimes();
	EXPECT_NEAR(Game->GetAverageFPS(), 400.0f / 16.0f, 1e-3f);
	delete[] Game->FrameTimes;
	delete[] Game->StepNums;
	Game->FrameTimes = nullptr;
	Game->StepNums = nullptr;
}

// A text receiver that keeps what it is given.
class Receiver : public QeskTextInput
{
public:
	void EditText(const SDL_TextEditingEvent&) override {}
	void InputText(const SDL_TextInputEvent& event) override { Texts.push_back(event.text); }
	std::vector<std::string> Texts;
};

TEST_F(ClockFixture, ARepeatedTextEventDeliversOnceAndKeysOfOnePumpAllCountDoubledLettersToo)
{
	Receiver receiver;
	Game->AddQeskTextInterface(&receiver);
	Game->CacheTextInput(7001, "v");
	Game->CacheTextInput(7001, "v");
	Game->CacheTextInput(7002, "e");
	// Keys typed between two frames reach SDL's queue in one pump and share its millisecond: each counts.
	Game->CacheTextInput(7005, "r");
	Game->CacheTextInput(7005, "s");
	Game->CacheTextInput(7005, "i");
	// A doubled letter typed between two frames: its second key down comes before its second text.
	Game->NoteKeyDownForText();
	Game->CacheTextInput(7005, "i");
	Game->CacheTextInput(7005, "i");
	Game->DispatchCachedSDLEvents();
	EXPECT_EQ(receiver.Texts, (std::vector<std::string>{"v", "e", "r", "s", "i", "i"}));
	EXPECT_EQ(Game->CachedTextEvents.Count, 0u);
	// Without a receiver the cached text is dropped.
	Game->RemoveQeskTextInterface(&receiver);
	Game->CacheTextInput(7003, "x");
	Game->DispatchCachedSDLEvents();
	Game->AddQeskTextInterface(&receiver);
	Game->DispatchCachedSDLEvents();
	EXPECT_EQ(receiver.Texts.size(), 6u);
	Game->RemoveQeskTextInterface(&receiver);
}

// Counts its pause hook.
class PauseCountingGame : public NBaseGame
{
public:
	void OnPauseGame(bool paused) override
	{
		Calls.push_back(paused);
		NBaseGame::OnPauseGame(paused);
	}
	std::vector<bool> Calls;
};

TEST(BaseGameLifecycle, PausesNestAndTheHookRunsOnTheOuterTransitionsOnly)
{
	PauseCountingGame* game = new PauseCountingGame();
	apptest::GameFixture fixture(1920, 1080, true, game);
	game->PauseGame(true);
	game->PauseGame(true);
	game->PauseGame(false);
	EXPECT_EQ(game->PauseCount, 1) << "still paused";
	EXPECT_EQ(game->Calls, (std::vector<bool>{true}));
	game->PauseGame(false);
	EXPECT_EQ(game->Calls, (std::vector<bool>{true, false}));
	game->PauseGame(false);
	EXPECT_EQ(game->PauseCount, 0);
	EXPECT_EQ(game->Calls.size(), 2u) << "a pause count of 0 stays 0";
}

TEST(BaseGameLifecycle, QuickStartAnswersTheFlagOrTheVariable)
{
	apptest::GameFixture fixture(1920, 1080);
	EXPECT_EQ(fixture.Game->QuickStart(), 0);
	SetConfig(nullptr, "QuickStart", "true");
	EXPECT_EQ(fixture.Game->QuickStart(), 1);
	fixture.Game->bForceQuickStart = true;
	EXPECT_EQ(fixture.Game->QuickStart(), 2);
}

// The message boxes shown, caught instead of shown.
std::vector<std::string> gBoxes;
void CatchBox(const char* message, const char*, int)
{
	gBoxes.push_back(message != nullptr ? message : "");
}

std::atomic<bool> gHold{false};
int HoldThread(void*)
{
	while (gHold.load())
		SDL_Delay(5);
	return 0;
}

TEST(BaseGameLifecycle, AThreadThatOutlivesDeadlockCheckTimeIsReportedOnceAndNotWaitedFor)
{
	apptest::GameFixture fixture(1920, 1080);
	NThreadTagger::GetInstance();
	gBoxes.clear();
	NMessageBox::Sink previous = NMessageBox::SetSink(CatchBox);
	SetConfig(nullptr, "DeadlockCheckTime", "1");
	gHold = true;
	NThread* thread = NThreadTagger::GetInstance()->CreateTaggedThread(HoldThread, nullptr, "Held Worker");
	ASSERT_NE(thread, nullptr);
	const Uint32 start = SDL_GetTicks();
	fixture.Game->WaitForWorkerThreads();
	const Uint32 waited = SDL_GetTicks() - start;
	EXPECT_GE(waited, 1000u);
	EXPECT_LT(waited, 5000u);
	ASSERT_EQ(gBoxes.size(), 1u);
	EXPECT_EQ(gBoxes[0].rfind(
	              "Possible deadlock waiting for threads to shut down.\n\nHTTP manager: Waiting for 0 threads.", 0),
	          0u)
	    << gBoxes[0];
	EXPECT_NE(gBoxes[0].find("Held Worker"), std::string::npos) << gBoxes[0];

	// DeadlockCheckTime 0 waits without limit: until the thread ends, and says nothing.
	SetConfig(nullptr, "DeadlockCheckTime", "0");
	SDL_Thread* releaser = SDL_CreateThread(
	    [](void*) -> int
	    {
		    SDL_Delay(300);
		    gHold = false;
		    return 0;
	    },
	    "releaser", nullptr);
	fixture.Game->WaitForWorkerThreads();
	EXPECT_FALSE(NThreadTagger::ThreadsAreActive());
	EXPECT_EQ(gBoxes.size(), 1u);
	SDL_WaitThread(releaser, nullptr);
	NThreadWait(thread);
	NMessageBox::SetSink(previous);
	NThreadTagger::DestroyInstance();
}

TEST(BaseGameStopwatch, TableFormatsAreUsedOnlyWithTheirExactConversions)
{
	struct Case
	{
		const char* Format;
		const char* Conversions;
		bool Accepted;
	} cases[] = {
	    {"Stopwatch: %f", "f", true},
	    {"%.2f s", "f", true},
	    {"%f%%", "f", true},
	    {"%s", "f", false},
	    {"%f %f", "f", false},
	    {"no value", "f", false},
	    {"%n", "f", false},
	    {"%lf", "f", false},
	    {"%*f", "f", false},
	    {"Lap %d: %f (%f)", "d f f", true},
	    {"Lap %d: %f", "d f f", false},
	    {"%s %f %f", "d f f", false},
	    {"%d %f %f %d", "d f f", false},
	    {"%", "f", false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(NBaseGame::FormatHasConversions(c.Format, c.Conversions), c.Accepted) << c.Format;
}

TEST(BaseGameStopwatch, TheTextUsesBuiltInFormatsForBadTableTextsAndStaysInItsBuffer)
{
	NUtilVector<float> laps;
	laps.push(1.5f);
	laps.push(4.0f);
	char out[1024];
	int length = NBaseGame::BuildStopwatchText(out, sizeof(out), "T %.1f", "L%d %.1f %.1f", 5.0f, laps);
	EXPECT_STREQ(out, "T 5.0\nL1 1.5 1.5\nL2 4.0 2.5");
	EXPECT_EQ(length, (int)std::strlen(out));

	// A table text asking for a text or a count gets the built-in format instead.
	length = NBaseGame::BuildStopwatchText(out, sizeof(out), "%s%n", "%s", 1.0f, laps);
	EXPECT_STREQ(out, "Stopwatch: 1.000000\nLap 1: 1.500000 (1.500000)\nLap 2: 4.000000 (2.500000)");

	// Laps that would pass 1024 bytes are left out; the text ends with a whole lap.
	NUtilVector<float> many;
	for (int i = 1; i <= 200; ++i)
		many.push((float)i);
	length = NBaseGame::BuildStopwatchText(out, sizeof(out), "Stopwatch: %f", "Lap %d: %f (%f)", 200.0f, many);
	EXPECT_LT(length, 1024);
	EXPECT_EQ(length, (int)std::strlen(out));
	EXPECT_EQ(std::string(out).substr(length - 10), "(1.000000)") << out;
}

TEST(BaseGameStopwatch, ALapIsRecordedOnceAndASwitchedOnStopwatchStartsPaused)
{
	apptest::GameFixture fixture(1920, 1080);
	NBaseGame* game = fixture.Game;
	game->LapTimer();
	EXPECT_EQ(game->StopwatchLaps.Count, 0u) << "off: nothing recorded";
	game->ToggleTimer();
	EXPECT_TRUE(game->bStopwatchOn);
	EXPECT_TRUE(game->bStopwatchPaused);
	game->StopwatchElapsed = 2.0f;
	game->LapTimer();
	game->LapTimer();
	EXPECT_EQ(game->StopwatchLaps.Count, 1u);
	game->ResetTimer();
	EXPECT_EQ(game->StopwatchLaps.Count, 0u);
	EXPECT_EQ(game->StopwatchElapsed, 0.0f);
}

// A material that reports its deletion.
int gMaterialsDeleted = 0;
class CountedMaterial : public NMaterial
{
public:
	CountedMaterial() : NMaterial(EEnforcement_None) {}
	~CountedMaterial() override { ++gMaterialsDeleted; }
};

TEST(BaseGameStartup, ADepthBackdropMaterialWithoutABackdropIsDeleted)
{
	apptest::GameFixture fixture(1920, 1080);
	gMaterialsDeleted = 0;
	fixture.Game->AssignDepthBackdropMaterial(new CountedMaterial());
	EXPECT_EQ(gMaterialsDeleted, 1);
	EXPECT_FALSE(fixture.Game->PersistentEntities.exists(N("Depth Backdrop")));
	fixture.Game->PersistentEntities[N("Depth Backdrop")] = nullptr;
	fixture.Game->AssignDepthBackdropMaterial(new CountedMaterial());
	EXPECT_EQ(gMaterialsDeleted, 2);
	fixture.Game->AssignDepthBackdropMaterial(nullptr);
	fixture.Game->PersistentEntities.clear();
}

// A queued cinematic that counts its deletion.
int gCinematicsDeleted = 0;
class CountedCinematic : public NDefaultSplashCinematic
{
public:
	CountedCinematic() { timeLimit = 4.5f; }
	~CountedCinematic() override { ++gCinematicsDeleted; }
};

// Counts new games.
class NewGameCountingGame : public NBaseGame
{
public:
	bool OnNewGameStart() override
	{
		++NewGames;
		return NBaseGame::OnNewGameStart();
	}
	int NewGames = 0;
};

TEST(BaseGameStartup, TwoCinematicsQueueFiveEntriesSpacerFirst)
{
	apptest::GameFixture fixture(1920, 1080);
	NBaseGame* game = fixture.Game;
	CountedCinematic* first = new CountedCinematic();
	CountedCinematic* second = new CountedCinematic();
	game->QueueIntroCinematic(first);
	game->QueueIntroCinematic(second);
	game->QueueIntroCinematic(nullptr);
	ASSERT_EQ(game->IntroCinematics.Count, 5u);
	EXPECT_EQ(game->IntroCinematics.Data[1], first);
	EXPECT_EQ(game->IntroCinematics.Data[3], second);
	for (uint32_t i : {0u, 2u, 4u})
	{
		EXPECT_NE(dynamic_cast<NIntroCinematicSpacer*>(game->IntroCinematics.Data[i]), nullptr) << "entry " << i;
		EXPECT_FLOAT_EQ(game->IntroCinematics.Data[i]->timeLimit, 0.15f) << "entry " << i;
	}
	EXPECT_EQ(first->timeLimit, 4.5f);
	// Quitting deletes what is still queued.
	gCinematicsDeleted = 0;
	game->QuitGame();
	EXPECT_EQ(gCinematicsDeleted, 2);
	EXPECT_EQ(game->IntroCinematics.Count, 0u);
	EXPECT_EQ(game->GetNextSplashCinematic(), nullptr);
	NCore::WantsToQuit = false;
	NSubroutineMgr::DestroyInstance();
}

TEST(BaseGameStartup, UnderQuickStartEveryLimitIsZeroAndTheChainRunsInOneCall)
{
	NewGameCountingGame* game = new NewGameCountingGame();
	apptest::GameFixture fixture(1920, 1080, true, game);
	SetConfig(nullptr, "QuickStart", "true");
	game->QueueIntroCinematics();
	game->QueueIntroCinematic(new CountedCinematic());
	ASSERT_EQ(game->IntroCinematics.Count, 5u);
	for (uint32_t i = 0; i < game->IntroCinematics.Count; ++i)
		EXPECT_EQ(game->IntroCinematics.Data[i]->timeLimit, 0.0f) << "entry " << i;
	// The forced quick start ends the chain in a new game.
	game->bForceQuickStart = true;
	game->InstallEngineHooks();
	NSubroutineMgr::GetInstance()->RunSubroutine(game->GetNextSplashCinematic(), gNullStr, -1);
	EXPECT_EQ(game->IntroCinematics.Count, 0u);
	EXPECT_TRUE(NSubroutineMgr::GetInstance()->records.Count == 0);
	EXPECT_EQ(game->NewGames, 1);
	game->RemoveEngineHooks();
	NSubroutineMgr::DestroyInstance();
}

// Input and audio start-up against SDL's dummy audio driver and a virtual joystick; the renderer has no
// window here, so its error box is caught.
class SubsystemFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		inputtest::InitSDL();
		SDL_InitSubSystem(SDL_INIT_AUDIO);
		gBoxes.clear();
		Previous = NMessageBox::SetSink(CatchBox);
		Fixture = new apptest::GameFixture(1920, 1080);
	}
	void TearDown() override
	{
		delete Fixture;
		if (NAudioMgr::Instance != nullptr)
		{
			NAudioMgr::Instance->deinit();
			NAudioMgr::DestroyInstance();
		}
		NInputHandler::DestroyInstance();
		NMessageBox::SetSink(Previous);
	}
	apptest::GameFixture* Fixture = nullptr;
	NMessageBox::Sink Previous = nullptr;
};

TEST_F(SubsystemFixture, MuteAtStartUpGivesAMainVolumeOfZero)
{
	SetConfig("Audio", "Volume", "0.8");
	SetConfig("Audio", "Mute", "true");
	Fixture->Game->initSubSystems();
	ASSERT_NE(NAudioMgr::Instance, nullptr);
	EXPECT_EQ(NAudioMgr::Instance->mainVolume, 0.0f);
}

TEST_F(SubsystemFixture, AnEmptyControllerSelectsThePreferredJoystickAndStoresItsGUID)
{
	inputtest::VirtualPad pad(0x045e, 0x028e, 6, 11, 1, "Lifecycle Pad", true);
	ASSERT_GE(pad.DeviceIndex(), 0) << SDL_GetError();
	SetConfig("Input", "Controller", "");
	SetConfig("Input", "UsePreferredController", "true");
	Fixture->Game->InputInit();
	NInputHandler* input = NInputHandler::GetInstance();
	ASSERT_GE(input->SelectedJoystick, 0);
	const NHashedString stored = NConfigFile::GetInstance()->GetVariableValue_String(N("Input"), N("Controller"));
	EXPECT_EQ(stored, input->GetSelectedJoystickGUID());
	EXPECT_GT(std::strlen(stored.getString()), 0u);
	input->UnassignJoystick();
}

} // namespace
