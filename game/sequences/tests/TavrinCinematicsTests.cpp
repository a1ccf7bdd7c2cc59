// The boss intro and the attract demo over recording fakes of the game: the boss intro's phases on the
// subroutine manager's frame pass (time dilation, the player's camera, the banner with the boss's title),
// its restart and its ends; the demo's fresh game, fades, room build, end after the recording, prompt
// blink and a virtual controller rebuilding the prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "InputTestSupport.h"
#include "SequencesRowsFixture.h"
#include "base/tests/FakeGameHost.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NLogicCore.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "input/NInputRecorder.h"
#include "physics/NSpatialComponent.h"
#include "player/Cam2DComponent.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "sequences/AttractMode.h"
#include "sequences/BossIntro.h"
#include "sequences/tests/FakeStagingHost.h"
#include "support/TestSupport.h"
#include "ui/NSubroutineMgr.h"

namespace
{

// The shared fake answering the boss's title and archetype from the campaign's string table.
class TitledGameHost : public FakeGameHost
{
public:
	NString ResolveLocSource(const char*, NHashedString section, NHashedString key) override
	{
		return NLocMgr::GetInstance()->GetString(NHashedString("XP_Strings"), section, key);
	}
};

// A titled boss and a player with its camera, with the rows of the sequences and the tiers below.
class BossIntroRun : public SequencesRowsFixture
{
protected:
	void SetUp() override
	{
		SequencesRowsFixture::SetUp();
		NString::SeedStandardSymbols();
		NLocMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Strings.Path().c_str());
		Strings.Write("XP_Strings.txt", "[Bosses]\r\nIronmaw = Ironmaw\r\nIronmawArchetype = Devourer of Gates\r\n");
		NLocMgr::GetInstance()->AddStringFile("XP_Strings.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		Defs.Add("Boss.ndd", "<Spatial/><Title Text=\"Ironmaw\" Section=\"Bosses\">"
		                     "<Archetype Text=\"IronmawArchetype\"/></Title>");
		Defs.Add("Hero.ndd", "<Spatial/><Cam2D/>");
		Boss = Build("Boss.ndd");
		Hero = Build("Hero.ndd");
		Host.Player = Hero;
	}
	void TearDown() override
	{
		NSubroutineMgr::DestroyInstance();
		Host.Player = nullptr;
		NEntityFactory::DestroyEntity(Boss);
		NEntityFactory::DestroyEntity(Hero);
		NString::Symbols.clear();
		SequencesRowsFixture::TearDown();
		NLocMgr::DestroyInstance();
		NStreamMgr::GetInstance()->RemoveSourceFolder(Strings.Path().c_str());
	}

	BossIntro* Running() const
	{
		return static_cast<BossIntro*>(NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(BossIntro::Name)));
	}
	// One frame pass of the manager: the boss intro updates on the frame time.
	static void Frame(float dt) { NSubroutineMgr::GetInstance()->Update(0.0f, dt, 1); }
	float Dilation() const { return Staging.Dilation(); }
	NEntity* Camera() const { return Cast<NEntity>(Hero->GetComponent<Cam2DComponent>()->IdentifiedEntity.Get()); }
	bool BannerShown() const
	{
		NEntity* banner = Cast<NEntity>(Running()->IntroEntity.Get());
		return banner != nullptr && banner->GetComponent<NRenderableComponent>()->bPreservedVis;
	}

	testsupport::TempDir Strings;
	TitledGameHost Host;
	FakeStagingHost Staging{Host};
	NEntity* Boss = nullptr;
	NEntity* Hero = nullptr;
};

} // namespace

TEST(BossIntroDilation, SlowsToATenthAndBackOnItsOwnClock)
{
	struct Case
	{
		float t;
		float d;
	};
	const Case cases[] = {{0.0f, 1.0f},  {0.34f, 1.0f}, {0.975f, 0.55f}, {1.6f, 0.1f},  {4.0f, 0.1f},
	                      {7.59f, 0.1f}, {7.6f, 0.1f},  {8.225f, 0.55f}, {8.85f, 1.0f}, {20.0f, 1.0f}};
	for (const Case& c : cases)
		EXPECT_NEAR(BossIntro::DilationAt(c.t), c.d, 1e-5f) << "t = " << c.t;
	EXPECT_EQ(BossIntro::DilationAt(5.0f), 0.1f) << "exactly a tenth while the banner shows";
}

TEST_F(BossIntroRun, PhasesTurnTheCameraShowTheBannerAndEndWithEverythingBack)
{
	Defs.Add("BossIntro.ndd", "<Spatial/><Render/>");
	NLogicCore::Action(NString("bossintro -20"), Boss->GetHandle(), NHandle());
	Frame(0.0f);
	BossIntro* intro = Running();
	ASSERT_NE(intro, nullptr);
	EXPECT_EQ(intro->updateMask, 1) << "the frame pass, not the game's fixed steps";
	EXPECT_EQ(intro->ArchetypeLine, "- Devourer of Gates -");
	EXPECT_EQ(intro->NameLine, "\"Ironmaw\"");
	NEntity* banner = Cast<NEntity>(intro->IntroEntity.Get());
	ASSERT_NE(banner, nullptr);
	const NVec3 at = banner->GetComponent<NSpatialComponent>()->Game_Curr.Position;
	EXPECT_FLOAT_EQ(at.x, 128.0f);
	EXPECT_FLOAT_EQ(at.y, 180.0f) << "offset -20";
	EXPECT_FALSE(BannerShown()) << "hidden until the presentation";

	// Frames of 1/40 s: wait, slow-down, presentation, speed-up.
	const NHandle bannerHandle = intro->IntroEntity;
	bool sawSlowCamera = false;
	bool sawBanner = false;
	bool cameraBackBeforeEnd = false;
	for (int frame = 1; frame <= 360 && Running() != nullptr; ++frame)
	{
		Frame(1.0f / 40.0f);
		if (Running() == nullptr)
			break;
		const float t = Running()->elapsedTime;
		EXPECT_NEAR(Dilation(), BossIntro::DilationAt(t), 1e-5f) << "t = " << t;
		if (t < 0.35f)
			EXPECT_EQ(Camera(), nullptr) << "t = " << t;
		else if (t < 1.6f)
			sawSlowCamera = sawSlowCamera || Camera() == Boss;
		else if (t < 7.6f)
		{
			EXPECT_EQ(Camera(), Boss) << "t = " << t;
			EXPECT_TRUE(BannerShown()) << "t = " << t;
			sawBanner = true;
		}
		else
		{
			cameraBackBeforeEnd = Camera() == nullptr;
			EXPECT_FALSE(BannerShown()) << "t = " << t;
		}
	}
	EXPECT_TRUE(sawSlowCamera && sawBanner && cameraBackBeforeEnd);
	EXPECT_EQ(Running(), nullptr) << "ended by 8.85 s";
	EXPECT_EQ(bannerHandle.Get(), nullptr) << "the banner destroyed";
	EXPECT_EQ(Dilation(), 1.0f);
	EXPECT_EQ(Camera(), nullptr);
}

TEST_F(BossIntroRun, ASecondIntroEndsTheFirstAndStartsFromZero)
{
	Defs.Add("BossIntro.ndd", "<Spatial/><Render/>");
	NLogicCore::Action(NString("bossintro"), Boss->GetHandle(), NHandle());
	Frame(0.0f);
	for (int frame = 0; frame < 120; ++frame)
		Frame(1.0f / 40.0f);
	ASSERT_NE(Running(), nullptr);
	const NHandle firstBanner = Running()->IntroEntity;
	EXPECT_EQ(Dilation(), 0.1f);
	EXPECT_EQ(Camera(), Boss);

	NLogicCore::Action(NString("playbossintro"), Boss->GetHandle(), NHandle());
	EXPECT_EQ(firstBanner.Get(), nullptr) << "the running intro ended at once";
	EXPECT_EQ(Dilation(), 1.0f);
	EXPECT_EQ(Camera(), nullptr) << "the camera back on the player";
	Frame(0.0f);
	ASSERT_NE(Running(), nullptr);
	EXPECT_EQ(Running()->elapsedTime, 0.0f);
	EXPECT_NE(Running()->IntroEntity.Get(), nullptr);

	// Ended with every subroutine: the game runs at full speed again.
	Frame(1.0f);
	EXPECT_LT(Dilation(), 1.0f);
	NSubroutineMgr::GetInstance()->FinishAllSubroutines(false);
	EXPECT_EQ(Dilation(), 1.0f);
}

TEST_F(BossIntroRun, WithoutItsBannerOrATitleTheRestStillRuns)
{
	// No "BossIntro.ndd" among the definitions: the factory builds no banner.
	NEntity untitled(EEnforcement_None);
	Host.Player = nullptr;
	NLogicCore::Action(NString("bossintro"), untitled.GetHandle(), NHandle());
	Frame(0.0f);
	ASSERT_NE(Running(), nullptr);
	EXPECT_EQ(Running()->IntroEntity.Get(), nullptr);
	EXPECT_TRUE(Running()->NameLine.IsEmpty());
	EXPECT_TRUE(Running()->ArchetypeLine.IsEmpty());
	for (int frame = 0; frame < 100; ++frame)
		Frame(1.0f / 40.0f);
	EXPECT_EQ(Dilation(), 0.1f) << "no player and no camera: only the camera steps are skipped";
	for (int frame = 0; frame < 300; ++frame)
		Frame(1.0f / 40.0f);
	EXPECT_EQ(Running(), nullptr);
	EXPECT_EQ(Dilation(), 1.0f);
}

namespace
{

// The calls but the pause menu's hold, which the demo asks for in every update.
std::vector<std::string> WithoutPauseHolds(const std::vector<std::string>& calls)
{
	std::vector<std::string> kept;
	std::copy_if(calls.begin(), calls.end(), std::back_inserter(kept),
	             [](const std::string& call) { return call != "SuppressPauseMenuThisFrame"; });
	return kept;
}

class Attract : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NInputRecorder::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	}
	void TearDown() override
	{
		NSubroutineMgr::DestroyInstance();
		NInputRecorder::DestroyInstance();
		NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
		NSubPalMgr::GetInstance()->SetFadePct(0.0f);
	}
	// A recording with its fixed step of 1/64 s, written where the stream sources find it.
	void WriteRecording(const char* name)
	{
		NInputRecorder* recorder = NInputRecorder::GetInstance();
		recorder->Clear();
		recorder->FixedStep = 1.0f / 64.0f;
		ASSERT_TRUE(recorder->SaveToDisk(Dir.File(std::string(name) + ".nir").c_str()));
		recorder->Clear();
	}
	AttractMode* Start(const char* name)
	{
		NSubroutineMgr::GetInstance()->RunSubroutine(new AttractMode(NString(name)), gNullStr, -1);
		return static_cast<AttractMode*>(
		    NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(AttractMode::Name)));
	}
	static void Frame(float dt) { NSubroutineMgr::GetInstance()->Update(0.0f, dt, 4); }

	testsupport::TempDir Dir;
	FakeGameHost Game;
	FakeStagingHost Staging{Game};
};

} // namespace

TEST_F(Attract, InitMakesAFreshGameInOrderAndStartsThePlayback)
{
	WriteRecording("ATTR_demo");
	AttractMode* demo = Start("ATTR_demo");
	ASSERT_NE(demo, nullptr);
	// The demo's session is planned after its save is loaded and before the world takes the save over.
	const std::vector<std::string> expected = {"PreSelectZeroContent", "ResetGame false", "OnNewGameStart",
	                                           "ClearDynamicEntities", "DestroyPlayer",   "DestroySessionEntities",
	                                           "PlanAttractSession"};
	EXPECT_EQ(Game.Calls, expected);
	NInputRecorder* recorder = NInputRecorder::GetInstance();
	EXPECT_EQ(recorder->Mode, NInputRecorder::Mode_Playing);
	EXPECT_EQ(recorder->FixedStep, 1.0f / 64.0f) << "the recording read through the stream sources";
	EXPECT_EQ(demo->updateMask, 4);
	EXPECT_FLOAT_EQ(demo->skipDelay, 0.65f);
	EXPECT_LT(demo->timeLimit, 0.0f) << "no end while the recording has events";
}

TEST_F(Attract, FadesBuildsTheRoomOnceHoldsThePauseMenuAndEndsAfterTheRecording)
{
	WriteRecording("ATTR_demo");
	Start("ATTR_demo");
	Game.Calls.clear();
	// Frames of 1/40 s: 0.325 s is the 13th.
	for (int frame = 1; frame <= 40; ++frame)
	{
		const int holds = Game.Count("SuppressPauseMenuThisFrame");
		Frame(1.0f / 40.0f);
		EXPECT_EQ(Game.Count("SuppressPauseMenuThisFrame"), holds + 1) << "frame " << frame;
		if (frame == 13)
		{
			EXPECT_NEAR(NSubPalMgr::GetInstance()->GetFadePct(), 0.5f, 1e-4f);
		}
		if (frame >= 27)
		{
			EXPECT_EQ(NSubPalMgr::GetInstance()->GetFadePct(), 0.0f) << "frame " << frame;
		}
	}
	EXPECT_EQ(WithoutPauseHolds(Game.Calls), std::vector<std::string>{"CreatePendingEntities"})
	    << "the room's entities, once";

	// A death makes the recorder finish: the end is set 0.65 s ahead and the picture fades out.
	AttractMode* demo =
	    static_cast<AttractMode*>(NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(AttractMode::Name)));
	NInputRecorder::GetInstance()->LeadIn = 0;
	NInputRecorder::GetInstance()->FakeAdvanceToEnd();
	Frame(1.0f / 40.0f);
	const float end = demo->timeLimit;
	EXPECT_NEAR(end, demo->elapsedTime + 0.65f, 1e-5f);
	EXPECT_NEAR(AttractMode::FadeAt(end - 0.325f, end), 0.5f, 1e-4f);
	Game.Calls.clear();
	for (int frame = 0; frame < 40 && NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(AttractMode::Name));
	     ++frame)
		Frame(1.0f / 40.0f);
	EXPECT_EQ(NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(AttractMode::Name)), nullptr);
	EXPECT_EQ(NInputRecorder::GetInstance()->Mode, NInputRecorder::Mode_Idle) << "playback stopped";
	const std::vector<std::string> ending = {"ResetGame true", "GetTitleScreenMenu false"};
	EXPECT_EQ(WithoutPauseHolds(Game.Calls), ending);
}

TEST_F(Attract, AMissingRecordingEndsAfterTheLeadInAndFinishingFromOutsideLeavesAll)
{
	AttractMode* demo = Start("ATTR_missing");
	ASSERT_NE(demo, nullptr);
	EXPECT_EQ(NInputRecorder::GetInstance()->Events.Count, 0u);
	Frame(1.0f / 40.0f);
	EXPECT_LT(demo->timeLimit, 0.0f) << "the recorder's lead-in still runs";
	// The recorder's lead-in over, a fixed step finds no events to play.
	NInputRecorder::GetInstance()->LeadIn = 0;
	NInputRecorder::GetInstance()->Tick_CalcUpdate(1.0f / 64.0f, 2);
	Frame(1.0f / 40.0f);
	EXPECT_GT(demo->timeLimit, 0.0f) << "no events left: the demo fades out";

	Game.Calls.clear();
	NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(AttractMode::Name));
	Frame(0.0f);
	EXPECT_TRUE(Game.Calls.empty()) << "the game and the menus as they are";
	EXPECT_EQ(NInputRecorder::GetInstance()->Mode, NInputRecorder::Mode_Playing) << "the recorder as it is";
}

TEST(AttractPrompt, BlinksOffWhileTheCosineOfFourTimesTheTimeIsHigh)
{
	struct Case
	{
		float e;
		bool shown;
	};
	// cos(4e) >= 0.707107 within about 0.196 s of each multiple of pi / 2 s.
	const Case cases[] = {{0.0f, false}, {0.19f, false}, {0.2f, true},     {0.39f, true},  {1.2f, true},
	                      {1.36f, true}, {1.38f, false}, {1.5708f, false}, {1.76f, false}, {1.78f, true}};
	for (const Case& c : cases)
		EXPECT_EQ(AttractMode::PromptShownAt(c.e), c.shown) << "e = " << c.e;
	EXPECT_NEAR(AttractMode::FadeAt(0.325f, -1.0f), 0.5f, 1e-5f);
	EXPECT_EQ(AttractMode::FadeAt(10.0f, -1.0f), 0.0f);
	EXPECT_NEAR(AttractMode::FadeAt(20.325f, 20.65f), 0.5f, 1e-4f);
	EXPECT_EQ(AttractMode::FadeAt(21.0f, 20.65f), 1.0f);
}

// A game controller attached through SDL's virtual joysticks takes over from the keyboard: the prompt
// is rebuilt with the pad's button in the next update, kept while nothing changes, and rebuilt on
// request.
TEST_F(Attract, AControllerTakingOverRebuildsThePromptWithItsButton)
{
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
	SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
	Dir.Write("TavrinMenus.txt", "[TavrinTitleMenu]\r\nPressStart = Press %s\r\n");
	NLocMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/engine").c_str());
	NLocMgr::GetInstance()->AddStringFile("Input.txt");
	NLocMgr::GetInstance()->AddStringFile("TavrinMenus.txt");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	NControlConfig::DestroyInstance();
	NInputHandler::DestroyInstance();
	NEngineControls::CreateControls();
	NControlConfig* controls = NControlConfig::GetInstance();
	controls->ResetToDefaults();
	controls->primaryDevice = EHLD_KeyboardMouse;
	{
		// An Xbox-type pad with the game-controller layout.
		inputtest::VirtualPad pad(0x045E, 0x028E, 6, 15, 1, "attract pad", true);
		ASSERT_GE(pad.DeviceIndex(), 0) << SDL_GetError();
		NInputHandler* input = NInputHandler::GetInstance();
		ASSERT_TRUE(input->InitInputDevices(nullptr, nullptr, false, true));
		input->SelectPreferredJoystick(nullptr);
		WriteRecording("ATTR_demo");
		AttractMode* demo = Start("ATTR_demo");
		ASSERT_NE(demo, nullptr);
		const std::string keyboard = demo->PromptText.getString();
		EXPECT_EQ(keyboard.rfind("Press ", 0), 0u) << keyboard;
		EXPECT_EQ(keyboard.find('<'), std::string::npos) << "the keyboard's key by name: " << keyboard;

		// One frame with the pad's A held (before the skip delay, so it skips nothing): the devices are
		// read, the controls tick and the keyboard hands over to the pad.
		float now = 0.0f;
		auto step = [&]()
		{
			const float dt = 1.0f / 60.0f;
			now += dt;
			SDL_PumpEvents();
			input->poll(dt, controls->primaryDevice);
			controls->Tick(dt, now, 1);
			controls->Tick(dt, now, 2);
			Frame(dt);
		};
		pad.SetButton(SDL_CONTROLLER_BUTTON_A, 1);
		step();
		pad.SetButton(SDL_CONTROLLER_BUTTON_A, 0);
		step();
		ASSERT_NE(NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(AttractMode::Name)), nullptr);
		EXPECT_EQ(controls->primaryDevice, EHLD_Xbox);
		const NString glyph = NString::ResolveMarkup(NString("<img>Xbox:A<img>"));
		EXPECT_STREQ(demo->PromptText.getString(), (NString("Press ") + glyph).getString())
		    << "the pad's A button in place of the key";

		// Nothing changed: the text is not rebuilt; forced, it is.
		demo->PromptText = NString("stale");
		step();
		EXPECT_STREQ(demo->PromptText.getString(), "stale");
		demo->SetPressStartText(true);
		EXPECT_STREQ(demo->PromptText.getString(), (NString("Press ") + glyph).getString());
		NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(AttractMode::Name));
	}
	NControlConfig::DestroyInstance();
	NInputHandler::DestroyInstance();
	NLocMgr::DestroyInstance();
	NStreamMgr::GetInstance()->RemoveSourceFolder(testsupport::SourcePath("content/engine").c_str());
}
