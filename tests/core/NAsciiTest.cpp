// The locale-free case-insensitive comparisons every layer uses for names, words and file names.
#include <gtest/gtest.h>

#include "core/NAscii.h"

namespace
{
int Sign(int value)
{
	return (value > 0) - (value < 0);
}
} // namespace

TEST(NAscii, CompareNoCaseFoldsOnlyAsciiLetters)
{
	struct Case
	{
		const char* Name;
		const char* A;
		const char* B;
		int Sign; // of NAsciiCompareNoCase(A, B)
	};
	const Case cases[] = {
	    {"same text", "English", "English", 0},
	    {"case differs", "ENGLISH", "english", 0},
	    {"mixed case", "TexCoord", "tEXcOORD", 0},
	    {"both empty", "", "", 0},
	    {"empty before text", "", "a", -1},
	    {"text after empty", "a", "", 1},
	    {"prefix sorts first", "set", "setall", -1},
	    {"longer sorts after", "RESETALL", "reset", 1},
	    {"order ignores case", "Apple", "banana", -1},
	    {"order ignores case, reversed", "apple", "BANANA", -1},
	    // '_' (0x5F) lies between 'Z' and 'a': letters fold to lower case, so it sorts before them all.
	    {"letters fold to lower case", "a_", "AZ", -1},
	    {"digits are not letters", "Tex0", "tex1", -1},
	    // Bytes of 0x80 and above stay as they are and compare as unsigned, after all ASCII.
	    {"non-ASCII equal", "caf\xC3\xA9", "CAF\xC3\xA9", 0},
	    {"non-ASCII not folded", "\xC3\xA9", "\xC3\x89", 1},
	    {"high byte after ASCII", "\xE9", "z", 1},
	    {"Latin-1 capital stays apart", "\xC9", "\xE9", -1},
	    // A null pointer reads as the empty text.
	    {"null and empty", nullptr, "", 0},
	    {"both null", nullptr, nullptr, 0},
	    {"null before text", nullptr, "x", -1},
	    {"text after null", "x", nullptr, 1},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(Sign(NAsciiCompareNoCase(c.A, c.B)), c.Sign) << c.Name;
		EXPECT_EQ(Sign(NAsciiCompareNoCase(c.B, c.A)), -c.Sign) << c.Name << " (swapped)";
		EXPECT_EQ(NAsciiEqualNoCase(c.A, c.B), c.Sign == 0) << c.Name;
	}
	static_assert(NAsciiEqualNoCase("Engine.NPK", "engine.npk"), "usable at compile time");
}

TEST(NAscii, BeginsWithNoCaseStopsAtTheTextsEnd)
{
	struct Case
	{
		const char* Name;
		const char* Text;
		const char* Prefix;
		bool Expected;
	};
	const Case cases[] = {
	    {"whole word", "POSITION", "position", true},
	    {"word with index", "texcoord8", "TEXCOORD", true},
	    {"empty prefix", "anything", "", true},
	    {"empty text, empty prefix", "", "", true},
	    {"text shorter than prefix", "TEX", "TEXCOORD", false},
	    {"empty text", "", "a", false},
	    {"differs inside", "NORMAL", "NORMA1", false},
	    {"non-ASCII not folded", "\xC3\xA9t\xC3\xA9", "\xC3\x89", false},
	    {"non-ASCII equal", "\xC3\xA9t\xC3\xA9", "\xC3\xA9T", true},
	    {"null text", nullptr, "a", false},
	    {"null text, empty prefix", nullptr, "", true},
	    {"null prefix", "a", nullptr, true},
	};
	for (const Case& c : cases)
		EXPECT_EQ(NAsciiBeginsWithNoCase(c.Text, c.Prefix), c.Expected) << c.Name;
}
