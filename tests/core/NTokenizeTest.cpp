/*
 * Checks how NString::Tokenize cuts text into tokens with the help of the symbol table
 * NString::Symbols. The helper Tokens runs one call and returns the resulting strings, plus the
 * chunk count when asked, and the tests compare both with lists written by hand. The table is
 * static state shared by the tests, so the fixture seeds the standard one before each of its
 * tests, and the test that installs its own tables puts the standard one back at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NString.h"

namespace
{
std::vector<std::string> Tokens(const char* text, int* chunks = nullptr)
{
	NUtilVector<NString> tokens;
	// The leftover entry makes each comparison also check that Tokenize empties the list it is
	// given.
	tokens.push(NString("stale"));
	const int n = NString(text).Tokenize(tokens);
	if (chunks != nullptr)
		*chunks = n;
	std::vector<std::string> out;
	for (uint32_t i = 0; i < tokens.Count; ++i)
		out.emplace_back(tokens.Data[i].getString(), static_cast<size_t>(tokens.Data[i].GetLength()));
	return out;
}

class NTokenize : public ::testing::Test
{
protected:
	void SetUp() override { NString::SeedStandardSymbols(); }
};
} // namespace

TEST_F(NTokenize, StandardTableIsSortedLongestFirst)
{
	ASSERT_EQ(NString::Symbols.Count, 49u);
	for (uint32_t i = 1; i < NString::Symbols.Count; ++i)
		EXPECT_GE(NString::Symbols.Data[i - 1].GetLength(), NString::Symbols.Data[i].GetLength()) << i;
	EXPECT_EQ(NString::Symbols.Data[0].GetLength(), 3);
}

TEST_F(NTokenize, CutsTextsIntoTokens)
{
	struct Case
	{
		const char* Text;
		std::vector<std::string> Expected;
	};
	// A sign directly before a digit joins the number, so "5-3" gives two tokens and "5 - 3"
	// three. Hex digits are taken in lower case only: "0x1F" breaks before the F.
	const Case cases[] = {
	    {"a <= b", {"a", "<=", "b"}},
	    {"a<=b", {"a", "<=", "b"}},
	    {"x = -1.5", {"x", "=", "-1.5"}},
	    {"5-3", {"5", "-3"}},
	    {"5 - 3", {"5", "-", "3"}},
	    {"0x1f", {"0x1f"}},
	    {"0x1F", {"0x1", "F"}},
	    {"1.5f", {"1.5f"}},
	    {"123abc", {"123", "abc"}},
	    {"-.5", {"-.5"}},
	    {".5+.x", {".5", "+", ".", "x"}},
	    {"say \"hello there\"", {"say", "hello there"}},
	    {"say 'it\"s'", {"say", "it\"s"}},
	    {"say \"open ended", {"say", "open ended"}},
	    {"&amp;", {"&amp;"}},
	    {"a && b", {"a", "&&", "b"}},
	    {"&&b", {"&&b"}},
	    {"a $ b", {"a", "b"}},
	    {"a\xC3\xA9"
	     "b",
	     {"a", "b"}},
	    {"x<<=2", {"x", "<<=", "2"}},
	    {"f(a,b);", {"f", "(", "a", ",", "b", ")", ";"}},
	    {"_name2 ** 3", {"_name2", "**", "3"}},
	    {"", {}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Tokens(c.Text), c.Expected) << c.Text;
}

TEST_F(NTokenize, ReturnsTheChunkCountWithEmptyChunks)
{
	int chunks = 0;
	EXPECT_EQ(Tokens("a  b", &chunks), (std::vector<std::string>{"a", "b"})) << "no empty token";
	// Chunks are the pieces between single white space characters: "a", an empty one and "b". The
	// empty piece counts but gives no token.
	EXPECT_EQ(chunks, 3);
	Tokens("a b", &chunks);
	EXPECT_EQ(chunks, 2);
	Tokens("", &chunks);
	EXPECT_EQ(chunks, 1);
	Tokens("a ", &chunks);
	EXPECT_EQ(chunks, 2);
	Tokens("\"a b\" c", &chunks);
	EXPECT_EQ(chunks, 2) << "white space inside quotes does not split";
}

TEST(NTokenizeSymbols, EmptyOrCustomTables)
{
	NString::SeedSymbols(NUtilVector<NString>());
	EXPECT_EQ(Tokens("a+b"), (std::vector<std::string>{"a", "b"})) << "without a table every symbol byte is dropped";

	NUtilVector<NString> custom;
	custom.push(NString("+"));
	custom.push(NString("+++"));
	custom.setNoShrink(true);
	NString::SeedSymbols(custom);
	EXPECT_TRUE(NString::Symbols.bNoShrink) << "the table takes over the list's settings";
	EXPECT_EQ(std::string(NString::Symbols.Data[0].getString()), "+++");
	// Seeding has sorted "+++" before "+", so four plus signs give the long symbol first and then
	// the one left over.
	EXPECT_EQ(Tokens("a++++b"), (std::vector<std::string>{"a", "+++", "+", "b"}));

	// An empty symbol matches nothing (it would otherwise hold the cursor in place for ever).
	NUtilVector<NString> withEmpty;
	withEmpty.push(NString(""));
	withEmpty.push(NString("+"));
	NString::SeedSymbols(withEmpty);
	EXPECT_EQ(Tokens("a+$b"), (std::vector<std::string>{"a", "+", "b"}));
	// The table outlives this test, so the standard one is restored for whatever runs next.
	NString::SeedStandardSymbols();
}

TEST(NTokenizeSymbols, SortSymbolsOrdersByDescendingLength)
{
	const NString one("+"), three("<<=");
	// The result is the second length minus the first, 3 - 1 = 2, which puts longer symbols first.
	EXPECT_EQ(NString::SortSymbols(&one, &three, nullptr), 2);
	EXPECT_EQ(NString::SortSymbols(&three, &one, nullptr), -2);
}
