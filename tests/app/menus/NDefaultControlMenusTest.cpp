// The controls pages through the real menu manager and the base game's factories: the hub, the
// binding overview with the engine's groups (layout, links, device filtering of the rows, reset and
// clear), the capture of one input (Escape, Backspace, a key, a translated pad input, the console key)
// and the mouse page. Without a window the widgets have no font, so anchors, texts and flows are
// checked; the keys are set in the input handler's snapshots.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SettingsMenusTestSupport.h"
#include "app/NDefaultBindingMenu.h"
#include "app/NDefaultControlGroupsMenu.h"
#include "app/NDefaultControlsTopMenu.h"
#include "app/NDefaultJoysticksMenu.h"
#include "app/NDefaultLanguageHelpMenu.h"
#include "app/NDefaultLanguageMenu.h"
#include "app/NGlyphWizardMenu.h"
#include "support/TestSupport.h"
#include "data/NConfigFile.h"
#include "data/NFileIO.h"
#include "data/NLangSens.h"
#include "data/NLocMgr.h"
#include "input/NCachedControlString.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "input/NInputTranslator.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultMessageBoxMenu.h"
#include "ui/NDefaultMouseMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuUnderlay.h"

using settingstest::ButtonRows;
using settingstest::DumpLayout;
using Lines = std::vector<std::string>;

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text);
}

// Shared ground for the menu tests: SetUp registers the engine's controls with their default
// bindings, and the helpers press keys, read bindings and open the overview on a chosen group.
class ControlMenusTest : public testing::Test
{
protected:
	void SetUp() override
	{
		NLocMgr::GetInstance()->AddStringFile("EngineControls.txt");
		NLocMgr::GetInstance()->AddStringFile("Input.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		// The old instance is dropped first, so registration starts from nothing and the group
		// indices are the same in each test: General is 0 and Utility is 1. The controls must be
		// registered before their defaults are set.
		NControlConfig::DestroyInstance();
		NEngineControls::CreateControls();
		NControlConfig::GetInstance()->ResetToDefaults();
	}
	void TearDown() override
	{
		// These singletons outlive a test. Dropping them keeps the menus, bindings, translations
		// and key snapshots of one test out of the next.
		NMenuMgr::DestroyInstance();
		NControlConfig::DestroyInstance();
		NInputTranslator::DestroyInstance();
		NInputHandler::DestroyInstance();
	}

	NMenuMgr* Mgr() { return NMenuMgr::GetInstance(); }
	std::string Text(const NGameMenu& menu, int index) { return menu.GetButton(index)->Text.getString(); }
	// Lists the inputs of a control in their stored order, by the keys of the string table, such
	// as "Qesk_Key62". An unknown group or control gives an empty list and no failure, so it looks
	// the same as an unbound one.
	std::vector<std::string> Bound(const char* group, const char* control)
	{
		std::vector<std::string> names;
		NInputControl* inputs = NControlConfig::GetInstance()->GetControl(N(group), N(control));
		for (uint32_t i = 0; inputs != nullptr && i < inputs->boundInputs.Count; ++i)
		{
			NHashedString section;
			names.push_back(inputs->boundInputs.Data[i].GetString_Inner(section).getString());
		}
		return names;
	}
	// One frame in which the key goes down (it was up in the previous snapshot).
	void Press(int scancode)
	{
		NInputHandler* handler = NInputHandler::GetInstance();
		// A press is a difference between two snapshots: up in the previous one, down in the
		// current one. After the frames have run, the two are swapped, so the key then reads as
		// just released and the next Press starts clean.
		handler->PreviousState.Keys[scancode] = 0;
		handler->CurrentState.Keys[scancode] = 1;
		F.Settle();
		handler->PreviousState.Keys[scancode] = 1;
		handler->CurrentState.Keys[scancode] = 0;
	}
	// Opens the overview and moves it to the registration index of the named group.
	NDefaultControlGroupsMenu* OpenGroups(const char* group)
	{
		F.Open(F.Game().GetControlGroupsMenu());
		NDefaultControlGroupsMenu* menu = F.Top<NDefaultControlGroupsMenu>();
		// SelectedGroup is just a field. The widgets follow it once SetUpButtons has rebuilt them,
		// so the two lines belong together.
		menu->SelectedGroup = NControlConfig::GetInstance()->FindGroupIndex(N(group));
		menu->SetUpButtons(false);
		return menu;
	}

	settingstest::MenusFixture F;
};

// A game group of two rebindable controls, registered after the engine's.
void RegisterMoveGroup()
{
	NControlConfig* config = NControlConfig::GetInstance();
	config->RegisterGroup(N("Gameplay"), false, true, false, false);
	// Jump gets F5 (scancode 62) below and Fire starts unbound, so a test can tell a captured key
	// from a moved one.
	config->RegisterControl(N("Gameplay"), N("Jump"), false);
	config->RegisterControl(N("Gameplay"), N("Fire"), false);
	config->AddInputForControl(N("Gameplay"), N("Jump"), NDefinedInput::Button(EBD_Keyboard, 62));
}

} // namespace

// ---- The hub ----

TEST_F(ControlMenusTest, HubListsItsPagesAndOpensEach)
{
	NGameMenu* hub = F.Game().GetTopLevelControlsMenu();
	ASSERT_NE(dynamic_cast<NDefaultControlsTopMenu*>(hub), nullptr);
	// The four buttons are 56 apart and centred on 384, half the 768 units of height: (300 + 468)
	// / 2 = 384.
	EXPECT_EQ(DumpLayout(*hub),
	          (Lines{"0 NMenuButton - 'Bindings' 0@(512.00,300.00)", "1 NMenuButton - 'Mouse' 0@(512.00,356.00)",
	                 "2 NMenuButton - 'Joysticks' 0@(512.00,412.00)", "3 NMenuButton - 'Back' 0@(512.00,468.00)"}));
	EXPECT_EQ(hub->Underlays.Count, 1u);
	F.Open(hub);

	// The same round is made for each page: select, accept, let the fade finish, check the type of
	// the top menu and cancel back to the hub. Without Settle the top menu could still be the one
	// that is closing.
	hub->Select(0);
	F.Accept();
	F.Settle();
	ASSERT_NE(F.Top<NDefaultControlGroupsMenu>(), nullptr) << "Bindings opens the overview";
	F.Cancel();
	F.Settle();
	hub->Select(1);
	F.Accept();
	F.Settle();
	ASSERT_NE(F.Top<NDefaultMouseMenu>(), nullptr) << "Mouse opens the mouse page";
	F.Cancel();
	F.Settle();
	hub->Select(2);
	F.Accept();
	F.Settle();
	ASSERT_NE(F.Top<NDefaultJoysticksMenu>(), nullptr) << "Joysticks opens the joystick page";
	F.Cancel();
	F.Settle();
	hub->Select(3);
	F.Accept();
	F.Settle();
	// The hub was opened with nothing below it, so closing it leaves no top menu.
	EXPECT_EQ(Mgr()->TopMenu(), nullptr) << "Back closes the hub";
}

// ---- The overview ----

TEST_F(ControlMenusTest, OverviewOpensOnGeneralWithBackSelectedAndShowsFixedGroupsAsText)
{
	F.Open(F.Game().GetControlGroupsMenu());
	NDefaultControlGroupsMenu* menu = F.Top<NDefaultControlGroupsMenu>();
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(menu->SelectedGroup, 0);
	EXPECT_EQ(menu->SelectedIndex, 2) << "Back is selected on opening";
	// Widgets 0 to 4 are fixed, the group buttons come next and the rows of the selected group
	// last. Rows are 33.6 apart: 144, 177.6, 211.2. Later tests rely on this numbering.
	EXPECT_EQ(DumpLayout(*menu),
	          (Lines{"0 NMenuLabel - 'Groups' 1@(80.00,72.00)", "1 NMenuLabel - 'Controls: General' 1@(288.00,72.00)",
	                 "2 NMenuButton - 'Back' 6@(80.00,700.00)", "3 NMenuButton - 'Reset' 6@(288.00,700.00)",
	                 "4 NMenuButton - 'Clear' 6@(288.00,660.00)", "5 NMenuButton - 'General' 1@(80.00,144.00)",
	                 "6 NMenuButton - 'Utility' 1@(80.00,177.60)", "7 NMenuButton - 'Menus' 1@(80.00,211.20)",
	                 "8 NMenuLabel - 'These controls cannot be changed.' 1@(288.00,144.00)",
	                 "9 NMenuLabel - 'Pause: Escape' 1@(288.00,211.20)"}))
	    << "no button for the hidden groups; the fixed group's control is text two rows under the notice";
	EXPECT_EQ(menu->Underlays.Count, 1u);
	// Not bindable: the group buttons have no sideways links.
	EXPECT_EQ(menu->GetButton(5)->Links[2], -1);
	EXPECT_EQ(menu->GetButton(5)->Links[3], -1);

	// DevMode makes every group bindable.
	F.SetBool("", "DevMode", true);
	// DevMode is looked at while the widgets are built, so the page must be rebuilt before the
	// change shows.
	menu->SetUpButtons(false);
	// Without the notice the Pause row moves from index 9 to 8, becomes a button and takes the
	// first row at 144.
	EXPECT_EQ(menu->Buttons.Count, 9u) << "no notice";
	EXPECT_TRUE(menu->GetButton(8)->Selectable());
	EXPECT_EQ(menu->GetButton(8)->AnchorY, 144.0f);
}

TEST_F(ControlMenusTest, AcceptingAGroupKeepsItsButtonAndLinksWrapThroughBack)
{
	F.Open(F.Game().GetControlGroupsMenu());
	NDefaultControlGroupsMenu* menu = F.Top<NDefaultControlGroupsMenu>();
	// Accepting a group rebuilds the widgets. The selection must come through that and still point
	// at 6, the button just used, instead of going back to Back.
	menu->Select(6);
	F.Accept();
	EXPECT_EQ(menu->SelectedGroup, 1);
	EXPECT_EQ(menu->SelectedIndex, 6) << "the Utility button stays selected";
	EXPECT_EQ(Text(*menu, 1), "Controls: Utility");
	ASSERT_EQ(menu->Buttons.Count, 9u) << "one visible row; DeviceRecognition is hidden";
	// The five fixed widgets and three group buttons take 0 to 7, so 8 is the first control row.
	NMenuButton* row = menu->GetButton(8);
	EXPECT_TRUE(row->Selectable());
	EXPECT_EQ(Text(*menu, 8), "Open console: Grave, Zenkaku/Hankaku");
	EXPECT_EQ(row->AnchorX, 288.0f);
	EXPECT_EQ(row->AnchorY, 144.0f);

	// Direction is the index into Links and Target the widget reached.
	struct Link
	{
		int Widget, Direction, Target;
	};
	// B = 5, G = 3, C = 1: directions up, down, left, right.
	const Link links[] = {{2, 0, 7}, {2, 1, 5}, {2, 2, 3}, {2, 3, 3}, {3, 0, 4}, {3, 1, 5}, {3, 2, 2}, {3, 3, 2},
	                      {4, 0, 7}, {4, 1, 3}, {4, 2, 2}, {4, 3, 2}, {5, 0, 2}, {5, 1, 6}, {5, 2, 8}, {5, 3, 8},
	                      {7, 0, 6}, {7, 1, 2}, {8, 0, 2}, {8, 1, 2}, {8, 2, 5}, {8, 3, 5}};
	// The columns wrap through Back: down from the last group (7) leads to 2, and down from 2
	// leads to the first group (5). There are two columns, so left and right from 5 both reach the
	// control row 8, and both ways from 8 return to 5.
	for (const Link& l : links)
		EXPECT_EQ(menu->GetButton(l.Widget)->Links[l.Direction], l.Target)
		    << "widget " << l.Widget << " direction " << l.Direction;
}

TEST_F(ControlMenusTest, RowsShowOnlyTheInputsOfTheDeviceInUse)
{
	NControlConfig* config = NControlConfig::GetInstance();
	// The defaults are replaced by one input for each kind of device, so the row's text tells
	// which kinds passed the filter.
	config->RemoveAllInputsFromControlInGroup(N("Utility"), N("OpenConsole"));
	config->AddInputForControl(N("Utility"), N("OpenConsole"), NDefinedInput::Button(EBD_Keyboard, 62));
	config->AddInputForControl(N("Utility"), N("OpenConsole"), NDefinedInput::Button(EBD_Joystick, 2));
	config->AddInputForControl(N("Utility"), N("OpenConsole"), NDefinedInput::Button(EBD_Xbox, 0));
	NDefaultControlGroupsMenu* menu = OpenGroups("Utility");
	NInputHandler* handler = NInputHandler::GetInstance();

	EXPECT_EQ(Text(*menu, 8), "Open console: F5") << "no device open: the keyboard only";

	// A selected joystick with no controller slot stands for a plain joystick, which is not known
	// as a game controller.
	handler->SelectedJoystick = 0;
	handler->ControllerSlot = -1;
	menu->SetUpButtons(false);
	const std::string joystick = Text(*menu, 8);
	EXPECT_EQ(joystick.rfind("Open console: F5, ", 0), 0u) << joystick;
	// Inputs are joined by commas, so one comma means two inputs: the third, for the other kind of
	// pad, was left out.
	EXPECT_EQ(std::count(joystick.begin(), joystick.end(), ','), 1) << "a plain joystick: keyboard and joystick";

	// With a controller slot the same device counts as a game controller, and the pad input
	// replaces the joystick one.
	handler->ControllerSlot = 0;
	menu->SetUpButtons(false);
	const std::string pad = Text(*menu, 8);
	EXPECT_EQ(pad.rfind("Open console: F5, ", 0), 0u) << pad;
	EXPECT_EQ(std::count(pad.begin(), pad.end(), ','), 1) << "a game controller: keyboard and its own";
	EXPECT_EQ(pad.find("<img>"), std::string::npos) << "a glyph row is markup-resolved: " << pad;
	// Both texts have two entries, so the count alone would not show that the second entry changed
	// with the device.
	EXPECT_NE(joystick, pad);
	handler->SelectedJoystick = -1;
	handler->ControllerSlot = -1;

	config->RemoveAllInputsFromControlInGroup(N("Utility"), N("OpenConsole"));
	// With no device open the pad input is filtered out, and the row remains with nothing after
	// its colon, so the control can still be chosen.
	config->AddInputForControl(N("Utility"), N("OpenConsole"), NDefinedInput::Button(EBD_Xbox, 0));
	menu->SetUpButtons(false);
	EXPECT_EQ(Text(*menu, 8), "Open console: ") << "every input filtered out";
}

TEST_F(ControlMenusTest, ResetAndClearAskFirstAndClearKeepsTheFixedGroups)
{
	NControlConfig* config = NControlConfig::GetInstance();
	// Both controls are emptied first, one in a bindable group and one in a fixed group, so that a
	// restored default can be seen.
	config->RemoveAllInputsFromControlInGroup(N("Utility"), N("OpenConsole"));
	config->RemoveAllInputsFromControlInGroup(N("General"), N("Pause"));
	NDefaultControlGroupsMenu* menu = OpenGroups("Utility");

	struct Step
	{
		int Widget;
		int Answer; // 0 Yes, 1 No
		std::vector<std::string> OpenConsole;
		std::vector<std::string> Pause;
		const char* What;
	};
	// The steps build on one another: the second restores the bindings the third then clears.
	// Widget 3 is Reset and widget 4 is Clear.
	const Step steps[] = {
	    {3, 1, {}, {}, "No to reset changes nothing"},
	    {3, 0, {"Qesk_Key53", "Qesk_Key148"}, {"Qesk_Key41", "XboxStart", "Qesk_JoyButton9"}, "Yes restores"},
	    {4, 0, {}, {"Qesk_Key41", "XboxStart", "Qesk_JoyButton9"}, "Clear keeps the fixed General"},
	};
	for (const Step& s : steps)
	{
		menu->Select(s.Widget);
		F.Accept();
		F.Settle();
		NDefaultConfirmationMenu* question = F.Top<NDefaultConfirmationMenu>();
		ASSERT_NE(question, nullptr) << s.What;
		// The question stands between the button and its effect. Its first button is Yes and its
		// second No, as in Step::Answer.
		question->Select(s.Answer);
		F.Accept();
		F.Settle();
		EXPECT_EQ(Mgr()->TopMenu(), menu) << s.What;
		EXPECT_EQ(Bound("Utility", "OpenConsole"), s.OpenConsole) << s.What;
		if (s.Answer == 0)
		{
			// Pause is compared by its number of inputs: three after the restore and still three
			// after the clear, as General is a fixed group.
			EXPECT_EQ(Bound("General", "Pause").size(), s.Pause.size()) << s.What;
		}
		// Once the question closes, the selection must be on the button that asked it, not on a
		// default.
		EXPECT_EQ(menu->SelectedIndex, s.Widget) << s.What;
	}
	EXPECT_FALSE(Bound("Menus", "Accept").empty()) << "Clear keeps the fixed Menus";
}

TEST_F(ControlMenusTest, AnUnregisteredGroupGivesNoRowsAndBindsNothing)
{
	NDefaultControlGroupsMenu* menu = OpenGroups("General");
	// 42 is the index of no registered group. The page must still build its five fixed widgets and
	// the three group buttons, with an empty heading and no rows.
	menu->SelectedGroup = 42;
	menu->SetUpButtons(false);
	EXPECT_EQ(menu->Buttons.Count, 8u) << "the fixed widgets and the three group buttons";
	EXPECT_EQ(Text(*menu, 1), "");
	EXPECT_TRUE(menu->ControlButtons.Count == 0);

	NDefaultBindingMenu* binding = new NDefaultBindingMenu(N("Nowhere"), N("Jump"));
	EXPECT_NE(Text(*binding, 0).find("Controls"), std::string::npos) << "the name is asked of the game's table";
	F.Open(binding);
	// F5 (62) would be added and Backspace (42) would clear, but the group does not exist, so both
	// leave the menu open. Escape (41) needs no control and still works.
	Press(62);
	Press(42);
	EXPECT_EQ(Mgr()->TopMenu(), binding) << "nothing is bound or cleared";
	EXPECT_FALSE(binding->bDone);
	// The lookup stays null: trying to bind an unknown control does not create it.
	EXPECT_EQ(NControlConfig::GetInstance()->GetControl(N("Nowhere"), N("Jump")), nullptr);
	Press(41);
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), menu) << "Escape still leaves";
}

// ---- Capturing an input ----

TEST_F(ControlMenusTest, BindingMenuCapturesEscapeBackspaceAndAKey)
{
	RegisterMoveGroup();
	struct Case
	{
		int Scancode;
		std::vector<std::string> Fire;
		std::vector<std::string> Jump;
		const char* What;
	};
	// The starting point is Fire on 9 and Jump on 62. Capturing 62 for Fire adds it after 9 and
	// takes it from Jump, since an input serves one control of the group at a time. Capturing 9
	// again adds no second entry.
	const Case cases[] = {
	    {41, {"Qesk_Key9"}, {"Qesk_Key62"}, "Escape closes, nothing changed"},
	    {42, {}, {"Qesk_Key62"}, "Backspace leaves the control unbound"},
	    {62, {"Qesk_Key9", "Qesk_Key62"}, {}, "F5 is added and leaves the other control"},
	    {9, {"Qesk_Key9"}, {"Qesk_Key62"}, "a key the control has stays listed once"},
	};
	for (const Case& c : cases)
	{
		NControlConfig* config = NControlConfig::GetInstance();
		// Bindings are put back for each case, because the case before has changed them.
		config->RemoveAllInputsFromControlInGroup(N("Gameplay"), N("Fire"));
		config->RemoveAllInputsFromControlInGroup(N("Gameplay"), N("Jump"));
		config->AddInputForControl(N("Gameplay"), N("Fire"), NDefinedInput::Button(EBD_Keyboard, 9));
		config->AddInputForControl(N("Gameplay"), N("Jump"), NDefinedInput::Button(EBD_Keyboard, 62));
		NGameMenu* binding = F.Game().GetControlBindingsMenu(N("Gameplay"), N("Fire"));
		// Both are checked before the menu is opened: the locks are set as soon as the menu is
		// made, so the first frame already has them.
		EXPECT_TRUE(binding->bCancelLocked) << c.What;
		EXPECT_TRUE(F.Game().bConsoleToggleBlocked) << c.What;
		F.Open(binding);
		EXPECT_EQ(binding->SelectedIndex, 0);
		Press(c.Scancode);
		F.Settle();
		EXPECT_EQ(Mgr()->TopMenu(), nullptr) << c.What;
		// The block on the console key must be lifted however the menu is left: by Escape, by
		// Backspace or by a captured key.
		EXPECT_FALSE(F.Game().bConsoleToggleBlocked) << "the console key works again: " << c.What;
		EXPECT_EQ(Bound("Gameplay", "Fire"), c.Fire) << c.What;
		EXPECT_EQ(Bound("Gameplay", "Jump"), c.Jump) << c.What;
	}
}

TEST_F(ControlMenusTest, BindingMenuTextCancelAndConsoleKey)
{
	NGameMenu* binding = F.Game().GetControlBindingsMenu(N("Utility"), N("OpenConsole"));
	EXPECT_EQ(Text(*binding, 0), "Press an input for\nOpen console.\nEscape: keep as is.\nBackspace: clear it.");
	EXPECT_EQ(binding->GetButton(0)->Pin, Pin_Top);
	F.Open(binding);
	F.Cancel();
	F.Settle();
	// Cancel may be the very input the player wants to bind, so the menu leaves through its own
	// Escape handling instead.
	EXPECT_EQ(Mgr()->TopMenu(), binding) << "Cancel does not close it";
	// Emptied first, so the list afterwards holds just the captured key and none of the defaults.
	NControlConfig::GetInstance()->RemoveAllInputsFromControlInGroup(N("Utility"), N("OpenConsole"));
	Press(53);
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), nullptr);
	EXPECT_EQ(Bound("Utility", "OpenConsole"), (std::vector<std::string>{"Qesk_Key53"}));
}

TEST_F(ControlMenusTest, TheConsoleKeyBindsWhileTheMenuIsOpenAndOpensTheConsoleOnceItIsGone)
{
	NBaseGame& game = F.Game();
	game.Console.bOpen = false;
	F.Open(game.GetControlBindingsMenu(N("Utility"), N("OpenConsole")));
	// One frame in the main loop's order with the grave key (scancode 53) down or up: the controls
	// read the snapshot, the menus update and draw, then the console key is looked at.
	auto frame = [&game, this](bool down)
	{
		NInputHandler* handler = NInputHandler::GetInstance();
		// The current state becomes the previous one before the new state is set, so a key held
		// over two frames is a press in the first of them alone.
		handler->PreviousState.Keys[53] = handler->CurrentState.Keys[53];
		handler->CurrentState.Keys[53] = down ? 1 : 0;
		NControlConfig::GetInstance()->Tick(0.016f, F.T, 1);
		F.T += 0.016f;
		Mgr()->Update(F.T);
		// This comes after the menu update, so the menu has already captured the key when the
		// console looks at it. The block must still hold at that moment, or one press would do
		// both.
		game.update_engine();
	};
	frame(true);
	F.Settle();
	EXPECT_FALSE(game.Console.bOpen) << "the key the menu captures does not open the console";
	EXPECT_EQ(Mgr()->TopMenu(), nullptr);
	// The control had 53 and then 148. Capturing 53 again takes it out and adds it at the end, so
	// the order turns round and the count stays at two.
	EXPECT_EQ(Bound("Utility", "OpenConsole"), (std::vector<std::string>{"Qesk_Key148", "Qesk_Key53"}))
	    << "captured like any key: moved to the end of the list";
	// The key must be up for one frame first: without this the next call would be a held key and
	// not a new press.
	frame(false);
	frame(true);
	EXPECT_TRUE(game.Console.bOpen) << "the console key works again once the menu is gone";
	// Closes the console again, so the game is left as the test found it.
	game.Console.Toggle();
}

TEST_F(ControlMenusTest, BindingMenuStoresTheDefinedInputOfATranslatedDevice)
{
	RegisterMoveGroup();
	NGameMenu* binding = F.Game().GetControlBindingsMenu(N("Gameplay"), N("Fire"));
	F.Open(binding);
	// The selected device (none here) answers the key 10 where the layout names key 9.
	NInputTranslator::GetInstance()->AddTranslationForSelectedDevice(NDefinedInput::Button(EBD_Keyboard, 9),
	                                                                 NDefinedInput::Button(EBD_Keyboard, 10));
	NControlConfig::GetInstance()->RemoveAllInputsFromControlInGroup(N("Gameplay"), N("Fire"));
	// Key 10 goes down, but the binding stored is key 9, the input the layout names. The binding
	// therefore keeps its meaning when another device with other translations is used.
	Press(10);
	F.Settle();
	EXPECT_EQ(Bound("Gameplay", "Fire"), (std::vector<std::string>{"Qesk_Key9"}));
	NInputTranslator::GetInstance()->ClearTranslationsForSelectedDevice();
}

// ---- Mouse ----

TEST_F(ControlMenusTest, MousePageShowsTheSignedSpeedAndCentresItsUnderlay)
{
	NGameMenu* mouse = F.Game().GetMouseControlsMenu();
	ASSERT_NE(dynamic_cast<NDefaultMouseMenu*>(mouse), nullptr);
	const Lines layout = DumpLayout(*mouse);
	ASSERT_EQ(layout.size(), 4u);
	EXPECT_EQ(layout[0], "0 NMenuButton - 'Back' 0@(512.00,576.00)");
	EXPECT_EQ(Text(*mouse, 1), "Mouse speed");
	// Without a font the bar has no travel and reads its minimum; the text shows the signed format.
	EXPECT_EQ(Text(*mouse, 2), "-5.00");
	// The slider has no text of its own: the caption and the value are the separate labels 1 and
	// 2.
	EXPECT_EQ(layout[3], "3 NConfigSlider - '' 4@(332.80,320.00)");
	ASSERT_EQ(mouse->Underlays.Count, 1u);
	// The underlay must reach at least 960 of the 1024 units and be centred at 512, although the
	// slider starts left of the middle.
	EXPECT_GE(mouse->Underlays.Data[0]->Width, 960.0f);
	EXPECT_EQ(mouse->Underlays.Data[0]->AnchorX, 512.0f);
	F.Open(mouse);
	mouse->Select(3);
	F.Accept();
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), mouse) << "Accept on the slider leaves the page open";
	mouse->Select(0);
	F.Accept();
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), nullptr);
}

// ---- Joysticks ----

TEST_F(ControlMenusTest, JoystickPageWithoutAPadOffersNoneAndStepsTheGlyphStyle)
{
	F.Open(F.Game().GetJoysticksMenu());
	NDefaultJoysticksMenu* menu = F.Top<NDefaultJoysticksMenu>();
	ASSERT_NE(menu, nullptr);
	// With no pad connected the device list has one entry, for keyboard and mouse, and it is
	// marked as selected. Back, Spinner_Override and Wizard come before it, so devices start at
	// index 3.
	EXPECT_EQ(DumpLayout(*menu),
	          (Lines{"0 NMenuButton - 'Back' 7@(512.00,672.00)",
	                 "1 NMenuButton Spinner_Override '< Button style: Automatic >' 7@(512.00,532.00)",
	                 "2 NMenuButton Wizard 'Teach a controller' 7@(512.00,602.00)",
	                 "3 NMenuButton - '[Selected] None (keyboard and mouse)' 1@(96.00,168.80)",
	                 "4 NMenuLabel - 'Controllers' 1@(96.00,96.00)"}));
	ASSERT_EQ(menu->Underlays.Count, 2u);
	for (uint32_t i = 0; i < 2; ++i)
	{
		EXPECT_GE(menu->Underlays.Data[i]->Width, 960.0f) << i;
		EXPECT_EQ(menu->Underlays.Data[i]->AnchorX, 512.0f) << i;
	}
	EXPECT_EQ(menu->GetButton(1)->ClickKind, Click_Horizontal);

	struct Spin
	{
		// A pointer to one of the fixture's input methods, so a table row can say which button is
		// pressed.
		void (settingstest::MenusFixture::*Press)();
		int Choice;
		const char* Stored;
		const char* Caption;
	};
	// The rows continue from one another. The four styles form a ring: left from Automatic (0)
	// wraps to Generic (3), right from there returns to 0, and Accept steps forward like right
	// does.
	const Spin spins[] = {{&settingstest::MenusFixture::Left, 3, "gen", "< Button style: Generic >"},
	                      {&settingstest::MenusFixture::Right, 0, "", "< Button style: Automatic >"},
	                      {&settingstest::MenusFixture::Accept, 1, "xbox", "< Button style: Xbox style >"},
	                      {&settingstest::MenusFixture::Right, 2, "ps", "< Button style: PlayStation style >"}};
	F.SelectNamed("Spinner_Override");
	for (const Spin& s : spins)
	{
		(F.*s.Press)();
		EXPECT_EQ(menu->GlyphChoice, s.Choice);
		EXPECT_EQ(NConfigFile::GetInstance()->GetVariableValue_String(N("Input"), N("GlyphSet")),
		          s.Stored[0] != '\0' ? N(s.Stored) : NHashedString(""));
		EXPECT_EQ(Text(*menu, 1), s.Caption);
		EXPECT_EQ(menu->SelectedIndex, 1) << "left and right stay on the spinner";
	}

	// "None" stores no device (the empty text, never the null name "NULL") and gives up the preferred
	// controller.
	F.SetBool("Input", "UsePreferredController", true);
	// Entry 3 is the one without a device. The preferred-controller setting was switched on just
	// before, so finding it off shows that this choice cleared it.
	menu->Select(3);
	F.Accept();
	EXPECT_EQ(NConfigFile::GetInstance()->GetVariableValue_String(N("Input"), N("Controller")), gEmptyStr);
	EXPECT_FALSE(NConfigFile::GetInstance()->GetVariableValue_Bool(N("Input"), N("UsePreferredController")));
	EXPECT_EQ(Text(*menu, 3), "[Selected] None (keyboard and mouse)");
	EXPECT_EQ(menu->SelectedIndex, 3);

	menu->Select(2);
	F.Accept();
	F.Settle();
	EXPECT_NE(F.Top<NGlyphWizardMenu>(), nullptr) << "Wizard opens the glyph wizard";
}

// ---- The glyph wizard ----

class GlyphWizardTest : public ControlMenusTest
{
protected:
	void SetUp() override
	{
		// The base SetUp must come first, as it makes the controls the pages use. The joystick
		// page is opened below the wizard so that a test can see whether closing the wizard takes
		// the page along.
		ControlMenusTest::SetUp();
		F.Game().FrameDelta = 0.1f;
		F.Open(F.Game().GetJoysticksMenu());
		Joysticks = Mgr()->TopMenu();
		F.Open(new NGlyphWizardMenu());
		Wizard = F.Top<NGlyphWizardMenu>();
		// The wizard must be open by now, as it makes the input handler whose snapshots are filled
		// here.
		ReleaseButtons();
	}
	// Sixteen released joystick buttons in both snapshots of the handler the wizard made.
	void ReleaseButtons()
	{
		// Both lists are emptied and filled alike, so no button reads as changed. Sixteen entries
		// make the indices 0 to 15 valid for Button.
		Handler()->CurrentState.JoyButtons.clear();
		Handler()->PreviousState.JoyButtons.clear();
		for (int i = 0; i < 16; ++i)
		{
			Handler()->CurrentState.JoyButtons.push(0);
			Handler()->PreviousState.JoyButtons.push(0);
		}
	}
	NInputHandler* Handler() { return NInputHandler::GetInstance(); }
	// One drawn frame.
	void Frame()
	{
		// The menu clock moves a whole second per frame, while the wizard's guard against repeated
		// buttons follows FrameDelta. The two times are independent of each other.
		Mgr()->Update(F.T);
		F.T += 1.0f;
	}
	// The key or joystick button goes down for one frame and is released in the next.
	void Key(int scancode)
	{
		// Unlike Press, this runs exactly two frames, one with the key down and one with it
		// released, and then clears both snapshots. The wizard's step can thus be checked without
		// a Settle moving time on.
		Handler()->CurrentState.Keys[scancode] = 1;
		Frame();
		Handler()->PreviousState.Keys[scancode] = 1;
		Handler()->CurrentState.Keys[scancode] = 0;
		Frame();
		Handler()->PreviousState.Keys[scancode] = 0;
	}
	void Button(int index)
	{
		// The same two frames as for a key, on the joystick list. The index must be below 16.
		Handler()->CurrentState.JoyButtons.Data[index] = 1;
		Frame();
		Handler()->PreviousState.JoyButtons.Data[index] = 1;
		Handler()->CurrentState.JoyButtons.Data[index] = 0;
		Frame();
		Handler()->PreviousState.JoyButtons.Data[index] = 0;
	}
	uint32_t Translations()
	{
		return NInputTranslator::GetInstance()->GetTranslationsForSelectedDevice().translations.Count;
	}

	NGameMenu* Joysticks = nullptr;
	NGlyphWizardMenu* Wizard = nullptr;
};

TEST_F(GlyphWizardTest, WithoutAControllerTheJoystickStepsAreAsked)
{
	// The steps and the answers are parallel lists of the same length.
	ASSERT_EQ(Wizard->Mappings.Count, 24u);
	EXPECT_EQ(Wizard->Answers.Count, 24u);
	EXPECT_TRUE(Wizard->bCancelLocked);
	EXPECT_TRUE(F.Game().bConsoleToggleBlocked);
	EXPECT_TRUE(Wizard->Mappings.Data[0].input == NDefinedInput::Button(EBD_Joystick, 1));
	// Mappings differ in kind: step 0 expects a button, step 4 the hat pushed along negative Y,
	// and step 12 is shown as an axis.
	EXPECT_TRUE(Wizard->Mappings.Data[4].input == NDefinedInput::Axis(EIA_JoyPOVHatY, -1.0f));
	EXPECT_EQ(Wizard->Mappings.Data[12].promptKind, EIT_Axis);
	EXPECT_EQ(std::string(Wizard->Mappings.Data[23].name.getString()), "start");
	EXPECT_EQ(std::string(Wizard->GuideLabel->Text.getString()), "Now press the button shown below:");
	// "meaning." has eight characters, so the one looked at is the next after it. A real line
	// break there shows that the escape in the text was resolved.
	EXPECT_EQ(Wizard->FooterText.getString()[std::string(Wizard->FooterText.getString()).find("meaning.") + 8], '\n');

	Key(9);
	Key(40);
	EXPECT_EQ(Wizard->CurrentStep, 0) << "keys never answer";
	// A left click, then a wide sweep of the mouse, each held over a frame.
	for (int sweep = 0; sweep < 2; ++sweep)
	{
		// The first round holds the left button and the second moves the mouse by 60 in x, so
		// clicking and moving are tested apart.
		Handler()->CurrentState.Mouse.buttons = sweep == 0 ? SDL_BUTTON_LMASK : 0u;
		Handler()->CurrentState.Mouse.x = sweep == 1 ? 60 : 0;
		Frame();
		// The held state becomes the previous one and the current one is cleared, which makes the
		// next frame the release. The wizard must ignore that half as well.
		Handler()->PreviousState.Mouse = Handler()->CurrentState.Mouse;
		Handler()->CurrentState.Mouse = QeskMouseState();
		Frame();
		Handler()->PreviousState.Mouse = QeskMouseState();
	}
	EXPECT_EQ(Wizard->CurrentStep, 0) << "the mouse never answers";
	F.Cancel();
	Frame();
	EXPECT_EQ(Mgr()->TopMenu(), Wizard) << "Cancel does not close the wizard";
}

TEST_F(GlyphWizardTest, TheSameButtonTwiceQuicklyAnswersOneStepTwoButtonsTwo)
{
	// A press and its release take two frames of 0.05 s.
	F.Game().FrameDelta = 0.05f;
	// Step 0 is answered here. The press and release take 0.1 s, so the second press of button 5
	// still falls inside the guard of 0.2 s and is dropped.
	Button(5);
	EXPECT_EQ(Wizard->CurrentStep, 1);
	Button(5);
	EXPECT_EQ(Wizard->CurrentStep, 1) << "the same button within 0.2 s";
	Button(6);
	EXPECT_EQ(Wizard->CurrentStep, 2) << "another button at once";
	// The release of button 6 has already used 0.05 s, and four more frames add 0.2 s, so the
	// guard has run out before 6 is pressed again.
	for (int i = 0; i < 4; ++i)
		Frame();
	Button(6);
	EXPECT_EQ(Wizard->CurrentStep, 3) << "the same button once the guard ran out";
}

TEST_F(GlyphWizardTest, SkippingEveryStepLeavesNoTranslationAndClosesOnlyTheWizard)
{
	NInputTranslator::GetInstance()->AddTranslationForSelectedDevice(NDefinedInput::Button(EBD_Joystick, 1),
	                                                                 NDefinedInput::Button(EBD_Joystick, 7));
	// Backspace (42) skips a step. One translation was set before, so a count of 0 at the end
	// shows that a finished run replaces the old list even when it has nothing to add.
	for (int i = 0; i < 24; ++i)
		Key(42);
	EXPECT_EQ(Wizard->CurrentStep, 24);
	EXPECT_EQ(std::string(Wizard->GuideLabel->Text.getString()), "");
	EXPECT_EQ(std::string(Wizard->GlyphLabel->Text.getString()), "");
	EXPECT_EQ(Translations(), 0u);
	// Escape during the closing fade must not queue a second close.
	Key(41);
	F.Settle();
	// A second close would have hit the menu below, so the joystick page still being on top shows
	// that Escape was ignored during the fade.
	EXPECT_EQ(Mgr()->TopMenu(), Joysticks) << "the joystick page stays";
	EXPECT_FALSE(F.Game().bConsoleToggleBlocked);
}

TEST_F(GlyphWizardTest, DifferingAnswersBecomeTranslationsAndEscapeKeepsThePreviousOnes)
{
	Button(5); // "a" expected joystick button 1
	Button(1); // "b" expected 2
	// The other 22 steps are skipped and must add nothing, so the list holds exactly the two
	// answers that differ from the layout.
	for (int i = 2; i < 24; ++i)
		Key(42);
	const NTranslatedDevice& device = NInputTranslator::GetInstance()->GetTranslationsForSelectedDevice();
	ASSERT_EQ(device.translations.Count, 2u);
	// defInput is what the layout names and newInput what the player pressed. Button 1 appears
	// once on each side, so the direction of a pair matters.
	EXPECT_TRUE(device.translations.Data[0].defInput == NDefinedInput::Button(EBD_Joystick, 1));
	EXPECT_TRUE(device.translations.Data[0].newInput == NDefinedInput::Button(EBD_Joystick, 5));
	EXPECT_TRUE(device.translations.Data[1].defInput == NDefinedInput::Button(EBD_Joystick, 2));
	EXPECT_TRUE(device.translations.Data[1].newInput == NDefinedInput::Button(EBD_Joystick, 1));
	F.Settle();
	ASSERT_EQ(Mgr()->TopMenu(), Joysticks);

	// A second visit stopped with Escape changes nothing.
	F.Open(new NGlyphWizardMenu());
	Wizard = F.Top<NGlyphWizardMenu>();
	ReleaseButtons();
	Button(3);
	Key(41);
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), Joysticks);
	// The answer given with button 3 was held by the wizard alone. Leaving early drops it, and the
	// two translations from the first visit stay.
	EXPECT_EQ(Translations(), 2u);
}

// ---- Language ----

class LanguageMenuTest : public ControlMenusTest
{
protected:
	// A language folder of the user's with its "Startup" table.
	void AddLanguage(const char* name, const char* caption, const char* sample)
	{
		char folder[NFILEIO_PATH_SIZE];
		ASSERT_TRUE(GetLocalAppDataPath(folder, F.Game().GetLocalAppDataPathName(),
		                                F.Game().GetLocalizationFolderName(), true));
		const std::string path = std::string(folder) + name;
		// Home.Write takes a path relative to the temporary folder, so that prefix and the slash
		// after it (the + 1) are cut off. The folder name already ends in a slash, which is why
		// the language is appended directly.
		Home.Write(path.substr(Home.Path().size() + 1) + "/Startup.txt",
		           std::string("Autoglottonym = ") + caption + "\nSplashText = " + sample + "\n");
	}
	NDefaultLanguageMenu* Open()
	{
		F.Open(F.Game().GetLanguageMenu());
		return F.Top<NDefaultLanguageMenu>();
	}

	// The temporary data home is made before SetUp runs and goes after TearDown, so the language
	// folders written by one test are not found by the next.
	testsupport::TempDataHome Home;
};

TEST_F(LanguageMenuTest, TheColumnIsCentredForAnyNumberOfLanguages)
{
	NDefaultLanguageMenu* alone = Open();
	ASSERT_NE(alone, nullptr);
	// The column runs from 229 to 539 and is centred on 384. Each added language makes it 36.4
	// longer, half above and half below: with two, the top is 192.6 and the bottom 575.4.
	EXPECT_EQ(DumpLayout(*alone),
	          (Lines{"0 NMenuButton LANG_English 'English' 0@(512.00,229.00)", "1 NMenuLabel - '' 0@(512.00,365.80)",
	                 "2 NMenuButton Help 'Help' 0@(512.00,502.60)", "3 NMenuButton Back 'Back' 0@(512.00,539.00)"}));
	EXPECT_EQ(alone->Underlays.Count, 3u);
	EXPECT_EQ(alone->SplashUnderlay->Width, 960.0f);
	// The page is closed before the folders are written, since the list of languages belongs to
	// the page that was opened and a new one has to pick them up.
	Mgr()->CloseMenu(MenuNav_Back);
	F.Settle();

	AddLanguage("Brollish", "Brollo", "Fo\\nbar");
	AddLanguage("Vantic", "Vantiko", "Zel");
	NDefaultLanguageMenu* two = Open();
	const Lines layout = DumpLayout(*two);
	ASSERT_EQ(layout.size(), 6u);
	EXPECT_EQ(layout[0], "0 NMenuButton LANG_English 'English' 0@(512.00,192.60)");
	EXPECT_EQ(layout[1], "1 NMenuButton LANG_Brollish 'Brollo' 0@(512.00,229.00)");
	EXPECT_EQ(layout[2], "2 NMenuButton LANG_Vantic 'Vantiko' 0@(512.00,265.40)");
	EXPECT_EQ(layout[3], "3 NMenuLabel - '' 0@(512.00,402.20)");
	EXPECT_EQ(layout[4], "4 NMenuButton Help 'Help' 0@(512.00,539.00)");
	EXPECT_EQ(layout[5], "5 NMenuButton Back 'Back' 0@(512.00,575.40)");

	// The sample follows the cursor: the language's own text, nothing on English or Help.
	struct Hover
	{
		int Index;
		const char* Sample;
	};
	// The order goes from a language to Help and back again, so the sample must be both cleared
	// and shown anew. "Fo\\nbar" was written to the file with a backslash and an n, and arrives as
	// a line break.
	const Hover hovers[] = {{0, ""}, {1, "Fo\nbar"}, {2, "Zel"}, {4, ""}, {1, "Fo\nbar"}, {0, ""}};
	for (const Hover& h : hovers)
	{
		two->Select(h.Index);
		F.Settle();
		EXPECT_EQ(std::string(two->SplashLabel->Text.getString()), h.Sample) << h.Index;
		EXPECT_EQ(two->LastHoveredIndex, h.Index);
	}
}

TEST_F(LanguageMenuTest, ChoosingALanguageStoresItClosesEveryMenuAndReopensTheTitle)
{
	AddLanguage("Brollish", "Brollo", "Fo");
	// The title is open below the language menu, which is the condition for bringing it back after
	// the choice.
	F.Open(F.Game().GetTitleScreenMenu(false));
	NDefaultLanguageMenu* menu = Open();
	menu->Select(1);
	F.Accept();
	F.Settle();
	// The folder name is stored, not the caption "Brollo" that the button shows.
	EXPECT_EQ(NConfigFile::GetInstance()->GetVariableValue_String(gNullStr, N("Language")), N("Brollish"));
	EXPECT_FALSE(NLocMgr::GetInstance()->bXOut);
	const std::vector<std::string>& log = F.Game().Log;
	EXPECT_NE(std::find(log.begin(), log.end(), "title 1"), log.end()) << "the title screen comes back";
	ASSERT_NE(Mgr()->TopMenu(), nullptr);
	EXPECT_TRUE(Mgr()->TopMenu()->IsTitleScreenMenu());
	// Brollish has a Startup table and nothing else, so the title's own text still comes from the
	// English tables.
	EXPECT_EQ(Mgr()->TopMenu()->GetButton(0)->Text.getString(), std::string("New Game"));

	// From the pause side (no title open) English closes every menu and stores the empty name.
	Mgr()->CloseAll(MenuNav_Back);
	F.Settle();
	menu = Open();
	// Index 0 is English. No title was open this time, so nothing is reopened and the top menu
	// stays null.
	menu->Select(0);
	F.Accept();
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), nullptr);
	EXPECT_EQ(NConfigFile::GetInstance()->GetVariableValue_String(gNullStr, N("Language")), NHashedString(""));
}

TEST_F(LanguageMenuTest, HelpExportsTheTablesAndClosesWithItsMessage)
{
	NDefaultLanguageMenu* menu = Open();
	// With English as the single language, index 1 is the sample label and 2 is Help.
	menu->Select(2);
	F.Accept();
	F.Settle();
	NDefaultLanguageHelpMenu* help = F.Top<NDefaultLanguageHelpMenu>();
	ASSERT_NE(help, nullptr);
	EXPECT_EQ(DumpLayout(*help), (Lines{"0 NMenuButton Export 'Export' 0@(320.00,640.00)",
	                                    "1 NMenuButton Back 'Back' 0@(704.00,640.00)"}));
	ASSERT_EQ(help->Underlays.Count, 1u);
	EXPECT_EQ(help->Underlays.Data[0]->Width, 1024.0f);
	const std::string text = help->HelpText.getString();
	// The placeholder has been filled in: the project name stands at the start of the text and no
	// "%s" is left.
	EXPECT_EQ(text.find("%s"), std::string::npos);
	EXPECT_EQ(text.rfind(F.Game().GetProjectName(), 0), 0u) << text;
	EXPECT_NE(text.find('\n'), std::string::npos) << "escape sequences resolved";

	help->Select(0);
	F.Accept();
	F.Settle();
	NDefaultMessageBoxMenu* box = F.Top<NDefaultMessageBoxMenu>();
	ASSERT_NE(box, nullptr);
	char folder[NFILEIO_PATH_SIZE];
	ASSERT_TRUE(
	    GetLocalAppDataPath(folder, F.Game().GetLocalAppDataPathName(), F.Game().GetLocalizationFolderName(), false));
	const std::string english = std::string(folder) + "English/";
	EXPECT_EQ(std::string(box->MessageLabel->Text.getString()), "The string tables were written to:\n" + english);
	// The exported file must equal the engine's own table byte for byte, so a translator starts
	// from the full English text.
	EXPECT_EQ(testsupport::ReadFile(english + "Menus.txt"),
	          testsupport::ReadFile(testsupport::SourcePath("content/engine/Menus.txt").c_str()));
	// One Cancel closes two menus, the message and the help page below it, and the language menu
	// comes up again.
	F.Cancel();
	F.Settle();
	EXPECT_EQ(Mgr()->TopMenu(), menu) << "the box and the help close together";
	EXPECT_EQ(menu->SelectedIndex, 0) << "back on English";
}

TEST_F(LanguageMenuTest, ALongUserFolderIsWrittenToAndNamedWhole)
{
	// Two long folder names put the localization folder far past 260 bytes.
	const std::string home = Home.Path() + "/" + std::string(200, 'd') + "/" + std::string(200, 'e');
	// Set after the fixture has made its own data home. Paths asked for from here on start with
	// the long one.
	setenv("XDG_DATA_HOME", home.c_str(), 1);
	Open()->Select(2);
	F.Accept();
	F.Settle();
	F.Top<NDefaultLanguageHelpMenu>()->Select(0);
	F.Accept();
	F.Settle();
	NDefaultMessageBoxMenu* box = F.Top<NDefaultMessageBoxMenu>();
	ASSERT_NE(box, nullptr);
	// The expected path is put together by hand instead of with GetLocalAppDataPath, so a path cut
	// short by that function could not hide on both sides of the comparison.
	const std::string english = home + "/" + F.Game().GetPublisherName() + "/" + F.Game().GetLocalAppDataPathName() +
	                            "/" + F.Game().GetLocalizationFolderName() + "English/";
	ASSERT_GT(english.size(), 400u);
	EXPECT_EQ(std::string(box->MessageLabel->Text.getString()), "The string tables were written to:\n" + english);
	EXPECT_EQ(testsupport::ReadFile(english + "Menus.txt"),
	          testsupport::ReadFile(testsupport::SourcePath("content/engine/Menus.txt").c_str()))
	    << "the tables are where the message says";
	// A path that lost its beginning would leave an "English" folder relative to the working
	// folder.
	EXPECT_FALSE(testsupport::Exists("English")) << "nothing beside the working folder";
}

namespace
{

// A global, because the callback assigned in the test captures nothing and needs a counter it can
// reach.
int gLanguageCallbacks = 0;

// Counts the notices of a language change.
class CountingLangSens : public NLangSens
{
public:
	void OnLanguageChanged() override { ++Notices; }
	int Notices = 0;
};

} // namespace

TEST_F(LanguageMenuTest, TheCurrentLanguageReloadsAndNotifiesWithoutTheChangeCallback)
{
	AddLanguage("Brollish", "Brollo", "Fo");
	ConfigVariable* language = NConfigFile::GetInstance()->Access(gNullStr, N("Language"));
	ASSERT_NE(language, nullptr);
	gLanguageCallbacks = 0;
	language->Callback = []() { ++gLanguageCallbacks; };
	CountingLangSens prompt;
	// The first visit changes English to Brollish, which gives one callback and one notice. The
	// second picks Brollish again: the variable keeps its value, so the callback count stays at 1,
	// while the notice count goes to 2.
	for (int visit = 1; visit <= 2; ++visit)
	{
		NDefaultLanguageMenu* menu = Open();
		menu->Select(1);
		F.Accept();
		F.Settle();
		EXPECT_EQ(prompt.Notices, visit) << "every choice notifies";
		EXPECT_EQ(gLanguageCallbacks, 1) << "only the first choice changed the variable";
	}
	// The variable belongs to the shared configuration and outlives this test, so the callback is
	// removed.
	language->Callback = nullptr;
}

TEST_F(LanguageMenuTest, ACachedPromptTurnsToTheChosenLanguagesText)
{
	AddLanguage("Brollish", "Brollo", "Fo");
	char folder[NFILEIO_PATH_SIZE];
	ASSERT_TRUE(
	    GetLocalAppDataPath(folder, F.Game().GetLocalAppDataPathName(), F.Game().GetLocalizationFolderName(), false));
	const std::string input = std::string(folder) + "Brollish/Input.txt";
	// The table is sectioned by device and uses the same key names as the bindings. It is written
	// before the prompt is first read, so a change in the text later can come from the language
	// alone.
	Home.Write(input.substr(Home.Path().size() + 1), "[Keyboard]\nQesk_Key41 = Fluchto\n");
	NCachedControlString prompt;
	prompt.group = N("General");
	prompt.control = N("Pause");
	prompt.brackets = true;
	bool changed = false;
	ASSERT_EQ(std::string(prompt.GetString(&changed)->getString()), "[Escape]");
	// Nothing has changed since the first call, so the text comes from the cache and the flag must
	// be set to false, not merely left alone.
	prompt.GetString(&changed);
	EXPECT_FALSE(changed) << "cached";

	NDefaultLanguageMenu* menu = Open();
	menu->Select(1);
	F.Accept();
	F.Settle();
	// The prompt object is the same as before and was not touched, so the new text shows that the
	// language notice reached it.
	EXPECT_EQ(std::string(prompt.GetString(&changed)->getString()), "[Fluchto]");
	EXPECT_TRUE(changed) << "the language menu's notice dropped the cached text";

	menu = Open();
	menu->Select(0);
	F.Accept();
	F.Settle();
	EXPECT_EQ(std::string(prompt.GetString(&changed)->getString()), "[Escape]") << "back to English";
}
