// The confirmation, message-box and text-entry menus on the menu manager: their widgets, the answer
// preselected, which callback each way of leaving runs, and what the text-entry menu does with the
// backdrop and its slider row.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "data/NConfigFile.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultMessageBoxMenu.h"
#include "ui/NDefaultTextEntryMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuSlider.h"
#include "ui/NMenuTextEntry.h"
#include "ui/NMenuUnderlay.h"

using menutest::RecordingMenu;

namespace
{

// Runs the ready-made menus the way a player would: each test opens one over a recording opener,
// drives it through the manager's input calls, then checks which menu is on top and what the
// callbacks reported. Opening, answering and closing take effect in the manager's updates, so the
// fixture settles after each step before a result is read. The confirmation callbacks report
// through this one list, which the tests share, so it is emptied in SetUp and again between cases.
std::vector<std::string> Answers;
void OnYes(NGameMenu* menu)
{
	// The cast is unchecked: CallbackMenu must be a RecordingMenu, as the fixture's Opener is. The
	// name in the entry shows that the callback was handed the opener and not the question.
	Answers.push_back("yes:" + static_cast<RecordingMenu*>(menu)->Name);
}
void OnNo(NGameMenu* menu)
{
	Answers.push_back("no:" + static_cast<RecordingMenu*>(menu)->Name);
}
// Asks for a close of its own on top of the one that takes the question away, so that a single
// answer empties the whole stack.
void OnYesCloseOpener(NGameMenu* menu)
{
	OnYes(menu);
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}

class DefaultMenusTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Answers.clear();
		// An instance left by an earlier test would bring its variables along; after this FOV
		// starts at 70 in every test.
		NConfigFile::DestroyInstance();
		NConfigFile::GetInstance()->RegisterConfigVariable(gNullStr, NHashedString("FOV"), 70.0f, nullptr);
		Opener = new RecordingMenu(Messages, "Opener");
		Show(Opener);
	}
	void TearDown() override { NConfigFile::DestroyInstance(); }

	// Opens the menu and lets every fade end.
	void Show(NGameMenu* menu)
	{
		Mgr->OpenMenu(menu, MenuNav_Forward);
		Settle();
	}
	void Settle()
	{
		// T is kept between calls, so the manager's time never runs backwards: the first call
		// updates at 1, 2 and 3 and leaves T at 4.
		for (int i = 0; i < 3; ++i, T += 1.0f)
			Mgr->Update(T);
	}
	// The returned menu may be used only until it is answered, since the answer takes it off the
	// manager.
	NDefaultConfirmationMenu* Ask(bool hasCancel, void (*yes)(NGameMenu*) = OnYes)
	{
		NDefaultConfirmationMenu* menu = new NDefaultConfirmationMenu(hasCancel);
		menu->SetConfirmationText(NString("Sure?"));
		menu->CallbackMenu = Opener;
		menu->YesCallback = yes;
		menu->NoCallback = OnNo;
		Show(menu);
		return menu;
	}
	// Accept on the widget at index, or the Cancel control with index -1; then the queue runs.
	void Answer(int index)
	{
		// Any negative index ends up at the Cancel control, so a caller with another special value
		// must handle it before calling.
		if (index >= 0)
		{
			Mgr->TopMenu()->Select(index);
			// The leading zeros mean no navigation; the third argument is Accept and the fourth is
			// Cancel.
			Mgr->ProcessInput(0, 0, true, false, false);
		}
		else
			Mgr->ProcessInput(0, 0, false, true, false);
		Settle();
	}

	// Before the environment, whose end closes the menus that write to it.
	std::vector<std::string> Messages;
	menutest::MenuEnvironment Env;
	// Initialised after Env, because members are built in the order they are declared, so this is
	// the fresh manager and not an earlier one.
	NMenuMgr* Mgr = NMenuMgr::GetInstance();
	RecordingMenu* Opener = nullptr;
	float T = 1.0f;
};

} // namespace

TEST_F(DefaultMenusTest, ConfirmationLaysOutItsButtonsAndPreselectsNo)
{
	struct Expected
	{
		float x, y;
		EPinLocation pin;
	};
	for (bool hasCancel : {false, true})
	{
		NDefaultConfirmationMenu* menu = Ask(hasCancel);
		// The order is Yes, No, Cancel if there is one, and the question last. Two buttons stand
		// 192 units either side of the middle (512 - 192 = 320, 512 + 192 = 704), three stand 256
		// apart.
		const std::vector<Expected> expected =
		    hasCancel ? std::vector<Expected>{{256, 440, Pin_Center},
		                                      {512, 440, Pin_Center},
		                                      {768, 440, Pin_Center},
		                                      {512, 356, Pin_Bottom}}
		              : std::vector<Expected>{{320, 440, Pin_Center}, {704, 440, Pin_Center}, {512, 356, Pin_Bottom}};
		// Fatal on a mismatch, as the loop below indexes the widgets by the expected count.
		ASSERT_EQ(menu->Buttons.Count, expected.size());
		for (size_t i = 0; i < expected.size(); ++i)
		{
			EXPECT_EQ(menu->Buttons.Data[i]->AnchorX, expected[i].x) << i;
			EXPECT_EQ(menu->Buttons.Data[i]->AnchorY, expected[i].y) << i;
			EXPECT_EQ(menu->Buttons.Data[i]->Pin, expected[i].pin) << i;
		}
		EXPECT_EQ(menu->QuestionLabel, menu->Buttons.Data[expected.size() - 1]);
		EXPECT_EQ(std::string(menu->QuestionLabel->Text.getString()), "Sure?");
		EXPECT_EQ(menu->SelectedIndex, hasCancel ? 2 : 1) << "the default answer";
		EXPECT_EQ(menu->Underlays.Count, 1u);
		menu->SetConfirmationText(NString("Really sure?"));
		EXPECT_EQ(menu->Underlays.Count, 1u) << "one underlay, fitted again";
		Answer(-1);
	}
}

TEST_F(DefaultMenusTest, EachAnswerRunsItsCallbackAfterTheClose)
{
	struct Case
	{
		const char* name;
		bool hasCancel;
		int answer; // widget index, -1 the Cancel control, -2 Accept without moving
		std::vector<std::string> answers;
	};
	const Case cases[] = {
	    {"Yes", false, 0, {"yes:Opener"}},
	    {"No", false, 1, {"no:Opener"}},
	    {"the preselected answer of two buttons is No", false, -2, {"no:Opener"}},
	    {"Cancel on two buttons answers No", false, -1, {"no:Opener"}},
	    {"Yes of three", true, 0, {"yes:Opener"}},
	    {"the Cancel button runs nothing", true, 2, {}},
	    {"the preselected Cancel runs nothing", true, -2, {}},
	    {"the Cancel control on three buttons runs nothing", true, -1, {}},
	};
	for (const Case& c : cases)
	{
		Answers.clear();
		Ask(c.hasCancel);
		// Accept goes straight to the manager here, without a Select, so the result depends on the
		// menu's own preselection.
		if (c.answer == -2)
		{
			Mgr->ProcessInput(0, 0, true, false, false);
			Settle();
		}
		else
			Answer(c.answer);
		EXPECT_EQ(Answers, c.answers) << c.name;
		EXPECT_EQ(Mgr->TopMenu(), Opener) << c.name << ": the question is gone";
	}

	// Without a callback menu nothing is called.
	Answers.clear();
	NDefaultConfirmationMenu* silent = Ask(false);
	// YesCallback stays set, so an empty list shows that the missing menu alone keeps it from
	// running.
	silent->CallbackMenu = nullptr;
	Answer(0);
	EXPECT_TRUE(Answers.empty());
}

TEST_F(DefaultMenusTest, AYesThatClosesItsOpenerLeavesNeither)
{
	Ask(false, OnYesCloseOpener);
	Answer(0);
	EXPECT_EQ(Answers, (std::vector<std::string>{"yes:Opener"}));
	EXPECT_EQ(Mgr->Menus.Count, 0u);
	EXPECT_TRUE(Mgr->Empty());
}

TEST_F(DefaultMenusTest, MessageBoxCallsBackOnceHoweverDismissed)
{
	// A static can be counted up by a lambda without a capture, and such a lambda converts to a
	// plain function pointer.
	static int closed = 0;
	for (int answer : {0, -1})
	{
		closed = 0;
		NDefaultMessageBoxMenu* box = new NDefaultMessageBoxMenu();
		box->SetConfirmationText(NString("Saved."));
		box->CallbackMenu = Opener;
		box->ClosedCallback = [](NGameMenu*) { ++closed; };
		Show(box);
		EXPECT_EQ(box->SelectedIndex, 0);
		EXPECT_EQ(box->Buttons.Data[0]->AnchorY, 496.0f);
		EXPECT_EQ(box->MessageLabel->AnchorY, 328.0f);
		EXPECT_EQ(box->Underlays.Count, 1u);
		Answer(answer);
		EXPECT_EQ(closed, 1) << (answer == 0 ? "OK" : "the Cancel control");
		EXPECT_EQ(Mgr->TopMenu(), Opener);
	}
}

TEST_F(DefaultMenusTest, TextEntryMenuClosesOnlyThroughItsButtons)
{
	for (bool hasCancel : {false, true})
	{
		NDefaultTextEntryMenu* menu = new NDefaultTextEntryMenu(hasCancel);
		menu->SetHeaderText(NString("Test Menu"));
		Show(menu);
		// A Cancel button takes index 1 and moves each later widget up by one: the header is 1 or
		// 2, the entry field 2 or 3, the slider row 5 or 6.
		const uint32_t offset = hasCancel ? 1 : 0;
		ASSERT_EQ(menu->Buttons.Count, 7u + offset);
		EXPECT_EQ(menu->Buttons.Data[0]->Name, NHashedString("Accept"));
		EXPECT_EQ(menu->Buttons.Data[0]->AnchorX, hasCancel ? 256.0f : 512.0f);
		EXPECT_EQ(menu->HeaderLabel, menu->Buttons.Data[1 + offset]);
		EXPECT_EQ(menu->EntryField, menu->Buttons.Data[2 + offset]);
		EXPECT_EQ(menu->ConfigSliderRow, menu->Buttons.Data[5 + offset]);
		EXPECT_EQ(std::string(menu->EntryField->Text.getString()), "Text Entry");
		EXPECT_EQ(menu->Buttons.Data[6 + offset]->AnchorY, 664.0f);
		EXPECT_EQ(Mgr->GetOpacityForBackdrop(false), 0.0f) << "no backdrop under this menu";

		// The slider row puts its hint in the header when selected.
		EXPECT_EQ(std::string(menu->HeaderLabel->Text.getString()), "Test Menu");
		menu->Select(5 + offset);
		// This fixture loads no string file, so only the change of text is checked and not the
		// hint's words.
		EXPECT_NE(std::string(menu->HeaderLabel->Text.getString()), "Test Menu");
		// Its range is empty ("FOV" is not instrumented): moving it leaves the variable alone.
		menu->ConfigSliderRow->StepDragPos(1);
		EXPECT_FLOAT_EQ(NConfigFile::GetInstance()->Access(gNullStr, NHashedString("FOV"))->Value.Float, 70.0f);

		Answer(-1);
		EXPECT_EQ(Mgr->TopMenu() == menu, !hasCancel) << "Cancel closes only a menu with a Cancel button";
		if (!hasCancel)
		{
			Answer(1); // Accept on the header label does nothing
			EXPECT_EQ(Mgr->TopMenu(), menu);
			Answer(0);
		}
		EXPECT_EQ(Mgr->TopMenu(), Opener);
	}
	// The loop left the three-button-row variant through the Cancel control; this round accepts on
	// the Cancel button itself, widget 1.
	NDefaultTextEntryMenu* withCancel = new NDefaultTextEntryMenu(true);
	Show(withCancel);
	Answer(1);
	EXPECT_EQ(Mgr->TopMenu(), Opener) << "the Cancel button closes";
}
