// The clipboard command against the system clipboard (an X selection under Xvfb, shared by every process on
// the display: the executable holds the CTest lock "x11_clipboard").
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "data/NZephrinHelper.h"
#include "ConsoleTestSupport.h"

TEST(ConsoleClipboard, CopiesOneWordAndPastesIt)
{
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		GTEST_SKIP() << "no video subsystem: " << SDL_GetError();
	{
		apptest::ConsoleFixture console;
		EXPECT_EQ(console.Run("clipboard copy hello world").size(), 1u);
		EXPECT_STREQ(NZephrinHelper::GetClipboardText(nullptr).getString(), "hello") << "only the next word is copied";
		EXPECT_EQ(console.Run("CLIPBOARD Paste")[1], "Clipboard data is: hello");
		console.Run("clipboard copy \"two words\"");
		EXPECT_EQ(console.Run("clipboard paste")[1], "Clipboard data is: two words");
		console.Run("clipboard copy");
		EXPECT_EQ(console.Run("clipboard paste")[1], "Clipboard data is: ") << "copy alone empties the clipboard";
	}
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
