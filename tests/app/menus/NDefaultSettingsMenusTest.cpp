// The engine's front end and settings pages through the real menu manager and the base game's hooks:
// the layouts, the title screen's exit and fade, the pause menu's return to the title, the options
// hub's dispatch and a game's list, the video page's resolutions and confirmation, and the
// accessibility, brightness, audio, about and game-options pages. Without a window the widgets have
// no font (their sizes are 0) and no picture, so anchors, texts and the flows are what is checked.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SettingsMenusTestSupport.h"
#include "data/NConfigFile.h"
#include "presentation/NSubPalMgr.h"
#include "ui/NDefaultAboutMenu.h"
#include "ui/NDefaultAccessibilityMenu.h"
#include "ui/NDefaultAudioMenu.h"
#include "ui/NDefaultBrightnessMenu.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultGameOptionsMenu.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NDefaultOptionsMenu.h"
#include "ui/NDefaultPauseMenu.h"
#include "ui/NDefaultTitleScreenMenu.h"
#include "ui/NDefaultVideoMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuSlider.h"
#include "ui/NMenuUnderlay.h"

using settingstest::ButtonRows;
using settingstest::DumpLayout;
using Lines = std::vector<std::string>;
using Rows = std::vector<float>;

namespace
{

// GoogleTest builds a new object for each test, so the menus fixture F is set up and torn down
// around every one. The video tests derive from this class to add their own helpers.
class SettingsMenusTest : public testing::Test
{
protected:
	settingstest::MenusFixture F;
	NMenuMgr* Mgr() { return NMenuMgr::GetInstance(); }
	// Needs an open menu and a valid index. The index is the widget's place in the page's list,
	// which often differs from its place on the screen: Back is 0 on many pages yet stands at the
	// bottom.
	std::string TopText(int index) { return Mgr()->TopMenu()->GetButton(index)->Text.getString(); }
	float Float(const char* section, const char* name)
	{
		return NConfigFile::GetInstance()->GetVariableValue_Float(NHashedString(section), NHashedString(name));
	}
};

// A game's options list of one page.
class OneEntryOptionsMenu : public NDefaultOptionsMenu
{
public:
	// The hub asks for its list through this virtual method. While a base class constructor runs,
	// C++ would call the base version, so the list can be replaced because SetUpButtons is called
	// on the finished object.
	void AssembleSubMenuData(NUtilVector<NSubMenuDatum>& list) override
	{
		NSubMenuDatum entry;
		// The name identifies the button and the page it opens, while file, section and key find
		// its caption. They are made to differ here, so the layout must read Accessibility 'Game'.
		entry.Name = NHashedString("Accessibility");
		entry.File = NHashedString("Menus");
		entry.Section = NHashedString("OptionsMenu");
		entry.Key = NHashedString("Game");
		list.push(entry);
	}
};

// A game-options page whose settings were changed.
class ChangedGameOptionsMenu : public NDefaultGameOptionsMenu
{
public:
	// The plain page holds nothing but Back, so there is no setting a test could change; the flag
	// is set directly to reach the question on leaving.
	ChangedGameOptionsMenu() { bChanged = true; }
};

} // namespace

// ---- Layouts ----

TEST_F(SettingsMenusTest, OptionsHubListsEveryPageAroundTheMiddle)
{
	NGameMenu* options = F.Game().GetOptionsMenu();
	// Rows are 56 apart and centred on 384, half of the 768-unit height: seven rows start at 384 -
	// 3 x 56 = 216 and end at 552.
	EXPECT_EQ(
	    DumpLayout(*options),
	    (Lines{"0 NMenuButton Game 'Game' 0@(512.00,216.00)", "1 NMenuButton Video 'Video' 0@(512.00,272.00)",
	           "2 NMenuButton Audio 'Sound' 0@(512.00,328.00)", "3 NMenuButton Controls 'Controls' 0@(512.00,384.00)",
	           "4 NMenuButton Language 'Language' 0@(512.00,440.00)", "5 NMenuButton About 'About' 0@(512.00,496.00)",
	           "6 NMenuButton Back 'Back' 0@(512.00,552.00)"}));
	EXPECT_EQ(options->Underlays.Count, 1u);
	delete options;

	// The buttons come after construction, so a game's list takes effect: one page and Back.
	OneEntryOptionsMenu* own = new OneEntryOptionsMenu();
	EXPECT_EQ(own->Buttons.Count, 0u) << "the constructor builds nothing";
	own->SetUpButtons();
	// Two rows around 384 lie 28 above and 28 below it, at 356 and 412, so the rows are placed
	// from the count of the list in use.
	EXPECT_EQ(DumpLayout(*own), (Lines{"0 NMenuButton Accessibility 'Game' 0@(512.00,356.00)",
	                                   "1 NMenuButton Back 'Back' 0@(512.00,412.00)"}));
	delete own;
}

TEST_F(SettingsMenusTest, PauseAndTitleDropOptionsInADemo)
{
	struct Case
	{
		bool Demo;
		Rows Pause;
		Rows Title;
		size_t TitleCount;
	};
	// Without Options the first row keeps its place, 328 for the pause menu and 520 for the title.
	// These menus are not centred again as the options hub is; they lose rows at the bottom.
	const Case cases[] = {{false, {328, 384, 440}, {520, 576, 632}, 3}, {true, {328, 384}, {520}, 1}};
	for (const Case& c : cases)
	{
		// Set before the menus are made, and both are built anew for each case, so each layout
		// reflects the current mode.
		F.SetBool("", "DemoMode", c.Demo);
		NGameMenu* pause = F.Game().GetPauseMenu();
		EXPECT_EQ(ButtonRows(*pause), c.Pause) << "demo " << c.Demo;
		// The way back to the title is the last button in both modes, at index 2 normally and 1 in
		// a demo.
		EXPECT_EQ(pause->GetButton((int)c.Pause.size() - 1)->Name, NHashedString("Title"));
		EXPECT_TRUE(pause->AllowDemoReset() && pause->CanFadeBackgroundIn() && pause->CanFadeBackgroundOut());
		EXPECT_EQ(pause->HACK_Tavrin_GetFilmicEffectOpacityForOpeningFrame(), 0.0f);
		delete pause;
		NGameMenu* title = F.Game().GetTitleScreenMenu(false);
		EXPECT_EQ(ButtonRows(*title), c.Title) << "demo " << c.Demo;
		EXPECT_EQ(title->Buttons.Count, c.TitleCount);
		EXPECT_TRUE(title->bCancelLocked);
		delete title;
	}
	// Demo mode was left on by the last case and has to be off for the full three-button layout.
	F.SetBool("", "DemoMode", false);
	NGameMenu* pause = F.Game().GetPauseMenu();
	EXPECT_EQ(DumpLayout(*pause), (Lines{"0 NMenuButton Resume 'Resume' 0@(512.00,328.00)",
	                                     "1 NMenuButton Options 'Options' 0@(512.00,384.00)",
	                                     "2 NMenuButton Title 'Quit to Title' 0@(512.00,440.00)"}));
	delete pause;
}

TEST_F(SettingsMenusTest, SettingsPagesStandWhereTheyShould)
{
	NGameMenu* video = F.Game().GetVideoMenu();
	// Index 0 is Back, which stands lowest at 524. The other five run from 244 to 468 in steps of
	// 56, and all six together are centred on 384.
	EXPECT_EQ(ButtonRows(*video), (Rows{524, 244, 300, 356, 412, 468}));
	ASSERT_EQ(video->Underlays.Count, 1u);
	EXPECT_GE(video->Underlays.Data[0]->Width, 960.0f);
	EXPECT_EQ(video->GetButton(5)->Text, NString("Accessibility"));
	delete video;

	NGameMenu* audio = F.Game().GetAudioMenu();
	const Lines audioLines = DumpLayout(*audio);
	// Ten widgets are Back and three rows of name, value and slider, so the sliders are 3, 6 and
	// 9. Stopping here on a wrong count keeps the indexing below within bounds.
	ASSERT_EQ(audioLines.size(), 10u);
	EXPECT_EQ(audioLines[0], "0 NMenuButton - 'Back' 0@(512.00,576.00)");
	// The name is anchored at 316.8, 16 units left of the slider's 332.8, and the rows follow each
	// other 64 units apart.
	EXPECT_EQ(audioLines[1], "1 NMenuLabel - 'Master' 5@(316.80,256.00)") << "the name label right of its slider";
	EXPECT_EQ(audioLines[3], "3 NConfigSlider - '' 4@(332.80,256.00)");
	EXPECT_EQ(audioLines[6], "6 NConfigSlider - '' 4@(332.80,320.00)");
	EXPECT_EQ(audioLines[9], "9 NConfigSlider - '' 4@(332.80,384.00)");
	EXPECT_EQ(audio->Underlays.Data[0]->AnchorX, 512.0f);
	EXPECT_GE(audio->Underlays.Data[0]->Width, 960.0f);
	delete audio;

	// The cast is unchecked, so it relies on the game's hook returning the engine's own
	// accessibility page.
	NDefaultAccessibilityMenu* access = static_cast<NDefaultAccessibilityMenu*>(F.Game().GetAccessibilityMenu());
	const Lines accessLines = DumpLayout(*access);
	// Fourteen widgets are Back, four rows of three and the mode spinner. The spinner comes last
	// in the list, although it is the top row on the screen.
	ASSERT_EQ(accessLines.size(), 14u);
	EXPECT_EQ(accessLines[0], "0 NMenuButton - 'Back' 4@(80.00,680.81)");
	// The rows are about 36.4 apart: the spinner at 498.80, sliders from 535.20 to 644.40, then
	// Back at 680.81.
	EXPECT_EQ(accessLines[3], "3 NConfigSlider - '' 4@(624.00,535.20)");
	EXPECT_EQ(accessLines[6], "6 NConfigSlider - '' 4@(624.00,571.60)");
	EXPECT_EQ(accessLines[9], "9 NConfigSlider - '' 4@(624.00,608.00)");
	EXPECT_EQ(accessLines[12], "12 NConfigSlider - '' 4@(624.00,644.40)");
	EXPECT_EQ(accessLines[13], "13 NMenuButton Spinner_Mode '< Colour Blindness: None >' 4@(80.00,498.80)")
	    << "the spinner's wide text has a row of its own above the sliders";
	ASSERT_EQ(access->Underlays.Count, 2u);
	const NMenuUnderlay* calibration = access->Underlays.Data[1];
	EXPECT_FLOAT_EQ(calibration->AnchorX, 512.0f);
	EXPECT_FLOAT_EQ(calibration->AnchorY, 249.6f);
	EXPECT_FLOAT_EQ(calibration->Height, 435.2f);
	// The width is 307.2 x ratio + 160, and a ratio of 0 leaves 160. The height does not depend on
	// the ratio, so it is the same 435.2 as with a picture.
	EXPECT_FLOAT_EQ(calibration->Width, 160.0f) << "no picture without a renderer: ratio 0";
	EXPECT_EQ(access->GetButton(13)->ClickKind, (int32_t)Click_Horizontal);
	delete access;

	NGameMenu* brightness = F.Game().GetBrightnessMenu();
	// The brightness page has a single slider row at 608, with Back 64 units below it.
	EXPECT_EQ(DumpLayout(*brightness)[0], "0 NMenuButton - 'Back' 0@(512.00,672.00)");
	EXPECT_EQ(DumpLayout(*brightness)[3], "3 NConfigSlider - '' 4@(332.80,608.00)");
	EXPECT_EQ(brightness->Underlays.Count, 2u);
	delete brightness;

	NGameMenu* about = F.Game().GetAboutMenu();
	EXPECT_EQ(DumpLayout(*about), (Lines{"0 NMenuButton - 'Back' 0@(512.00,576.00)",
	                                     "1 NMenuLabel - 'Made with the Qesk Game Engine.' 0@(512.00,192.00)",
	                                     "2 NMenuButton SiteButton 'https://drellwick.example/' 0@(512.00,256.00)"}));
	delete about;

	NGameMenu* game = F.Game().GetGameOptionsMenu();
	EXPECT_EQ(DumpLayout(*game), (Lines{"0 NMenuButton - 'Back' 0@(512.00,576.00)"}));
	// The lock does not make Cancel dead on this page as it does on the title:
	// GameOptionsAskOnlyWhenChanged expects Cancel to close the page or to ask first.
	EXPECT_TRUE(game->bCancelLocked);
	delete game;
}

// ---- Title screen ----

TEST_F(SettingsMenusTest, TitleExitAsksAndQuitsOnlyOnYes)
{
	NDefaultTitleScreenMenu* title = new NDefaultTitleScreenMenu(false);
	F.Open(title);
	EXPECT_TRUE(Mgr()->IsTitleScreenOpen());
	// The log collects the game hooks in call order. This entry must stay the only one while
	// questions come and go, because uncovering the title is not a new opening.
	EXPECT_EQ(F.Game().Log, (Lines{"titleopened"}));

	F.Cancel();
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), title) << "Cancel does nothing on the title screen";

	// Exit, then No: back on the title, nothing pending.
	F.SelectNamed("Exit");
	F.Accept();
	F.Settle();
	NDefaultConfirmationMenu* question = F.Top<NDefaultConfirmationMenu>();
	ASSERT_NE(question, nullptr);
	EXPECT_EQ(question->QuestionLabel->Text, NString("Leave the game?"));
	EXPECT_EQ(question->SelectedIndex, 1) << "No preselected";
	// No is preselected, so a bare Accept declines.
	F.Accept();
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), title);
	// A flag left set here would make the title quit the next time some other menu above it
	// closes.
	EXPECT_FALSE(title->bQuitPending);

	// Exit, then the Cancel control on the question: the same.
	F.Accept();
	// The title kept Exit selected, so the Accept above asks again without choosing the button
	// anew.
	F.Settle();
	F.Cancel();
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), title);
	EXPECT_EQ(F.Game().Log, (Lines{"titleopened"}));

	// Exit, Left to Yes: the question's close reveals the title, which quits; then every menu closes.
	F.Accept();
	F.Settle();
	// The question starts on No at index 1, and Yes is index 0 to its left.
	F.Left();
	EXPECT_EQ(F.Top<NDefaultConfirmationMenu>()->SelectedIndex, 0) << "Left reaches Yes";
	F.Accept();
	F.Settle();
	EXPECT_EQ(F.Game().Log, (Lines{"titleopened", "quit"}));
	// The title is gone with the other menus at this point, so the title pointer must not be read
	// any more.
	EXPECT_TRUE(Mgr()->Empty());
}

TEST_F(SettingsMenusTest, TitleNewGameAndOptions)
{
	NDefaultTitleScreenMenu* title = new NDefaultTitleScreenMenu(true);
	F.Open(title);
	// Drops the "titleopened" entry so that the next comparisons hold just the new game calls.
	F.Game().Log.clear();
	// The game can refuse a new game: its hook is asked, which logs "newgame", and without consent
	// neither the reset nor the closing follows.
	F.Game().bAllowNewGame = false;
	F.Accept();
	F.Settle();
	EXPECT_EQ(F.Game().Log, (Lines{"newgame"})) << "refused: no reset";
	EXPECT_EQ(Mgr()->TopMenu(), title);

	F.SelectNamed("Options");
	F.Accept();
	F.Settle();
	EXPECT_NE(F.Top<NDefaultOptionsMenu>(), nullptr);
	F.Cancel();
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), title);

	F.Game().bAllowNewGame = true;
	F.Game().Log.clear();
	F.SelectNamed("NewGame");
	F.Accept();
	// Checked before Settle: the hook and the reset run within the Accept itself, and the menus
	// finish closing afterwards.
	EXPECT_EQ(F.Game().Log, (Lines{"newgame", "reset 0"}));
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty());
}

TEST_F(SettingsMenusTest, TitleFadesTheScreenInAlongTheSmoothStep)
{
	struct Case
	{
		float TimeLeft;
		float Fade;
	};
	// 1 - S(t / 1.5), S(x) = x^3 (x (6x - 15) + 10).
	const Case cases[] = {{1.5f, 0.0f}, {0.75f, 0.5f}, {0.3f, 1.0f - 0.05792f}, {0.0f, 1.0f}, {-0.1f, 1.0f}};
	for (const Case& c : cases)
		EXPECT_NEAR(NDefaultTitleScreenMenu::GetFadeLevel(c.TimeLeft), c.Fade, 1e-4f) << c.TimeLeft;

	NDefaultTitleScreenMenu* title = new NDefaultTitleScreenMenu(false);
	EXPECT_EQ(title->FadeInTimeLeft, 1.5f);
	EXPECT_EQ(title->TitleMesh, nullptr) << "no picture without a renderer";
	// Set before opening so that frames drawn while the menu opens take nothing from the 1.5
	// seconds.
	F.Game().FrameDelta = 0.0f;
	F.Open(title);
	EXPECT_FLOAT_EQ(F.Game().SceneFade, 0.0f) << "black while no time passed";
	// One draw takes the time left from 1.5 to 0.75, the halfway point of the curve.
	F.Game().FrameDelta = 0.75f;
	Mgr()->DrawMenu();
	EXPECT_NEAR(F.Game().SceneFade, 0.5f, 1e-5f);
	// This draw overshoots, 0.75 - 1.0 = -0.25, and the level has to stop at exactly 1.
	F.Game().FrameDelta = 1.0f;
	Mgr()->DrawMenu();
	EXPECT_EQ(F.Game().SceneFade, 1.0f);
	// A value written from outside shows that the title still sets the level on each draw once the
	// fade is over.
	F.Game().SceneFade = 0.3f;
	Mgr()->DrawMenu();
	EXPECT_EQ(F.Game().SceneFade, 1.0f) << "kept at 1 afterwards";

	// A first frame longer than the whole fade shows the picture at once.
	NDefaultTitleScreenMenu late(false);
	// 2.0 is more than the whole 1.5 seconds, so the time left drops below zero in the first draw.
	F.Game().FrameDelta = 2.0f;
	late.Handle(MenuMsg_Draw, nullptr);
	EXPECT_EQ(F.Game().SceneFade, 1.0f);
}

TEST_F(SettingsMenusTest, TitleSlidesOnlyWhenContinuing)
{
	NDefaultTitleScreenMenu title(false);
	// True means the slide is suppressed. That applies to the title coming in forwards; going back
	// or fading out slides as usual.
	EXPECT_TRUE(title.FilterScroll(MenuNav_Forward, MenuState_FadingIn));
	EXPECT_FALSE(title.FilterScroll(MenuNav_Back, MenuState_FadingIn));
	EXPECT_FALSE(title.FilterScroll(MenuNav_Forward, MenuState_FadingOut));
	EXPECT_TRUE(title.CanFadeBackgroundIn());
	// Both flags are set together, as the pause menu's return to the title does outside a demo.
	// They restore the slide and stop the backdrop's fade in, but leave its fade out alone.
	title.bContinuityScroll = true;
	title.bContinuityBackdrop = true;
	EXPECT_FALSE(title.FilterScroll(MenuNav_Forward, MenuState_FadingIn));
	EXPECT_FALSE(title.CanFadeBackgroundIn());
	EXPECT_TRUE(title.CanFadeBackgroundOut());
}

// A textual title of an empty name (or with a font of no height) has no width to stretch: nothing is
// drawn and nothing divides by zero.
TEST_F(SettingsMenusTest, TextualTitleOfAnEmptyNameDrawsNothing)
{
	F.Host.TextualTitle = true;
	F.Host.ProjectName = "";
	NDefaultTitleScreenMenu title(false);
	title.Handle(MenuMsg_Draw, nullptr);
	// A null name is a separate case from an empty one, so the same title is drawn once more with
	// it.
	F.Host.ProjectName = nullptr;
	title.Handle(MenuMsg_Draw, nullptr);
	EXPECT_EQ(F.Game().SceneFade, 0.0f) << "the fade still ran";
}

// ---- Pause menu ----

TEST_F(SettingsMenusTest, PauseTitleYesReturnsToTheTitle)
{
	struct Case
	{
		bool Demo;
		Lines Log;
		bool Continuity;
		float SubPalFade;
	};
	// Outside a demo the title continues from the pause menu: it is made with 1, slides in and
	// keeps the backdrop. In a demo it is made with 0 and starts afresh, with the palette fade set
	// to 1.
	const Case cases[] = {{false, {"terminate", "reset 1", "title 1", "titleopened"}, true, 0.0f},
	                      {true, {"terminate", "reset 1", "title 0", "titleopened"}, false, 1.0f}};
	for (const Case& c : cases)
	{
		F.SetBool("", "DemoMode", c.Demo);
		// Starting from 0 makes the demo's 1 a value that the return itself must have written, and
		// the other case's 0 one that it left alone.
		NSubPalMgr::GetInstance()->SetFadePct(0.0f);
		F.Game().Log.clear();
		F.Open(F.Game().GetPauseMenu());
		// Opening and closing a page first uncovers the pause menu once without a question, which
		// must not be taken for an answer.
		F.Open(F.Game().GetOptionsMenu());
		Mgr()->CloseMenu(MenuNav_Back);
		F.Settle();
		F.SelectNamed("Title");
		F.Accept();
		F.Settle();
		NDefaultConfirmationMenu* question = F.Top<NDefaultConfirmationMenu>();
		ASSERT_NE(question, nullptr);
		EXPECT_EQ(question->QuestionLabel->Text, NString("Return to the title screen?"))
		    << "no blank lines without the game's text";
		// Index 0 is Yes; No is preselected, so it has to be chosen.
		question->Select(0);
		F.Accept();
		// The continuity is set on the queued title before it opens.
		bool continued = false;
		// Looked at between Accept and Settle, while the title is still waiting in the queue.
		// Entries without a menu are passed over.
		for (uint32_t i = 0; i < Mgr()->Queue.Count; ++i)
			if (NGameMenu* queued = Mgr()->Queue.Data[i].Menu)
				continued = queued->bContinuityBackdrop && queued->bContinuityScroll;
		EXPECT_EQ(continued, c.Continuity) << "demo " << c.Demo;
		F.Settle();
		// The order counts: the running game is ended and reset before the title is made, and the
		// title reports its opening last.
		EXPECT_EQ(F.Game().Log, c.Log) << "demo " << c.Demo;
		EXPECT_EQ(Mgr()->Menus.Count, 1u) << "every menu closed, then the title";
		NDefaultTitleScreenMenu* title = F.Top<NDefaultTitleScreenMenu>();
		ASSERT_NE(title, nullptr);
		EXPECT_EQ(title->CanFadeBackgroundIn(), !c.Continuity) << "the backdrop does not fade in after a reset";
		EXPECT_EQ(NSubPalMgr::GetInstance()->GetFadePct(), c.SubPalFade);
		// Leaves the manager empty, so that the next case counts a single menu again.
		Mgr()->CloseAll(MenuNav_Back);
		F.Settle();
	}
	// The palette manager is a singleton, and destroying it keeps the fade changed here from
	// reaching later tests.
	NSubPalMgr::DestroyInstance();
}

TEST_F(SettingsMenusTest, PauseTitleNoKeepsThePauseMenu)
{
	// The game's own warning is added to the question after a blank line; without one the question
	// stands alone, as the test above expects.
	F.Game().ResetText = "Unsaved records are lost.";
	NDefaultPauseMenu* pause = new NDefaultPauseMenu();
	F.Open(pause);
	F.SelectNamed("Title");
	F.Accept();
	F.Settle();
	NDefaultConfirmationMenu* question = F.Top<NDefaultConfirmationMenu>();
	ASSERT_NE(question, nullptr);
	EXPECT_EQ(question->QuestionLabel->Text, NString("Return to the title screen?\n\nUnsaved records are lost."));
	F.Accept(); // No is preselected.
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), pause);
	EXPECT_EQ(pause->SelectedIndex, 2) << "its selection kept";
	// Declining must not have ended or reset anything, so no hook was logged.
	EXPECT_TRUE(F.Game().Log.empty());
	EXPECT_TRUE(F.Game().GamePaused());

	// Cancel resumes like Resume.
	F.Cancel();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty());
	EXPECT_FALSE(F.Game().GamePaused());
	F.Open(new NDefaultPauseMenu());
	// Resume is selected when the menu opens, so Accept alone presses it.
	F.Accept();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty()) << "Resume closes";
}

// ---- Options hub ----

TEST_F(SettingsMenusTest, OptionsOpensEveryPageAndSkipsAbsentOnes)
{
	struct Case
	{
		const char* Name;
		bool Opens;
	};
	const Case cases[] = {{"Game", true},     {"Video", true},    {"Audio", true},
	                      {"Controls", true}, {"Language", true}, {"About", true}};
	NDefaultOptionsMenu* options = static_cast<NDefaultOptionsMenu*>(F.Game().GetOptionsMenu());
	F.Open(options);
	for (const Case& c : cases)
	{
		F.SelectNamed(c.Name);
		F.Accept();
		F.Settle();
		EXPECT_EQ(Mgr()->TopMenu() != options, c.Opens) << c.Name;
		// Guarded because CloseMenu acts on the top menu: if no page had opened, it would close
		// the hub itself.
		if (Mgr()->TopMenu() != options)
		{
			Mgr()->CloseMenu(MenuNav_Back);
			F.Settle();
		}
		EXPECT_EQ(Mgr()->TopMenu(), options) << c.Name;
	}
	// The return value tells whether the name was recognised. Dispatch does not look at the
	// buttons, so a game can list a page that the default hub leaves out.
	EXPECT_TRUE(options->HandleSubMenu(NHashedString("Accessibility"))) << "dispatched though not listed";
	F.Settle();
	EXPECT_NE(F.Top<NDefaultAccessibilityMenu>(), nullptr);
	Mgr()->CloseMenu(MenuNav_Back);
	F.Settle();

	// Neither an empty nor an unknown name opens anything; both are reported as not handled.
	EXPECT_FALSE(options->HandleSubMenu(gNullStr));
	EXPECT_FALSE(options->HandleSubMenu(NHashedString("Cheats")));
	options->Select(-1);
	F.Accept();
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), options) << "Accept with nothing selected does nothing";
	F.SelectNamed("Back");
	F.Accept();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty());
}

// ---- Video page ----

class VideoMenuTest : public SettingsMenusTest
{
protected:
	// Replaces the modes the game reports. The page's index follows the order given here, and the
	// list has to be set before the page is built.
	void SetResolutions(std::vector<std::pair<int, int>> list)
	{
		F.Game().ScreenResolutions.clear();
		for (const auto& r : list)
		{
			ScreenResolution entry;
			entry.Width = (uint32_t)r.first;
			entry.Height = (uint32_t)r.second;
			F.Game().ScreenResolutions.push(entry);
		}
	}
	// Fixes windowed mode with vertical sync off, so tests start from known spinner values and the
	// applied settings read v0 f0 unless a step changes them.
	void Configure(int width, int height)
	{
		F.SetBool("Video", "Fullscreen", false);
		F.SetBool("Video", "VSync", false);
		F.SetInt("Video", "WidthWindowed", width);
		F.SetInt("Video", "HeightWindowed", height);
	}
	// Once opened the page is left to the menu manager, so the returned pointer is good until that
	// page closes.
	NDefaultVideoMenu* OpenVideo()
	{
		NDefaultVideoMenu* video = static_cast<NDefaultVideoMenu*>(F.Game().GetVideoMenu());
		F.Open(video);
		return video;
	}
};

TEST_F(VideoMenuTest, StartsOnTheBestResolutionNotAboveTheConfiguredOne)
{
	SetResolutions({{800, 600}, {1024, 768}, {1280, 720}, {1280, 800}, {1920, 1080}});
	struct Case
	{
		int Width, Height, Index;
	};
	// Width is compared first, and height decides between equal widths. 1280x760 gives 1280x720,
	// as 800 is too high, but 1300x600 gives 1280x800, because 1280 is already below 1300. A size
	// below all modes takes the first entry.
	const Case cases[] = {{1280, 720, 2}, {1280, 760, 2}, {1300, 600, 3}, {640, 480, 0}, {4000, 3000, 4}};
	for (const Case& c : cases)
	{
		Configure(c.Width, c.Height);
		NDefaultVideoMenu video;
		EXPECT_EQ(video.ResolutionIndex, c.Index) << c.Width << "x" << c.Height;
	}
}

TEST_F(VideoMenuTest, ResolutionTextsShowTheRatio)
{
	struct Case
	{
		int Width, Height;
		const char* Text;
	};
	// The ratio is the size divided by its greatest common divisor, so 2560x1080 over 40 is 64:27.
	// 8:5 is written as 16:10. 1366x768 reduces to 683:384, so close to 16:9 that it is shown as
	// that with a tilde. 0x0 must not divide by zero.
	const Case cases[] = {
	    {1920, 1080, "< Resolution: 1920x1080 (16:9) >"},
	    {1280, 800, "< Resolution: 1280x800 (16:10) >"},
	    {1680, 1050, "< Resolution: 1680x1050 (16:10) >"},
	    {1024, 768, "< Resolution: 1024x768 (4:3) >"},
	    {1280, 1024, "< Resolution: 1280x1024 (5:4) >"},
	    {1366, 768, "< Resolution: 1366x768 (~16:9) >"},
	    {1360, 768, "< Resolution: 1360x768 (~16:9) >"},
	    {2560, 1080, "< Resolution: 2560x1080 (64:27) >"},
	    {0, 0, "< Resolution: 0x0 (0:0) >"},
	};
	for (const Case& c : cases)
	{
		// The single listed mode equals the configured size, so the page starts on it and button 1
		// shows its text.
		SetResolutions({{c.Width, c.Height}});
		Configure(c.Width, c.Height);
		NDefaultVideoMenu video;
		EXPECT_EQ(std::string(video.GetButton(1)->Text.getString()), c.Text);
	}
}

TEST_F(VideoMenuTest, SpinnersWrapAndMarkTheMenuChanged)
{
	SetResolutions({{1024, 768}, {1280, 720}, {1920, 1080}});
	// The configured size is the last of the three modes, so the first step to the right has to
	// wrap.
	Configure(1920, 1080);
	F.SetBool("Video", "VSync", true);
	NDefaultVideoMenu* video = OpenVideo();
	EXPECT_EQ(video->SelectedIndex, 0);
	EXPECT_FALSE(video->bChanged);

	F.SelectNamed("Spinner_AvailRes");
	F.Accept();
	EXPECT_FALSE(video->bChanged) << "Accept on the resolution spinner does nothing";
	F.Right();
	EXPECT_EQ(video->ResolutionIndex, 0) << "right on the last wraps to the first";
	EXPECT_EQ(TopText(1), "< Resolution: 1024x768 (4:3) >");
	EXPECT_EQ(video->SelectedIndex, 1) << "left and right stay on a spinner";
	F.Left();
	EXPECT_EQ(video->ResolutionIndex, 2) << "left on the first wraps to the last";
	EXPECT_TRUE(video->bChanged);

	F.SelectNamed("Spinner_Windowing");
	EXPECT_EQ(TopText(2), "< Display: Windowed >");
	F.Left();
	EXPECT_EQ(TopText(2), "< Display: Full Screen >");
	F.Left();
	EXPECT_EQ(TopText(2), "< Display: Windowed >");
	// Accept steps this spinner as left and right do. The display was back on Windowed, so it ends
	// on full screen, which is 1.
	F.Accept();
	EXPECT_EQ(video->Windowing, 1);

	F.SelectNamed("Spinner_VSync");
	EXPECT_EQ(TopText(3), "< Vertical Sync: On >");
	F.Left();
	EXPECT_EQ(TopText(3), "< Vertical Sync: Off >");
	// On, Left to Off, Right to On, Accept to Off: three toggles end on false.
	F.Right();
	F.Accept();
	EXPECT_FALSE(video->bVSync) << "left, right and Accept each toggle once";

	// Yes applies the chosen values together.
	F.SetInt("Video", "FXAA", 3);
	video->AntiAliasing = 2;
	F.SelectNamed("Back");
	F.Accept();
	F.Settle();
	NDefaultConfirmationMenu* question = F.Top<NDefaultConfirmationMenu>();
	ASSERT_NE(question, nullptr);
	EXPECT_EQ(question->QuestionLabel->Text, NString("Apply these video settings?"));
	// This question has three answers, Yes 0, No 1 and Cancel 2, and it starts on the one that
	// changes nothing.
	EXPECT_EQ(question->SelectedIndex, 2) << "Cancel preselected";
	question->Select(0);
	F.Accept();
	F.Settle();
	// The resolution wrapped to the first mode and back, so the size is 1920x1080 again, with sync
	// off and full screen.
	EXPECT_EQ(F.Game().Log, (Lines{"video 1920x1080 v0 f1 a2 t0"}));
	EXPECT_TRUE(Mgr()->Empty());
}

TEST_F(VideoMenuTest, LeavingAsksOnlyAfterAStep)
{
	SetResolutions({{1280, 720}});
	Configure(1280, 720);
	// Untouched: Back and Cancel close at once.
	OpenVideo();
	F.Cancel();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty());

	// A step on Back marks the menu changed; Cancel on the question stays, No closes and applies nothing.
	NDefaultVideoMenu* video = OpenVideo();
	F.Right();
	EXPECT_TRUE(video->bChanged);
	EXPECT_EQ(video->SelectedIndex, 0);
	F.Cancel();
	F.Settle();
	ASSERT_NE(F.Top<NDefaultConfirmationMenu>(), nullptr);
	F.Accept(); // Cancel is preselected.
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), video);
	EXPECT_TRUE(video->bChanged);
	// Back is still selected after the question was cancelled, so Accept asks a second time.
	F.Accept();
	F.Settle();
	F.Top<NDefaultConfirmationMenu>()->Select(1);
	F.Accept();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty());
	EXPECT_TRUE(F.Game().Log.empty()) << "No applies nothing";
}

TEST_F(VideoMenuTest, BrightnessNeedsPostEffects)
{
	SetResolutions({{1280, 720}});
	Configure(1280, 720);
	// Set before the page is built, and the page is opened anew after the switch is turned off
	// again, so each one is made under the mode it is tested in.
	F.SetBool("", "HighPerfMode", true);
	NDefaultVideoMenu* video = OpenVideo();
	EXPECT_FALSE(video->GetButton(4)->Selectable());
	// "ColorBlind" is the button's name for the page captioned Accessibility; it stays reachable
	// in high performance mode while Brightness does not.
	F.SelectNamed("ColorBlind");
	F.Accept();
	F.Settle();
	EXPECT_NE(F.Top<NDefaultAccessibilityMenu>(), nullptr);
	Mgr()->CloseMenu(MenuNav_Back);
	F.Settle();
	F.SetBool("", "HighPerfMode", false);
	Mgr()->CloseMenu(MenuNav_Back);
	F.Settle();
	// The earlier page was closed, so the pointer is replaced before it is used again.
	video = OpenVideo();
	F.SelectNamed("Brightness");
	F.Accept();
	F.Settle();
	EXPECT_NE(F.Top<NDefaultBrightnessMenu>(), nullptr);
}

// A display that reports no mode still shows and applies the configured size.
TEST_F(VideoMenuTest, NoAvailableResolutionWorksOnTheConfiguredOne)
{
	SetResolutions({});
	Configure(1280, 800);
	NDefaultVideoMenu* video = OpenVideo();
	// The page makes one entry from the configured size, so the list is never empty and the index
	// 0 stays valid.
	EXPECT_EQ(video->Resolutions.Count, 1u);
	EXPECT_EQ(video->ResolutionIndex, 0);
	EXPECT_EQ(TopText(1), "< Resolution: 1280x800 (16:10) >");
	F.SelectNamed("Spinner_AvailRes");
	// In a list of one, both directions wrap back to the same entry. The steps still count as a
	// change, which is why Back asks below.
	F.Left();
	EXPECT_EQ(video->ResolutionIndex, 0);
	F.Right();
	EXPECT_EQ(video->ResolutionIndex, 0);
	F.SelectNamed("Back");
	F.Accept();
	F.Settle();
	F.Top<NDefaultConfirmationMenu>()->Select(0);
	F.Accept();
	F.Settle();
	EXPECT_EQ(F.Game().Log, (Lines{"video 1280x800 v0 f0 a0 t0"}));
}

// ---- Accessibility ----

TEST_F(SettingsMenusTest, AccessibilityModeWrapsThroughTheCallback)
{
	// 4 is the last of the modes 0 to 4, so one step to the right must wrap to 0 and one to the
	// left must return to 4.
	F.SetInt("Accessibility", "ColorBlindType", 4);
	NDefaultAccessibilityMenu* access = new NDefaultAccessibilityMenu();
	F.Open(access);
	EXPECT_EQ(TopText(13), "< Colour Blindness: Achromatopsia >");
	F.SelectNamed("Spinner_Mode");
	F.Right();
	// Both sides are checked: the step writes the setting, and the page's CurrentMode follows it.
	EXPECT_EQ(NConfigFile::GetInstance()->GetVariableValue_Int(NHashedString("Accessibility"),
	                                                           NHashedString("ColorBlindType")),
	          0);
	EXPECT_EQ(access->CurrentMode, 0);
	EXPECT_EQ(TopText(13), "< Colour Blindness: None >");
	F.Left();
	EXPECT_EQ(access->CurrentMode, 4);
	F.Accept();
	EXPECT_EQ(access->CurrentMode, 0) << "Accept on the spinner steps forward";
	EXPECT_EQ(access->SelectedIndex, 13);

	access->Select(0);
	F.Accept();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty());
}

TEST_F(SettingsMenusTest, AccessibilityWithoutPostEffectsLeavesTheColourWidgets)
{
	F.SetBool("", "HighPerfMode", true);
	NDefaultAccessibilityMenu access;
	// These are the two colour rows and the mode spinner. A label passes by not being selectable;
	// the controls among them must also be disabled, which the three checks after the loop pin
	// down.
	for (int i : {1, 2, 3, 4, 5, 6, 13})
		EXPECT_FALSE(access.GetButton(i)->Selectable() && access.GetButton(i)->bEnabled) << i;
	EXPECT_FALSE(access.GetButton(3)->bEnabled);
	EXPECT_FALSE(access.GetButton(6)->bEnabled);
	EXPECT_FALSE(access.GetButton(13)->bEnabled);
	for (int i : {0, 9, 12})
		EXPECT_TRUE(access.GetButton(i)->Selectable()) << i;
	// The spinner's step does nothing while it is not selected.
	access.Select(9);
	// The step is guarded by the selection: with slider 9 selected, the mode stays 0.
	access.TrySpin_Mode(1);
	EXPECT_EQ(access.CurrentMode, 0);
}

TEST_F(SettingsMenusTest, AccessibilityRowsAreApartAndUpAndDownReachEveryOne)
{
	// No widget's rectangle overlaps another's, and Down from Back walks every selectable row once,
	// top to bottom, back to Back; Up walks the same rows the other way.
	struct Case
	{
		const char* Name;
		bool bHighPerf;
		// The spinner, 13, comes first because Down from Back wraps to the top row. The order
		// follows the screen, not the indices, and disabled rows are passed over.
		std::vector<int> Down;
	} cases[] = {{"post effects adjustable", false, {13, 3, 6, 9, 12, 0}},
	             {"high performance mode (colour rows disabled)", true, {9, 12, 0}}};
	for (const Case& c : cases)
	{
		F.SetBool("", "HighPerfMode", c.bHighPerf);
		NDefaultAccessibilityMenu access;
		for (uint32_t i = 0; i < access.Buttons.Count; ++i)
			for (uint32_t j = i + 1; j < access.Buttons.Count; ++j)
			{
				const NMenuButton* a = access.Buttons.Data[i];
				const NMenuButton* b = access.Buttons.Data[j];
				// Without a font a text has no size, and a widget without width cannot overlap.
				// The GL test makes the same comparison with measured sizes.
				if (a->Width <= 0.0f || b->Width <= 0.0f)
					continue;
				const bool apart = a->Left + a->Width <= b->Left || b->Left + b->Width <= a->Left ||
				                   a->Top + a->Height <= b->Top || b->Top + b->Height <= a->Top;
				EXPECT_TRUE(apart) << c.Name << ": widgets " << i << " and " << j << " overlap";
			}
		access.Select(0);
		std::vector<int> down;
		for (size_t k = 0; k < c.Down.size(); ++k)
		{
			// The message goes straight to the page, which is never opened, so the test covers the
			// page's own navigation without the manager.
			access.Handle(EMenuMessage(MenuMsg_NavDown), nullptr);
			down.push_back(access.SelectedIndex);
		}
		EXPECT_EQ(down, c.Down) << c.Name;
		std::vector<int> up;
		// Going up visits the same rows in reverse and ends on Back: {13, 3, 6, 9, 12, 0} becomes
		// {12, 9, 6, 3, 13, 0}. The leading 0 is skipped in the reversal because the walk already
		// starts there.
		std::vector<int> expectedUp(c.Down.rbegin() + 1, c.Down.rend());
		expectedUp.push_back(0);
		for (size_t k = 0; k < expectedUp.size(); ++k)
		{
			access.Handle(EMenuMessage(MenuMsg_NavUp), nullptr);
			up.push_back(access.SelectedIndex);
		}
		EXPECT_EQ(up, expectedUp) << c.Name;
	}
}

// ---- About and game options ----

TEST_F(SettingsMenusTest, AboutSiteButtonOpensItsAddressAndStays)
{
	std::vector<std::string> opened;
	// Stands in for opening a browser. It captures the local list by reference, and F outlives
	// that list, so the hook is cleared at the end of the test.
	F.Host.Opened = [&opened](const NString& address) { opened.push_back(address.getString()); };
	NDefaultAboutMenu* about = new NDefaultAboutMenu();
	F.Open(about);
	// Down from Back, index 0, passes the label at 1 and lands on the site button at 2; the next
	// Down wraps to Back.
	F.Down();
	EXPECT_EQ(about->SelectedIndex, 2) << "the label is skipped";
	F.Down();
	EXPECT_EQ(about->SelectedIndex, 0);
	F.SelectNamed("SiteButton");
	F.Accept();
	F.Settle();
	EXPECT_EQ(opened, (Lines{"https://drellwick.example/"}));
	EXPECT_EQ(opened[0], std::string(about->GetButton(2)->Text.getString())) << "its caption is what it opens";
	// Opening the address is no way out of the page; it stays on top until Back is pressed.
	EXPECT_EQ(Mgr()->TopMenu(), about);
	about->Select(0);
	F.Accept();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty());
	F.Host.Opened = nullptr;
}

TEST_F(SettingsMenusTest, GameOptionsAskOnlyWhenChanged)
{
	F.Open(F.Game().GetGameOptionsMenu());
	F.Cancel();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty()) << "Cancel closes at once";
	F.Open(F.Game().GetGameOptionsMenu());
	F.Accept();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty()) << "Back closes at once";

	struct Case
	{
		bool Control;
		int Answer;
		bool Leaves;
	};
	// Yes and No leave, Cancel stays; both through Back and through the Cancel control.
	const Case cases[] = {{false, 0, true}, {false, 1, true}, {false, 2, false}, {true, 0, true}, {true, 2, false}};
	for (const Case& c : cases)
	{
		ChangedGameOptionsMenu* menu = new ChangedGameOptionsMenu();
		F.Open(menu);
		if (c.Control)
			F.Cancel();
		else
			F.Accept();
		// Back is the page's single button and is selected from the start, so the Accept above
		// presses it; either way the question has to be open before it is read.
		F.Settle();
		NDefaultConfirmationMenu* question = F.Top<NDefaultConfirmationMenu>();
		ASSERT_NE(question, nullptr);
		EXPECT_EQ(question->QuestionLabel->Text, NString("Keep these changes?"));
		EXPECT_EQ(question->SelectedIndex, 2);
		question->Select(c.Answer);
		F.Accept();
		F.Settle();
		EXPECT_EQ(Mgr()->Empty(), c.Leaves) << c.Control << " " << c.Answer;
		if (!c.Leaves)
		{
			EXPECT_EQ(Mgr()->TopMenu(), menu);
			// Cancelling the question keeps the changed mark, so the next attempt to leave would
			// ask again.
			EXPECT_TRUE(menu->bChanged);
			// Closes the page without going through its question, which leaves the manager empty
			// for the next case.
			Mgr()->CloseAll(MenuNav_Back);
			F.Settle();
		}
	}
}
