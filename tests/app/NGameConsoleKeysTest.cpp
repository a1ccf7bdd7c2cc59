// The console driven the way a player drives it: real key presses sent by xdotool into a focused window
// under Xvfb, frames stepped with fixed lengths, and SDL text events handed to the top text receiver.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "app/NBaseGame.h"
#include "input/NInputHandler.h"
#include "support/TestSupport.h"
#include "AppTestSupport.h"

namespace
{

// Frame lengths that add up exactly in float: 16 frames make the first repeat delay.
constexpr float Step = 1.0f / 64.0f;

void NoCommand(NUtilVector<char*>&, void*) {}

class ConsoleKeys : public testing::Test
{
protected:
	void SetUp() override
	{
		inputtest::InitSDL();
		inputtest::ResetInput();
		Window = std::make_unique<inputtest::FocusedWindow>();
		ASSERT_TRUE(Window->Ok()) << "a focused window under Xvfb, with xdotool";
		Fixture = std::make_unique<apptest::GameFixture>(1280, 720);
		Game = Fixture->Game;
		Console = &Game->Console;
		Frame();
		Console->Toggle();
		// The character of the key that opened the console arrives first and is dropped.
		Type("`");
		ASSERT_EQ(Console->InputLength, 0);
	}
	void TearDown() override
	{
		Fixture.reset();
		inputtest::ResetInput();
		Window.reset();
	}

	// One frame as the main loop runs it: text events to the top receiver, a poll, the console's keys.
	void Frame(float delta = Step)
	{
		SDL_Event event;
		while (SDL_PollEvent(&event) != 0)
		{
			if (event.type == SDL_TEXTINPUT)
				Game->InputTextInterface(event.text);
		}
		NInputHandler::GetInstance()->poll(delta, EHLD_KeyboardMouse);
		Console->ReadInput();
	}
	static void PushText(const char* text)
	{
		SDL_Event event = {};
		event.type = SDL_TEXTINPUT;
		std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
		ASSERT_EQ(SDL_PushEvent(&event), 1);
	}
	void Type(const char* text)
	{
		PushText(text);
		Frame();
	}
	// Down for one frame, then up for one.
	void Press(const char* key, SDL_Scancode code)
	{
		ASSERT_TRUE(Window->KeyDown(key, code)) << key;
		Frame();
		ASSERT_TRUE(Window->KeyUp(key, code)) << key;
		Frame();
	}
	void Enter(const char* line)
	{
		Type(line);
		Press("Return", SDL_SCANCODE_RETURN);
	}
	void WithCtrl(const char* key, SDL_Scancode code)
	{
		ASSERT_TRUE(Window->KeyDown("Control_L", SDL_SCANCODE_LCTRL));
		Frame();
		Press(key, code);
		ASSERT_TRUE(Window->KeyUp("Control_L", SDL_SCANCODE_LCTRL));
		Frame();
	}
	std::string Input() const { return std::string(Console->InputLine); }
	int RememberedCount() const
	{
		int count = 0;
		for (const auto& line : Console->MemoryLines)
			count += line[0] != '\0' ? 1 : 0;
		return count;
	}
	void ClearInput()
	{
		Console->InputLine[0] = '\0';
		Console->InputLength = 0;
		Console->CursorPos = 0;
	}

	std::unique_ptr<inputtest::FocusedWindow> Window;
	std::unique_ptr<apptest::GameFixture> Fixture;
	NBaseGame* Game = nullptr;
	NGameConsole* Console = nullptr;
};

} // namespace

TEST_F(ConsoleKeys, HeldKeyRepeatsAfterAQuarterSecondThenEveryTwentieth)
{
	// One text event carries at most 31 bytes.
	PushText("abcdefghijklmnopqrstuvwxyz");
	Type("0123456789");
	ASSERT_EQ(Console->InputLength, 36);
	ASSERT_TRUE(Window->KeyDown("BackSpace", SDL_SCANCODE_BACKSPACE));
	std::vector<int> acted;
	for (int frame = 0; frame <= 40; ++frame)
	{
		const int before = Console->InputLength;
		Frame();
		if (Console->InputLength < before)
			acted.push_back(frame);
	}
	ASSERT_TRUE(Window->KeyUp("BackSpace", SDL_SCANCODE_BACKSPACE));
	Frame();
	// Down at 0; 0.25 s later at 16; then every 0.05 s, which four frames of 1/64 s first reach.
	EXPECT_EQ(acted, (std::vector<int>{0, 16, 20, 24, 28, 32, 36, 40}));
	EXPECT_EQ(Input(), "abcdefghijklmnopqrstuvwxyz01");

	// An edge key acts once however long it is held.
	ASSERT_TRUE(Window->KeyDown("Home", SDL_SCANCODE_HOME));
	Frame();
	EXPECT_EQ(Console->CursorPos, 0);
	Console->CursorPos = 5;
	for (int frame = 0; frame < 20; ++frame)
		Frame();
	EXPECT_EQ(Console->CursorPos, 5) << "Home held does not repeat";
	ASSERT_TRUE(Window->KeyUp("Home", SDL_SCANCODE_HOME));
	Frame();
}

TEST_F(ConsoleKeys, CaretKeysAndDeleteEditTheLine)
{
	Type("abcd");
	Press("Home", SDL_SCANCODE_HOME);
	Press("Delete", SDL_SCANCODE_DELETE);
	EXPECT_EQ(Input(), "bcd");
	Press("Right", SDL_SCANCODE_RIGHT);
	Type("X");
	EXPECT_EQ(Input(), "bXcd");
	Press("End", SDL_SCANCODE_END);
	Press("Left", SDL_SCANCODE_LEFT);
	Press("BackSpace", SDL_SCANCODE_BACKSPACE);
	EXPECT_EQ(Input(), "bXd");
	EXPECT_EQ(Console->CursorPos, 2);
	Press("End", SDL_SCANCODE_END);
	Press("Delete", SDL_SCANCODE_DELETE);
	Press("Right", SDL_SCANCODE_RIGHT);
	EXPECT_EQ(Input(), "bXd") << "Delete at the end removes nothing";
	EXPECT_EQ(Console->CursorPos, 3) << "the caret stops at the end";
	Press("Home", SDL_SCANCODE_HOME);
	Press("BackSpace", SDL_SCANCODE_BACKSPACE);
	Press("Left", SDL_SCANCODE_LEFT);
	EXPECT_EQ(Input(), "bXd");
	EXPECT_EQ(Console->CursorPos, 0);
}

TEST_F(ConsoleKeys, OnlyTheFirstTextAfterEachOpeningIsSwallowed)
{
	ASSERT_GT(Game->TextInputReceivers.Count, 0u);
	EXPECT_EQ(Game->TextInputReceivers.Data[Game->TextInputReceivers.Count - 1], Console);
	Type("a");
	Type("b");
	EXPECT_EQ(Input(), "ab");
	Console->Toggle();
	EXPECT_FALSE(Console->bOpen);
	EXPECT_EQ(Game->TextInputReceivers.Count, 0u) << "closing leaves the text-input stack";
	Console->Toggle();
	Type("`");
	Type("c");
	EXPECT_EQ(Input(), "abc");
	EXPECT_EQ(Console->MemoryIndex, -1);
}

TEST_F(ConsoleKeys, EnteredLinesAreRememberedOnceAndTheOldestGoes)
{
	Enter("alpha");
	EXPECT_EQ(Input(), "") << "Enter empties the line";
	EXPECT_STREQ(Console->OutputLines[NGameConsole::kLines - 2], "> alpha") << "the game echoed it";
	Enter("beta");
	Type("ALPHA");
	Press("KP_Enter", SDL_SCANCODE_KP_ENTER);
	EXPECT_EQ(RememberedCount(), 2) << "a repeated command keeps one line";
	EXPECT_STREQ(Console->MemoryLines[23], "ALPHA") << "moved to the newest place, as typed";
	EXPECT_STREQ(Console->MemoryLines[22], "beta");

	Press("Return", SDL_SCANCODE_RETURN);
	EXPECT_EQ(RememberedCount(), 2) << "an empty line is not entered";

	char line[16];
	for (int i = 0; i < 23; ++i)
	{
		std::snprintf(line, sizeof(line), "c%02d", i);
		Enter(line);
	}
	EXPECT_EQ(RememberedCount(), 24);
	EXPECT_STREQ(Console->MemoryLines[0], "ALPHA") << "the 25th distinct command dropped the oldest (beta)";
	EXPECT_STREQ(Console->MemoryLines[23], "c22");
	for (const auto& remembered : Console->MemoryLines)
		EXPECT_STRNE(remembered, "beta");
}

// On a slow frame the last letters and Return arrive together: the letters wait in the game's cache until
// the frame's end, and the line entered must still hold them.
// On a slow frame a whole word arrives between two frames, and SDL stamps the text events of one pump
// with one millisecond: the doubled letter is two key presses, and both reach the line.
TEST_F(ConsoleKeys, AWordTypedBetweenTwoFramesKeepsItsDoubledLetters)
{
	ASSERT_EQ(std::system("xdotool type --delay 20 attract >/dev/null 2>&1"), 0);
	// The letters reach the window when the X server hands them over, which on a busy machine can take
	// seconds: the frames run until all seven are in, or ten seconds have passed.
	const Uint32 deadline = SDL_GetTicks() + 10000;
	while (Input().size() < 7 && !SDL_TICKS_PASSED(SDL_GetTicks(), deadline))
	{
		Game->isRunning();
		Game->DispatchCachedSDLEvents();
		NInputHandler::GetInstance()->poll(Step, EHLD_KeyboardMouse);
		Console->ReadInput();
		if (Input().size() < 7)
			SDL_Delay(5);
	}
	EXPECT_EQ(Input(), "attract");
}

TEST_F(ConsoleKeys, ReturnInTheFrameOfTheLastLettersEntersTheWholeLine)
{
	Type("uit");
	Game->CacheTextInput(1001, "es");
	Game->CacheTextInput(1002, "t");
	ASSERT_TRUE(Window->KeyDown("Return", SDL_SCANCODE_RETURN));
	Frame();
	EXPECT_STREQ(Console->MemoryLines[23], "uitest");
	EXPECT_EQ(Input(), "") << "nothing of the line is left behind";
	Game->DispatchCachedSDLEvents();
	EXPECT_EQ(Input(), "") << "the cached letters were handed over once";
	ASSERT_TRUE(Window->KeyUp("Return", SDL_SCANCODE_RETURN));
	Frame();
}

TEST_F(ConsoleKeys, SixSavedLinesLoadIntoTheLowSlotsAndUpFetchesTheNewest)
{
	testsupport::TempDir dir;
	const std::string path = dir.File("ConsoleMemory.txt");
	char line[32];
	for (int i = 0; i < 6; ++i)
	{
		std::snprintf(line, sizeof(line), "cmd%d arg", i);
		Enter(line);
	}
	ASSERT_TRUE(Console->SaveMemory(path.c_str()));
	const std::string text = testsupport::ReadFile(path);
	for (int i = 0; i < 6; ++i)
	{
		char entry[64];
		std::snprintf(entry, sizeof(entry), "MemoryLine%02d: cmd%d arg\r\n", i, i);
		EXPECT_NE(text.find(entry), std::string::npos) << entry << " in\n" << text;
	}
	EXPECT_EQ(text.find("MemoryLine06"), std::string::npos) << text;
	EXPECT_EQ(text.find('['), std::string::npos) << "no section header";

	std::memset(Console->MemoryLines, 0, sizeof(Console->MemoryLines));
	Console->LoadMemory(path.c_str());
	for (int i = 0; i < 6; ++i)
	{
		std::snprintf(line, sizeof(line), "cmd%d arg", i);
		EXPECT_STREQ(Console->MemoryLines[i], line) << "slot " << i;
	}
	EXPECT_EQ(RememberedCount(), 6);

	Press("Up", SDL_SCANCODE_UP);
	EXPECT_EQ(Input(), "cmd5 arg");
	EXPECT_EQ(Console->MemoryIndex, 5);
	EXPECT_EQ(Console->CursorPos, 8);
	Press("Up", SDL_SCANCODE_UP);
	EXPECT_EQ(Input(), "cmd4 arg");
	Press("Down", SDL_SCANCODE_DOWN);
	EXPECT_EQ(Input(), "cmd5 arg");
	Press("Down", SDL_SCANCODE_DOWN);
	EXPECT_EQ(Input(), "cmd0 arg") << "Down past the newest wraps to the oldest";

	ClearInput();
	Enter("fresh");
	EXPECT_STREQ(Console->MemoryLines[23], "fresh") << "the next command goes to the newest slot";
	EXPECT_STREQ(Console->MemoryLines[5], "cmd5 arg");
	EXPECT_STREQ(Console->MemoryLines[6], "");
}

TEST_F(ConsoleKeys, UpAndDownWithAnEmptyMemoryLoadAnEmptyLine)
{
	Press("Up", SDL_SCANCODE_UP);
	EXPECT_EQ(Console->MemoryIndex, 0) << "walked down to line 0";
	EXPECT_EQ(Console->InputLength, 0);
	Console->MemoryIndex = -1;
	Press("Down", SDL_SCANCODE_DOWN);
	EXPECT_EQ(Console->MemoryIndex, 23);
	EXPECT_EQ(Console->InputLength, 0);
}

TEST_F(ConsoleKeys, TabCyclesTheCandidatesKeepingTheTypedCase)
{
	Game->ConsoleCommands.clear();
	for (const char* name : {"set", "setres", "unset"})
		Game->RegisterConsoleCommand(NHashedString(name), &NoCommand, NString(""), false);
	NUtilVector<ConsoleCommandMatch> probe;
	char se[] = "se";
	Game->GetAutocompleteMatches(se, probe);
	if (probe.Count == 0)
		GTEST_SKIP() << "the command registry's completion is not in this build";

	struct Case
	{
		const char* Typed;
		const char* Completions[4];
	} cases[] = {{"se", {"set", "setres", "unset", "set"}}, {"SE", {"SEt", "SEtres", "unSEt", "SEt"}}};
	for (const Case& c : cases)
	{
		ClearInput();
		Type(std::string(1, c.Typed[0]).c_str());
		Type(c.Typed + 1);
		EXPECT_STREQ(Console->HintPrefix, "") << c.Typed;
		EXPECT_STREQ(Console->HintSuffix, "t") << c.Typed << ": the rest of \"set\" shows in grey";
		for (const char* expected : c.Completions)
		{
			Press("Tab", SDL_SCANCODE_TAB);
			EXPECT_EQ(Input(), expected) << c.Typed;
			EXPECT_EQ(Console->CursorPos, static_cast<int>(std::strlen(expected)));
			EXPECT_STREQ(Console->HintSuffix, "") << "no hint until the next edit";
		}
	}
}

TEST_F(ConsoleKeys, CtrlCCopiesTheOutputAndCtrlVPastesOneLine)
{
	for (auto& line : Console->OutputLines)
		line[0] = '\0';
	SDL_SetClipboardText("left over");
	WithCtrl("c", SDL_SCANCODE_C);
	char* clipboard = SDL_GetClipboardText();
	EXPECT_STREQ(clipboard, "") << "an empty output copies an empty text";
	SDL_free(clipboard);

	Console->ConsoleLog("  first  \nsecond");
	WithCtrl("c", SDL_SCANCODE_C);
	clipboard = SDL_GetClipboardText();
	EXPECT_STREQ(clipboard, "first\r\nsecond\r\n");
	SDL_free(clipboard);

	Press("c", SDL_SCANCODE_C);
	EXPECT_EQ(Input(), "") << "C without Ctrl copies nothing and types nothing itself";

	SDL_SetClipboardText(" \r\n\t\n  pasted line \r\nnext line");
	Type("<");
	WithCtrl("v", SDL_SCANCODE_V);
	EXPECT_EQ(Input(), "<pasted line");

	ClearInput();
	SDL_SetClipboardText(std::string(120, 'x').c_str());
	WithCtrl("v", SDL_SCANCODE_V);
	EXPECT_EQ(Console->InputLength, NGameConsole::kInputChars) << "a paste stops at the input's limit";
	EXPECT_EQ(Input(), std::string(96, 'x'));
}
