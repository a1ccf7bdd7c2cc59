// The console's frame queued on a real font: the engine font read from the built "Engine.npk", in the
// drawing tests' GL window.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "DrawTestGL.h"
#include "app/NGameConsole.h"
#include "data/NStreamMgr.h"
#include "render/NFont.h"
#include "support/TestSupport.h"

namespace
{

// Draws a console through a real font and checks what lands in the font's queue: the order, text,
// places and colour of the strings. Each test gets a new font, fills the console by its fields, by
// logging or by text events, calls DrawWithFont and reads QueuedStrings back. Expected widths come
// from measuring with the same font, so they follow the font's data. The line height is the
// exception: SetUp insists on 8 because expected places are computed from it.
class ConsoleDraw : public testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_DRAW_GL();
		static bool bPackAdded = false;
		// SetUp runs for every test but the stream manager is a singleton, so the static flag adds
		// the pack once per process.
		if (!bPackAdded)
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
		bPackAdded = true;
		Font = new NFont(EEnforcement_None);
		Font->LoadMapping("Font_Tahoma_8_256.uv");
		ASSERT_EQ(Font->HeaderWords[0], 8) << "the engine font's line height";
	}
	void TearDown() override { delete Font; }

	float Width(const char* text) const
	{
		float width = 0.0f;
		float height = 0.0f;
		Font->MeasureText_Legacy(text, static_cast<int>(std::strlen(text)), width, height, 1, 1, 0, 0, 1, false);
		return width;
	}
	float Height(const char* text) const
	{
		float width = 0.0f;
		float height = 0.0f;
		Font->MeasureText_Legacy(text, static_cast<int>(std::strlen(text)), width, height, 1, 1, 0, 0, 1, false);
		return height;
	}
	std::string Queued(uint32_t i) const
	{
		// The index is not checked here and must be below Count. The stored length ends the text,
		// so no terminator is relied on.
		const NFont::QueuedString& q = Font->QueuedStrings.Data[i];
		return std::string(q.Text, static_cast<size_t>(q.Length));
	}

	NFont* Font = nullptr;
};

} // namespace

TEST_F(ConsoleDraw, TheFrameIsQueuedOnTheFontAtItsMeasuredPlaces)
{
	NGameConsole console;
	console.ConsoleLog("first\nsecond");
	std::strcpy(console.InputLine, "sav");
	// Writing InputLine directly bypasses InputText, so the length and caret must be set to match.
	console.InputLength = 3;
	console.CursorPos = 3;
	std::strcpy(console.HintSuffix, "e");
	ConsoleCommandMatch match;
	match.name = NHashedString("save");
	match.usage = NHashedString("<slot>");
	console.PotentialMatches.push(match);

	console.DrawWithFont(Font);
	// The empty hint prefix queues nothing; each shadowed text queues its shadow first.
	const char* texts[] = {"first\nsecond\n", "> ", "sav", "e", nullptr, "save", "save", "<slot>", "<slot>"};
	ASSERT_EQ(Font->QueuedStrings.Count, 9u);
	for (uint32_t i = 0; i < 9; ++i)
	{
		if (texts[i] != nullptr)
		{
			EXPECT_EQ(Queued(i), texts[i]) << "string " << i;
		}
	}
	const NFont::QueuedString* q = Font->QueuedStrings.Data;
	const float h = 8.0f;
	// The two line feeds stand for the two logged lines, which puts the prompt on the third line
	// of the measured text.
	const float inputY = Height("\n\n> sav");
	EXPECT_FLOAT_EQ(q[0].X, h);
	EXPECT_FLOAT_EQ(q[0].Y, h);
	EXPECT_FLOAT_EQ(q[1].Y, inputY);
	EXPECT_FLOAT_EQ(q[2].X, h + Width("> "));
	EXPECT_FLOAT_EQ(q[3].X, h + Width("> ") + Width("sav"));
	EXPECT_EQ(q[3].TopColor.r, 128) << "the hint is grey";
	EXPECT_TRUE(Queued(4) == "_" || Queued(4) == " ") << Queued(4);
	EXPECT_FLOAT_EQ(q[4].X, h + Width("\n\n> sav"));
	// The backdrop is 2 + 3 lines high, 40, and one more line gives 48. Index 6 is the name
	// itself, after its shadow at 5.
	EXPECT_FLOAT_EQ(q[6].Y, (2 + 3 + 1) * h) << "the first candidate hangs below the backdrop";
	EXPECT_FLOAT_EQ(q[7].X, h + Width("save ") + 1.0f) << "the usage's shadow";
	EXPECT_FLOAT_EQ(q[8].X, h + Width("save "));
}

TEST_F(ConsoleDraw, AFullConsoleFitsTheFontsFrameText)
{
	NGameConsole console;
	const std::string wide(300, 'W');
	for (int i = 0; i < NGameConsole::kLines; ++i)
		console.ConsoleLog(wide.c_str());
	console.bSkipNextText = false;
	SDL_TextInputEvent event = {};
	// The last byte stays zero as the terminator. Four such events offer more bytes than the input
	// line's 96.
	std::memset(event.text, 'i', sizeof(event.text) - 1);
	for (int i = 0; i < 4; ++i)
		console.InputText(event);
	console.DrawWithFont(Font);
	ASSERT_GE(Font->QueuedStrings.Count, 1u);
	// Each 300-byte message is cut to 256 and followed by a line feed: 24 * 257 = 6168 bytes in
	// one string.
	EXPECT_EQ(Font->QueuedStrings.Data[0].Length, NGameConsole::kLines * (NGameConsole::kOutputChars + 1));
	EXPECT_EQ(Queued(2), std::string(96, 'i'));

	console.DrawWithFont(nullptr);
	EXPECT_EQ(Font->QueuedStrings.Count, 4u) << "no font draws nothing";
}
