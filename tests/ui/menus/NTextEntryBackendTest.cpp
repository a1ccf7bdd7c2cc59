// The text field's buffer and editing keys, with the input handler's key snapshots set by the test
// (one call of Frame stands for one poll of the keyboard).
#include <cstring>
#include <set>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "input/NInputHandler.h"
#include "ui/NTextEntryBackend.h"

namespace
{

class TextEntryBackendTest : public testing::Test
{
protected:
	void SetUp() override { Input = NInputHandler::GetInstance(); }
	void TearDown() override { NInputHandler::DestroyInstance(); }

	// One poll: the previous snapshot takes the current keys, the repeat countdown drops by dt, and
	// the keys in the set are down. Then one TickInput, whose answer is returned.
	bool Frame(const std::set<int>& keys, float dt = 1.0f / 64.0f)
	{
		std::memcpy(Input->PreviousState.Keys, Input->CurrentState.Keys, sizeof(Input->CurrentState.Keys));
		CompleteInputState& state = Input->CurrentState;
		state.RepeatCountdown = state.RepeatCountdown - dt > 0.0f ? state.RepeatCountdown - dt : 0.0f;
		std::memset(state.Keys, 0, sizeof(state.Keys));
		for (int key : keys)
			state.Keys[key] = 1;
		return Backend.TickInput();
	}
	std::string Text() const { return std::string(Backend.GetText().getString()); }

	NInputHandler* Input = nullptr;
	NTextEntryBackend Backend;
};

} // namespace

TEST_F(TextEntryBackendTest, SetTextKeepsWhatTheBufferHolds)
{
	Backend.SetText(NString("abcdefghijklmnopqrstuvwxyz0123"));
	EXPECT_EQ(Text(), "abcdefghijklmnopqrstuvwx");
	EXPECT_EQ(Backend.GetCursorPos(), 24);
	EXPECT_FALSE(Backend.TryInsertChar('!')) << "full";
	EXPECT_FALSE(Frame({SDL_SCANCODE_B})) << "typing into a full buffer changes nothing";
	EXPECT_EQ(Text(), "abcdefghijklmnopqrstuvwx");

	for (int position : {-5, 3, 99})
	{
		Backend.SetCursorPos(position);
		EXPECT_EQ(Backend.GetCursorPos(), position < 0 ? 0 : (position > 24 ? 24 : position));
	}
	NTextEntryBackend small(3);
	small.SetText(NString("hello"));
	EXPECT_EQ(std::string(small.GetText().getString()), "hel");
	small.SetBufferSize(5);
	EXPECT_EQ(small.GetText().GetLength(), 0) << "a new buffer starts empty";
}

TEST_F(TextEntryBackendTest, EditingKeysAtTheEdgesChangeNothing)
{
	Backend.SetText(NString("abc"));
	Backend.SetCursorPos(0);
	EXPECT_FALSE(Frame({SDL_SCANCODE_BACKSPACE})) << "Backspace at the start";
	Frame({});
	Backend.SetCursorPos(3);
	EXPECT_FALSE(Frame({SDL_SCANCODE_DELETE})) << "Delete at the end";
	Frame({});
	EXPECT_EQ(Text(), "abc");

	// In the middle: a character goes in at the cursor, Backspace and Delete take the neighbours.
	Backend.SetCursorPos(1);
	EXPECT_TRUE(Frame({SDL_SCANCODE_X}));
	EXPECT_EQ(Text(), "axbc");
	Frame({});
	EXPECT_TRUE(Frame({SDL_SCANCODE_DELETE}));
	EXPECT_EQ(Text(), "axc");
	Frame({});
	EXPECT_TRUE(Frame({SDL_SCANCODE_BACKSPACE}));
	EXPECT_EQ(Text(), "ac");
	EXPECT_EQ(Backend.GetCursorPos(), 1);

	// Cursor keys move without changing the text.
	Frame({});
	EXPECT_FALSE(Frame({SDL_SCANCODE_END}));
	EXPECT_EQ(Backend.GetCursorPos(), 2);
	Frame({});
	EXPECT_FALSE(Frame({SDL_SCANCODE_HOME}));
	EXPECT_EQ(Backend.GetCursorPos(), 0);
	Frame({});
	Frame({SDL_SCANCODE_RIGHT});
	EXPECT_EQ(Backend.GetCursorPos(), 1);
	Frame({});
	Frame({SDL_SCANCODE_LEFT});
	Frame({});
	Frame({SDL_SCANCODE_LEFT});
	EXPECT_EQ(Backend.GetCursorPos(), 0) << "not below the start";

	// A character and a Backspace in one frame: the character first.
	Frame({});
	Backend.SetCursorPos(2);
	EXPECT_TRUE(Frame({SDL_SCANCODE_Z, SDL_SCANCODE_BACKSPACE}));
	EXPECT_EQ(Text(), "ac");
}

TEST_F(TextEntryBackendTest, ShortcutsWithCtrl)
{
	Backend.SetText(NString("abc"));
	EXPECT_TRUE(Frame({SDL_SCANCODE_LCTRL, SDL_SCANCODE_C})) << "the copy shortcut reports a change";
	EXPECT_EQ(Text(), "abc");
	EXPECT_FALSE(Frame({SDL_SCANCODE_LCTRL, SDL_SCANCODE_C})) << "only on the frame it goes down";
	Frame({});
	EXPECT_TRUE(Frame({SDL_SCANCODE_RCTRL, SDL_SCANCODE_V})) << "paste reports a change";
	EXPECT_EQ(Text(), "abc") << "there is no clipboard source";
	Frame({});
	for (int modifier : {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT})
	{
		EXPECT_FALSE(Frame({modifier, SDL_SCANCODE_Q})) << modifier;
		Frame({});
	}
	EXPECT_EQ(Text(), "abc");
}
