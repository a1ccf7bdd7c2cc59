// Menus driven the way a player drives them: real keys and mouse buttons sent by xdotool into a
// focused window under Xvfb, a virtual game controller, and frames stepped with fixed lengths
// through the input handler, the "Menus" controls and the manager's input pass.
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "MenuTestSupport.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuTextEntry.h"

using menutest::RecordingMenu;

namespace
{

// Frame lengths that add up exactly in float: 16 frames make the first repeat delay.
constexpr float Step = 1.0f / 64.0f;

class MenuInputTest : public testing::Test
{
protected:
	void SetUp() override
	{
		inputtest::InitSDL();
		inputtest::ResetInput();
		Window = std::make_unique<inputtest::FocusedWindow>();
		ASSERT_TRUE(Window->Ok()) << "a focused window under Xvfb, with xdotool";
		Env = std::make_unique<menutest::MenuEnvironment>();
		H = NInputHandler::GetInstance();
		C = NControlConfig::GetInstance();
		NEngineControls::CreateControls();
		C->ResetToDefaults();
		C->primaryDevice = EHLD_KeyboardMouse;
		// The window's pixels are menu units.
		Env->Host.Mouse = []()
		{
			int x = 0, y = 0;
			SDL_GetMouseState(&x, &y);
			return NVec2((float)x, (float)y);
		};
		Menu = new RecordingMenu(Messages, "M");
		Menu->bCancelLocked = true;
		Menu->AddButton(menutest::SizedButton(150, 100, 160, 40));
		Menu->AddButton(menutest::SizedButton(150, 200, 160, 40));
		Entry = menutest::Sized(new NMenuTextEntry(), 150, 300, 160, 40);
		Entry->SetText(NString(""));
		Menu->AddButton(Entry);
		NMenuMgr* mgr = NMenuMgr::GetInstance();
		mgr->OpenMenu(Menu, MenuNav_Forward);
		for (int i = 0; i < 3; ++i)
			Frame(1.0f);
		Messages.clear();
	}
	void TearDown() override
	{
		Env.reset();
		inputtest::ResetInput();
		Window.reset();
	}

	// One frame as the main loop runs it: a poll, the engine controls, the manager's update (which
	// draws, so an edited field types), its input pass.
	void Frame(float delta = Step)
	{
		H->poll(delta, C->primaryDevice);
		Now += delta;
		C->Tick(delta, Now, 1);
		NMenuMgr::GetInstance()->Update(Now);
		NMenuMgr::GetInstance()->DoInput();
	}
	void Press(const char* key, SDL_Scancode code)
	{
		ASSERT_TRUE(Window->KeyDown(key, code)) << key;
		Frame();
		ASSERT_TRUE(Window->KeyUp(key, code)) << key;
		Frame();
	}
	// The navigation messages the menu got, without the per-frame input brackets and the mouse.
	std::vector<std::string> Heard()
	{
		std::vector<std::string> heard;
		for (const std::string& m : Messages)
			if (m != "M:InputBegin" && m != "M:InputEnd" && m != "M:Mouse")
				heard.push_back(m);
		Messages.clear();
		return heard;
	}
	std::string Typed() const { return std::string(Entry->Text.getString()); }
	void StartEditing()
	{
		Menu->Select(2);
		Press("Return", SDL_SCANCODE_RETURN);
		ASSERT_TRUE(Entry->bEditing);
		Messages.clear();
	}

	std::unique_ptr<inputtest::FocusedWindow> Window;
	std::vector<std::string> Messages;
	std::unique_ptr<menutest::MenuEnvironment> Env;
	NInputHandler* H = nullptr;
	NControlConfig* C = nullptr;
	RecordingMenu* Menu = nullptr;
	NMenuTextEntry* Entry = nullptr;
	float Now = 0.0f;
};

} // namespace

TEST_F(MenuInputTest, KeysArriveAsMenuMessages)
{
	struct Case
	{
		const char* key;
		SDL_Scancode code;
		const char* message;
	};
	for (const Case& c : {Case{"Up", SDL_SCANCODE_UP, "M:NavUp"}, Case{"Down", SDL_SCANCODE_DOWN, "M:NavDown"},
	                      Case{"Return", SDL_SCANCODE_RETURN, "M:Accept"},
	                      Case{"Escape", SDL_SCANCODE_ESCAPE, "M:Cancel"}, Case{"Tab", SDL_SCANCODE_TAB, "M:NavNext"}})
	{
		Menu->Select(0);
		Press(c.key, c.code);
		EXPECT_EQ(Heard(), (std::vector<std::string>{c.message})) << c.key;
	}

	// Alt+Return does not accept, Shift+Tab does not move on, Left with Right sends nothing.
	struct Chord
	{
		const char* modifier;
		SDL_Scancode modifierCode;
		const char* key;
		SDL_Scancode code;
	};
	for (const Chord& c : {Chord{"Alt_L", SDL_SCANCODE_LALT, "Return", SDL_SCANCODE_RETURN},
	                       Chord{"Shift_L", SDL_SCANCODE_LSHIFT, "Tab", SDL_SCANCODE_TAB},
	                       Chord{"Left", SDL_SCANCODE_LEFT, "Right", SDL_SCANCODE_RIGHT}})
	{
		ASSERT_TRUE(Window->KeyDown(c.modifier, c.modifierCode));
		ASSERT_TRUE(Window->KeyDown(c.key, c.code));
		Frame();
		ASSERT_TRUE(Window->KeyUp(c.key, c.code));
		ASSERT_TRUE(Window->KeyUp(c.modifier, c.modifierCode));
		Frame();
		EXPECT_EQ(Heard(), std::vector<std::string>()) << c.modifier << "+" << c.key;
	}
}

TEST_F(MenuInputTest, MouseHoverSelectsAndClicksAct)
{
	ASSERT_TRUE(Window->MoveMouseTo(150, 200));
	Frame();
	EXPECT_EQ(Menu->SelectedIndex, 1) << "hovering selects";
	ASSERT_TRUE(Window->MoveMouseTo(100, 100));
	Frame();
	EXPECT_EQ(Menu->SelectedIndex, 0);
	Heard();

	// Clicks land at (100, 100): on the left half of widget 0.
	ASSERT_TRUE(Window->MouseButton(1, true));
	Frame();
	ASSERT_TRUE(Window->MouseButton(1, false));
	Frame();
	EXPECT_EQ(Heard(), (std::vector<std::string>{"M:Accept"})) << "a click accepts";
	Menu->Buttons.Data[0]->ClickKind = Click_Horizontal;
	ASSERT_TRUE(Window->MouseButton(1, true));
	Frame();
	ASSERT_TRUE(Window->MouseButton(1, false));
	Frame();
	EXPECT_EQ(Heard(), (std::vector<std::string>{"M:NavLeft"})) << "a click on the left half steps left";
}

TEST_F(MenuInputTest, TextEntryTypesFromRealKeys)
{
	StartEditing();
	for (const char* key : {"a", "b", "c"})
		Press(key, (SDL_Scancode)(SDL_SCANCODE_A + (key[0] - 'a')));
	EXPECT_EQ(Typed(), "abc");
	EXPECT_TRUE(Heard().empty()) << "the menu hears no navigation while the field is edited";

	// A held key types once, again after 0.25 s, then every 0.05 s (frames of 1/64 s).
	ASSERT_TRUE(Window->KeyDown("x", SDL_SCANCODE_X));
	struct Mark
	{
		int frames;
		const char* text;
	};
	int frame = 0;
	for (const Mark& m : {Mark{1, "abcx"}, Mark{16, "abcx"}, Mark{17, "abcxx"}, Mark{20, "abcxx"}, Mark{21, "abcxxx"},
	                      Mark{25, "abcxxxx"}})
	{
		for (; frame < m.frames; ++frame)
			Frame();
		EXPECT_EQ(Typed(), m.text) << "after " << m.frames << " frames";
	}
	ASSERT_TRUE(Window->KeyUp("x", SDL_SCANCODE_X));
	Frame();

	// Two keys going down together type one character in the frame.
	ASSERT_TRUE(Window->KeyDown("d", SDL_SCANCODE_D));
	ASSERT_TRUE(Window->KeyDown("e", SDL_SCANCODE_E));
	Frame();
	EXPECT_EQ(Typed(), "abcxxxxd");
	ASSERT_TRUE(Window->KeyUp("e", SDL_SCANCODE_E));
	ASSERT_TRUE(Window->KeyUp("d", SDL_SCANCODE_D));
	Frame();

	// Ctrl and Alt with a letter, and the grave key, type nothing.
	for (const char* modifier : {"Control_L", "Alt_L"})
	{
		const SDL_Scancode code = modifier[0] == 'C' ? SDL_SCANCODE_LCTRL : SDL_SCANCODE_LALT;
		ASSERT_TRUE(Window->KeyDown(modifier, code));
		Frame();
		Press("q", SDL_SCANCODE_Q);
		ASSERT_TRUE(Window->KeyUp(modifier, code));
		Frame();
	}
	Press("grave", SDL_SCANCODE_GRAVE);
	EXPECT_EQ(Typed(), "abcxxxxd");

	// Ctrl+C copies nothing but reports a change.
	ASSERT_TRUE(Window->KeyDown("Control_L", SDL_SCANCODE_LCTRL));
	ASSERT_TRUE(Window->KeyDown("c", SDL_SCANCODE_C));
	H->poll(Step, C->primaryDevice);
	EXPECT_TRUE(Entry->Backend.TickInput());
	ASSERT_TRUE(Window->KeyUp("c", SDL_SCANCODE_C));
	ASSERT_TRUE(Window->KeyUp("Control_L", SDL_SCANCODE_LCTRL));
	Frame();

	// Cancel restores the committed (empty) text; Accept keeps what was typed.
	Press("Escape", SDL_SCANCODE_ESCAPE);
	EXPECT_FALSE(Entry->bEditing);
	EXPECT_EQ(Typed(), "");
	StartEditing();
	Press("z", SDL_SCANCODE_Z);
	Press("Return", SDL_SCANCODE_RETURN);
	EXPECT_FALSE(Entry->bEditing);
	EXPECT_EQ(std::string(Entry->CommittedText.getString()), "z");
}

TEST_F(MenuInputTest, VirtualControllerMovesAndAccepts)
{
	inputtest::VirtualPad pad(0x045E, 0x028E, 6, 15, 1, "menu pad", true);
	ASSERT_TRUE(H->InitInputDevices(Window->Get(), nullptr, false, true));
	H->SelectPreferredJoystick(nullptr);
	C->primaryDevice = EHLD_Xbox;
	Frame();
	Heard();
	Menu->Select(0);
	struct Case
	{
		int button;
		const char* message;
	};
	// Game-controller buttons: 12 d-pad down, 11 d-pad up, 0 A.
	for (const Case& c : {Case{12, "M:NavDown"}, Case{11, "M:NavUp"}, Case{0, "M:Accept"}})
	{
		pad.SetButton(c.button, 1);
		Frame();
		pad.SetButton(c.button, 0);
		Frame();
		EXPECT_EQ(Heard(), (std::vector<std::string>{c.message})) << "button " << c.button;
	}
	EXPECT_EQ(Menu->SelectedIndex, 0) << "down, then up again";
}
