/*
 * Checks text copied to and from the system clipboard, and a key code read out of it. The fixture
 * starts SDL's video subsystem for each test and skips the test where that fails. Each case puts
 * its own text on the clipboard before reading, so none depends on what was there.
 */
#include <gtest/gtest.h>

#include <string>

#include <SDL.h>

#include "data/NZephrinHelper.h"

namespace
{

// The clipboard needs SDL's video subsystem (an X display; the tests run under Xvfb). The selection is
// shared by every process on the display, so these cases hold the CTest lock "x11_clipboard".
class Clipboard : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
			GTEST_SKIP() << "no video subsystem: " << SDL_GetError();
		bInitialised = true;
	}
	void TearDown() override
	{
		// TearDown also runs after a skip in SetUp, so the subsystem is quit only if it was
		// started.
		if (bInitialised)
			SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}
	bool bInitialised = false;
};

} // namespace

TEST_F(Clipboard, TextGoesThroughTheClipboard)
{
	NZephrinHelper::SetClipboardText(nullptr, NString("clip text"));
	EXPECT_STREQ(NZephrinHelper::GetClipboardText(nullptr).getString(), "clip text");
	char* raw = SDL_GetClipboardText();
	EXPECT_STREQ(raw, "clip text") << "the system clipboard holds the text";
	SDL_free(raw);

	NZephrinHelper::SetZephrinURL(nullptr, NString("http://127.0.0.1/claim?id=1"));
	EXPECT_STREQ(NZephrinHelper::GetClipboardText(nullptr).getString(), "http://127.0.0.1/claim?id=1");
}

TEST_F(Clipboard, KeyCodeNeedsFiveGroupsOfFive)
{
	struct Case
	{
		const char* Name;
		const char* Clipboard;
		const char* Expected;
	};
	// Five groups of five and four dashes make 29 bytes once the white space is cut, with dashes
	// at 5, 11, 17 and 23; the missing one is at 17.
	const Case cases[] = {
	    {"surrounded by white space", "  ABCDE-FGHIJ-KLMNO-PQRST-UVWXY \n", "ABCDE-FGHIJ-KLMNO-PQRST-UVWXY"},
	    {"group characters not checked", "!!!!!-+++++-*****-.....-#####", "!!!!!-+++++-*****-.....-#####"},
	    {"one dash missing", "ABCDE-FGHIJ-KLMNOxPQRST-UVWXY", ""},
	    {"one byte short", "ABCDE-FGHIJ-KLMNO-PQRST-UVWX", ""},
	    {"one byte long", "ABCDE-FGHIJ-KLMNO-PQRST-UVWXYZ", ""},
	    {"empty", "", ""},
	};
	for (const Case& c : cases)
	{
		NZephrinHelper::SetClipboardText(nullptr, NString(c.Clipboard));
		EXPECT_STREQ(NZephrinHelper::GetZephrinKeyCode(nullptr).getString(), c.Expected) << c.Name;
	}
}
