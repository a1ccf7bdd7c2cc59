// The title screen through the real menu manager at fixed frame steps over recording fakes of the game
// (its prompt, fade, stages, buttons, demo return, covering menus, questions and the debug choices), and
// the save screen's rules that need no window: the panels' texts, the deletion of a slot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TitleScreenTest.h"
#include "base/tests/FakeGameHost.h"
#include "entity/NSerialResource.h"
#include "frontend/CampaignMenu.h"
#include "frontend/CharSelMenu.h"
#include "frontend/TavrinMenus.h"
#include "frontend/TavrinTitleScreenMenu.h"
#include "frontend/ThreeSlot.h"
#include "frontend/tests/FakeFrontEndHost.h"
#include "presentation/NSubPalMgr.h"
#include "support/LogCapture.h"
#include "ui/NDefaultConfirmationMenu.h"

namespace
{

// The framework's game with the title's requests recorded: quitting and the title's opening; the
// options menu the game's.
class TitleGame : public NBaseGame
{
public:
	void QuitGame() override { Calls->push_back("QuitGame"); }
	void OnTitleScreenOpened(NGameMenu*) override { Calls->push_back("OnTitleScreenOpened"); }
	NGameMenu* GetOptionsMenu() override
	{
		TavrinOptionsMenu* menu = new TavrinOptionsMenu();
		menu->SetUpButtons();
		return menu;
	}
	std::vector<std::string>* Calls = nullptr;
};

// The title on the framework's game with the fakes of the game's hosts, whose Calls the game's
// requests join.
class Title : public TitleScreenTest
{
protected:
	Title() : TitleScreenTest(new TitleGame()) { static_cast<TitleGame*>(Fixture.Game)->Calls = &Host.Calls; }

	FakeGameHost Host;
	FakeFrontEndHost Front{Host};
};

const std::vector<std::string> ThreeButtons = {"PlayGame@528.0", "Options@572.8", "Exit@617.6"};

} // namespace

TEST_F(Title, ThePromptFadesUpFromBlackAndDropsInputMeanwhile)
{
	TavrinTitleScreenMenu* title = Open(false);
	EXPECT_EQ(Rows(*title), std::vector<std::string>{"PressStart@384.0"}) << "only the prompt's omni button";
	EXPECT_EQ(Host.Count("OnTitleScreenOpened"), 1);
	EXPECT_EQ(Host.Count("PlayTitleTheme"), 1) << "the tune starts when the title opens";
	Frame(0.5f);
	EXPECT_GT(NSubPalMgr::GetInstance()->GetFadePct(), 0.5f) << "still mostly black 0.5 s in";
	EXPECT_FALSE(title->CanAcceptInput());

	// Accept and cancel during the fade change nothing, and the dropped accept makes no sound.
	Accept();
	Cancel();
	EXPECT_EQ(Top(), title) << "cancel never closes the title";
	EXPECT_EQ(Rows(*title), std::vector<std::string>{"PressStart@384.0"});
	EXPECT_EQ(title->SoundsToSkip, 0) << "the swallowed accept used up the sound it skipped";

	Frames(3, 0.5f);
	EXPECT_TRUE(title->CanAcceptInput()) << "1.5 s of fade are over";
	EXPECT_EQ(NSubPalMgr::GetInstance()->GetFadePct(), 0.0f);
	float opacity = 0.0f;
	title->OverrideMenuOpacity(opacity);
	EXPECT_FLOAT_EQ(opacity, 1.0f);

	// Accepting the prompt brings up the buttons; their 0.5 s slide drops input too.
	Accept();
	EXPECT_EQ(Rows(*title), ThreeButtons);
	EXPECT_FALSE(title->CanAcceptInput());
	Accept();
	EXPECT_EQ(Top(), title) << "an accept during the slide does not press Play";
	Frame(0.5f);
	EXPECT_TRUE(title->CanAcceptInput());

	// Cancel goes back to the prompt (no new fade), and cancel at the prompt brings the buttons like accept.
	Cancel();
	EXPECT_EQ(Top(), title);
	EXPECT_EQ(Rows(*title), std::vector<std::string>{"PressStart@384.0"});
	EXPECT_FLOAT_EQ(title->StageTransition, -0.5f);
	EXPECT_FLOAT_EQ(title->FadeInTimer, 0.0f);
	Frame(0.5f);
	Cancel();
	EXPECT_EQ(Rows(*title), ThreeButtons);
}

// The key checks wait for "Title screen takes input: …" before they press anything. On a slow machine
// a stage's whole fade or slide can pass in the frame that began it; the line must still come.
TEST_F(Title, EachStageSaysWhenItTakesInputThoughOneFrameEndsItsSlide)
{
	testsupport::NLogCapture log;
	const auto count = [&](const char* line)
	{
		const std::string text = log.Text();
		int n = 0;
		for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
			++n;
		return n;
	};
	TavrinTitleScreenMenu* title = Open(false);
	Frame(2.0f);
	EXPECT_EQ(count("Title screen takes input: prompt"), 1) << "the fade ended in one frame";

	// The accept is read in the frame whose draw already covers the 0.5 s slide.
	NMenuMgr::GetInstance()->ProcessInput(0.0f, 0.0f, true, false, false);
	Frame(0.7f);
	EXPECT_EQ(Rows(*title), ThreeButtons);
	EXPECT_TRUE(title->CanAcceptInput());
	EXPECT_EQ(count("Title screen takes input: buttons"), 1);

	NMenuMgr::GetInstance()->ProcessInput(0.0f, 0.0f, false, true, false);
	Frame(0.7f);
	EXPECT_EQ(count("Title screen takes input: prompt"), 2) << "back at the prompt";
	Frame(0.7f);
	EXPECT_EQ(count("Title screen takes input: prompt"), 2) << "said once per stage";
}

// The menu manager hands no key to any menu while its own fade-in runs: the title says it takes input
// only once that fade has ended as well (a key check's Return sent between the two was lost).
TEST_F(Title, SaysItTakesInputOnlyOnceTheMenusFadeHasEnded)
{
	testsupport::NLogCapture log;
	TavrinTitleScreenMenu* title = new TavrinTitleScreenMenu(true);
	title->FadeInTime = 1.0f;
	NMenuMgr::GetInstance()->OpenMenu(title, MenuNav_Forward);
	Frames(3, 0.3f);
	ASSERT_TRUE(title->CanAcceptInput()) << "the title's own fade and slide are over";
	ASSERT_FALSE(NMenuMgr::GetInstance()->AcceptingInput()) << "the manager's fade still runs";
	EXPECT_EQ(log.Text().find("Title screen takes input"), std::string::npos);
	Frame(0.5f);
	ASSERT_TRUE(NMenuMgr::GetInstance()->AcceptingInput());
	EXPECT_NE(log.Text().find("Title screen takes input: buttons"), std::string::npos);
}

TEST_F(Title, ButtonRowsFollowDevAndDemoMode)
{
	struct Case
	{
		const char* Name;
		bool Dev;
		bool Demo;
		std::vector<std::string> Rows;
	};
	const Case cases[] = {
	    {"plain", false, false, ThreeButtons},
	    {"developer", true, false, {"PlayGame@505.6", "Debug@550.4", "Options@595.2", "Exit@640.0"}},
	    {"demo", false, true, {"PlayGame@528.0"}},
	    {"developer demo", true, true, {"PlayGame@505.6", "Debug@550.4"}},
	};
	for (const Case& c : cases)
	{
		SetFlag("DevMode", c.Dev);
		SetFlag("DemoMode", c.Demo);
		TavrinTitleScreenMenu* title = Open(true);
		EXPECT_EQ(Rows(*title), c.Rows) << c.Name;
		EXPECT_TRUE(title->CanAcceptInput()) << c.Name << ": skipping the prompt opens on the buttons at once";
		NMenuMgr::DestroyInstance();
	}
}

TEST_F(Title, DemoModeReturnsToThePromptAfter20Point1Seconds)
{
	SetFlag("DemoMode", true);
	SetFlag("DevMode", true);
	TavrinTitleScreenMenu* title = Open(true);
	Frames(20, 1.0f);
	NMenuMgr::GetInstance()->ProcessInput(0.0f, 1.0f, false, false, false);
	Frame(0.05f);
	EXPECT_EQ(title->PressStartButton, nullptr) << "20.05 s: still the buttons, though the selection moved";
	Frame(0.06f);
	EXPECT_NE(title->PressStartButton, nullptr) << "20.11 s: back to the prompt";
	EXPECT_EQ(title->DemoIdleTimer, 0.0f);
	EXPECT_EQ(Top(), title);
}

TEST_F(Title, CoveringMenusStopTheTuneAndExitAsksFirst)
{
	TavrinTitleScreenMenu* title = Open(true);
	Host.Calls.clear();
	SelectNamed(*title, "Options");
	Accept();
	Frames(3, 0.3f);
	EXPECT_NE(Top(), title) << "Options opened";
	EXPECT_EQ(Host.Count("StopTitleTheme"), 1) << "covered: the tune stops";
	Cancel();
	Frames(3, 0.3f);
	EXPECT_EQ(Top(), title);
	EXPECT_EQ(Host.Count("PlayTitleTheme"), 1) << "shown again: the tune plays again";

	// Exit, then No: back on the buttons with the tune; Exit, then Yes: the game quits.
	for (const bool yes : {false, true})
	{
		Host.Calls.clear();
		SelectNamed(*title, "Exit");
		Accept();
		Frames(3, 0.3f);
		NDefaultConfirmationMenu* question = dynamic_cast<NDefaultConfirmationMenu*>(Top());
		ASSERT_NE(question, nullptr) << "Exit asks first";
		EXPECT_EQ(question->CallbackMenu, title);
		question->Select(yes ? 0 : 1);
		Accept();
		Frames(3, 0.3f);
		EXPECT_EQ(Host.Count("QuitGame"), yes ? 1 : 0) << (yes ? "Yes" : "No");
		EXPECT_EQ(Host.Count("PlayTitleTheme"), 1) << (yes ? "Yes" : "No") << ": the title was shown again first";
		// After Yes the quit closes the menus, the title with them: it is not read again.
		if (!yes)
		{
			EXPECT_FALSE(title->bQuitRequested);
		}
	}
}

TEST_F(Title, DebugWithoutAPlayerGoesStraightToTheChoicesByCampaignCount)
{
	SetFlag("DevMode", true);
	struct Case
	{
		const char* Name;
		std::vector<std::string> Files;
		const char* Opens;
	};
	const Case cases[] = {
	    {"no campaign: the title stays", {}, "title"},
	    {"one campaign: the characters", {"One.xdd"}, "characters"},
	    {"two campaigns: the campaign list", {"One.xdd", "Two.xdd"}, "campaigns"},
	};
	for (const Case& c : cases)
	{
		NDefMgr::DestroyInstance();
		for (const std::string& file : c.Files)
			CookCampaign(file);
		TavrinTitleScreenMenu* title = Open(true);
		SelectNamed(*title, "Debug");
		Accept();
		Frames(3, 0.3f);
		const char* opened = dynamic_cast<CharSelMenu*>(Top()) != nullptr    ? "characters"
		                     : dynamic_cast<CampaignMenu*>(Top()) != nullptr ? "campaigns"
		                     : Top() == title                                ? "title"
		                                                                     : "something else";
		EXPECT_STREQ(opened, c.Opens) << c.Name;
		if (std::string(c.Opens) == "characters")
		{
			EXPECT_STREQ(Front.CampaignFile.getString(), "One.xdd") << c.Name;
		}
		NMenuMgr::DestroyInstance();
	}
}

TEST_F(Title, OverridesFollowTheStageCurves)
{
	TavrinTitleScreenMenu* title = Open(false);
	struct Case
	{
		const char* Name;
		float MenuTime;
		float Transition;
		bool Demo;
		float MenuOpacity;
		float YOffset;
		float Backdrop;
		float TitleY;
	};
	// Backdrop and Y offset start at -1 (the manager's value): -1 means "left as it was".
	const Case cases[] = {
	    {"opening", 0.0f, 0.0f, false, 0.0f, -1.0f, 0.0f, -0.2f},
	    {"half the fade", 0.75f, 0.0f, false, 0.5f, -1.0f, 0.0f, -0.05f},
	    {"forward switch half done", 3.0f, 0.25f, false, 1.0f, 0.5f, 0.5f, 0.0f},
	    {"backward switch begun", 3.0f, -0.5f, false, 1.0f, 1.0f, 1.0f, 0.0f},
	    {"demo started", 0.75f, 0.0f, true, 0.375f, -1.0f, 0.0f, -0.05f},
	};
	for (const Case& c : cases)
	{
		title->MenuTime = c.MenuTime;
		title->StageTransition = c.Transition;
		title->bDemoStarted = c.Demo;
		float opacity = -1.0f, offset = -1.0f, backdrop = -1.0f, titleY = -1.0f;
		title->OverrideMenuOpacity(opacity);
		title->OverrideYOffset(offset);
		title->OverrideBackdropOpacity(backdrop, false);
		title->OverrideTitleYOffset(titleY);
		EXPECT_NEAR(opacity, c.MenuOpacity, 1e-5f) << c.Name;
		EXPECT_NEAR(offset, c.YOffset, 1e-5f) << c.Name;
		EXPECT_NEAR(backdrop, c.Backdrop, 1e-5f) << c.Name;
		EXPECT_NEAR(titleY, c.TitleY, 1e-5f) << c.Name;
	}
	title->bDemoStarted = false;
}

TEST_F(Title, PanelTextsOfPlayTimeAndNewGamePlus)
{
	struct TimeCase
	{
		float Seconds;
		const char* Text;
	};
	const TimeCase times[] = {
	    {3725.9f, "1:02:05"}, {90000.0f, "25:00:00"},     {0.0f, "0:00:00"},         {-12.0f, "0:00:00"},
	    {NAN, "0:00:00"},     {INFINITY, "596523:14:07"}, {1.0e30f, "596523:14:07"},
	};
	for (const TimeCase& c : times)
		EXPECT_STREQ(ThreeSlot::FormatPlayTime(c.Seconds).getString(), c.Text) << c.Seconds;

	struct PlusCase
	{
		int Level;
		const char* Text;
	};
	const PlusCase pluses[] = {{0, ""}, {-3, ""}, {1, "+1"}, {999999, "+999999"}, {1000000, ""}};
	for (const PlusCase& c : pluses)
		EXPECT_STREQ(ThreeSlot::FormatNewGamePlus(c.Level).getString(), c.Text) << c.Level;
}

TEST_F(Title, DeletingASlotEmptiesItsSummaryFilesAndMemory)
{
	NSerialResource& store = *NSerialResource::GetInstance();
	const NPlayerProfile slot2(ThreeSlot::SlotProfile(1));
	NSerialDataPackage package;
	NDefFileNode node;
	node.Name = NHashedString("Probe", false);
	package.TopNode.AddChild(node);
	store.MergeSerialData(0x80000007u, package, gNullStr);
	ASSERT_TRUE(store.Save(slot2, store.GetSavedGame(slot2, NHashedString("defaultsave"))));
	ASSERT_TRUE(store.HasSavedGame(slot2, NHashedString("defaultsave")));

	ThreeSlot screen;
	screen.SelectedSlot = 1;
	screen.Summaries[1].bValid = true;
	screen.Summaries[1].streak = -4;
	screen.DeleteSelectedSlot();
	EXPECT_FALSE(screen.Summaries[1].bValid) << "the panel shows the empty slot at once";
	EXPECT_EQ(screen.Summaries[1].streak, 0);
	EXPECT_FALSE(store.HasSavedGame(slot2, NHashedString("defaultsave"))) << "the profile's saves are gone";
	EXPECT_FALSE(store.HasSerialData(0x80000007u, gNullStr))
	    << "the deleted save's session is no longer in memory, so a new run there starts afresh";
	NSerialResource::DestroyInstance();
}
