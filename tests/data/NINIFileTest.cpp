/*
 * Checks how INI text is parsed, stored, looked up and saved, using small literal texts with known
 * results. The parser tests feed raw text and compare the reported pairs in order, as flat strings
 * or through a nested map. The NINIFile tests build an object from memory, from disk or through
 * the stream manager, then read it back with GetEntry, HasEntry and Sections. Lookups must use
 * keys hashed with the same case setting as the build, and the saving tests compare whole files
 * byte for byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/NINIFile.h"
#include "data/NStreamMgr.h"
#include "support/TestSupport.h"

namespace
{

// Records every pair the parser reports as "section|name|value" ("-" for no section).
std::vector<std::string> Parse(const std::string& text)
{
	std::vector<std::string> pairs;
	NINIFileParser parser;
	// The length travels with the pointer, so a zero byte inside the text reaches the parser
	// instead of cutting the input here. The lambda captures nothing; the vector reaches it
	// through the user pointer.
	parser.ParseINIFileText(
	    text.data(), static_cast<int>(text.size()),
	    [](const char* section, const char* name, const char* value, void* user)
	    {
		    // A null section becomes "-", which keeps pairs before any section apart from those in
		    // a section with an empty name. The text is copied into the vector, so nothing depends
		    // on the pointers after the callback returns.
		    static_cast<std::vector<std::string>*>(user)->push_back(std::string(section ? section : "-") + "|" + name +
		                                                            "|" + value);
	    },
	    &pairs);
	return pairs;
}

using Pairs = std::vector<std::string>;

} // namespace

TEST(NINIFileParser, GrammarCases)
{
	const struct
	{
		const char* Label;
		// A std::string rather than a char pointer, because the zero-byte case needs its explicit
		// length of 7 to carry "b=2" behind the zero.
		std::string Text;
		Pairs Expected;
	} cases[] = {
	    {"byte-order mark", "\xEF\xBB\xBF[S]\na=1", {"S|a|1"}},
	    {"CR LF, LF and CR line ends; empty lines vanish",
	     "a=1\r\n\r\nb=2\n\nc=3\rd=4",
	     {"-|a|1", "-|b|2", "-|c|3", "-|d|4"}},
	    {"only ';' starts a comment", "# a: b\n  ; c=d\n", {"-|# a|b"}},
	    {"a ';' after text belongs to the value", "key = value ; note", {"-|key|value ; note"}},
	    {"section names keep their blanks", "[ Video ]\nw=1", {" Video |w|1"}},
	    {"a section without ']' runs to the line's end", "[Audio\nv=2", {"Audio|v|2"}},
	    {"empty name and empty value", "=x\nx=", {"-||x", "-|x|"}},
	    {"the first separator wins", "url: http://host:80", {"-|url|http://host:80"}},
	    {"colon and equals are alike", "a=b\na: b", {"-|a|b", "-|a|b"}},
	    {"a section line may carry a pair", "[A] b=1", {"A|[A] b|1"}},
	    {"lines without separator are ignored", "just words\n[S]\nalso words", {}},
	    {"a zero byte ends the text", std::string("a=1\0b=2", 7), {"-|a|1"}},
	    {"trimming covers tabs and vertical white space", "\t n \v=\f v \t", {"-|n|v"}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Parse(c.Text), c.Expected) << c.Label;
}

TEST(NINIFileParser, LongItemsParseWhole)
{
	const std::string longName(100, 'n');
	const std::string longValue(600, 'v');
	const std::string longSection(80, 's');
	// The text comes to 1085 bytes: 83 for the section line, 100 for the name, 1 for the
	// separator, 600 for the value, 300 blanks and a line end. The blanks must be trimmed without
	// shortening the value.
	const std::string text = "[" + longSection + "]\n" + longName + "=" + longValue + std::string(300, ' ') + "\n";
	ASSERT_GT(text.size(), 1000u);
	EXPECT_EQ(Parse(text), Pairs{longSection + "|" + longName + "|" + longValue});
}

TEST(NINIFile, ItemsEndingInACutImageCodeEndAtTheirZero)
{
	// A damaged file may end an item with a 0x7F byte; the value ends at its zero byte, never reaching the
	// end of the item's storage or the bytes of an earlier, longer item.
	const std::string longValue(300, 'v');
	const struct
	{
		const char* Label;
		std::string Text;
		// Null marks a case that checks only the parse and the section count, with no lookup.
		const char* Name;
		std::string Prefix; // the value's bytes before the 0x7F
	} cases[] = {
	    {"a long value", "[S]\nk = " + longValue + "\x7F\n", "k", longValue},
	    {"after a longer value", "[S]\nfirst = 0123456789abcdef\nk = x\x7F\n", "k", "x"},
	    {"a long name and section", "[" + std::string(70, 's') + "\x7F]\n" + std::string(70, 'n') + "\x7F = 1\n",
	     nullptr, ""},
	};
	for (const auto& c : cases)
	{
		NINIFile ini;
		ini.BuildINIFile(c.Text.data(), static_cast<int>(c.Text.size()), false, false);
		ASSERT_EQ(ini.Sections.Count, 1u) << c.Label;
		if (c.Name == nullptr)
			continue; // the parse itself was the check
		NString value;
		ASSERT_TRUE(ini.GetEntry(NHashedString("S", false), NHashedString(c.Name, false), value)) << c.Label;
		// Built from the reported length rather than up to the first zero, so a length that ran
		// past the value would show up as extra bytes.
		const std::string bytes(value.getString(), size_t(value.GetLength()));
		EXPECT_EQ(bytes, c.Prefix + "\x7F") << c.Label;
	}
}

TEST(NINIFileParser, ParsesToMapWithTheEmptySectionFirst)
{
	const std::string text = "top=1\n[B]\nx=1\nx=2\n[a]\ny=3";
	NUtilMap<NUtilMap<NString, NString>, NString> map;
	NINIFileParser parser;
	parser.ParseINIFileTextToMap(text.data(), static_cast<int>(text.size()), map);
	// The three keys are the empty text, which holds "top" because it precedes any section, then
	// "B" and "a".
	EXPECT_EQ(map.Count, 3u);
	EXPECT_TRUE(map[NString("")][NString("top")] == "1");
	EXPECT_TRUE(map[NString("B")][NString("x")] == "2") << "a later pair replaces an earlier one";
	EXPECT_FALSE(map.exists(NString("b"))) << "the map compares texts with case";
}

TEST(NINIFile, PairsDifferingOnlyInCaseAreOne)
{
	const std::string text = "[Sound]\nvolume=1\nVOLUME=2\n";
	NINIFile ini;
	ini.BuildINIFile(text.data(), static_cast<int>(text.size()), false, false);
	NString value;
	EXPECT_TRUE(ini.GetEntry("sound", "Volume", value));
	EXPECT_TRUE(value == "2");
	// "VOLUME=2" replaced the value of "volume" instead of adding a pair, so one remains.
	EXPECT_EQ(ini.Sections[NHashedString("Sound")].Count, 1u);

	// Starts with a known text to show that a failed lookup leaves the output argument alone.
	NString untouched("keep");
	EXPECT_FALSE(ini.GetEntry("Sound", "Missing", untouched));
	EXPECT_FALSE(ini.GetEntry("Missing", "volume", untouched));
	EXPECT_TRUE(untouched == "keep");
	EXPECT_TRUE(ini.HasEntry("SOUND", "volume"));

	NINIFile exact;
	const std::string shader = "[Pass]\nBlend=1\nblend=2\n";
	// With both flags true, case counts for sections and names alike, so the keys below are hashed
	// with true as well.
	exact.BuildINIFile(shader.data(), static_cast<int>(shader.size()), true, true);
	EXPECT_TRUE(exact.HasEntry(NHashedString("Pass", true), NHashedString("Blend", true)));
	EXPECT_FALSE(exact.HasEntry(NHashedString("pass", true), NHashedString("Blend", true)));
	EXPECT_EQ(exact.Sections[NHashedString("Pass", true)].Count, 2u);
}

TEST(NINIFile, SavesTheFirstSectionAtTheStartAndLaterOnesAfterABlankLine)
{
	testsupport::TempDir dir;
	NINIFile ini;
	ini.CreateEntry("IniTwoA", "k", "1");
	ini.CreateEntry("IniTwoB", "k", "2");
	ASSERT_TRUE(ini.SaveINIFile(dir.File("two.ini").c_str()));
	// Sections are written in order of hashed id, so the expected text is chosen by comparing the
	// ids. In either order the blank line stands only between the two sections.
	const bool aFirst = NHashedString("IniTwoA").getID() < NHashedString("IniTwoB").getID();
	const std::string a = "[IniTwoA]\r\nk: 1\r\n";
	const std::string b = "[IniTwoB]\r\nk: 2\r\n";
	EXPECT_EQ(testsupport::ReadFile(dir.File("two.ini")), aFirst ? a + "\r\n" + b : b + "\r\n" + a);
}

TEST(NINIFile, SavesUnsectionedPairsFirstSoTheyReadBackUnsectioned)
{
	testsupport::TempDir dir;
	NINIFile ini;
	ini.CreateEntry(gNullStr, "MemoryLine00", "say hello");
	ini.CreateEntry("IniSaveFirst", "Key", "1");
	ini.CreateEntry("IniSaveSecond", "Other", "two words");
	ASSERT_TRUE(ini.SaveINIFile(dir.File("out.ini").c_str()));

	// Unsectioned pairs come first, or a reader would file them under the section written before them;
	// the sections follow in the map's own order (by hashed id, not by insertion).
	std::string expected = "MemoryLine00: say hello\r\n";
	// Walking the same map that was saved gives the expected order without fixing any hash values
	// in the test.
	for (NUtilMapIter<NUtilMap<NString, NHashedString>, NHashedString> s(ini.Sections); s.IsValid(); s.next())
	{
		// The unsectioned pairs already open the expected text; adding them here would repeat them
		// under an empty heading.
		if (s.GetKey() == gNullStr)
			continue;
		expected += std::string("\r\n[") + s.GetKey().getString() + "]\r\n";
		for (NUtilMapIter<NString, NHashedString> p(s.GetValue()); p.IsValid(); p.next())
			expected += std::string(p.GetKey().getString()) + ": " + p.GetValue().getString() + "\r\n";
	}
	EXPECT_EQ(testsupport::ReadFile(dir.File("out.ini")), expected);

	NINIFile reread;
	// The first flag makes the name a plain disk path, so no stream source has to be registered.
	reread.LoadINIFile(dir.File("out.ini").c_str(), true, false, false);
	NString value;
	EXPECT_TRUE(reread.GetEntry("IniSaveSecond", "Other", value));
	EXPECT_TRUE(value == "two words");
	EXPECT_TRUE(reread.GetEntry(gNullStr, "MemoryLine00", value)) << "pairs before any section stay unsectioned";
	// Saving reports failure when the target folder does not exist.
	EXPECT_FALSE(ini.SaveINIFile(dir.File("no/such/folder/out.ini").c_str()));
}

TEST(NINIFile, LoadsThroughTheStreamSourcesOrFromDisk)
{
	testsupport::TempDir dir;
	dir.Write("Version.ini", "[Version]\nBuild=12\n");
	// The manager is shared by the whole process, so it is dropped before the folder is added,
	// keeping sources from earlier tests out of the lookup.
	NStreamMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());

	NINIFile ini;
	ini.LoadINIFile("Version.ini", false, false, false);
	NString build;
	EXPECT_TRUE(ini.GetEntry("Version", "Build", build));
	EXPECT_TRUE(build == "12");

	// The same object is reused on purpose: the section from the previous load must be gone even
	// though this load finds nothing.
	ini.LoadINIFile("Missing.ini", false, false, false);
	EXPECT_EQ(ini.Sections.Count, 0u) << "a missing file leaves the INI empty";
	ini.LoadINIFile("Version.ini", true, false, false);
	EXPECT_EQ(ini.Sections.Count, 0u) << "from disk the name is a path relative to the working folder";
	ini.LoadINIFile(dir.File("Version.ini").c_str(), true, false, false);
	EXPECT_EQ(ini.Sections.Count, 1u);
	// Drops the manager again so that later tests do not search this test's temporary folder.
	NStreamMgr::DestroyInstance();
}
