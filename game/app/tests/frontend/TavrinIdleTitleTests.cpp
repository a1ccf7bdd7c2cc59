// The game's idle demos at the title's prompt: the title through the real menu manager at fixed frame
// steps with the game's controls and its idle demo starter run after every frame, the demos in turn,
// kept away by input, the buttons and covering menus, and sooner in demo mode.
#include <gtest/gtest.h>

#include <string>

#include "TitleScreenTest.h"
#include "app/TavrinFrontEndHost.h"
#include "app/TavrinGame.h"
#include "input/NControlConfig.h"
#include "sequences/AttractMode.h"
#include "support/LogCapture.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NSubroutineMgr.h"

namespace
{

// The game with the title's theme, quitting and the new game's hooks not carried out.
class IdleGame : public TavrinGame
{
public:
	IdleGame() { FrontEndHost::Install(&Theme); }
	~IdleGame() override { FrontEndHost::Remove(&Theme); }
	void QuitGame() override {}
	void OnTitleScreenOpened(NGameMenu*) override {}
	bool OnNewGameStart() override { return false; }

private:
	class ThemeHost : public TavrinFrontEndHost
	{
	public:
		explicit ThemeHost(IdleGame& game) : TavrinFrontEndHost(game) {}
		void PlayTitleTheme() override {}
		void StopTitleTheme() override {}
	};
	ThemeHost Theme{*this};
};

} // namespace

namespace
{
// The title with the game's controls and the idle demo starter run after every frame.
class IdleTitle : public TitleScreenTest
{
protected:
	IdleTitle() : TitleScreenTest(new IdleGame()) {}
	void SetUp() override
	{
		TitleScreenTest::SetUp();
		NControlConfig::DestroyInstance();
		Game().CreateControls();
		// Two demos, so the turns show.
		Game().replays.attractStarter.Loops.clear();
		Game().replays.attractStarter.Loops.push(NString("ATTR_one"));
		Game().replays.attractStarter.Loops.push(NString("ATTR_two"));
	}
	void TearDown() override
	{
		NSubroutineMgr::GetInstance()->Free();
		NControlConfig::DestroyInstance();
		TitleScreenTest::TearDown();
	}
	// Frames of dt seconds for the seconds given, each followed by the starter; stops at a started demo.
	bool Idle(float seconds, float dt = 0.5f)
	{
		for (float t = 0.0f; t < seconds - 0.001f; t += dt)
		{
			Frame(dt);
			Game().replays.StartIdleAttract();
			if (DemoRuns())
				return true;
		}
		return false;
	}
	IdleGame& Game() { return *static_cast<IdleGame*>(Fixture.Game); }
	static bool DemoRuns()
	{
		return NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(AttractMode::Name)) != nullptr;
	}
	static void Press(float value)
	{
		// Any control of any group: the first one the game has.
		NControlConfig* controls = NControlConfig::GetInstance();
		for (int g = 0; g < controls->GetNumGroups(); ++g)
			if (NControlGroup* group = controls->GetGroup(controls->GetGroupName(g));
			    group && group->controls.Count > 0)
			{
				group->controls.Data[0]->value = value;
				return;
			}
		FAIL() << "the game has no control";
	}
	// The demo ended from outside, the title opened again with its prompt and its fade run out.
	TavrinTitleScreenMenu* Reopen()
	{
		NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(AttractMode::Name));
		Frames(3, 0.3f);
		TavrinTitleScreenMenu* title = Open(false);
		Frames(4, 0.5f);
		return title;
	}
};
} // namespace

TEST_F(IdleTitle, AnIdlePromptStartsTheDemosInTurnAfterAMinute)
{
	testsupport::NLogCapture log;
	Open(false);
	EXPECT_FALSE(Idle(59.5f)) << "the fade and 58 s at the prompt: no demo yet";
	EXPECT_TRUE(Idle(1.5f)) << "a minute at the prompt starts one";
	EXPECT_NE(log.Text().find("Attract demo starts: ATTR_one"), std::string::npos) << log.Text();
	EXPECT_EQ(Game().replays.attractName, NString("ATTR_one")) << "its end state is logged under its name";
	EXPECT_TRUE(Game().bCopyGenerator) << "the demo plays the hand-made rooms its recording was made on";

	Reopen();
	Game().replays.StartIdleAttract();
	EXPECT_FALSE(Game().bCopyGenerator) << "once the demo is over, runs generate their levels again";
	EXPECT_FALSE(Idle(59.0f));
	EXPECT_TRUE(Idle(1.5f));
	EXPECT_NE(log.Text().find("Attract demo starts: ATTR_two"), std::string::npos) << "the second in turn";
	Reopen();
	EXPECT_TRUE(Idle(61.0f));
	EXPECT_EQ(Game().replays.attractName, NString("ATTR_one")) << "then the first again";
}

TEST_F(IdleTitle, InputButtonsAndCoveringMenusKeepTheDemoAway)
{
	TavrinTitleScreenMenu* title = Open(false);
	Frames(4, 0.5f);
	EXPECT_FALSE(Idle(50.0f));
	Press(1.0f);
	EXPECT_FALSE(Idle(20.0f)) << "a control held down is not idle";
	Press(0.0f);
	EXPECT_FALSE(Idle(50.0f)) << "the idle time restarted when it was let go";
	EXPECT_TRUE(Idle(11.0f));
	EXPECT_EQ(Game().replays.attractName, NString("ATTR_one"));

	title = Reopen();
	// The buttons stand for two minutes: no demo (outside demo mode they never go back to the prompt).
	Accept();
	EXPECT_EQ(title->PressStartButton, nullptr);
	EXPECT_FALSE(Idle(120.0f));
	// A question over the title neither.
	SelectNamed(*title, "Exit");
	Accept();
	Frames(3, 0.3f);
	ASSERT_NE(dynamic_cast<NDefaultConfirmationMenu*>(Top()), nullptr);
	EXPECT_FALSE(Idle(120.0f));
	EXPECT_EQ(Game().replays.attractName, NString("ATTR_one")) << "no second demo started";
}

TEST_F(IdleTitle, DemoModeShowsTheDemoAfterHalfAMinuteAtThePrompt)
{
	SetFlag("DemoMode", true);
	Open(false);
	Frames(4, 0.5f);
	EXPECT_FALSE(Idle(29.5f));
	EXPECT_TRUE(Idle(1.0f));
	// In demo mode the buttons go back to the prompt after 20.1 s; the half minute counts from there.
	TavrinTitleScreenMenu* title = Reopen();
	Accept();
	Frame(0.5f);
	EXPECT_FALSE(Idle(20.0f));
	EXPECT_NE(title->PressStartButton, nullptr) << "back at the prompt";
	EXPECT_FALSE(Idle(29.0f));
	EXPECT_TRUE(Idle(2.0f));
}
