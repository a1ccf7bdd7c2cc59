// The console's output lines, typing limits, candidate order, frame layout and memory file, without
// a keyboard.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/NBaseGame.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"
#include "AppTestSupport.h"

namespace
{

// Exercises the console by calling its methods directly and reading its public arrays, with fields
// such as the caret, hints and remembered lines often set by hand. Output scrolls upwards through
// a fixed array, so the newest line sits at index 23 and older ones below it. Layout is checked
// with an invented text measure, which makes every coordinate simple arithmetic and needs no font.
// The memory file tests write real files to a temporary folder, load them and check that each
// remembered line keeps its terminator. Only the banner test needs a whole game around the
// console.
std::string Line(const NGameConsole& console, int i)
{
	return std::string(console.OutputLines[i]);
}

// Text longer than the event's buffer is cut silently, and the zeroed event supplies the
// terminator. That is why the tests fill the input line with several chunks of at most 31 bytes.
SDL_TextInputEvent TextEvent(const char* text)
{
	SDL_TextInputEvent event = {};
	event.type = SDL_TEXTINPUT;
	std::strncpy(event.text, text, sizeof(event.text) - 1);
	return event;
}

// The offset is where the typed text begins inside the name: 0 for a prefix match, 2 for "set"
// found in "unset". Without a usage text the match gets gNullStr.
ConsoleCommandMatch Match(const char* name, int32_t offset, const char* usage = nullptr)
{
	ConsoleCommandMatch match;
	match.name = NHashedString(name);
	match.usage = usage != nullptr ? NHashedString(usage) : gNullStr;
	match.offset = offset;
	return match;
}

// Every line of the memory ends within its 97 bytes.
bool MemoryTerminated(const NGameConsole& console)
{
	for (const auto& line : console.MemoryLines)
	{
		// The reference keeps the array type, so sizeof is the whole line and the search stops at
		// its end even when no terminator is there.
		if (std::memchr(line, '\0', sizeof(line)) == nullptr)
			return false;
	}
	return true;
}

} // namespace

TEST(GameConsole, LoggedMessagesSplitAtLineFeedsAndAreCutAt256)
{
	const std::string longLine(300, 'x');
	std::string binary;
	// Zero is left out because it would end the C string, and the line feed becomes a space so
	// that the message stays one piece. With the 0x7F added below, the message is exactly 256
	// bytes and fits uncut.
	for (int b = 1; b < 256; ++b)
		binary += static_cast<char>(b == '\n' ? ' ' : b);
	binary += "\x7F";
	struct Case
	{
		const char* What;
		std::string Message;
		std::vector<std::string> Newest; // the newest lines, oldest first
	} cases[] = {
	    {"three lines", "one\ntwo\nthree", {"one", "two", "three"}},
	    {"one long line", longLine, {std::string(256, 'x')}},
	    {"a trailing line feed leaves an empty piece", "end\n", {"end", ""}},
	    {"an empty message scrolls one empty line", "", {""}},
	    {"carriage returns stay in the piece", "a\r\nb", {"a\r", "b"}},
	    {"binary bytes and a stray image-code byte", binary, {binary.substr(0, 256)}},
	};
	for (const Case& c : cases)
	{
		NGameConsole console;
		console.ConsoleLog("older");
		console.ConsoleLog(c.Message.c_str());
		const int count = static_cast<int>(c.Newest.size());
		for (int i = 0; i < count; ++i)
			EXPECT_EQ(Line(console, NGameConsole::kLines - count + i), c.Newest[i]) << c.What << ", piece " << i;
		EXPECT_EQ(Line(console, NGameConsole::kLines - count - 1), "older") << c.What;
		for (const auto& line : console.OutputLines)
			EXPECT_NE(std::memchr(line, '\0', sizeof(line)), nullptr) << c.What;
	}

	NGameConsole console;
	console.ConsoleLog("kept");
	console.ConsoleLog(nullptr);
	EXPECT_EQ(Line(console, 23), "kept") << "a null message logs nothing";

	// More lines than the output holds: only the last 24 stay, in order.
	std::string many;
	for (int i = 0; i < 30; ++i)
		many += "line " + std::to_string(i) + (i < 29 ? "\n" : "");
	console.ConsoleLog(many.c_str());
	EXPECT_EQ(Line(console, 0), "line 6");
	EXPECT_EQ(Line(console, 23), "line 29");
}

TEST(GameConsole, FormattedMessagesLongerThanAnyBufferKeepEveryLine)
{
	NGameConsole console;
	// The filler comes first, so a formatter that cut the whole message short would lose the two
	// lines after it. The cut to 256 has to happen per line, after splitting.
	const std::string filler(1500, 'f');
	console.ConsoleLogf("%s\nsecond %d\nthird", filler.c_str(), 2);
	EXPECT_EQ(Line(console, 21), std::string(256, 'f'));
	EXPECT_EQ(Line(console, 22), "second 2");
	EXPECT_EQ(Line(console, 23), "third");
}

TEST(GameConsole, TypingStopsAt96BytesAndInsertsAtTheCaret)
{
	NGameConsole console;
	console.bSkipNextText = false;
	console.InputText(TextEvent("ace"));
	// With the caret between "a" and "c", the "b" goes in at index 1 and the caret moves past it
	// to 2.
	console.CursorPos = 1;
	console.InputText(TextEvent("b"));
	EXPECT_STREQ(console.InputLine, "abce");
	EXPECT_EQ(console.CursorPos, 2);
	EXPECT_TRUE(console.bInputChanged);

	// The line already holds 4 bytes, so three chunks bring it to 79 and the fourth has room for
	// only 17 of its 25. They go in at the caret, after "ab", which pushes "ce" to the right.
	const std::string chunk(25, 'z');
	for (int i = 0; i < 4; ++i)
		console.InputText(TextEvent(chunk.c_str()));
	EXPECT_EQ(console.InputLength, NGameConsole::kInputChars);
	EXPECT_EQ(std::strlen(console.InputLine), 96u);
	EXPECT_EQ(std::string(console.InputLine, 4), "abzz") << "the bytes beyond the limit are dropped";

	// A multi-byte character is stored byte by byte and may be cut at the limit.
	NGameConsole cut;
	cut.bSkipNextText = false;
	cut.InputText(TextEvent(std::string(31, 'a').c_str()));
	cut.InputText(TextEvent(std::string(31, 'a').c_str()));
	cut.InputText(TextEvent(std::string(31, 'a').c_str()));
	// The 93 bytes typed so far leave room for exactly three, so this character fills bytes 93 to
	// 95 whole and the second one adds nothing.
	cut.InputText(TextEvent("\xE2\x82\xAC"));
	cut.InputText(TextEvent("\xE2\x82\xAC"));
	EXPECT_EQ(cut.InputLength, 96);
	EXPECT_EQ(std::string(cut.InputLine + 93), "\xE2\x82\xAC");
}

TEST(GameConsole, InitWritesTheBannerAndClearKeepsTheMemory)
{
	apptest::GameFixture fixture(1280, 720);
	NGameConsole& console = fixture.Game->Console;
	console.ConsoleLog("earlier\n20\n21\n22\n23");
	std::strcpy(console.MemoryLines[23], "remembered");
	console.Init();
	EXPECT_EQ(Line(console, 19), "earlier") << "lines 0 to 19 stay";
	// Searching backwards from position 0 can only match at the start, so this checks that the
	// line begins with the project name.
	EXPECT_EQ(Line(console, 20).rfind(fixture.Game->GetProjectName(), 0), 0u) << Line(console, 20);
	EXPECT_EQ(Line(console, 23), " ");
	console.ClearMemory();
	EXPECT_EQ(Line(console, 19), "");
	EXPECT_EQ(Line(console, 23), " ");
	EXPECT_STREQ(console.MemoryLines[23], "remembered");
}

TEST(GameConsole, CandidatesOrderByPrefixThenRecentUseThenLength)
{
	struct Case
	{
		const char* What;
		ConsoleCommandMatch A, B;
		// The index is the memory line, and a higher one means a more recent use.
		std::vector<std::pair<int, const char*>> Memory; // remembered command names by line
		// Negative means A is listed first, positive means B.
		int Sign;                                        // the sign of the comparison
	} cases[] = {
	    {"a prefix match goes first", Match("unset", 2), Match("set", 0), {}, 1},
	    {"the shorter name goes first", Match("set", 0), Match("setres", 0), {}, -1},
	    {"equal lengths in byte order", Match("setb", 0), Match("seta", 0), {}, 1},
	    {"a remembered name goes first", Match("set", 0), Match("setres", 0), {{23, "setres"}}, 1},
	    {"the more recent use goes first", Match("set", 0), Match("setres", 0), {{10, "SET"}, {20, "setres"}}, 1},
	    {"an older use still beats none", Match("set", 0), Match("setres", 0), {{0, "set"}}, -1},
	    {"inside matches order the same way", Match("unset", 2), Match("reset", 2), {}, 1},
	    {"memory does not beat a prefix", Match("unset", 2), Match("setres", 0), {{23, "unset"}}, 1},
	};
	for (const Case& c : cases)
	{
		NGameConsole console;
		for (const auto& entry : c.Memory)
			std::strcpy(console.MemoryCommandNames[entry.first], entry.second);
		// The console is passed as the comparison's context, because recent use is looked up in
		// its MemoryCommandNames.
		const int forward = NGameConsole::SortPotentialMatches(&c.A, &c.B, &console);
		const int backward = NGameConsole::SortPotentialMatches(&c.B, &c.A, &console);
		EXPECT_EQ((forward > 0) - (forward < 0), c.Sign) << c.What;
		// Swapping the arguments must flip the sign. Otherwise the sorted order would depend on
		// the order in which the candidates arrived. Only signs are compared, as the size of the
		// result carries no meaning here.
		EXPECT_EQ((backward > 0) - (backward < 0), -c.Sign) << c.What << " (reversed)";
	}
}

namespace
{
// Six pixels per byte of the widest line, ten per line.
void FakeMeasure(const char* text, int32_t len, float& width, float& height, void*)
{
	// Counting starts at one, so an empty text is still one line high and a trailing line feed
	// adds another. Four line feeds followed by "> unab" measure 36 by 50.
	int lines = 1;
	int column = 0;
	int widest = 0;
	for (int32_t i = 0; i < len; ++i)
	{
		if (text[i] == '\n')
		{
			++lines;
			column = 0;
			continue;
		}
		++column;
		widest = column > widest ? column : widest;
	}
	width = 6.0f * static_cast<float>(widest);
	height = 10.0f * static_cast<float>(lines);
}

// Returns the first item whose text is equal over its stored length, or null. The pointer goes
// into the list's own storage, so it must not be used after the list changes.
const NConsoleDrawItem* Find(const NUtilVector<NConsoleDrawItem>& items, const char* text)
{
	for (uint32_t i = 0; i < items.Count; ++i)
	{
		if (std::string(items.Data[i].Text, static_cast<size_t>(items.Data[i].Length)) == text)
			return &items.Data[i];
	}
	return nullptr;
}
} // namespace

TEST(GameConsole, FrameLayoutPlacesTextCaretCandidatesAndBackdrop)
{
	NGameConsole console;
	for (const char* line : {"l1", "l2", "l3", "l4"})
		console.ConsoleLog(line);
	std::strcpy(console.InputLine, "abc");
	console.InputLength = 3;
	console.CursorPos = 2;
	std::strcpy(console.HintPrefix, "un");
	std::strcpy(console.HintSuffix, "t");
	// A name with an inside match is pushed before one with a prefix match, and the expected rows
	// keep that order: the layout does not sort.
	console.PotentialMatches.push(Match("unset", 2, "<variable>"));
	console.PotentialMatches.push(Match("set", 0));
	// The same time is passed to LayoutFrame, so no time has passed since the last edit and the
	// caret is in its visible phase.
	console.LastInputTime = 5.0f;

	NUtilVector<NConsoleDrawItem> items;
	const float backdrop = console.LayoutFrame(10.0f, &FakeMeasure, nullptr, 5.0f, items);
	EXPECT_FLOAT_EQ(backdrop, 70.0f) << "line height x (3 + 4 lines)";

	// The margin is one line height, 10. Four output lines put the prompt at 10 + 40 = 50. Along
	// that line each text starts where the one before it ends: 10 + 12 = 22, + 12 = 34, + 18 = 52.
	// Candidates start one line below the 70 high backdrop, at 80, and a usage text follows its
	// name and one space.
	struct Expected
	{
		const char* Text;
		float X, Y;
		uint8_t Grey;
		bool bShadow;
	} expected[] = {
	    {"l1\nl2\nl3\nl4\n", 10, 10, 255, false},
	    {"> ", 10, 50, 255, false},
	    {"un", 22, 50, 128, false},
	    {"abc", 34, 50, 255, false},
	    {"t", 52, 50, 128, false},
	    {"_", 10 + 6 * 6, 50, 255, false}, // after "> un" and the two bytes before the caret
	    {"unset", 10, 80, 192, true},
	    {"<variable>", 10 + 6 * 6, 80, 128, true},
	    {"set", 10, 90, 192, true},
	};
	for (const Expected& e : expected)
	{
		const NConsoleDrawItem* item = Find(items, e.Text);
		ASSERT_NE(item, nullptr) << e.Text;
		EXPECT_FLOAT_EQ(item->X, e.X) << e.Text;
		EXPECT_FLOAT_EQ(item->Y, e.Y) << e.Text;
		EXPECT_EQ(item->Color.r, e.Grey) << e.Text;
		EXPECT_EQ(item->Color.a, 255) << e.Text;
		EXPECT_EQ(item->bShadow, e.bShadow) << e.Text;
	}

	// With no output at all the backdrop holds the prompt's three lines.
	NGameConsole empty;
	EXPECT_FLOAT_EQ(empty.LayoutFrame(12.0f, &FakeMeasure, nullptr, 0.0f, items), 36.0f);
	EXPECT_NE(Find(items, "> "), nullptr);
}

TEST(GameConsole, CaretShowsAfterAnEditThenBlinks)
{
	// The visibility depends only on the seconds since the last edit, so no clock is needed. The
	// samples sit close to both sides of the switches to hidden, between 0.19 and 0.2 and between
	// 0.97 and 0.99.
	struct Case
	{
		float Elapsed;
		bool bShown;
	} cases[] = {{0.0f, true}, {0.19f, true}, {0.2f, false},  {0.5f, false},
	             {0.6f, true}, {0.97f, true}, {0.99f, false}, {0.785f + 0.1f, true}};
	for (const Case& c : cases)
		EXPECT_EQ(NGameConsole::CaretVisible(c.Elapsed), c.bShown) << c.Elapsed << " s";
}

TEST(GameConsole, MemoryFileRoundTripsAndNumbersLinesFromZero)
{
	testsupport::TempDir dir;
	const std::string path = dir.File("ConsoleMemory.txt");
	NGameConsole console;
	// The gaps between the used lines are deliberate: empty lines are not written, and the file
	// numbers the rest without holes.
	std::strcpy(console.MemoryLines[3], "third");
	std::strcpy(console.MemoryLines[20], "twentieth");
	std::strcpy(console.MemoryLines[23], "newest one");
	ASSERT_TRUE(console.SaveMemory(path.c_str()));
	const std::string text = testsupport::ReadFile(path);
	EXPECT_EQ(text, "MemoryLine00: third\r\nMemoryLine01: twentieth\r\nMemoryLine02: newest one\r\n")
	    << "the lines are written oldest first, in number order";

	// A full memory is written 00 to 23 in order, whatever the keys' hashes.
	NGameConsole full;
	std::string expected;
	for (int j = 0; j < 24; ++j)
	{
		std::snprintf(full.MemoryLines[j], sizeof(full.MemoryLines[j]), "command %d", j);
		char line[64];
		std::snprintf(line, sizeof(line), "MemoryLine%02d: command %d\r\n", j, j);
		expected += line;
	}
	ASSERT_TRUE(full.SaveMemory(path.c_str()));
	EXPECT_EQ(testsupport::ReadFile(path), expected);
	ASSERT_TRUE(console.SaveMemory(path.c_str()));

	NGameConsole loaded;
	loaded.LoadMemory(path.c_str());
	EXPECT_STREQ(loaded.MemoryLines[0], "third");
	EXPECT_STREQ(loaded.MemoryLines[1], "twentieth");
	EXPECT_STREQ(loaded.MemoryLines[2], "newest one");
	EXPECT_STREQ(loaded.MemoryLines[23], "");

	EXPECT_FALSE(console.SaveMemory(dir.File("no/such/folder/ConsoleMemory.txt").c_str()));
}

TEST(GameConsole, DamagedMemoryFilesChangeOnlyWhatTheyHold)
{
	testsupport::TempDir dir;
	std::string junk;
	for (int b = 0; b < 256; ++b)
		junk += static_cast<char>(b);
	const std::string longValue(300, 'v');
	// A key without a value differs from a missing key: the first empties its line, the second
	// leaves it alone. Only numbers 0 to 23 name a line, so 24, -1 and 100 change nothing.
	struct Case
	{
		const char* What;
		std::string Bytes;                                // written to the file; "-" means no file at all
		std::vector<std::pair<int, std::string>> Changed; // lines that differ from "keep<n>"
	} cases[] = {
	    {"missing file", "-", {}},
	    {"empty file", "", {}},
	    {"no keys", "just some text\r\nmore: stuff\r\n", {}},
	    {"one key", "MemoryLine03: three\r\n", {{3, "three"}}},
	    {"keys out of range", "MemoryLine24: x\r\nMemoryLine-1: y\r\nMemoryLine100: z\r\n", {}},
	    {"an overlong value is cut to 96", "MemoryLine00: " + longValue + "\r\n", {{0, std::string(96, 'v')}}},
	    {"an overlong line without a line end", "MemoryLine01:" + std::string(5000, 'w'), {{1, std::string(96, 'w')}}},
	    {"an empty value empties the line", "MemoryLine02:\r\n", {{2, ""}}},
	    {"blanks are trimmed", "MemoryLine04:   spaced out  \r\n", {{4, "spaced out"}}},
	    {"keys inside a section are not read", "[Other]\r\nMemoryLine05: hidden\r\n", {}},
	    {"bare carriage returns end lines", "MemoryLine06: a\rMemoryLine07: b\r", {{6, "a"}, {7, "b"}}},
	    {"an image-code byte at the value's end", "MemoryLine08: tail\x7F", {{8, "tail\x7F"}}},
	    {"binary junk", junk, {}},
	};
	for (const Case& c : cases)
	{
		NGameConsole console;
		// Filling every line with its own text reveals a write to the wrong line as well as a
		// missing one.
		for (int j = 0; j < NGameConsole::kLines; ++j)
			std::snprintf(console.MemoryLines[j], sizeof(console.MemoryLines[j]), "keep%d", j);
		const std::string path = c.Bytes == "-" ? dir.File("absent.txt") : dir.Write("damaged.txt", c.Bytes);
		console.LoadMemory(path.c_str());
		// This has to stop the test before the comparison below, which reads each line up to its
		// terminator.
		ASSERT_TRUE(MemoryTerminated(console)) << c.What;
		if (c.Bytes == junk)
			continue; // whatever pairs the junk happens to form, nothing overflows
		for (int j = 0; j < NGameConsole::kLines; ++j)
		{
			std::string expected = "keep" + std::to_string(j);
			// A listed change for this line replaces the "keep" text; without one the old text
			// must still be there.
			for (const auto& change : c.Changed)
				expected = change.first == j ? change.second : expected;
			EXPECT_EQ(std::string(console.MemoryLines[j]), expected) << c.What << ", line " << j;
		}
	}

	NGameConsole console;
	std::strcpy(console.MemoryLines[0], "kept");
	// The path names the temporary folder itself, so there is something at that path but no file
	// to read.
	console.LoadMemory(dir.Path().c_str());
	EXPECT_STREQ(console.MemoryLines[0], "kept") << "a folder in place of the file";
	console.LoadMemory(nullptr);
	EXPECT_STREQ(console.MemoryLines[0], "kept");
}

TEST(GameConsole, MutatedMemoryFilesNeverOverflowALine)
{
	testsupport::TempDir dir;
	std::string original;
	// The values grow from 88 to 108 bytes in steps of 4. The third is exactly the 96 allowed and
	// the last three are over it, so mutations start from both sides of the limit.
	for (int j = 0; j < 6; ++j)
		original += "MemoryLine0" + std::to_string(j) + ": command " + std::string(80 + j * 4, 'a' + j) + "\r\n";
	for (const testsupport::Mutation& mutation : testsupport::Mutations(original, 202))
	{
		NGameConsole console;
		console.LoadMemory(dir.Write("ConsoleMemory.txt", mutation.Bytes).c_str());
		// Which lines a mutated file still sets is not checked, only that each stays inside its
		// array. Termination comes first because strlen below depends on it.
		ASSERT_TRUE(MemoryTerminated(console)) << mutation.What;
		for (const auto& line : console.MemoryLines)
			ASSERT_LE(std::strlen(line), 96u) << mutation.What;
	}
}
