// The game's settings menus through the real menu manager, headless: the options hub, the sound and
// game-options pages, the CRT top menu with its presets and their files, the CRT edit and preset save
// menus, the tuner pages, the tuner ball's path and the credits roll. Without a window the widgets have
// no font: anchors, texts, values and files are what is read, and a slider is given a bar of its own
// where its travel matters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CRTMenusFixture.h"
#include "crt/CRTTunerMenu.h"
#include "data/NConfigFile.h"
#include "FactoryTestSupport.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "support/Mutations.h"
#include "frontend/CRTPresets.h"
#include "frontend/CreditsMenu.h"
#include "frontend/NoBackdropConfirmationMenu.h"
#include "frontend/TavrinCRTMenu.h"
#include "frontend/TavrinCRTSaveMenu.h"
#include "frontend/TavrinCRTTopMenu.h"
#include "frontend/TavrinMenus.h"
#include "frontend/TunerMaterial.h"
#include "support/LogCapture.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuSlider.h"
#include "ui/NMenuUnderlay.h"

namespace
{

NConfigFile* Config()
{
	return NConfigFile::GetInstance();
}

// A null section stands for the root, the variables outside any section such as HighPerfMode or
// DevMode. gNullStr is what the configuration takes for it, so the test tables can write nullptr.
float Float(const char* section, const char* key)
{
	return Config()->GetVariableValue_Float(section != nullptr ? NHashedString(section) : gNullStr, NHashedString(key));
}

bool Bool(const char* section, const char* key)
{
	return Config()->GetVariableValue_Bool(section != nullptr ? NHashedString(section) : gNullStr, NHashedString(key));
}

// Works on the live record that Access answers and uses it unchecked, so the variable must already
// be registered. The fixture registers them all.
void SetBool(const char* section, const char* key, bool value)
{
	Config()->Access(section != nullptr ? NHashedString(section) : gNullStr, NHashedString(key))->AssignBool(value);
}

// One counter serves whatever variable is hooked at the time, because the callback receives no
// argument saying which one changed. A test sets it to 0 after hooking and keeps other hooks from
// firing in the stretch it counts.
int gCalls = 0;
void CountCall()
{
	++gCalls;
}

// Replaces a variable's change callback by a counter; answers the old one.
ConfigCallback CountCallsOf(const char* section, const char* key)
{
	ConfigVariable* variable =
	    Config()->Access(section != nullptr ? NHashedString(section) : gNullStr, NHashedString(key));
	const ConfigCallback old = variable->Callback;
	// The old callback is not called from the counter, so the game does not react to changes of
	// this variable while it is hooked. The caller keeps the answer and puts it back, or later
	// changes would still only be counted.
	variable->Callback = &CountCall;
	return old;
}

// Gives a slider a 224-unit bar (no font draws one here) with its thumb at value, writing nothing.
NConfigSlider* WithBar(NConfigSlider* slider, float value)
{
	// The pointer is used unchecked, so the cast that feeds it must have found a slider. With 224
	// units of bar, a step of 0.05 of the travel is 11.2 units.
	slider->Width = 224.0f;
	slider->Height = 20.0f;
	float t = (value - slider->Minimum) / (slider->Maximum - slider->Minimum);
	// A value outside the slider's range puts the thumb at the nearer end of the bar.
	t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
	// The slider's value is its minimum plus the span times the travelled fraction raised to
	// Exponent, so the thumb stands at the root. BloomMip starts at 0.03125, spans 0.21875 and has
	// exponent 2: for 0.0625 the fraction is 1/7, its root about 0.378 and the thumb about 84.7
	// units along.
	if (std::fabs(slider->Exponent - 1.0f) > 1e-4f)
		t = std::pow(t, 1.0f / slider->Exponent);
	// The positions are written straight into the fields because SetDragPos would also write the
	// variable. Both get the same place, so the next step starts from value and not from where the
	// slider stood before.
	slider->DragPos = slider->SnappedPos = t * 224.0f;
	return slider;
}

// Pin and both coordinates in one string, so a single comparison covers the three and a failure
// prints them together. The coordinates are rounded to one decimal, which hides differences
// smaller than that.
std::string Anchor(const NMenuButton* b)
{
	char text[96];
	std::snprintf(text, sizeof(text), "%d@(%.1f,%.1f)", (int)b->Pin, b->AnchorX, b->AnchorY);
	return text;
}

// GoogleTest builds a new object for each test, so F gives each one a game, a data folder and
// registered variables of its own, and takes them down again after the body.
class CRTMenus : public testing::Test
{
protected:
	CRTMenusFixture F;
	NMenuMgr* Mgr() { return NMenuMgr::GetInstance(); }
};

} // namespace

// ---- Options, sound and game options ----

TEST_F(CRTMenus, OptionsListTheGamesPagesAndOpenTheCRTMenuAndTheCreditsAboveThemselves)
{
	F.Open(F.Game().GetOptionsMenu());
	const std::vector<std::string> expected = {"Picture", "Video", "Sound", "Controls", "Language", "Credits", "Back"};
	NGameMenu* options = Mgr()->TopMenu();
	// Asserted rather than expected, since the loop below reads a widget for each expected name.
	ASSERT_EQ(options->Buttons.Count, expected.size());
	for (uint32_t i = 0; i < expected.size(); ++i)
		EXPECT_EQ(F.Text((int)i), expected[i]) << "entry " << i;

	struct Case
	{
		int Entry;
		// The menu's class is the thing to check and a table cannot hold a type, so each row
		// carries a lambda without captures that tries the cast.
		bool (*IsExpected)(NGameMenu*);
		const char* What;
	};
	// The entries are positions in the expected list above: 0 is Picture, 2 is Sound and 5 is
	// Credits.
	const Case cases[] = {
	    {0, [](NGameMenu* m) { return dynamic_cast<TavrinCRTTopMenu*>(m) != nullptr; }, "CRT: the CRT top menu"},
	    {2, [](NGameMenu* m) { return dynamic_cast<TavrinAudioMenu*>(m) != nullptr; }, "Audio: the game's sound page"},
	    {5, [](NGameMenu* m) { return dynamic_cast<CreditsMenu*>(m) != nullptr; }, "Credits: the credits roll"},
	};
	for (const Case& c : cases)
	{
		F.Select(c.Entry);
		F.Accept();
		// Two menus: the options at the bottom of the stack and the page just opened on top.
		ASSERT_EQ(Mgr()->Menus.Count, 2u) << c.What;
		EXPECT_TRUE(c.IsExpected(Mgr()->TopMenu())) << c.What;
		EXPECT_EQ(Mgr()->Menus.Data[0], options) << c.What << ": the options stay beneath";
		F.Cancel();
		// Asserted because the next case selects its entry in the options again and counts on the
		// same stack of one menu.
		ASSERT_EQ(Mgr()->TopMenu(), options) << c.What << ": Cancel goes back to the options";
	}
}

TEST_F(CRTMenus, SoundPageLaysOutItsRowsAroundTheMiddle)
{
	// Built on the stack and never handed to the manager, so what is read here is the work of the
	// constructor alone.
	TavrinAudioMenu menu;
	ASSERT_EQ(menu.Buttons.Count, 11u) << "Back, the spinner, three rows of name, value and slider";
	EXPECT_EQ(Anchor(menu.Buttons.Data[0]), "0@(512.0,576.0)");
	EXPECT_EQ(Anchor(menu.Buttons.Data[1]), "0@(512.0,448.0)");
	EXPECT_EQ(std::string(menu.Buttons.Data[1]->Text.getString()), "< Reverb: On >");
	EXPECT_EQ(menu.Buttons.Data[1]->ClickKind, Click_Horizontal);
	// The rows stand 64 units apart. The reverb spinner at 448 continues that spacing, and Back
	// follows 128 further down at 576.
	const float ys[3] = {256.0f, 320.0f, 384.0f};
	const char* const keys[3] = {"Volume", "MusicVolume", "SoundVolume"};
	for (int row = 0; row < 3; ++row)
	{
		// Widgets 0 and 1 are Back and the spinner, then each row adds three in the order name,
		// value, slider. Row 2 therefore holds widgets 8, 9 and 10, the last of the eleven.
		const NMenuButton* name = menu.Buttons.Data[2 + 3 * row];
		const NMenuButton* value = menu.Buttons.Data[3 + 3 * row];
		const NConfigSlider* slider = dynamic_cast<NConfigSlider*>(menu.Buttons.Data[4 + 3 * row]);
		ASSERT_NE(slider, nullptr) << "row " << row;
		// The names' anchor at 316.8 and the values' at 707.2 both lie 195.2 from the middle at
		// 512. The slider's anchor is 16 units right of the names'.
		EXPECT_FLOAT_EQ(name->AnchorX, 316.8f) << "row " << row << ": names end there";
		EXPECT_FLOAT_EQ(slider->AnchorX, 332.8f) << "row " << row;
		EXPECT_FLOAT_EQ(value->AnchorX, 707.2f) << "row " << row << ": values start there";
		EXPECT_FLOAT_EQ(slider->AnchorY, ys[row]) << "row " << row;
		EXPECT_FLOAT_EQ(slider->Step, 0.05f) << "row " << row;
		ASSERT_EQ(slider->Notches.Count, 1u) << "row " << row;
		// A notch is stored as a fraction of the travel, as the shape page's test shows when it
		// turns one back into a value. It equals the default itself here because the volume
		// sliders run from 0 to 1.
		EXPECT_NEAR(slider->Notches.Data[0],
		            Config()->GetDefaultVariableValue_Float(NHashedString("Audio"), NHashedString(keys[row])), 1e-6f)
		    << "row " << row << ": the default's notch";
	}
	ASSERT_EQ(menu.Underlays.Count, 1u);
	EXPECT_FLOAT_EQ(menu.Underlays.Data[0]->AnchorX, 512.0f);
	EXPECT_GE(menu.Underlays.Data[0]->Width, 960.0f);
}

TEST_F(CRTMenus, SoundPageSwitchesTheReverbAtOnceAndCancelKeepsEveryValue)
{
	// The options are opened first so that Cancel has a menu to go back to at the end.
	F.Open(F.Game().GetOptionsMenu());
	F.Open(F.Game().GetAudioMenu());
	F.SelectNamed("Spinner_Reverb");
	// The spinner has two states, so either direction flips it. Each pass goes from On to Off and
	// back to On, which gives the second direction the same start as the first.
	for (bool left : {true, false})
	{
		left ? F.Left() : F.Right();
		EXPECT_FALSE(Bool("Audio", "Reverb")) << (left ? "left" : "right") << " from On";
		EXPECT_EQ(F.Text(1), "< Reverb: Off >");
		left ? F.Left() : F.Right();
		EXPECT_TRUE(Bool("Audio", "Reverb"));
		EXPECT_EQ(F.Text(1), "< Reverb: On >");
	}

	// The main volume moves in steps of 0.05 and shows two decimals; Mute keeps it stored.
	SetBool("Audio", "Mute", true);
	// Widget 4 is the first row's slider and widget 3 its value text. At 0.7 the thumb stands at
	// 156.8 of 224 units; one step adds 11.2, which makes 168 and so 0.75.
	NConfigSlider* volume = WithBar(dynamic_cast<NConfigSlider*>(Mgr()->TopMenu()->GetButton(4)), 0.7f);
	Mgr()->TopMenu()->Select(4);
	F.Right();
	EXPECT_NEAR(Float("Audio", "Volume"), 0.75f, 1e-6f);
	EXPECT_EQ(F.Text(3), "0.75");
	(void)volume;
	F.Cancel();
	EXPECT_NE(dynamic_cast<TavrinOptionsMenu*>(Mgr()->TopMenu()), nullptr) << "Cancel closes the page";
	EXPECT_NEAR(Float("Audio", "Volume"), 0.75f, 1e-6f) << "and keeps the moved volume";
	EXPECT_TRUE(Bool("Audio", "Mute"));
}

TEST_F(CRTMenus, GameOptionsFlipTheDialogBoxesBacking)
{
	F.Open(F.Game().GetGameOptionsMenu());
	EXPECT_EQ(Anchor(Mgr()->TopMenu()->GetButton(0)), "0@(512.0,640.0)");
	EXPECT_EQ(Anchor(Mgr()->TopMenu()->GetButton(1)), "0@(512.0,384.0)");
	EXPECT_EQ(Mgr()->TopMenu()->Underlays.Count, 2u);
	F.SelectNamed("SpinnerButton_DIALOG");
	// The flag is still false here, which the label shows as the backdrop's colour. True reads as
	// Black.
	EXPECT_EQ(F.Text(1), "< Dialog Boxes: Backdrop Colour >");
	F.Right();
	EXPECT_TRUE(Bool(nullptr, "OpaqueDialogBoxes"));
	EXPECT_EQ(F.Text(1), "< Dialog Boxes: Black >");
	F.Left();
	EXPECT_FALSE(Bool(nullptr, "OpaqueDialogBoxes"));
	F.Cancel();
	// The page was opened without a menu beneath, so closing it leaves the manager empty.
	EXPECT_TRUE(Mgr()->Empty());
}

TEST_F(CRTMenus, TheQuestionWithoutABackdropAnswersZeroEvenWhileFading)
{
	NoBackdropConfirmationMenu* question = new NoBackdropConfirmationMenu(true);
	Mgr()->OpenMenu(question, MenuNav_Forward);
	// Updated by hand instead of with Settle, which would run the fade to its end. The second
	// update, 0.1 s after the first, finds the menu part of the way in, and the assertion on the
	// state makes sure of that before the opacity is read.
	Mgr()->Update(F.T);
	Mgr()->Update(F.T + 0.1f);
	ASSERT_EQ(Mgr()->GetState(), MenuState_FadingIn);
	EXPECT_EQ(Mgr()->GetOpacityForBackdrop(false), 0.0f) << "fading in";
	F.Settle();
	EXPECT_EQ(Mgr()->GetOpacityForBackdrop(false), 0.0f) << "shown";
	// Starts from a value other than 0, so that the zero below can only have been written by the
	// override through its reference.
	float opacity = 0.7f;
	question->OverrideBackdropOpacity(opacity, true);
	EXPECT_EQ(opacity, 0.0f);
}

// ---- The CRT top menu and its presets ----

TEST_F(CRTMenus, AFreshTopMenuOpensInTheFastModeAndWritesTheUserPresetsWithTheDefaults)
{
	F.Open(new TavrinCRTTopMenu());
	TavrinCRTTopMenu* top = F.Top<TavrinCRTTopMenu>();
	ASSERT_NE(top, nullptr);
	EXPECT_TRUE(F.Game().tunerShown) << "the tuner quads show";
	// Mode 2 goes with HighPerfMode, which is on in a fresh configuration. The tests that need the
	// television mode turn it off before they open this menu.
	EXPECT_EQ(top->DisplayMode, 2);
	EXPECT_EQ(F.Text(1), "< Television: Fast >");
	EXPECT_EQ(F.Text(2), "< Look: Current >");
	// The look can be chosen only in mode 0, the simulated television.
	EXPECT_FALSE(top->PresetSpinner->Selectable());
	EXPECT_TRUE(top->EditButton->Selectable());
	EXPECT_EQ(Mgr()->GetOpacityForBackdrop(false), 0.0f) << "no backdrop while shown";

	for (const char* name : {"User1", "User2", "User3"})
	{
		// Searching backwards from position 0 can match at position 0 alone, so a result of 0
		// means the file starts with this text. The lines end in a carriage return and a line
		// feed.
		const std::string text = F.UserFile(name);
		EXPECT_EQ(text.rfind("[CRT]\r\nSim: true\r\nBackgroundColor: 0.062500, 0.062500, 0.062500, 1.000000\r\n", 0),
		          0u)
		    << name << ":\n"
		    << text;
		// Floats are written with six decimals: the default tint 5.1831856 becomes 5.183186.
		EXPECT_NE(
		    text.find("\r\n\r\n[NTSC]\r\nTint: 5.183186\r\nIScalar: 1.750000\r\nQScalar: 1.000000\r\n\r\n[Lighting]\r\n"
		              "ShowBorder: true\r\n"),
		    std::string::npos)
		    << name << ": the sections in order, a blank line between them";
		// HighPerfMode is a root variable and not part of a preset, so a saved look carries no
		// choice of mode.
		EXPECT_EQ(text.find("HighPerfMode"), std::string::npos) << name;
	}
	F.Cancel();
	EXPECT_TRUE(Mgr()->Empty());
	EXPECT_FALSE(F.Game().tunerShown) << "the tuner quads hide with the top menu";
}

TEST_F(CRTMenus, TopMenuSpinnersWrapAndTheModeWritesOnlyWhatChanges)
{
	// With HighPerfMode off and CRT/Sim at its default of true the menu opens in mode 0, where the
	// steps below begin.
	SetBool(nullptr, "HighPerfMode", false);
	// The preset sets copy the live records, callbacks included: the counter goes in first.
	const ConfigCallback oldShowBorder = CountCallsOf("Lighting", "ShowBorder");
	F.Open(new TavrinCRTTopMenu());
	TavrinCRTTopMenu* top = F.Top<TavrinCRTTopMenu>();
	ASSERT_EQ(top->DisplayMode, 0);
	// Hooked after opening, so the sets captured by then hold the variable's own callback and not
	// the counter.
	const ConfigCallback oldSim = CountCallsOf("CRT", "Sim");
	gCalls = 0;
	struct Step
	{
		bool Right;
		int Mode;
		const char* Label;
		bool Sim, HighPerf;
		int Calls; // callbacks of CRT/Sim so far
	};
	// The steps build on one another: each starts in the mode the one before it left, and Calls is
	// a running total. Changing or moving a row shifts the numbers of the rows after it.
	const Step modes[] = {
	    {false, 2, "Fast", false, true, 1}, // left from 0 wraps to 2
	    {true, 0, "On", true, false, 2},    // right from 2 wraps to 0
	    {true, 1, "Off", false, false, 3},
	    {true, 2, "Fast", false, true, 3}, // Sim already false: no callback
	};
	F.SelectNamed("SpinnerButton_CRT_SIM");
	for (const Step& s : modes)
	{
		s.Right ? F.Right() : F.Left();
		EXPECT_EQ(top->DisplayMode, s.Mode) << s.Label;
		EXPECT_EQ(F.Text(1), std::string("< Television: ") + s.Label + " >");
		EXPECT_EQ(Bool("CRT", "Sim"), s.Sim) << s.Label;
		EXPECT_EQ(Bool(nullptr, "HighPerfMode"), s.HighPerf) << s.Label;
		EXPECT_EQ(gCalls, s.Calls) << s.Label;
		EXPECT_EQ(top->PresetSpinner->Selectable(), s.Mode == 0) << s.Label;
	}
	// The old callback has to be back before the looks are tried. Applying a look runs the
	// callbacks of all its variables, so a hook left on Sim would add a second call beside the one
	// on ShowBorder.
	Config()->Access(NHashedString("CRT"), NHashedString("Sim"))->Callback = oldSim;

	F.Right(); // back to mode 0
	F.SelectNamed("SpinnerButton_CRT_Preset");
	struct PresetStep
	{
		bool Right;
		int Index;
		const char* Label;
	};
	// The index runs from -1 to 6 and starts at 0. One step left gives -1, another wraps to 6, one
	// right wraps back to -1, and two more pass 0 and reach 1. The three saved looks are 4, 5 and
	// 6.
	const PresetStep presets[] = {{false, -1, "As Opened"},
	                              {false, 6, "Saved Look 3"},
	                              {true, -1, "As Opened"},
	                              {true, 0, "Current"},
	                              {true, 1, "Studio Monitor"}};
	gCalls = 0;
	int expectedCalls = 0;
	for (const PresetStep& s : presets)
	{
		s.Right ? F.Right() : F.Left();
		++expectedCalls;
		EXPECT_EQ(top->PresetIndex, s.Index) << s.Label;
		EXPECT_EQ(F.Text(2), std::string("< Look: ") + s.Label + " >");
		EXPECT_EQ(gCalls, expectedCalls) << s.Label << ": every variable's callback runs, changed or not";
	}
	Config()->Access(NHashedString("Lighting"), NHashedString("ShowBorder"))->Callback = oldShowBorder;
	EXPECT_NEAR(Float("CRT", "Barrel"), -0.02f, 1e-6f) << "Studio Monitor's file read over the defaults";
	EXPECT_NEAR(Float("CRT", "ReflBlur"), 0.01f, 1e-6f) << "a key the file leaves keeps its default";
}

TEST_F(CRTMenus, PresetsRestoreTheOpeningValuesAndASetWithoutSimTurnsTheTelevisionOff)
{
	SetBool(nullptr, "HighPerfMode", false);
	// Set before the menu opens, and different from both the default and the later edit, so that
	// each value read below tells which capture it came from.
	Config()->SetVariableValue(NHashedString("CRT"), NHashedString("Barrel"), "0.3");
	F.Open(new TavrinCRTTopMenu());
	TavrinCRTTopMenu* top = F.Top<TavrinCRTTopMenu>();

	// Edited in the edit menu: back on top, "Temp" holds the edit, -1 the values at opening.
	F.SelectNamed("EditButton");
	F.Accept();
	ASSERT_NE(F.Top<TavrinCRTMenu>(), nullptr);
	// Changes the live value while the edit menu is on top, as a slider there would. The top menu
	// captures it into entry 0 when the edit menu closes.
	Config()->SetVariableValue(NHashedString("CRT"), NHashedString("Barrel"), "1.25");
	F.Cancel();
	ASSERT_EQ(F.Top<TavrinCRTTopMenu>(), top);
	EXPECT_EQ(top->PresetIndex, 0);
	F.SelectNamed("SpinnerButton_CRT_Preset");
	F.Left();
	EXPECT_NEAR(Float("CRT", "Barrel"), 0.3f, 1e-6f) << "-1: the values live at opening";
	F.Right();
	EXPECT_NEAR(Float("CRT", "Barrel"), 1.25f, 1e-6f) << "0: the values captured on return";

	// A user set holding Sim false turns the television off; the mode label stays.
	Config()->SetVariableValueInPartialSet(NHashedString("User1"), NHashedString("CRT"), NHashedString("Sim"), "false");
	// Entry 0 is selected, so four steps reach entry 4, the first user preset. The steps pass
	// entries 1 to 3, which are applied on the way.
	for (int i = 0; i < 4; ++i)
		F.Right();
	EXPECT_EQ(top->PresetIndex, 4);
	EXPECT_FALSE(Bool("CRT", "Sim"));
	// The label is not worked out again when a look is applied, so it still says On although Sim
	// is now false.
	EXPECT_EQ(F.Text(1), "< Television: On >");
}

TEST_F(CRTMenus, TheTopMenusBackdropCrossFadesOnlyWhileItFades)
{
	F.Open(F.Game().GetOptionsMenu());
	// Handed to the manager directly, because F.Open would let the fades end before anything could
	// be read.
	Mgr()->OpenMenu(new TavrinCRTTopMenu(), MenuNav_Forward);
	float t = F.T;
	Mgr()->Update(t);
	bool sawFadeIn = false;
	// Runs for at most 0.4 s and ends early once a request waits or the manager is idle. The loop
	// after it covers another 0.6 s in the same small steps.
	for (int i = 0; i < 40 && !Mgr()->Queue.Count && Mgr()->GetState() != MenuState_Idle; ++i)
		Mgr()->Update(t += 0.01f);
	for (int i = 0; i < 60; ++i)
	{
		Mgr()->Update(t += 0.01f);
		// The state alone is not enough: the menu on top must also be the new one, as the options
		// are part of the same change of menus.
		if (Mgr()->GetState() == MenuState_FadingIn && F.Top<TavrinCRTTopMenu>() != nullptr)
		{
			sawFadeIn = true;
			// The two opacities add up to 1. When the menu has reached 0.25 the backdrop still
			// stands at 0.75.
			EXPECT_NEAR(Mgr()->GetOpacityForBackdrop(false), 1.0f - Mgr()->GetOpacity(), 1e-6f);
		}
	}
	// Without this the test would pass without a single comparison if the loop missed the fade.
	EXPECT_TRUE(sawFadeIn);
	// The test ran on a clock of its own. The fixture's time is moved past it, or Settle would
	// hand the manager times that lie behind the last one.
	F.T = t + 1.0f;
	F.Settle();
	EXPECT_EQ(Mgr()->GetOpacityForBackdrop(false), 0.0f);
}

TEST_F(CRTMenus, SavingToASlotWritesTheLiveValuesAndTheTopMenuOffersThemAtOnce)
{
	SetBool(nullptr, "HighPerfMode", false);
	F.Open(new TavrinCRTTopMenu());
	TavrinCRTTopMenu* top = F.Top<TavrinCRTTopMenu>();
	F.SelectNamed("EditButton");
	F.Accept();
	Config()->SetVariableValue(NHashedString("CRT"), NHashedString("Barrel"), "0.5");
	Config()->SetVariableValue(NHashedString("NTSC"), NHashedString("Tint"), "5.3");
	// Taken after the live values were changed and before anything is saved, so it still holds the
	// defaults the top menu wrote on opening.
	const std::string before = F.UserFile("User2");

	// Cancel writes nothing.
	F.SelectNamed("SaveButton");
	F.Accept();
	ASSERT_NE(F.Top<TavrinCRTSaveMenu>(), nullptr);
	EXPECT_EQ(Mgr()->GetOpacityForBackdrop(false), 0.0f);
	F.Cancel();
	ASSERT_NE(F.Top<TavrinCRTMenu>(), nullptr);
	EXPECT_EQ(F.UserFile("User2"), before);

	F.SelectNamed("SaveButton");
	F.Accept();
	F.SelectNamed("User2");
	F.Accept();
	ASSERT_NE(F.Top<TavrinCRTMenu>(), nullptr) << "saving closes the save menu";
	const std::string saved = F.UserFile("User2");
	EXPECT_NE(saved.find("\r\nBarrel: 0.500000\r\n"), std::string::npos) << saved;
	EXPECT_NE(saved.find("\r\n[NTSC]\r\nTint: 5.300000\r\n"), std::string::npos) << saved;
	// User2's earlier text can stand for User1's, because the top menu wrote the same defaults
	// into all three files.
	EXPECT_EQ(F.UserFile("User1"), before) << "the other slots stay";

	F.Cancel();
	ASSERT_EQ(F.Top<TavrinCRTTopMenu>(), top);
	// The live value is cleared so that the 0.5 read below can only come from the preset.
	Config()->SetVariableValue(NHashedString("CRT"), NHashedString("Barrel"), "0");
	F.SelectNamed("SpinnerButton_CRT_Preset");
	// Five steps from entry 0 reach entry 5, which is User2.
	for (int i = 0; i < 5; ++i)
		F.Right();
	EXPECT_EQ(top->PresetIndex, 5);
	EXPECT_NEAR(Float("CRT", "Barrel"), 0.5f, 1e-6f) << "preset 5 applies what was just saved";
	EXPECT_NEAR(Float("NTSC", "Tint"), 5.3f, 1e-6f);
}

// A preset file that cannot be written leaves the set in memory, says so in the log, and the menus go on:
// a path past 259 characters (the top menu's missing files), a folder standing where the file goes (the
// save menu's slot).
TEST_F(CRTMenus, AnUnwritablePresetFileKeepsTheSetInMemoryAndLogsIt)
{
	SetBool(nullptr, "HighPerfMode", false);
	// The capture stands in for the game as the core while it lives, so the live settings' callbacks (which
	// reach the game through the core) run only once it is gone.
	auto log = std::make_unique<testsupport::NLogCapture>();
	// The name of 220 characters is still short enough for a single folder on common file systems.
	// With the data home before it and the preset's folder and file after it, the whole path
	// passes the limit of 259.
	std::string home = std::string(std::getenv("XDG_DATA_HOME")) + "/" + std::string(220, 'd');
	::mkdir(home.c_str(), 0777);
	// Set before the menu opens, because opening is when the user presets' files are looked for
	// and written.
	setenv("XDG_DATA_HOME", home.c_str(), 1);
	F.Open(new TavrinCRTTopMenu());
	EXPECT_NE(log->Text().find("Dev Error: CRT preset \"User1\": no configuration folder path of at most 259"),
	          std::string::npos)
	    << log->Text();
	// Released before the spinner moves: applying a look runs the callbacks that need the game as
	// the core.
	log.reset();
	Config()->SetVariableValueInPartialSet(NHashedString("User1"), NHashedString("CRT"), NHashedString("Barrel"),
	                                       "0.75");
	F.SelectNamed("SpinnerButton_CRT_Preset");
	for (int i = 0; i < 4; ++i)
		F.Right();
	EXPECT_NEAR(Float("CRT", "Barrel"), 0.75f, 1e-6f) << "the set works from memory";
	F.Cancel();

	F.Open(new TavrinCRTTopMenu());
	NString path;
	ASSERT_TRUE(CRTPresets::UserPresetPath(NHashedString("User2"), path));
	std::remove(path.getString());
	// A file cannot be opened for writing where a folder has its name, whatever rights the user
	// running the tests has. The file goes first because mkdir fails on a name already in use.
	ASSERT_EQ(::mkdir(path.getString(), 0777), 0);
	Config()->SetVariableValue(NHashedString("CRT"), NHashedString("Barrel"), "0.5");
	F.SelectNamed("EditButton");
	F.Accept();
	F.SelectNamed("SaveButton");
	F.Accept();
	F.SelectNamed("User2");
	log = std::make_unique<testsupport::NLogCapture>();
	setenv("XDG_DATA_HOME", F.Home.Path().c_str(), 1);
	F.Accept();
	EXPECT_NE(log->Text().find("could not be written; the preset is kept in memory only"), std::string::npos)
	    << log->Text();
	log.reset();
	ASSERT_NE(F.Top<TavrinCRTMenu>(), nullptr) << "the save menu closes as usual";
	F.Cancel();
	// Clears the live value, so the last check reads what the set kept and not what the edit left
	// behind.
	Config()->SetVariableValue(NHashedString("CRT"), NHashedString("Barrel"), "0");
	F.SelectNamed("SpinnerButton_CRT_Preset");
	for (int i = 0; i < 5; ++i)
		F.Right();
	EXPECT_NEAR(Float("CRT", "Barrel"), 0.5f, 1e-6f) << "slot 2 holds the saved values in memory";
	::rmdir(path.getString());
}

// ---- The CRT edit menu ----

TEST_F(CRTMenus, EditMenuLaysOutItsPagesAndOffersThemByMode)
{
	// The column left of the tuner's test card (frontend/CRTMenuLayout.h).
	struct Layout
	{
		bool DevMode;
		std::vector<std::string> Anchors;
	};
	// Dev mode adds a seventh widget, the camera button. The pages keep their spacing of 64 units;
	// the column starts 32 higher, at 160 instead of 192, and Back moves 32 down to 672.
	const Layout layouts[] = {
	    {false,
	     {"0@(312.0,640.0)", "0@(312.0,192.0)", "0@(312.0,256.0)", "0@(312.0,320.0)", "0@(312.0,384.0)",
	      "0@(312.0,448.0)"}},
	    {true,
	     {"0@(312.0,672.0)", "0@(312.0,160.0)", "0@(312.0,224.0)", "0@(312.0,288.0)", "0@(312.0,352.0)",
	      "0@(312.0,416.0)", "0@(312.0,480.0)"}},
	};
	for (const Layout& l : layouts)
	{
		SetBool(nullptr, "DevMode", l.DevMode);
		TavrinCRTMenu menu;
		ASSERT_EQ(menu.Buttons.Count, l.Anchors.size()) << "dev mode " << l.DevMode;
		for (uint32_t i = 0; i < l.Anchors.size(); ++i)
			EXPECT_EQ(Anchor(menu.Buttons.Data[i]), l.Anchors[i]) << "dev mode " << l.DevMode << ", widget " << i;
		EXPECT_EQ(menu.CameraButton != nullptr, l.DevMode);
	}
	SetBool(nullptr, "DevMode", false);

	struct Mode
	{
		bool HighPerf, Sim;
		bool Pages, Save;
	};
	// The colour, post and lighting pages need both the simulation and the full mode. Saving is
	// also offered when HighPerfMode and Sim are both on, which is why the last row has no pages
	// and still has Save.
	for (const Mode m : {Mode{false, true, true, true}, Mode{false, false, false, false},
	                     Mode{true, false, false, false}, Mode{true, true, false, true}})
	{
		SetBool(nullptr, "HighPerfMode", m.HighPerf);
		SetBool("CRT", "Sim", m.Sim);
		// Built anew for each mode, after the two variables are set, so each check reads a menu
		// that has seen no other mode.
		TavrinCRTMenu menu;
		EXPECT_TRUE(menu.ShapeButton->Selectable());
		for (NMenuButton* page : {menu.ColorButton, menu.PostButton, menu.LightingButton})
			EXPECT_EQ(page->Selectable(), m.Pages) << "HighPerf " << m.HighPerf << ", Sim " << m.Sim;
		EXPECT_EQ(menu.SaveButton->Selectable(), m.Save) << "HighPerf " << m.HighPerf << ", Sim " << m.Sim;
	}
}

// ---- The tuner ball ----

TEST(TunerBall, MovesOnItsFigureOfEightFromTheSineTable)
{
	const NVec3 start = TunerBallMaterial::BallPosition(0.0f);
	EXPECT_NEAR(start.x, 184.0f, 0.001f);
	EXPECT_NEAR(start.y, 120.0f, 0.001f);
	// At pi / 6 x is back at its starting 184, while y stands 46 units from its starting 120.
	const NVec3 later = TunerBallMaterial::BallPosition(3.14159265f / 6.0f);
	EXPECT_NEAR(later.x, 184.0f, 0.001f);
	EXPECT_NEAR(later.y, 166.0f, 0.001f);
	EXPECT_EQ(later.z, 0.0f);
	// The 256 entries cover one full turn. Entry 64 is a quarter of it, where the sine is exactly
	// 1, and entry 192 three quarters, where it is exactly -1.
	for (int i = 0; i < 256; ++i)
		EXPECT_NEAR(TunerBallMaterial::SineTable(i), std::sin(2.0 * 3.14159265358979323846 * i / 256.0), 1e-6)
		    << "entry " << i;
	// The sine itself is about 0.02454123. The table holds it rounded to six decimals, which is
	// why the loop above allows a difference of 1e-6.
	EXPECT_FLOAT_EQ(TunerBallMaterial::SineTable(1), 0.024541f);
	EXPECT_EQ(TunerBallMaterial::SineTable(64), 1.0f);
	EXPECT_EQ(TunerBallMaterial::SineTable(192), -1.0f);
}

// ---- The tuner pages ----

TEST_F(CRTMenus, TunerPagesLayOutTheirRowsAndOpenWithoutWriting)
{
	// Hooked before the page exists, so a write made while it is built or opened would be counted
	// too.
	const ConfigCallback oldTint = CountCallsOf("NTSC", "Tint");
	gCalls = 0;
	CRTTunerMenu_Color* page = new CRTTunerMenu_Color();
	page->SetUpButtons();
	F.Open(page);
	EXPECT_EQ(gCalls, 0) << "opening writes nothing";
	EXPECT_FLOAT_EQ(Float("NTSC", "Tint"), 5.1831856f);
	// Back and the hint come first, then twelve rows of three. Row k, counted from 1, has its name
	// at 3k - 1, its value at 3k and its slider at 3k + 1; row 12 ends the list at widget 37.
	ASSERT_EQ(page->Buttons.Count, 2u + 3u * 12u);
	EXPECT_EQ(Anchor(page->Buttons.Data[0]), "1@(64.0,656.0)");
	EXPECT_EQ(Anchor(page->Buttons.Data[1]), "3@(960.0,656.0)");
	// The hint keeps three blank lines until a slider is selected.
	EXPECT_EQ(std::string(page->Buttons.Data[1]->Text.getString()), " \n \n ");
	for (int k = 1; k <= 12; ++k)
	{
		// The rows are 28 units apart, from 64 for the first to 372 for the twelfth. These are
		// whole numbers, so the \".0\" added to the expected text is exact.
		const float y = 64.0f + 28.0f * (float)(k - 1);
		EXPECT_EQ(Anchor(page->Buttons.Data[3 * k - 1]), "5@(144.0," + std::to_string((int)y) + ".0)") << "row " << k;
		EXPECT_EQ(Anchor(page->Buttons.Data[3 * k + 1]), "4@(160.0," + std::to_string((int)y) + ".0)") << "row " << k;
		EXPECT_EQ(Anchor(page->Buttons.Data[3 * k]), "4@(400.0," + std::to_string((int)y) + ".0)") << "row " << k;
	}
	EXPECT_EQ(std::string(page->Buttons.Data[2]->Text.getString()), "Scanlines");
	ASSERT_EQ(page->Underlays.Count, 1u);
	EXPECT_GE(page->Underlays.Data[0]->Width, 960.0f);

	// Tint back on its notch stores the two-decimal text; Back after the slider keeps its hint.
	NConfigSlider* tint = WithBar(dynamic_cast<NConfigSlider*>(page->Buttons.Data[3 * 9 + 1]), 5.1831856f);
	page->Select(3 * 9 + 1);
	EXPECT_EQ(std::string(page->Buttons.Data[1]->Text.getString()), "The hue of the broadcast palette.");
	// One step off the notch and one back onto it. The notch stands for 5.1831856, but the row
	// writes its value as shown, so 5.18 is stored.
	F.Right();
	F.Left();
	EXPECT_FLOAT_EQ(Float("NTSC", "Tint"), 5.18f);
	EXPECT_EQ(gCalls, 2) << "each step writes";
	page->Select(0);
	EXPECT_EQ(std::string(page->Buttons.Data[1]->Text.getString()), "The hue of the broadcast palette.");
	(void)tint;
	Config()->Access(NHashedString("NTSC"), NHashedString("Tint"))->Callback = oldTint;

	// A step at the end of the travel moves nothing but writes again.
	NConfigSlider* sat = WithBar(dynamic_cast<NConfigSlider*>(page->Buttons.Data[3 * 12 + 1]), 4.0f);
	page->Select(3 * 12 + 1);
	const ConfigCallback oldSat = CountCallsOf("CRT", "Sat");
	gCalls = 0;
	F.Right();
	// The slider writes even when the value stays the same, unlike the top menu's mode, which
	// leaves an unchanged Sim alone.
	EXPECT_EQ(gCalls, 1);
	EXPECT_FLOAT_EQ(Float("CRT", "Sat"), 4.0f);
	Config()->Access(NHashedString("CRT"), NHashedString("Sat"))->Callback = oldSat;
	(void)sat;

	F.Accept();
	EXPECT_EQ(F.Top<CRTTunerMenu>(), page) << "Accept on a slider leaves the page open";
	page->Select(0);
	F.Accept();
	EXPECT_TRUE(Mgr()->Empty()) << "Accept on Back closes it";
}

TEST_F(CRTMenus, TunerRowsRoundToTheirFormatsAndTheShapePageFollowsThePicture)
{
	// BloomMip halfway along its travel: 0.03125 + 0.25 x 0.21875.
	CRTTunerMenu_Post post;
	post.SetUpButtons();
	NConfigSlider* mip = WithBar(dynamic_cast<NConfigSlider*>(post.Buttons.Data[3 * 3 + 1]), 0.0625f);
	// The position is given in screen units, hence the slider's left edge plus half of the
	// 224-unit bar. With exponent 2 half the travel is a quarter of the span: 0.03125 + 0.0546875
	// = 0.0859375, shown as 0.086 and stored as 0.085938.
	mip->SetDragPos(mip->Left + 112.0f);
	EXPECT_EQ(std::string(post.Buttons.Data[3 * 3]->Text.getString()), "0.086");
	EXPECT_FLOAT_EQ(Float("CRT", "BloomBufferScale"), 0.085938f);

	struct Picture
	{
		const char* Name;
		bool Sim, HighPerf;
		const char* AspectKey;
		bool ShapeRows, Sharpness;
	};
	// The simulated picture needs Sim on and HighPerfMode off. The third row has both on and still
	// gets the plain aspect key and no shape rows, so HighPerfMode wins; it alone takes the
	// sharpness away.
	const Picture pictures[] = {
	    {"television", true, false, "PixelAspectRatioCRT", true, true},
	    {"plain", false, false, "PixelAspectRatioNoCRT", false, true},
	    {"fast", true, true, "PixelAspectRatioNoCRT", false, false},
	};
	for (const Picture& p : pictures)
	{
		// Both variables are set before the page builds its rows, and a new page is built for each
		// picture.
		SetBool("CRT", "Sim", p.Sim);
		SetBool(nullptr, "HighPerfMode", p.HighPerf);
		CRTTunerMenu_Shape shape;
		shape.SetUpButtons();
		for (int row = 1; row <= 3; ++row)
			EXPECT_EQ(shape.Buttons.Data[3 * row + 1]->Selectable(), p.ShapeRows) << p.Name << ", row " << row;
		const NConfigSlider* aspect = dynamic_cast<NConfigSlider*>(shape.Buttons.Data[3 * 4 + 1]);
		EXPECT_EQ(aspect->Key, NHashedString(p.AspectKey)) << p.Name;
		EXPECT_EQ(shape.Buttons.Data[3 * 5 + 1]->Selectable(), p.Sharpness) << p.Name;
	}

	// A 1920 x 1080 game puts the square-pixel notch at 1.6666666.
	SetBool("CRT", "Sim", true);
	SetBool(nullptr, "HighPerfMode", false);
	F.Game().RenderWidth = 1920;
	F.Game().RenderHeight = 1080;
	CRTTunerMenu_Shape shape;
	shape.SetUpButtons();
	const NConfigSlider* aspect = dynamic_cast<NConfigSlider*>(shape.Buttons.Data[3 * 4 + 1]);
	ASSERT_EQ(aspect->Notches.Count, 3u);
	// Turns the notch's fraction back into a value over the slider's range of 0.5 to 2.0. A
	// fraction of about 0.7778 gives 0.5 + 1.1667 = 1.6667.
	EXPECT_NEAR(0.5f + aspect->Notches.Data[2] * 1.5f, 1.6666666f, 1e-5f);

	// Barrel stepped up from its default stops on the notch at 0 and writes 0.00; the next step leaves.
	NConfigSlider* barrel = WithBar(dynamic_cast<NConfigSlider*>(shape.Buttons.Data[3 * 3 + 1]), -0.07f);
	// The range spans 2.5, so this step moves the value by 0.066, from -0.07 to -0.004. The notch
	// at 0 is close enough to take the thumb.
	barrel->Step = 0.066f / 2.5f; // a step that lands just short of the notch
	barrel->StepDragPos(1);
	EXPECT_EQ(std::string(shape.Buttons.Data[3 * 3]->Text.getString()), "0.00");
	EXPECT_FLOAT_EQ(Float("CRT", "Barrel"), 0.0f);
	barrel->StepDragPos(1);
	// The notch must not hold the thumb for good: a second step of the same size gets past 0.
	EXPECT_GT(Float("CRT", "Barrel"), 0.0f);
}

// ---- The credits ----

TEST_F(CRTMenus, CreditsStartBelowTheScreenAndEndAboveIt)
{
	struct Screen
	{
		const char* Name;
		float Aspect, Start, Top;
	};
	// At 5:4 a picture 1024 units wide is 819.2 high, 51.2 more than 768. Half of that, 25.6, lies
	// above and below: the roll starts at 784 + 25.6 and ends at -25.6. Pictures of 4:3 and wider
	// have no extra height, so both give 784 and 0.
	for (const Screen s : {Screen{"4:3", 4.0f / 3.0f, 784.0f, 0.0f}, Screen{"16:9", 16.0f / 9.0f, 784.0f, 0.0f},
	                       Screen{"5:4", 1.25f, 809.6f, -25.6f}})
	{
		EXPECT_NEAR(CreditsMenu::StartPosition(s.Aspect), s.Start, 1e-3f) << s.Name;
		EXPECT_NEAR(CreditsMenu::TopLimit(s.Aspect), s.Top, 1e-3f) << s.Name;
	}
}

TEST_F(CRTMenus, CreditsReadTheirSectionsInTheirOrderAndAnEmptyRollClosesByItself)
{
	entitytest::CookedDefs defs;
	defs.Add("Credits.ndd", "<Credits><Section Text=\"Title\"><Footer Text=\"Foot\"/><Credit Text=\"Line\"/>"
	                        "<TwoColumn><Left Text=\"a\"/><Left Text=\"b\"/><Left Text=\"c\"/><Right Text=\"x\"/>"
	                        "</TwoColumn></Section><Section/></Credits>");
	// The constructor already reads the definition, so the sections can be checked without opening
	// the menu.
	CreditsMenu* credits = new CreditsMenu(false);
	ASSERT_EQ(credits->Sections.Count, 2u);
	const CreditsSection& first = credits->Sections.Data[0];
	EXPECT_EQ(std::string(first.Title.getString()), "Title");
	ASSERT_EQ(first.Lines.Count, 1u) << "a Credit after a Footer is still a line";
	ASSERT_EQ(first.TwoColumns.Count, 1u);
	EXPECT_EQ(first.TwoColumns.Data[0].Left.Count, 3u);
	// Title, line, the 3-and-1 block (168), one footer line, the blank; then the empty section's title
	// and blank.
	EXPECT_FLOAT_EQ(credits->DrawSections(0.0f), 56.0f + 56.0f + 168.0f + 56.0f + 56.0f + 112.0f);
	EXPECT_EQ(credits->Buttons.Count, 1u);
	EXPECT_EQ(credits->Buttons.Data[0]->Name, NHashedString("SkipCredits"));
	// This menu was never handed to the manager, so the test deletes it itself.
	delete credits;

	defs.Add("Credits.ndd", "<Other/>");
	// Drops the cached definition, or the next menu would get the first text again under the same
	// file name.
	NDefMgr::DestroyInstance();
	F.Game().RenderAspect = 4.0f / 3.0f;
	// At 64 units a second a quarter of a second moves the roll 16 units per draw.
	F.Game().FrameDelta = 0.25f;
	F.Open(new CreditsMenu(false));
	ASSERT_NE(F.Top<CreditsMenu>(), nullptr);
	// 784 units at 64 a second, one draw a quarter second apart (the manager's draws included): the
	// position reaches 0 after 12.25 s, and the first draw that finds it below 0 (-16) asks to close.
	CreditsMenu* roll = F.Top<CreditsMenu>();
	// Draws are sent to the menu directly, without waiting for real time. About fifty are enough;
	// the limit of 100 ends the loop if the menu never asks to close.
	for (int draws = 0; draws < 100 && !roll->bClosing; ++draws)
		roll->Handle(MenuMsg_Draw, nullptr);
	// The draw that finds the roll at -16 asks to close and still moves it by its 16 units.
	EXPECT_FLOAT_EQ(roll->ScrollPosition, -32.0f);
	// Closing is a request to the manager, which needs further updates to fade the menu out and
	// drop it.
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty());
}

// ---- Damaged files ----

// Every damaged copy of a shipped preset, of a user preset and of the credits is read without a crash or
// a read past its end: a preset keeps the defaults of what it cannot read (the set keeps its three
// sections, nothing else reaches the live settings), the credits show what they can read.
TEST_F(CRTMenus, DamagedPresetsAndCreditsAreReadWithoutHarm)
{
	const std::string credits = "<Credits><Section Text=\"Title\"><Credit Text=\"Line\"/><TwoColumn><Left Text=\"a\"/>"
	                            "<Right Text=\"b\"/></TwoColumn><Footer Text=\"Foot\"/></Section></Credits>";
	entitytest::CookedDefs defs;
	defs.Add("Credits.ndd", credits);
	// The damage is done to the cooked bytes, the form in which the definition is read.
	const std::string cooked = testsupport::ReadFile(defs.Path("Credits.ndd"));
	ASSERT_FALSE(cooked.empty());
	// The damaged copies are found first.
	testsupport::TempDir shipped;
	NStreamMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(shipped.Path().c_str());
	// Read from the source tree by its path, not through the stream manager, whose folder holds
	// the damaged copies.
	const std::string preset = testsupport::ReadFile(testsupport::SourcePath("content/game/Preset2.nps"));
	ASSERT_FALSE(preset.empty());
	NString userPath;
	ASSERT_TRUE(CRTPresets::UserPresetPath(NHashedString("User1"), userPath));
	for (const testsupport::Mutation& m : testsupport::Mutations(preset, 0x70u, 60))
	{
		shipped.Write("Preset2.nps", m.Bytes);
		CRTPresets::PrepCRTSets(NHashedString("Preset2"), true);
		// Written in binary and by length, because a damaged copy may contain zero bytes or bare
		// line ends that must reach the reader unchanged.
		FILE* file = std::fopen(userPath.getString(), "wb");
		ASSERT_NE(file, nullptr);
		std::fwrite(m.Bytes.data(), 1, m.Bytes.size(), file);
		std::fclose(file);
		CRTPresets::PrepCRTSets(NHashedString("User1"), false);
		for (const char* set : {"Preset2", "User1"})
		{
			// The section keeps its 39 variables however many lines are damaged, since the set
			// starts from the defaults and the file only replaces values in it.
			ConfigVariableSet* crt = Config()->GetConfigVarSetInSet(NHashedString(set), NHashedString("CRT"));
			EXPECT_EQ(crt->GetCount(), 39) << set << ", " << m.What;
		}
		// Copies the damaged set onto the live settings, for which gNullStr stands as the target.
		// Barrel must still be a float afterwards, whatever text the file had in its place.
		CRTPresets::CopyCRTSets(NHashedString("User1"), gNullStr, false);
		EXPECT_EQ(Config()->GetVariableType(NHashedString("CRT"), NHashedString("Barrel")), ConfigVarType_Float)
		    << m.What;
	}

	for (const testsupport::Mutation& m : testsupport::Mutations(cooked, 0x111u, 60))
	{
		shipped.Write("Credits.ndd", m.Bytes);
		// Without this the definition cached from the previous copy would be used and the new
		// bytes never read.
		NDefMgr::DestroyInstance();
		CreditsMenu roll(false);
		// The undamaged file has one section. Damage may lose it but must not produce a second.
		EXPECT_LE(roll.Sections.Count, 1u) << m.What;
		EXPECT_EQ(roll.Buttons.Count, 1u) << m.What;
		(void)roll.DrawSections(0.0f);
	}
}
