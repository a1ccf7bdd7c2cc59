// The ending skipped by a real key: the game's default bindings read through a focused window into
// which xdotool sends Return, frames stepped with a fixed length of 1/64 s as the main loop runs them
// (poll, the per-frame control groups, the rendered-frame subroutines), on the real game and renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "InputTestSupport.h"
#include "GameSceneTest.h"
#include "app/TavrinGame.h"
#include "core/NEntity.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "objects/StreakComponent.h"
#include "sequences/Staging_Ending.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

namespace
{

// Frame lengths that add up exactly in float: 96 frames make the ending's 1.5 s lead-in.
constexpr float Step = 1.0f / 64.0f;

bool Runs(const char* name)
{
	return NSubroutineMgr::GetInstance()->IsSubroutineRunning(NHashedString(name, false));
}

class EndingKeys : public scenetest::GameSceneTest
{
protected:
	void SetUp() override
	{
		inputtest::ResetInput();
		GameSceneTest::SetUp();
		if (Rig == nullptr)
			return;
		Game()->CreateControls();
		// The rig installed the game's input host: the reset binds the game's defaults.
		NControlConfig::GetInstance()->ResetToDefaults();
		Game()->introFinished = true;
	}
	void ReleaseScene() override { NMenuMgr::GetInstance()->CloseAll(MenuNav_Back); }
	void TearDown() override
	{
		const bool bMade = Rig != nullptr;
		GameSceneTest::TearDown();
		if (bMade)
			inputtest::ResetInput();
	}

	// One rendered frame as the main loop runs it: SDL's queue and the poll, the per-frame control
	// groups (among them "Menus"), then the subroutines of rendered frames.
	void Frame()
	{
		NInputHandler* handler = NInputHandler::GetInstance();
		NControlConfig* controls = NControlConfig::GetInstance();
		SDL_PumpEvents();
		handler->poll(Step, controls->primaryDevice);
		handler->TryCachingRestingAxes();
		handler->ModifyInput();
		Clock += Step;
		controls->Tick(Step, Clock, 1);
		NSubroutineMgr::GetInstance()->Update(Clock, Step, 4);
	}
	// Frames until the ending's clock shows the seconds given (a multiple of the step).
	void FramesUntil(const Staging_Ending* ending, float seconds)
	{
		while (Runs(Staging_Ending::Name) && ending->elapsedTime < seconds)
			Frame();
	}
	// Whether this frame's poll saw Return as the "Menus" group's Accept going down.
	static bool AcceptWentDown()
	{
		return NControlConfig::GetInstance()->IsDownEdge(NHashedString("Menus", false), NHashedString("Accept", false),
		                                                 0.5f);
	}

	float Clock = 0.0f;
};

} // namespace

TEST_F(EndingKeys, ReturnSkipsTheEndingOnlyAfterItsLeadIn)
{
	inputtest::FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	// A run in the first room, its title card and intro played through.
	Game()->runStart.StartNewGameFromTitle();
	ASSERT_NE(Game()->playerEntity, nullptr);
	for (int i = 0; i < 256 && (Runs(Staging_LevelTitleCard::Name) || Runs("Level Intro")); ++i)
	{
		NSubroutineMgr::GetInstance()->Update(0.0f, Step, 4);
		NSubroutineMgr::GetInstance()->Update(0.0f, Step, 2);
	}
	ASSERT_FALSE(Runs(Staging_LevelTitleCard::Name));
	ASSERT_FALSE(Game()->GamePaused()) << "a skip needs the game running";
	StreakComponent* streak = Game()->sessionEntities.GetSessionEventEntity()->GetComponent<StreakComponent>();
	ASSERT_NE(streak, nullptr);
	const int32_t before = streak->Streak;

	auto* ending = new Staging_Ending();
	NSubroutineMgr::GetInstance()->RunSubroutine(ending, gNullStr, -1);
	ASSERT_TRUE(Runs(Staging_Ending::Name));

	// Pressed at 1.40625 s: the press is seen and ignored.
	FramesUntil(ending, 1.40625f);
	ASSERT_FLOAT_EQ(ending->elapsedTime, 1.40625f);
	ASSERT_TRUE(window.KeyDown("Return", SDL_SCANCODE_RETURN));
	Frame();
	EXPECT_TRUE(AcceptWentDown()) << "the poll saw Return go down";
	ASSERT_TRUE(window.KeyUp("Return", SDL_SCANCODE_RETURN));
	Frame();
	EXPECT_TRUE(Runs(Staging_Ending::Name)) << "a press inside the lead-in does not skip";
	EXPECT_EQ(streak->Streak, before) << "nothing recorded";

	// Pressed when the clock shows 1.5 s: the ending ends at once and records the win.
	FramesUntil(ending, 1.5f);
	ASSERT_TRUE(Runs(Staging_Ending::Name));
	ASSERT_FLOAT_EQ(ending->elapsedTime, 1.5f);
	ASSERT_TRUE(window.KeyDown("Return", SDL_SCANCODE_RETURN));
	Frame();
	ASSERT_TRUE(window.KeyUp("Return", SDL_SCANCODE_RETURN));
	EXPECT_FALSE(Runs(Staging_Ending::Name)) << "the press at 1.5 s skips";
	EXPECT_EQ(streak->Streak, before > 0 ? before + 1 : 1) << "the skipped ending records the win";
	NMenuMgr* menus = NMenuMgr::GetInstance();
	EXPECT_TRUE(menus->IsAnyMenuOpening() || (menus->TopMenu() != nullptr && menus->TopMenu()->IsTitleScreenMenu()))
	    << "back to the title";
}
