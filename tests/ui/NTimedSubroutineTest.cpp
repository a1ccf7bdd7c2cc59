// Timed subroutines: skipping by the player, the confirmation prompt, its text and where it is drawn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FakeInputHost.h"
#include "GLTestWindow.h"
#include "SubroutineTestSupport.h"
#include "support/TestSupport.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "render/NFont.h"
#include "ui/NSubroutineHost.h"
#include "ui/NSubroutineMgr.h"

using namespace subroutinetest;

namespace
{

// Plays the part of the game loop for timed subroutines: each step sets the keyboard state, ticks
// the controls and lets the manager update. The tests then read whether the subroutine still runs,
// its prompt time and text, and the strings queued on the menu font. The fixture rebuilds the
// input, string, stream and subroutine singletons for every test, in an order where sources come
// before the string files and controls before their default inputs. A skip needs a fresh key
// press, so keys have to be released between presses.
constexpr int ReturnKey = 40;
constexpr int EscapeKey = 41;
constexpr int SpaceKey = 44;
constexpr int LeftAlt = 226;
constexpr int RightAlt = 230;

// Not owned. It stays null unless a test sets it, and that test has to clear it before its font
// goes out of scope.
NFont* gMenuFont = nullptr;

// The prompt's font as the game answers it: gMenuFont.
class MenuFontHost final : public NSubroutineHost
{
public:
	NFont* GetDefaultMenuFont() override { return gMenuFont; }
};

class TimedSubroutineTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Clears singletons left by tests outside this fixture before anything is set up on them.
		ResetAll();
		// The %s is filled with the name of the input of the pressed control, as in "Press Return
		// again to skip".
		Strings.Write("General.txt", "Confirm = Press %s again to skip\n");
		NStreamMgr::GetInstance()->AddSourceFolder(Strings.Path().c_str());
		// The temporary folder holds only General.txt, so Input.txt has to come from the engine
		// content.
		NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/engine").c_str());
		NLocMgr::GetInstance()->AddStringFile("Input.txt");
		NLocMgr::GetInstance()->AddStringFile("General.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		H = NInputHandler::GetInstance();
		C = NControlConfig::GetInstance();
		// Default inputs can only be assigned to controls that exist, so creation precedes the
		// reset.
		NEngineControls::CreateControls();
		C->ResetToDefaults();
		C->primaryDevice = EHLD_KeyboardMouse;
		NSubroutineHost::Install(&FontHost);
	}
	void TearDown() override { ResetAll(); }

	void ResetAll()
	{
		// The manager goes first, so that subroutines it still holds end while the input and
		// string singletons exist.
		NSubroutineMgr::DestroyInstance();
		NControlConfig::DestroyInstance();
		NInputHandler::DestroyInstance();
		NLocMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		// The installed host is a member of the fixture, and the pointer would dangle once the
		// fixture is gone.
		NSubroutineHost::Install(nullptr);
		// A static, so it would carry the last pressed control into the next test.
		NTimedSubroutine::LastSkipControl = gNullStr;
		gMenuFont = nullptr;
	}

	// One step: the keys in down are held (all others up), the controls of both kinds of group tick,
	// then the manager runs the pass of mask.
	void Step(const std::set<int>& down, unsigned char mask, float dt)
	{
		// Writes every key each time, so a key missing from down is released without a separate
		// call.
		for (int key = 0; key < 256; ++key)
			H->CurrentState.Keys[key] = down.count(key) != 0 ? 1 : 0;
		Now += dt;
		C->Tick(dt, Now, 1);
		C->Tick(dt, Now, 2);
		// Comes after the ticks so that the subroutine sees the presses of this same step.
		NSubroutineMgr::GetInstance()->Update(Now, dt, mask);
		// Copied last: a key counts as newly pressed in the next step only if it was up in this
		// one.
		H->PreviousState = H->CurrentState;
	}

	// The manager owns the result and deletes it when it finishes, so the pointer may be used only
	// while Running() holds. No time limit is set, which leaves skipping as the only way it ends
	// by itself.
	CountingSubroutine* Start(float skipDelay, float skipConfirmTime, uint8_t mask)
	{
		CountingSubroutine* s = new CountingSubroutine("skippable", Events);
		s->skipDelay = skipDelay;
		s->skipConfirmTime = skipConfirmTime;
		s->updateMask = mask;
		NSubroutineMgr::GetInstance()->RunSubroutine(s, N("skippable"), -1);
		return s;
	}
	bool Running() { return NSubroutineMgr::GetInstance()->IsSubroutineRunning(N("skippable")); }

	// The game's pause the skips read, installed for the fixture's life.
	inputtest::FakeInputHost Host;
	MenuFontHost FontHost;
	testsupport::TempDir Strings;
	NInputHandler* H = nullptr;
	NControlConfig* C = nullptr;
	float Now = 0.0f;
	std::vector<std::string> Events;
};

} // namespace

TEST_F(TimedSubroutineTest, SkipPressesByDelayGroupPauseAndAlt)
{
	struct Case
	{
		const char* name;
		float skipDelay;
		uint8_t mask;
		bool paused;
		// Keys held at every step.
		std::set<int> held;
		// The key pressed, and the steps (0.25 s apart) at which it is down.
		int key;
		std::set<int> pressedAt;
		// The step whose update finishes the subroutine; -1: none of the 8.
		int finishedAt;
	};
	// Presses are two or more steps apart, so each is a new press and not a held key. In the delay
	// 1 case the press at step 1 comes too early, while at step 4 four updates of 0.25 s have
	// passed, exactly 1 s.
	const Case cases[] = {
	    {"delay 0: the first update may skip", 0.0f, 2, false, {}, ReturnKey, {0}, 0},
	    {"delay -1: nothing skips", -1.0f, 2, false, {}, ReturnKey, {0, 2, 4, 6}, -1},
	    {"delay 1: skips once 1 s has run", 1.0f, 2, false, {}, ReturnKey, {1, 4}, 4},
	    {"escape skips too", 0.0f, 2, false, {}, EscapeKey, {2}, 2},
	    {"paused", 0.0f, 2, true, {}, ReturnKey, {0, 2, 4}, -1},
	    {"left Alt held", 0.0f, 2, false, {LeftAlt}, ReturnKey, {0, 2, 4}, -1},
	    {"right Alt held", 0.0f, 2, false, {RightAlt}, ReturnKey, {0, 2, 4}, -1},
	    {"per-frame subroutines read the menu group", 0.0f, 1, false, {}, SpaceKey, {3}, 3},
	    {"game-step subroutines read their own group", 0.0f, 2, false, {}, SpaceKey, {3}, -1},
	};
	// Space is a menu Accept only, so the group a subroutine reads decides whether it skips.
	C->AddInputForControl(N("Menus"), N("Accept"), NDefinedInput::Button(EBD_Keyboard, SpaceKey));
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Host.Paused = c.paused;
		// A confirm time of -1 turns the prompt off, so a single accepted press skips.
		CountingSubroutine* s = Start(c.skipDelay, -1.0f, c.mask);
		int finishedAt = -1;
		for (int step = 0; step < 8 && finishedAt < 0; ++step)
		{
			std::set<int> down = c.held;
			if (c.pressedAt.count(step) != 0)
				down.insert(c.key);
			Step(down, c.mask, 0.25f);
			// Has to be asked before s is read, because a finished subroutine is already deleted.
			if (!Running())
				finishedAt = step;
			else
				EXPECT_EQ(s->elapsedTime, 0.25f * (float)(step + 1)) << "time advances, paused or not";
		}
		EXPECT_EQ(finishedAt, c.finishedAt);
		NSubroutineMgr::GetInstance()->FinishAllSubroutines(true);
		// Releases all keys, so that a press at step 0 of the next case is a new one.
		Step({}, 3, 0.25f);
		Host.Paused = false;
	}
}

TEST_F(TimedSubroutineTest, ConfirmationPromptShowsForItsTimeAndASecondPressSkips)
{
	// The first press opens the prompt for 4 s; a press within them skips.
	CountingSubroutine* s = Start(0.0f, 4.0f, 2);
	Step({ReturnKey}, 2, 0.5f);
	ASSERT_TRUE(Running());
	// The update that opens the prompt does not subtract its own 0.5 s.
	EXPECT_EQ(s->skipPromptTime, 4.0f);
	EXPECT_EQ(NTimedSubroutine::LastSkipControl, N("Accept"));
	EXPECT_EQ(std::string(s->skipPromptText.getString()), "Press Return again to skip");
	// Six steps of 0.5 s take 3 s off the 4 s, leaving 1 s in which a press still counts.
	for (int i = 0; i < 6; ++i)
		Step({}, 2, 0.5f);
	EXPECT_EQ(s->skipPromptTime, 1.0f);
	Step({ReturnKey}, 2, 0.5f);
	EXPECT_FALSE(Running()) << "a second press while the prompt shows skips";
	EXPECT_EQ(Events.back(), "skippable:deleted");

	// A press after the prompt ran out opens it again.
	Step({}, 2, 0.5f);
	s = Start(0.0f, 4.0f, 2);
	Step({ReturnKey}, 2, 0.5f);
	for (int i = 0; i < 8; ++i)
		Step({}, 2, 0.5f);
	EXPECT_EQ(s->skipPromptTime, 0.0f) << "4 s of steps ran the prompt out";
	// A different control than before, to show that both the text and LastSkipControl follow the
	// latest press.
	Step({EscapeKey}, 2, 0.5f);
	ASSERT_TRUE(Running());
	EXPECT_EQ(s->skipPromptTime, 4.0f);
	EXPECT_EQ(NTimedSubroutine::LastSkipControl, N("Cancel"));
	EXPECT_EQ(std::string(s->skipPromptText.getString()), "Press Escape again to skip")
	    << "the prompt names the control last pressed";
}

TEST_F(TimedSubroutineTest, PromptPlacement)
{
	struct Case
	{
		int fontSize;
		float width;
		float height;
		NSkipPromptPlacement expected;
	};
	// Scale is 56 divided by the font size, times 0.65: 4.55 for size 8 and 2.275 for size 16. X
	// is 992 minus the width and Y is 736 minus the height, without clamping, so the oversized
	// text starts at -8 and -64.
	const Case cases[] = {
	    {8, 100.0f, 20.0f, {56.0f / 8.0f * 0.65f, 892.0f, 716.0f}},
	    {56, 0.0f, 0.0f, {0.65f, 992.0f, 736.0f}},
	    {16, 1000.0f, 800.0f, {56.0f / 16.0f * 0.65f, -8.0f, -64.0f}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "font size " << c.fontSize);
		const NSkipPromptPlacement at = NTimedSubroutine::PlaceSkipPrompt(c.fontSize, c.width, c.height);
		EXPECT_FLOAT_EQ(at.Scale, c.expected.Scale);
		EXPECT_EQ(at.X, c.expected.X) << "the text's right edge at 992";
		EXPECT_EQ(at.Y, c.expected.Y) << "its bottom at 736";
	}
	// No font, or one without a size: nothing is drawn and nothing breaks.
	NTimedSubroutine::DrawSkipPrompt(nullptr, NString("Confirm"));
}

TEST_F(TimedSubroutineTest, PromptIsDrawnWithTheMenuFontWhileItShows)
{
	const gltest::NGLTestWindow& window = gltest::OpenGLTestWindow("Subroutine prompt", 320, 240);
	ASSERT_NE(window.Renderer, nullptr) << window.Failure;
	// The font mapping loaded below is looked up in this pack, so it has to be added first.
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	NFont font(EEnforcement_None);
	font.LoadMapping("Font_Tahoma_8_256.uv");
	// The expected scale further down is computed from this size.
	ASSERT_EQ(font.HeaderWords[0], 8) << "the engine font's size";
	gMenuFont = &font;

	CountingSubroutine* s = Start(0.0f, 4.0f, 2);
	Step({}, 2, 0.5f);
	EXPECT_EQ(font.QueuedStrings.Count, 0u) << "no prompt before a press";
	Step({ReturnKey}, 2, 0.5f);
	ASSERT_EQ(font.QueuedStrings.Count, 2u) << "the update that opens the prompt draws it: shadow, then text";

	const std::string text = s->skipPromptText.getString();
	const float scale = 56.0f / 8.0f * 0.65f;
	float width = 0.0f;
	float height = 0.0f;
	// Measured at the drawing scale, so width and height can be subtracted from the corner as they
	// are.
	font.MeasureText_Legacy(text.c_str(), (int)text.size(), width, height, scale, scale, 0.0f, 0.0f, 1.0f, false);
	ASSERT_GT(width, 0.0f);
	// The shadow is queued first and the text after it, so the text ends up on top.
	const NFont::QueuedString& shadow = font.QueuedStrings.Data[0];
	const NFont::QueuedString& front = font.QueuedStrings.Data[1];
	EXPECT_EQ(std::string(front.Text, front.Length), text);
	EXPECT_FLOAT_EQ(front.ScaleX, scale);
	EXPECT_FLOAT_EQ(front.ScaleY, scale);
	EXPECT_FLOAT_EQ(front.X, 992.0f - width);
	EXPECT_FLOAT_EQ(front.Y, 736.0f - height);
	EXPECT_FLOAT_EQ(shadow.X, front.X + 2.0f);
	EXPECT_FLOAT_EQ(shadow.Y, front.Y + 2.0f);
	EXPECT_EQ(front.TopColor.r, 255);
	EXPECT_EQ(front.BottomColor.a, 255);
	EXPECT_EQ(shadow.TopColor.r, 0) << "the shadow is the text in black";

	// Empties the queue, so the count of 2 after the next step comes from that step alone.
	font.Tick_CommitUpdate(0.0f, 1);
	Step({}, 2, 0.5f);
	EXPECT_EQ(font.QueuedStrings.Count, 2u) << "drawn again in every update while it shows";
	font.Tick_CommitUpdate(0.0f, 1);
	// The step above left 3.5 s, and eight more of 0.5 s outlast it. Committing before each step
	// means the final count shows only what the last one drew.
	for (int i = 0; i < 8; ++i)
	{
		font.Tick_CommitUpdate(0.0f, 1);
		Step({}, 2, 0.5f);
	}
	EXPECT_EQ(font.QueuedStrings.Count, 0u) << "gone once its time ran out";
	// Ends the subroutine while font, a local the prompt draws with, is still alive.
	NSubroutineMgr::DestroyInstance();
	gMenuFont = nullptr;
}
