/*
 * Checks the string class, its UTF-8 measures and the free text functions next to it. A string
 * keeps a byte length and a perceived length; an image code is 13 bytes, 0x7F plus 12, that count
 * as one perceived character and may contain zero bytes. Lengths taken within a known size can
 * step over such zeros, while lengths taken from a bare pointer end at the first zero, and many
 * tests compare the two. Bytes, Pieces and ReadLE turn results into comparable values. Buffers
 * allocated at exact size let a sanitizer build notice reads beyond them.
 */
#include <gtest/gtest.h>

#include <memory>

#include <cstring>
#include <string>
#include <vector>

#include "core/NCore.h"
#include "core/NString.h"
#include "support/Bytes.h"

namespace
{
// Copies by the stored length, so zero bytes inside image codes survive. A freed string has a null
// text and length -1, which as size_t would be huge, hence the null check.
std::string Bytes(const NString& s)
{
	return s.getString() == nullptr ? std::string() : std::string(s.getString(), static_cast<size_t>(s.GetLength()));
}

std::vector<std::string> Pieces(const NUtilVector<NString>& v)
{
	std::vector<std::string> out;
	for (uint32_t i = 0; i < v.Count; ++i)
		out.push_back(Bytes(v.Data[i]));
	return out;
}

int32_t ReadLE(const char* p)
{
	return static_cast<int32_t>(testsupport::U32At(std::string(p, 4), 0));
}

// "<img>hud:heart_full<img>" resolved: one 13-byte image code whose ids hold zero bytes.
NString HeartCode()
{
	return NString::ResolveMarkup(NString("<img>hud:heart_full<img>"));
}
} // namespace

TEST(NString, ConstructionFromTexts)
{
	const NString fromNull(nullptr);
	EXPECT_EQ(fromNull.GetLength(), 0);
	EXPECT_STREQ(fromNull.getString(), "");
	EXPECT_TRUE(fromNull == static_cast<const char*>(nullptr));
	EXPECT_FALSE(NString("a") == static_cast<const char*>(nullptr));
	EXPECT_TRUE(NString("a") != static_cast<const char*>(nullptr));

	EXPECT_EQ(Bytes(NString("abcde", 3)), "abc");
	// The count is an upper bound: the zero byte after "ab" ends the text first.
	EXPECT_EQ(Bytes(NString("ab", 10)), "ab");
	EXPECT_EQ(Bytes(NString(NHashedString("ctStringFromHashed"))), "ctStringFromHashed");
	EXPECT_EQ(NString("abc").GetPercLength(), 3);
}

TEST(NString, FreeCopyAndAssignment)
{
	NString s("hello");
	// ResolveAll replaces the initial class 0: plain ASCII text becomes 1 here, and text with a
	// two-byte character becomes 2 in PerceivedLengthOfUtf8.
	s.ResolveAll();
	const NString copy(s);
	EXPECT_EQ(copy.GetCharClass(), 1) << "copies keep the class";
	NString assigned;
	assigned = "x";
	EXPECT_EQ(assigned.GetCharClass(), 0);
	assigned = s;
	EXPECT_EQ(Bytes(assigned), "hello");
	EXPECT_EQ(assigned.GetCharClass(), 1);
	assigned = assigned;
	EXPECT_EQ(Bytes(assigned), "hello") << "self-assignment";
	// The source lies in the buffer being replaced, so it has to be copied before that buffer is
	// released.
	assigned = assigned.getString() + 1;
	EXPECT_EQ(Bytes(assigned), "ello") << "assigning a pointer into the own buffer";

	// A freed string differs from an empty one: null text and length -1 instead of "" and 0.
	s.free();
	EXPECT_EQ(s.getString(), nullptr);
	EXPECT_EQ(s.GetLength(), -1);
	EXPECT_EQ(s.GetPercLength(), -1);
	const NString ofFreed(s);
	EXPECT_EQ(ofFreed.getString(), nullptr) << "a freed source gives a copy without text";
	EXPECT_EQ(s.GetHashed(), gNullStr);

	char* out = nullptr;
	// Copy hands out a buffer through its argument and returns the length; a freed string sets the
	// argument to null and returns -1.
	EXPECT_EQ(copy.Copy(out), 5);
	EXPECT_STREQ(out, "hello");
	EXPECT_EQ(s.Copy(out), -1);
	EXPECT_EQ(out, nullptr);

	NString raw;
	raw.init_empty();
	EXPECT_STREQ(raw.getString(), "");
	NString::SafeStringDelete(NString::text_null);
	NString::SafeStringDelete(nullptr);
}

TEST(NString, ConcatenationAndComparison)
{
	NString s("ab");
	s.ResolveAll();
	// operator+ builds a new string with class 0, whereas += further down leaves the class at 1.
	const NString joined = s + "cd";
	EXPECT_EQ(Bytes(joined), "abcd");
	EXPECT_EQ(joined.GetCharClass(), 0);
	EXPECT_EQ(Bytes(s + static_cast<const char*>(nullptr)), "ab");
	EXPECT_EQ(Bytes(s + NHashedString("ctJoin")), "abctJoin");
	s += "cd";
	EXPECT_EQ(s.GetCharClass(), 1) << "in-place appends keep the class";
	s += static_cast<const char*>(nullptr);
	// The appended text is the string's own buffer, so growing it must not lose the source: "abcd"
	// doubles to 8 bytes.
	s += s;
	EXPECT_EQ(Bytes(s), "abcdabcd");
	EXPECT_EQ(s.GetPercLength(), 8);

	EXPECT_TRUE(NString("Abc") == "Abc");
	EXPECT_FALSE(NString("Abc") == "abc");
	EXPECT_TRUE(NString("Abc") != NString("abc"));
	EXPECT_TRUE(NString("Abc") ^ "aBC");
	EXPECT_TRUE(NString("Abc") ^ NString("ABC"));
	EXPECT_FALSE(NString("Abc") ^ "Abcd");
	EXPECT_TRUE(NString("") ^ static_cast<const char*>(nullptr));
	EXPECT_TRUE(NString("ctCompared") == NHashedString("ctCompared"));
	EXPECT_TRUE(NString("CTCOMPARED") ^ NHashedString("ctCompared"));
	// The first differing byte decides, and a prefix sorts before the longer text.
	EXPECT_TRUE(NString("ab") < NString("abc"));
	EXPECT_TRUE(NString("abc") < NString("abd"));
	EXPECT_FALSE(NString("b") < NString("abc"));
}

TEST(NString, CuttingAndSearching)
{
	const NString five("abcde");
	struct Case
	{
		const char* Name;
		NString Got;
		const char* Expected;
	};
	// A negative count cuts from the other end: Left(-2) drops the last two bytes, Right(-1) the
	// first one. Counts and positions beyond the text are clamped, so Mid(3, 10) ends after "de"
	// and Left(-9) is empty.
	const Case cases[] = {
	    {"Left(-2)", five.Left(-2), "abc"},   {"Left(9)", five.Left(9), "abcde"},
	    {"Left(-9)", five.Left(-9), ""},      {"Right(2)", five.Right(2), "de"},
	    {"Right(9)", five.Right(9), "abcde"}, {"Right(-1)", five.Right(-1), "bcde"},
	    {"Mid(3,10)", five.Mid(3, 10), "de"}, {"Mid(9,2)", five.Mid(9, 2), ""},
	    {"Mid(1,2)", five.Mid(1, 2), "bc"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Bytes(c.Got), c.Expected) << c.Name;

	const NString text("abcabc");
	EXPECT_EQ(text.Find(NString("bc"), 0), 1);
	// The search starts at byte 2, but the result still counts from the start of the text.
	EXPECT_EQ(text.Find(NString("bc"), 2), 4);
	EXPECT_EQ(text.Find(NString("bc"), 5), -1);
	EXPECT_EQ(text.Find(NString("bc"), 6), -1) << "start at the end";
	EXPECT_EQ(text.Find(NString(""), 0), -1) << "empty needle";
	EXPECT_EQ(text.Find(NString("zz"), 0), -1);
}

TEST(NString, SplitAndReplace)
{
	struct Case
	{
		const char* Text;
		const char* Separator;
		std::vector<std::string> Expected;
	};
	// Matches are taken from the left without overlap: "aaa" by "aa" gives an empty piece and "a".
	// A trailing separator adds an empty last piece, an empty text gives one empty piece, and an
	// empty separator gives none.
	const Case cases[] = {
	    {"a,,b", ",", {"a", "", "b"}},    {"abc", ",", {"abc"}},    {"", ",", {""}}, {"a,b", "", {}},
	    {"a::b::", "::", {"a", "b", ""}}, {"aaa", "aa", {"", "a"}},
	};
	for (const Case& c : cases)
	{
		NUtilVector<NString> pieces;
		// Split must empty the list first, or this entry would show up among the pieces.
		pieces.push(NString("stale"));
		const int n = NString(c.Text).Split(NString(c.Separator), pieces);
		EXPECT_EQ(Pieces(pieces), c.Expected) << c.Text << " by " << c.Separator;
		EXPECT_EQ(n, static_cast<int>(c.Expected.size()));
	}
	EXPECT_EQ(Bytes(NString("a-b-c").Replace(NString("-"), NString("+="))), "a+=b+=c");
	EXPECT_EQ(Bytes(NString("abc").Replace(NString(""), NString("x"))), "") << "empty search text";
}

TEST(NString, TrimmingCaseAndFilters)
{
	EXPECT_EQ(Bytes(NString(" \t a b \r\n").Trimmed()), "a b");
	EXPECT_TRUE(NString(" a").NeedsTrimming());
	EXPECT_TRUE(NString("a\n").NeedsTrimming());
	EXPECT_FALSE(NString("a b").NeedsTrimming());
	EXPECT_FALSE(NString("").NeedsTrimming());

	EXPECT_EQ(Bytes(NString("aBc1\xC3\xA9").GetLower()), "abc1\xC3\xA9");
	EXPECT_EQ(Bytes(NString("aBc1").GetUpper()), "ABC1");
	const NString coded = NString("Ab") + HeartCode();
	const int firstZero = static_cast<int>(std::strlen(coded.getString()));
	// Without a zero byte before the end, the next check could not tell a walk that stops early
	// from a full one.
	ASSERT_LT(firstZero, coded.GetLength());
	EXPECT_EQ(Bytes(coded.GetLower()), Bytes(coded.Left(firstZero)).replace(0, 1, "a"))
	    << "the walk ends at the first zero byte, inside the code's ids";
	// The test is for the absence of lower-case letters, so digits and the empty text pass.
	EXPECT_TRUE(NString("AB1").IsUpper());
	EXPECT_TRUE(NString("").IsUpper());
	EXPECT_FALSE(NString("Ab").IsUpper());
	EXPECT_TRUE(NString("ab1").IsLower());
	EXPECT_FALSE(NString("aB").IsLower());
	// Case is kept here, unlike in StripNonAlphanumeric_Alloc; the underscore stays in both.
	EXPECT_EQ(Bytes(NString("a-B_c 9!").GetStrippedNonalphanumeric()), "aB_c9");
	EXPECT_EQ(Bytes(NString("a,b;c").GetStripped(NString(",;"))), "abc");

	EXPECT_EQ(Bytes(NString("a // x\nb // y").StripLineComments()), "a \nb ");
	// A block comment without an end is removed up to the end of the text.
	EXPECT_EQ(Bytes(NString("a/* x */b/* y").StripBlockComments()), "ab");
	EXPECT_EQ(Bytes(NString("a/* /* x */b */").StripBlockComments()), "ab */") << "not nested";
}

TEST(NString, ReadersTrimAndParse)
{
	// Reading skips outer blanks and stops at the first character that is no digit; with no digits
	// the result is 0.
	EXPECT_EQ(NString(" -42xyz ").GetInt(), -42);
	EXPECT_EQ(NString("+7").GetInt(), 7);
	EXPECT_EQ(NString("abc").GetInt(), 0);
	EXPECT_EQ(NString("").GetInt(), 0);
	EXPECT_FLOAT_EQ(NString(" 1.5E2 ").GetFloat(), 150.0f);
	EXPECT_FLOAT_EQ(NString("-0.25").GetFloat(), -0.25f);
	EXPECT_EQ(NString("0x1F").GetHex(), 31);
	EXPECT_EQ(NString(" FF ").GetHex(), 255);
	EXPECT_TRUE(NString(" Yes ").GetBool());
	const NVec4 v = NString(" 1.5 2  3 ").GetVector();
	EXPECT_FLOAT_EQ(v.x, 1.5f);
	EXPECT_FLOAT_EQ(v.y, 2.0f);
	EXPECT_FLOAT_EQ(v.z, 3.0f);
	EXPECT_FLOAT_EQ(v.w, 0.0f) << "missing components are 0";
	EXPECT_FLOAT_EQ(NString("").GetVector().x, 0.0f);

	struct PercentCase
	{
		const char* Text;
		float Expected;
	};
	// A percent sign divides by 100, and without one the number is returned as it is, so "50"
	// gives 50.
	const PercentCase percents[] = {{"50%", 0.5f}, {" 50% ", 0.5f}, {"50%  ", 0.5f}, {"50", 50.0f}, {"12.5%", 0.125f}};
	for (const PercentCase& c : percents)
		EXPECT_FLOAT_EQ(NString(c.Text).GetPercent(), c.Expected) << c.Text;
}

TEST(NString, StringToBoolWords)
{
	struct Case
	{
		const char* Text;
		bool Expected;
	};
	// A text that begins with a nonzero number is true even with a tail, as in "1x", while a word
	// has to match whole, so "yess" is false.
	const Case cases[] = {{"Yes", true}, {"ON", true},    {"2", true},  {"t", true},     {"TRUE", true},
	                      {"-1", true},  {"Off", false},  {"0", false}, {"abc", false},  {"", false},
	                      {"n", false},  {"yess", false}, {"1x", true}, {"false", false}};
	for (const Case& c : cases)
		EXPECT_EQ(StringToBool(c.Text), c.Expected) << c.Text;
	EXPECT_FALSE(StringToBool(nullptr));
}

TEST(NString, PerceivedLengthOfUtf8)
{
	NString s("a\xC3\xA9z");
	EXPECT_EQ(s.GetLength(), 4);
	EXPECT_EQ(s.GetPercLength(), 3);
	// Two characters take 1 + 2 = 3 bytes; a negative or too large count gives the full 4.
	EXPECT_EQ(s.PercToRealLen(2), 3);
	EXPECT_EQ(s.PercToRealLen(-1), 4);
	EXPECT_EQ(s.PercToRealLen(9), 4);
	// Byte 2 is the second half of the character that starts at byte 1, so the cut still counts
	// it.
	EXPECT_EQ(s.CalcPercLen(2), 2) << "a character that starts before byte n counts whole";
	EXPECT_EQ(s.CalcPercLen(-1), 3);
	s.ResolveAll();
	EXPECT_EQ(s.GetCharClass(), 2);
}

TEST(NString, ResolveMarkupBuildsImageCodes)
{
	const NString code = HeartCode();
	// Stops the test before the fixed offsets below read outside a shorter text.
	ASSERT_EQ(code.GetLength(), 13);
	EXPECT_EQ(code.GetPercLength(), 1);
	const char* b = code.getString();
	EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x7F);
	// Layout: 0x7F at 0, the id of the part before the colon at 1-4, the id of the part after it
	// at 5-8, the flag at 9, zeros at 10-12.
	EXPECT_EQ(ReadLE(b + 1), NHashedString("hud").getID());
	EXPECT_EQ(ReadLE(b + 5), NHashedString("heart_full").getID());
	EXPECT_EQ(b[9], 0) << "no-override flag";
	EXPECT_EQ(b[10] | b[11] | b[12], 0);

	const NString spaced = NString::ResolveMarkup(NString(" <img>hud:equipped<img>"));
	EXPECT_EQ(spaced.GetLength(), 14);
	EXPECT_EQ(spaced.GetPercLength(), 2);

	// A third part of NO sets the flag; another word there leaves it 0.
	const NString noOverride = NString::ResolveMarkup(NString("<img>pad:a:NO<img>"));
	EXPECT_EQ(noOverride.getString()[9], 1);
	const NString otherThird = NString::ResolveMarkup(NString("<img>pad:a:yes<img>"));
	EXPECT_EQ(otherThird.getString()[9], 0);

	const NString noColon = NString::ResolveMarkup(NString("<img>lonely<img>"));
	EXPECT_EQ(ReadLE(noColon.getString() + 1), NHashedString("lonely").getID());
	EXPECT_EQ(ReadLE(noColon.getString() + 5), gNullStr.getID()) << "a reference without a glyph names gNullStr";

	const NString odd = NString::ResolveMarkup(NString("x<img>hud:tail"));
	EXPECT_EQ(odd.GetLength(), 14) << "text after an unpaired marker is a reference";
	EXPECT_EQ(Bytes(NString::ResolveMarkup(NString("plain text"))), "plain text");
}

TEST(NString, ImageCodesWithZeroBytesKeepTheirLengths)
{
	const NString code = HeartCode();
	ASSERT_NE(std::memchr(code.getString() + 1, 0, 12), nullptr) << "the fixture's ids hold zero bytes";
	// 1 + 13 + 1 = 15 bytes, but 3 perceived characters.
	const NString joined = NString("a") + code + "b";
	EXPECT_EQ(joined.GetLength(), 15);
	EXPECT_EQ(joined.GetPercLength(), 3);
	EXPECT_EQ(Bytes(joined.Right(1)), "b");
	EXPECT_EQ(NString::StrLenBounded(joined.getString(), joined.GetLength()), 15);
	EXPECT_EQ(NString(joined.getString(), joined.GetLength()).GetLength(), 15)
	    << "building from the raw text within its length steps over the code";
	EXPECT_EQ(joined.PercToRealLen(2), 14);
	NString appended("a");
	appended += code;
	EXPECT_EQ(appended.GetLength(), 14);
	EXPECT_EQ(appended.GetPercLength(), 2);
}

TEST(NString, ImageCodesCutShortNeverReadPastTheText)
{
	// "ab" and a whole code with known id bytes.
	const char bytes[] = {'a', 'b', 0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0};
	const NString whole(bytes, 15);
	ASSERT_EQ(whole.GetLength(), 15);
	ASSERT_EQ(whole.GetPercLength(), 3);

	// Left cuts through the code: fewer than 12 bytes follow the 0x7F inside the byte length, so it counts
	// as one byte and every measure stays inside the text.
	const NString cut = whole.Left(5);
	ASSERT_EQ(cut.GetLength(), 5);
	EXPECT_EQ(cut.GetPercLength(), 5) << "a, b, 0x7F, 1, 2";
	EXPECT_EQ(cut.CalcPercLen(-1), 5);
	EXPECT_EQ(cut.PercToRealLen(3), 3) << "the 0x7F is one byte";
	EXPECT_EQ(cut.PercToRealLen(5), 5);
	EXPECT_EQ(whole.Left(3).PercToRealLen(3), 3) << "a 0x7F as the last byte";

	// A text given with a count that ends inside a code: nothing past the count is read.
	const char raw[] = {'x', 0x7F, 'y', 'z'};
	const NString bounded(raw, 4);
	EXPECT_EQ(bounded.GetLength(), 4);
	EXPECT_EQ(bounded.GetPercLength(), 4);
	EXPECT_EQ(bounded.PercToRealLen(2), 2);

	const NString tail = NString("q") + NString("\x7F", 1);
	EXPECT_EQ(tail.GetLength(), 2);
	EXPECT_EQ(tail.GetPercLength(), 2);
	EXPECT_EQ(tail.PercToRealLen(1), 1);
	// Two bytes follow the 0x7F where a code needs 12, so q, 0x7F, r and s count singly.
	EXPECT_EQ((tail + "rs").GetPercLength(), 4) << "text after a cut code counts normally";
}

TEST(NString, RawTextOfACutCodeIsRebuiltToItsOwnLength)
{
	// Damaged input can leave a text whose last bytes begin an image code. Other code rebuilds texts from
	// the raw bytes: the measure ends at the text's zero byte, never in the zeros after it.
	const char bytes[] = {'a', 'b', 0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0};
	const struct
	{
		const char* Label;
		NString Text;
	} cases[] = {
	    {"cut by Left", NString(bytes, 15).Left(5)},
	    {"built with a count", NString(bytes, 3)},
	    {"joined", NString("q") + NString("\x7F", 1)},
	    {"appended",
	     []
	     {
		     NString text("q");
		     text += NString("\x7F", 1);
		     return text;
	     }()},
	    {"built from a literal", NString("ab\x7F")},
	};
	for (const auto& c : cases)
	{
		// The rebuild sees a bare pointer, so the length it finds has to equal the stored one
		// without being told.
		const NString rebuilt(c.Text.getString());
		EXPECT_EQ(rebuilt.GetLength(), c.Text.GetLength()) << c.Label;
		EXPECT_EQ(Bytes(rebuilt), Bytes(c.Text)) << c.Label;
		EXPECT_EQ(NString::StrLen(c.Text.getString()), c.Text.GetLength()) << c.Label;
		const NHashedString hashed(c.Text.getString(), false);
		EXPECT_EQ(NString(hashed).GetLength(), c.Text.GetLength()) << c.Label << ": through the hashed form";
	}
}

TEST(NString, ImageCodeMeasuresReadNothingPastTheirText)
{
	// Each row's bytes sit in an allocation of exactly their size, so the sanitizer build sees any byte read
	// beyond. By pointer only the bytes up to the first zero are known to be there; within the allocation's
	// size a code whose bytes are all inside counts whole.
	struct Case
	{
		std::string What;
		std::string Bytes;
		int ByPointer; // the length measured from the pointer alone
		int InSize;    // the length measured within the allocation
	};
	// A code's 12 bytes after 0x7F: two ids, the no-override flag and three reserved zero bytes.
	const std::string code =
	    std::string("\x7F", 1) + testsupport::U32(0x00000123) + testsupport::U32(0x00000945) + std::string(4, '\0');
	// 0x7F and 11 nonzero bytes, so the zero appended below is the first one in the text.
	const std::string noZeros("\x7F\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B", 12);
	std::vector<Case> cases = {
	    {"plain text", std::string("abc\0", 4), 3, 3},
	    {"a whole code between letters", "a" + code + std::string("b\0", 2), 4, 15},
	    {"a code with zero id bytes inside a padded field", "a" + code + "b" + std::string(9, '\0'), 4, 15},
	    {"a 0x7F before a field's zero padding", std::string("x\x7F", 2) + std::string(14, '\0'), 2, 2},
	};
	// The code cut by the text's zero byte at each of its 12 positions after the 0x7F. Within the size, a zero
	// at the last position completes a code (its reserved bytes are zero), which then counts whole.
	for (int k = 1; k <= 12; ++k)
	{
		// For k = 5 the bytes are ab, 0x7F, four id bytes and a zero: 8 in the allocation, length
		// 7 both ways. For k = 12 the zero is the twelfth byte after the 0x7F, so the length is 14
		// by pointer and 15 within the size.
		const std::string bytes = "ab" + noZeros.substr(0, size_t(k)) + std::string(1, '\0');
		cases.push_back({"a code cut at byte " + std::to_string(k), bytes, k + 2, k < 12 ? k + 2 : k + 3});
	}
	for (const Case& c : cases)
	{
		const int size = static_cast<int>(c.Bytes.size());
		// The allocation holds the bytes alone; a std::string would keep a further zero behind
		// them and hide a read past the end.
		std::unique_ptr<char[]> bytes(new char[size_t(size)]);
		std::memcpy(bytes.get(), c.Bytes.data(), size_t(size));
		const char* text = bytes.get();

		EXPECT_EQ(NString::StrLen(text), c.ByPointer) << c.What;
		const NString byPointer(text);
		EXPECT_EQ(byPointer.GetLength(), c.ByPointer) << c.What;
		EXPECT_EQ(Bytes(byPointer), c.Bytes.substr(0, size_t(c.ByPointer))) << c.What;
		char* copy = StringCopy(text, -1);
		// One byte more than the length is read, to check the closing zero as well.
		EXPECT_EQ(std::string(copy, size_t(c.ByPointer) + 1), c.Bytes.substr(0, size_t(c.ByPointer)) + '\0') << c.What;
		delete[] copy;
		char* joined = StringCat(text, "z");
		EXPECT_EQ(std::string(joined, size_t(c.ByPointer) + 2), c.Bytes.substr(0, size_t(c.ByPointer)) + "z" + '\0')
		    << c.What;
		delete[] joined;
		EXPECT_EQ((NString("<") + text).GetLength(), c.ByPointer + 1) << c.What;
		EXPECT_TRUE(byPointer == text) << c.What;
		EXPECT_TRUE(byPointer ^ text) << c.What;

		const NString inSize(text, size);
		EXPECT_EQ(inSize.GetLength(), c.InSize) << c.What;
		EXPECT_EQ(NString::StrLenBounded(text, size), c.InSize) << c.What;
		EXPECT_EQ(Bytes(inSize), c.Bytes.substr(0, size_t(c.InSize))) << c.What;
		// A longer string compared with the shorter text stops at the text's zero byte.
		EXPECT_FALSE((inSize + "tail") == text) << c.What;
		EXPECT_FALSE((inSize + "tail") ^ text) << c.What;
	}
}

TEST(NString, ACutCodeOfTheReportsIsMeasuredToItsZero)
{
	// "ab", 0x7F and its zero byte in an array of four bytes, measured by pointer.
	std::unique_ptr<char[]> heap(new char[4]{'a', 'b', 0x7F, 0});
	EXPECT_EQ(NString::StrLen(heap.get()), 3);
	EXPECT_EQ(NString(heap.get()).GetLength(), 3);
	// A string rebuilt from another's text that ends in 0x7F.
	const NString first("ab\x7F");
	ASSERT_EQ(first.GetLength(), 3);
	EXPECT_EQ(NString(first.getString()).GetLength(), 3);
	EXPECT_EQ(NString(first.getString()).GetPercLength(), 3);
}

TEST(NString, AFixedSizeFieldIsMeasuredWithinItself)
{
	// A name field read from a file: its last text byte begins an image code, its zero byte is the
	// field's last. Built, assigned or measured from the array, nothing past the field is read (the
	// field sits at the end of its allocation, so the sanitizer build sees any byte beyond).
	struct Field
	{
		char Name[8];
	};
	std::unique_ptr<Field> field(new Field{{'a', 'b', 'c', 'd', 'e', 'f', 0x7F, 0}});
	EXPECT_EQ(NString(field->Name).GetLength(), 7) << "ends at the zero byte after the 0x7F";
	EXPECT_EQ(Bytes(NString(field->Name)), std::string("abcdef\x7F"));
	EXPECT_EQ(NString::StrLen(field->Name), 7);
	NString assigned;
	assigned = field->Name;
	EXPECT_EQ(assigned.GetLength(), 7);
	// Through the raw text the copy is measured to its zero byte.
	EXPECT_EQ(NString(assigned.getString()).GetLength(), 7);

	struct Case
	{
		const char* What;
		std::vector<char> Bytes;
		int Bound;
		int Length;
	};
	// The first row has 3 bytes after the 0x7F, too few for a code, so the zero at index 2 ends
	// it. The whole code gives 1 + 13 + 1 = 15. In the last row 12 bytes do follow before the y,
	// but they are zeros and count as padding, so the length is 2.
	const Case cases[] = {
	    {"a code the bound cuts ends at its zero byte", {'x', 0x7F, 0, 'y', 'z'}, 5, 2},
	    {"without a zero it ends at the bound", {'x', 0x7F, 'y', 'z'}, 4, 4},
	    {"a whole code inside the bound keeps its zeros",
	     {'a', 0x7F, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 'b', 0},
	     16,
	     15},
	    {"plain text stops at its zero", {'a', 'b', 0, 'c'}, 4, 2},
	    {"a 0x7F before a field's zero padding ends there",
	     {'x', 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'y'},
	     15,
	     2},
	};
	for (const Case& c : cases)
	{
		// Each case in its own allocation of exactly its bytes.
		std::unique_ptr<char[]> bytes(new char[c.Bytes.size()]);
		std::memcpy(bytes.get(), c.Bytes.data(), c.Bytes.size());
		EXPECT_EQ(NString(bytes.get(), c.Bound).GetLength(), c.Length) << c.What;
		EXPECT_EQ(NString::StrLenBounded(bytes.get(), c.Bound), c.Length) << c.What;
		char* copy = StringCopy(bytes.get(), c.Bound);
		EXPECT_EQ(std::memcmp(copy, bytes.get(), size_t(c.Length)), 0) << c.What;
		EXPECT_EQ(copy[c.Length], 0) << c.What;
		delete[] copy;
	}
	// Literals are arrays too: measured as before.
	EXPECT_EQ(NString("abc").GetLength(), 3);
	EXPECT_EQ(NString::StrLen("abc"), 3);
	EXPECT_EQ(NString(static_cast<const char*>(nullptr)).GetLength(), 0);
}

TEST(NString, ResolveEscapeChars)
{
	// Backslash and n, two characters in the source, become one line break; a backslash with t and
	// a lone closing backslash stay as they are.
	EXPECT_EQ(Bytes(NString::ResolveEscapeChars(NString("a\\nb"))), "a\nb");
	EXPECT_EQ(Bytes(NString::ResolveEscapeChars(NString("a\\tb\\"))), "a\\tb\\");
	EXPECT_EQ(Bytes(NString::ResolveEscapeChars(NString("\\n\\n"))), "\n\n");
}

TEST(NString, StringCopyAndCat)
{
	char* copy = StringCopy("abcde", 3);
	EXPECT_STREQ(copy, "abc");
	delete[] copy;
	copy = StringCopy("ab", -1);
	EXPECT_STREQ(copy, "ab");
	delete[] copy;
	EXPECT_EQ(StringCopy(static_cast<const char*>(nullptr), 2), nullptr);
	// Each text is followed by its own limit, and 0 takes nothing: two bytes of "abc" and none of
	// "xyz".
	char* cat = StringCat("abc", 2, "xyz", 0);
	EXPECT_STREQ(cat, "ab");
	delete[] cat;
	cat = StringCat("ab", "cd");
	EXPECT_STREQ(cat, "abcd");
	delete[] cat;
	// A null first text gives null, where operator+ treats a null second text as empty.
	EXPECT_EQ(StringCat(nullptr, "cd"), nullptr);
}

TEST(NUTF8Helper, GetCodePointDecodesAndStopsAtZero)
{
	struct Case
	{
		const char* Name;
		std::vector<unsigned char> Bytes;
		uint16_t Code;
		int Count;
	};
	// 0xE2 0x82 0xAC gives (2 << 12) + (2 << 6) + 0x2C = 0x20AC. A sequence cut by a zero yields
	// code 0 and the number of bytes before the zero, an invalid lead byte yields count 0, and a
	// zero byte itself counts 1, so a loop that advances by the count has to handle 0.
	const Case cases[] = {
	    {"ascii", {'A', 0}, 'A', 1},
	    {"two bytes", {0xC3, 0xA9, 0}, 0xE9, 2},
	    {"euro", {0xE2, 0x82, 0xAC, 0}, 0x20AC, 3},
	    {"four bytes keep the low 16 bits", {0xF0, 0x9F, 0x98, 0x80, 0}, 0xF600, 4},
	    {"lone continuation", {0x80, 0}, 0, 0},
	    {"invalid lead", {0xF8, 0x80, 0}, 0, 0},
	    {"zero byte", {0}, 0, 1},
	    {"cut after one byte", {0xC3, 0}, 0, 1},
	    {"cut after two bytes", {0xE2, 0x82, 0}, 0, 2},
	    {"cut four-byte sequence", {0xF0, 0x9F, 0, 0x80}, 0, 2},
	};
	for (const Case& c : cases)
	{
		// -5 is none of the expected counts, so a call that left it unwritten would fail.
		int count = -5;
		EXPECT_EQ(NUTF8Helper::GetCodePoint(c.Bytes.data(), &count), c.Code) << c.Name;
		EXPECT_EQ(count, c.Count) << c.Name;
	}
	int count = -5;
	EXPECT_EQ(NUTF8Helper::GetCodePoint(nullptr, &count), 0);
	EXPECT_EQ(count, 0);
	const unsigned char euro[] = {0xE2, 0x82, 0xAC, 0};
	EXPECT_EQ(NUTF8Helper::GetCodePoint(euro, nullptr), 0x20AC) << "the count is optional";
}

namespace
{
// Answers false to IsUTF8, which switches the decoder to single bytes while this object is the
// instance.
class NonUTF8Core : public NCore
{
public:
	bool IsUTF8() override { return false; }
};
} // namespace

TEST(NUTF8Helper, WithoutUtf8EachByteIsACode)
{
	// The instance is shared by the whole process, so it is saved here and put back at the end;
	// otherwise it would point at a destroyed local object. The checks in between are EXPECT,
	// which lets the test reach that line after a failure.
	NCore* previous = NCore::Instance;
	NonUTF8Core core;
	NCore::Instance = &core;
	const unsigned char euro[] = {0xE2, 0x82, 0xAC, 0};
	int count = 0;
	EXPECT_EQ(NUTF8Helper::GetCodePoint(euro, &count), 0xE2);
	EXPECT_EQ(count, 1);
	NCore::Instance = previous;
}
