// The joystick page and the glyph wizard with SDL's virtual pads: the rows of two plain pads, choosing
// one (its identifier stored and its row marked), the identifiers shown on request, and the wizard's
// choice of steps by the way the selected pad is driven; and the binding menu fed by real keys sent
// with xdotool into a focused window.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "SettingsMenusTestSupport.h"
#include "app/NDefaultBindingMenu.h"
#include "app/NDefaultControlGroupsMenu.h"
#include "app/NDefaultJoysticksMenu.h"
#include "app/NGlyphWizardMenu.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "input/NInputTranslator.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuMgr.h"

namespace
{

// Explicit conversion for calls that take hashed names, so the tests can pass plain literals.
NHashedString N(const char* text)
{
	return NHashedString(text);
}

// SetUp puts the shared singletons into a known state: string files loaded, no controller stored,
// no preferred controller. Each test then attaches its pads as locals of the test body, so they
// are already destroyed when TearDown runs.
class JoysticksPadTest : public testing::Test
{
protected:
	void SetUp() override
	{
		inputtest::InitSDL();
		NLocMgr::GetInstance()->AddStringFile("EngineControls.txt");
		NLocMgr::GetInstance()->AddStringFile("Input.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		NConfigFile* config = NConfigFile::GetInstance();
		// The config object is a singleton that outlives a test. Clearing the stored controller
		// keeps an identifier saved by one test from affecting the selection in the next.
		ASSERT_TRUE(config->SetVariableValue(N("Input"), N("Controller"), ""));
		F.SetBool("Input", "UsePreferredController", false);
	}
	void TearDown() override
	{
		// The menus go before the input state is reset, while the fixture member F outlives both
		// steps because members are destroyed after TearDown.
		NMenuMgr::DestroyInstance();
		inputtest::ResetInput();
	}
	// Reads the label from whatever menu is on top at the moment of the call. There is no null
	// check, so a menu must be open and the index must be one of its buttons.
	std::string Text(int index) { return NMenuMgr::GetInstance()->TopMenu()->GetButton(index)->Text.getString(); }

	settingstest::MenusFixture F;
};

} // namespace

TEST_F(JoysticksPadTest, TwoPadsAreListedAndTheChosenOneIsStoredAndMarked)
{
	// The order of creation matters: the first pad becomes device 0 and row 3, the second device 1
	// and row 4. The first two numbers come back in the identifier checked further down.
	inputtest::VirtualPad first(0x1234, 0x0001, 2, 12, 1, "Alpha Stick");
	inputtest::VirtualPad second(0x1234, 0x0002, 2, 12, 1, "Beta Stick");
	ASSERT_GE(second.DeviceIndex(), 0) << SDL_GetError();
	F.Open(F.Game().GetJoysticksMenu());
	NDefaultJoysticksMenu* menu = F.Top<NDefaultJoysticksMenu>();
	ASSERT_NE(menu, nullptr);
	// Pad rows start at button 3 and are 36.4 apart: 168.8, 168.8 + 36.4 = 205.2, 205.2 + 36.4 =
	// 241.6. With two pads the third of these rows is the "None" entry.
	const std::vector<float> rows = {168.8f, 205.2f, 241.6f};
	ASSERT_EQ(menu->Buttons.Count, 7u);
	for (int i = 0; i < 3; ++i)
		EXPECT_FLOAT_EQ(menu->GetButton(3 + i)->AnchorY, rows[i]) << i;
	EXPECT_EQ(Text(3), "Alpha Stick");
	EXPECT_EQ(Text(4), "Beta Stick");
	EXPECT_EQ(Text(5), "[Selected] None (keyboard and mouse)");

	menu->Select(4);
	F.Accept();
	NInputHandler* handler = NInputHandler::GetInstance();
	// Device indices count from zero, so row 4 less the three buttons before the pads gives device
	// 1.
	ASSERT_EQ(handler->SelectedJoystick, 1);
	EXPECT_EQ(NConfigFile::GetInstance()->GetVariableValue_String(N("Input"), N("Controller")),
	          handler->GetSelectedJoystickGUID());
	EXPECT_EQ(Text(4), "[Selected] Beta Stick");
	EXPECT_EQ(Text(5), "None (keyboard and mouse)");
	// Accepting moves the "[Selected]" marker from row 5 to row 4 but must leave the highlight
	// where the user had it.
	EXPECT_EQ(menu->SelectedIndex, 4);

	F.SetBool("Input", "ShowDeviceGUIDs", true);
	// The labels are made when the buttons are built, so the changed setting shows after a
	// rebuild. Vendor 0x1234 and product 0x0001 then appear as 12340001 in the text of the first
	// pad.
	menu->SetUpButtons(false);
	EXPECT_EQ(Text(3), "Alpha Stick (gen, 12340001_ff)");

	// Row 5 is the "None" entry. Choosing it must undo both effects of the earlier choice: the
	// handler's index goes back to -1 and the stored identifier becomes empty.
	menu->Select(5);
	F.Accept();
	EXPECT_EQ(handler->SelectedJoystick, -1);
	EXPECT_EQ(NConfigFile::GetInstance()->GetVariableValue_String(N("Input"), N("Controller")), gEmptyStr)
	    << "no device is the empty text, which the file keeps as empty rather than \"NULL\"";
}

TEST_F(JoysticksPadTest, ARowShowsTheInputsOfThePadInUse)
{
	NControlConfig::DestroyInstance();
	// The controls are built anew after the old instance is destroyed, and the config pointer is
	// fetched afterwards, since one taken earlier would point to the destroyed object.
	NEngineControls::CreateControls();
	NControlConfig* config = NControlConfig::GetInstance();
	// With the default inputs removed, the control holds exactly the three added below: one key,
	// one joystick button and one gamepad button. The row must then show the key and whichever of
	// the other two fits the selected pad.
	config->RemoveAllInputsFromControlInGroup(N("Utility"), N("OpenConsole"));
	const NDefinedInput joystick = NDefinedInput::Button(EBD_Joystick, 2);
	const NDefinedInput gamepad = NDefinedInput::Button(EBD_Xbox, 0);
	config->AddInputForControl(N("Utility"), N("OpenConsole"), NDefinedInput::Button(EBD_Keyboard, 62));
	config->AddInputForControl(N("Utility"), N("OpenConsole"), joystick);
	config->AddInputForControl(N("Utility"), N("OpenConsole"), gamepad);
	// The text of the input as the row shows it.
	auto name = [](const NDefinedInput& input)
	{
		NHashedString section;
		NHashedString key;
		bool pad = false;
		input.GetDisplayString(section, key, pad);
		return NLocMgr::GetInstance()->GetString(N("Input"), section, key);
	};
	// Building the string from pointer and length keeps what follows a zero byte. A plain C string
	// conversion would stop there, and two different rows could compare equal.
	auto bytes = [](const NString& text) { return std::string(text.getString(), (size_t)text.GetLength()); };
	struct Case
	{
		bool Gamepad;
		NDefinedInput Shown;
	};
	const Case cases[] = {{false, joystick}, {true, gamepad}};
	for (const Case& c : cases)
	{
		// The pad lives for one round of the loop, so the next round's pad is again the single one
		// attached and sits in row 3.
		inputtest::VirtualPad pad(c.Gamepad ? 0x045e : 0x1234, c.Gamepad ? 0x028e : 0x0006, 6, 15, 1, "Row Pad",
		                          c.Gamepad);
		ASSERT_GE(pad.DeviceIndex(), 0) << SDL_GetError();
		F.Open(F.Game().GetJoysticksMenu());
		F.Top<NDefaultJoysticksMenu>()->Select(3);
		F.Accept();
		NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
		F.Settle();
		F.Open(F.Game().GetControlGroupsMenu());
		NDefaultControlGroupsMenu* groups = F.Top<NDefaultControlGroupsMenu>();
		ASSERT_NE(groups, nullptr);
		ASSERT_EQ(NInputHandler::GetInstance()->IsGameControllerSelected(), c.Gamepad);
		groups->SelectedGroup = config->FindGroupIndex(N("Utility"));
		// The group is set directly on the menu rather than by pressing its button, so the rows
		// have to be rebuilt before row 8 belongs to "Utility".
		groups->SetUpButtons(false);
		const NString expected = NString::ResolveMarkup(NString("Open console: F5, ") + name(c.Shown));
		EXPECT_EQ(bytes(groups->GetButton(8)->Text), bytes(expected))
		    << "the keyboard and the " << (c.Gamepad ? "game controller's" : "joystick's") << " input only";
		NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
		F.Settle();
		// The handler lets go of the device while the pad still exists, and the stored identifier
		// is cleared so that the second round starts with nothing chosen.
		NInputHandler::GetInstance()->UnassignJoystick();
		ASSERT_TRUE(NConfigFile::GetInstance()->SetVariableValue(N("Input"), N("Controller"), ""));
	}
}

TEST_F(JoysticksPadTest, AKnownPadIsListedUnderItsLocalizedName)
{
	// The engine's hooks register the name lookup of the string file "Input", section "Devices".
	F.Game().InstallEngineHooks();
	// The repeated call is deliberate: installing twice must leave a single registered lookup,
	// which the count of 1 below checks.
	F.Game().InstallEngineHooks();
	// The device's own name shares nothing with the expected label, so a match on row 3 can come
	// from the lookup alone.
	inputtest::VirtualPad known(0x054c, 0x05c4, 6, 15, 1, "Raw Device Name");
	inputtest::VirtualPad unknown(0x1234, 0x0005, 2, 12, 1, "Delta Stick");
	ASSERT_GE(unknown.DeviceIndex(), 0) << SDL_GetError();
	F.Open(F.Game().GetJoysticksMenu());
	ASSERT_NE(F.Top<NDefaultJoysticksMenu>(), nullptr);
	EXPECT_EQ(Text(3), "Twin-Grip Pad, Fourth Edition");
	EXPECT_EQ(Text(4), "Delta Stick") << "a pad of no known model keeps its own name";
	EXPECT_EQ(AvailableEnumedJoystick::dProductNameOverride.Functions.Count, 1u) << "registered once";
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
	F.Settle();
	F.Game().RemoveEngineHooks();
	// The count is read after the menu hooks are installed, so a result of 0 also shows that they
	// do not bring the name lookup with them.
	F.Game().InstallMenuHooks();
	EXPECT_EQ(AvailableEnumedJoystick::dProductNameOverride.Functions.Count, 0u);
}

TEST_F(JoysticksPadTest, TheWizardAsksAGameControllerForItsOwnInputs)
{
	struct Case
	{
		bool Gamepad;
		NDefinedInput First;
	};
	// The first step is enough to tell the two sequences apart: a game controller starts with Xbox
	// button 0, a plain joystick with joystick button 1.
	const Case cases[] = {{true, NDefinedInput::Button(EBD_Xbox, 0)}, {false, NDefinedInput::Button(EBD_Joystick, 1)}};
	for (const Case& c : cases)
	{
		inputtest::VirtualPad pad(c.Gamepad ? 0x045e : 0x1234, c.Gamepad ? 0x028e : 0x0003, 6, 15, 1, "Wizard Pad",
		                          c.Gamepad);
		ASSERT_GE(pad.DeviceIndex(), 0) << SDL_GetError();
		F.Open(F.Game().GetJoysticksMenu());
		NDefaultJoysticksMenu* menu = F.Top<NDefaultJoysticksMenu>();
		menu->Select(3);
		F.Accept();
		// The wizard's steps depend on the selected pad, so the choice must have taken effect
		// before the wizard is opened.
		ASSERT_GE(NInputHandler::GetInstance()->SelectedJoystick, 0);
		F.SelectNamed("Wizard");
		F.Accept();
		F.Settle();
		NGlyphWizardMenu* wizard = F.Top<NGlyphWizardMenu>();
		ASSERT_NE(wizard, nullptr);
		EXPECT_EQ(NInputHandler::GetInstance()->IsGameControllerSelected(), c.Gamepad);
		EXPECT_TRUE(wizard->Mappings.Data[0].input == c.First) << "gamepad " << c.Gamepad;
		NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
		F.Settle();
		NInputHandler::GetInstance()->UnassignJoystick();
	}
}

TEST_F(JoysticksPadTest, APadWithATranslationBindsTheDefinedInputAndItsRowShowsIt)
{
	inputtest::VirtualPad pad(0x1234, 0x0004, 2, 12, 1, "Gamma Stick");
	ASSERT_GE(pad.DeviceIndex(), 0) << SDL_GetError();
	F.Open(F.Game().GetJoysticksMenu());
	F.Top<NDefaultJoysticksMenu>()->Select(3);
	F.Accept();
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
	F.Settle();
	ASSERT_GE(NInputHandler::GetInstance()->SelectedJoystick, 0);

	NControlConfig::DestroyInstance();
	NEngineControls::CreateControls();
	NControlConfig* config = NControlConfig::GetInstance();
	config->ResetToDefaults();
	// The layout's button 1 is this pad's button 4.
	const NDefinedInput layout = NDefinedInput::Button(EBD_Joystick, 1);
	const NDefinedInput device = NDefinedInput::Button(EBD_Joystick, 4);
	// The translation is stored for the device selected at this moment, which is why the pad is
	// chosen and checked first. From here on, pressing the pad's button 4 should count as the
	// layout's button 1.
	NInputTranslator::GetInstance()->AddTranslationForSelectedDevice(layout, device);

	F.Open(F.Game().GetControlGroupsMenu());
	NDefaultControlGroupsMenu* groups = F.Top<NDefaultControlGroupsMenu>();
	ASSERT_NE(groups, nullptr);
	groups->SelectedGroup = config->FindGroupIndex(N("Utility"));
	groups->SetUpButtons(false);
	// The fixed five, the three group buttons, then the "OpenConsole" row.
	groups->Select(8);
	F.Accept();
	F.Settle();
	ASSERT_NE(F.Top<NDefaultBindingMenu>(), nullptr);
	NInputHandler* handler = NInputHandler::GetInstance();
	ASSERT_GE(handler->SelectedJoystick, 0) << "the restarted handler selects the pad again";
	// One poll with the button still up comes first, so that the next poll sees it change from up
	// to down.
	handler->poll(0.016f, EHLD_None);
	pad.SetButton(4, 1);
	handler->poll(0.016f, EHLD_None);
	F.Settle();
	pad.SetButton(4, 0);
	handler->poll(0.016f, EHLD_None);
	F.Settle();
	// The binding menu closing by itself is the sign of a capture. It also means that the groups
	// menu is still open, so its pointer can be used for the row below.
	ASSERT_EQ(NMenuMgr::GetInstance()->TopMenu(), groups) << "the pad's button was captured";

	std::vector<std::string> bound;
	const NInputControl* inputs = config->GetControl(N("Utility"), N("OpenConsole"));
	// The null test stands first in the condition, so a control that is not found gives an empty
	// list and a failed comparison instead of a crash.
	for (uint32_t i = 0; inputs != nullptr && i < inputs->boundInputs.Count; ++i)
	{
		NHashedString section;
		bound.push_back(inputs->boundInputs.Data[i].GetString_Inner(section).getString());
	}
	NHashedString section;
	const std::string defined = layout.GetString_Inner(section).getString();
	// The two default keys stay in front and the new input is appended under the layout's name,
	// not the pad's.
	EXPECT_EQ(bound, (std::vector<std::string>{"Qesk_Key53", "Qesk_Key148", defined}));

	// A resolved glyph is a code with its set's and glyph's ids, which may hold zero bytes.
	auto bytes = [](const NString& text) { return std::string(text.getString(), (size_t)text.GetLength()); };
	const std::string row = bytes(groups->GetButton(8)->Text);
	// Glyph names count from one while button indices count from zero: layout button 1 is Button2,
	// and the pad's own button 4 would be Button5.
	const std::string shown = bytes(NString::ResolveMarkup(NString("<img>Gen:Button2<img>")));
	const std::string pressed = bytes(NString::ResolveMarkup(NString("<img>Gen:Button5<img>")));
	// Searching backwards from position 0 can match at the start alone, so this tests the prefix.
	// The two names are those of Key53 and Key148.
	EXPECT_EQ(row.rfind("Open console: Grave, Zenkaku/Hankaku, ", 0), 0u) << row;
	EXPECT_NE(row.find(shown), std::string::npos) << "the row names the layout's button: " << row;
	EXPECT_EQ(row.find(pressed), std::string::npos) << "not the pad's own: " << row;
	// This call also works on the selected device, so it has to run while the pad is still
	// selected.
	NInputTranslator::GetInstance()->ClearTranslationsForSelectedDevice();
}

// ---- Real keys ----

namespace
{

// Pairs the menus with a real focused window, so key presses travel through the X server and SDL
// before the handler polls them. SetUp also resets the controls to their defaults, from which the
// expected lists start.
class BindingKeysTest : public testing::Test
{
protected:
	void SetUp() override
	{
		inputtest::InitSDL();
		Window = std::make_unique<inputtest::FocusedWindow>();
		NLocMgr::GetInstance()->AddStringFile("EngineControls.txt");
		NLocMgr::GetInstance()->AddStringFile("Input.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		NControlConfig::DestroyInstance();
		NEngineControls::CreateControls();
		NControlConfig::GetInstance()->ResetToDefaults();
	}
	void TearDown() override
	{
		NMenuMgr::DestroyInstance();
		// The window is released by hand because, as a member, it would otherwise last until after
		// the input reset.
		Window.reset();
		inputtest::ResetInput();
	}
	// Presses the key through the X server, lets the handler poll and the menu draw, then releases it.
	void Press(const char* key, SDL_Scancode code)
	{
		// A fatal check returns from this helper alone and not from the calling test, and it
		// requires the helper to return void.
		ASSERT_TRUE(Window->KeyDown(key, code)) << key;
		NInputHandler::GetInstance()->poll(0.016f, EHLD_None);
		F.Settle();
		ASSERT_TRUE(Window->KeyUp(key, code)) << key;
		NInputHandler::GetInstance()->poll(0.016f, EHLD_None);
		F.Settle();
	}
	// Lists the inputs in their stored order, fetching the control anew on each call. A control
	// that is not found gives an empty list, as does one with nothing bound.
	std::vector<std::string> Bound()
	{
		std::vector<std::string> names;
		NInputControl* inputs = NControlConfig::GetInstance()->GetControl(N("Utility"), N("OpenConsole"));
		for (uint32_t i = 0; inputs != nullptr && i < inputs->boundInputs.Count; ++i)
		{
			NHashedString section;
			names.push_back(inputs->boundInputs.Data[i].GetString_Inner(section).getString());
		}
		return names;
	}

	settingstest::MenusFixture F;
	std::unique_ptr<inputtest::FocusedWindow> Window;
};

} // namespace

TEST_F(BindingKeysTest, EscapeBackspaceAndRealKeysBindThroughTheMenu)
{
	// Without focus the keys would not reach the window, so the test is skipped rather than
	// failed. TearDown still runs.
	if (!Window->Ok())
		GTEST_SKIP() << "no focused window";
	struct Case
	{
		const char* Key;
		SDL_Scancode Code;
		std::vector<std::string> After;
	};
	// The cases build on each other and must stay in this order. Escape leaves the two defaults
	// alone, F5 appends Key62, BackSpace empties the list, and grave then adds Key53 to the empty
	// list.
	const Case cases[] = {
	    {"Escape", SDL_SCANCODE_ESCAPE, {"Qesk_Key53", "Qesk_Key148"}},
	    {"F5", SDL_SCANCODE_F5, {"Qesk_Key53", "Qesk_Key148", "Qesk_Key62"}},
	    {"BackSpace", SDL_SCANCODE_BACKSPACE, {}},
	    {"grave", SDL_SCANCODE_GRAVE, {"Qesk_Key53"}},
	};
	for (const Case& c : cases)
	{
		// The binding menu is opened with no other menu beneath it, so once the key has been
		// handled the top menu must be null.
		F.Open(F.Game().GetControlBindingsMenu(N("Utility"), N("OpenConsole")));
		// The toggle must be blocked while the menu waits for a key, since grave, pressed in the
		// last case, is itself a default key of "OpenConsole". Closing the menu must lift the
		// block again.
		EXPECT_TRUE(F.Game().bConsoleToggleBlocked) << c.Key;
		NInputHandler::GetInstance()->poll(0.016f, EHLD_None);
		Press(c.Key, c.Code);
		EXPECT_EQ(NMenuMgr::GetInstance()->TopMenu(), nullptr) << c.Key;
		EXPECT_EQ(Bound(), c.After) << c.Key;
		EXPECT_FALSE(F.Game().bConsoleToggleBlocked) << c.Key;
	}
}
