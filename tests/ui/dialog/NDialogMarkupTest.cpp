// Variables, control codes and image codes in dialog texts, and the node-text rules.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "ui/NDialogComponent.h"
#include "ui/NLocProxyComponent.h"
#include "support/TestSupport.h"

using dialogtest::Block;
using dialogtest::DialogRig;

namespace
{
// A rig with a box attached and the engine's string tables ("General.txt" from the source tree).
class DialogMarkupTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Added once: the GL tests of this program read the engine pack through the same stream manager.
		static const bool added = []
		{
			NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/engine").c_str());
			return true;
		}();
		(void)added;
		NLocMgr::GetInstance()->AddStringFile("General.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		// Variables are looked up only while a box is attached, so the consumer is set by hand
		// instead of opening a dialog.
		Rig.Provider->consumer = Rig.Box->GetHandle();
	}
	// Each SetUp adds the string file again, so the string tables are dropped here; the stream
	// manager stays, because its folder is added only once.
	void TearDown() override { NLocMgr::DestroyInstance(); }

	// ParseVariables rewrites its argument in place, so it is given a copy of the text and the
	// changed copy is returned.
	std::string Parse(const char* text)
	{
		NString target(text);
		Rig.Provider->ParseVariables(target);
		return target.getString();
	}

	DialogRig Rig;
};
} // namespace

TEST_F(DialogMarkupTest, VariablesPrintByTypeAndFormat)
{
	Rig.SetInt("Coins", 42);
	Rig.SetFloat("Time", 3725.0f);
	Rig.SetFloat("Half", 0.5f);
	Rig.SetString("Hero", "Ada [Coins]");
	// The rig is used here only for its integer, float and string setters, so the bool is mapped
	// first and then set by hand.
	Rig.Data->CreateMappedValue(NHashedString("Flag"));
	GenericData flag;
	flag.Type = GenDataType_Bool;
	flag.Data.Bool = true;
	ASSERT_TRUE(Rig.Data->SetValue(NHashedString("Flag"), flag));
	// Neither NaN nor 1e20 can be turned into a whole number of seconds, so the time format must
	// refuse them instead of converting.
	Rig.SetFloat("Nan", std::numeric_limits<float>::quiet_NaN());
	Rig.SetFloat("Huge", 1.0e20f);

	struct Case
	{
		const char* text;
		const char* shown;
	};
	// A format is taken only with one conversion that fits the variable's type; "%s", "%n", "%*d"
	// or a second "%d" would ask for arguments that are not passed. 3725 seconds are 1 hour, 2
	// minutes and 5 seconds, and 42 with "%5.2x" is "2a" padded to five places. A value is not
	// scanned again, so the brackets inside Hero's text stay.
	const Case cases[] = {
	    {"[Coins]", "42"},
	    {"[Coins:%03d]", "042"},
	    {"[Coins:ROMAN]", "XLII"},
	    {"[Coins:roman]", "XLII"},
	    {"[Time:time]", "1:02:05"},
	    {"[Time:TIME]", "1:02:05"},
	    {"[Half]", "0.500000"},
	    {"[Half:%.2f]", "0.50"},
	    {"[Flag]", "true"},
	    {"[Hero]", "Ada [Coins]"},
	    {"[Coins][Coins]", "4242"},
	    {"[Nope]", "['Nope' not found]"},
	    {"[]", "['' not found]"},
	    {"[Coins:%s]", "['Coins' not found]"},
	    {"[Coins:%n]", "['Coins' not found]"},
	    {"[Coins:%*d]", "['Coins' not found]"},
	    {"[Coins:%d %d]", "['Coins' not found]"},
	    {"[Coins:%f]", "['Coins' not found]"},
	    {"[Half:%d]", "['Half' not found]"},
	    {"[Coins:%5.2x|%%]", "   2a|%"},
	    {"[Nan:time]", "['Nan' not found]"},
	    {"[Huge:time]", "['Huge' not found]"},
	    {"a [Coins b", "a [Coins b"},
	    {"a [Coins {x} b", "a [Coins  b"},
	    {"{x}", ""},
	    {"{img:hud:coin}", "<img>hud:coin<img>"},
	    {"{IMG:hud}", ""},
	};
	for (const Case& c : cases)
	{
		std::string shown = Parse(c.text);
		// Image markup is resolved into glyph codes: compare the resolved form of the expectation.
		NString expected = std::string(c.shown).find("<img>") != std::string::npos
		                       ? NString::ResolveMarkup(NString(c.shown))
		                       : NString(c.shown);
		EXPECT_EQ(shown, std::string(expected.getString())) << c.text;
	}
}

// The section is looked up for each key in the speaker's proxy and joined to the key with a dot.
// The format's name is matched without regard to case.
TEST_F(DialogMarkupTest, LocVariablesUseTheProxySectionOrTheNullSection)
{
	EXPECT_EQ(Parse("[Greeting:loc]"), std::string(gNullStr.getString()) + ".Greeting")
	    << "without a proxy the null section";
	NLocProxyComponent* proxy = Rig.Speaker->AddComponent<NLocProxyComponent>();
	proxy->SectionOfKey[NHashedString("Greeting")] = NHashedString("Tavern");
	EXPECT_EQ(Parse("[Greeting:LOC]"), "Tavern.Greeting");
}

// The scan must step past a variable it cannot fill, or it would meet the same bracket for ever;
// the code in braces is still removed.
TEST_F(DialogMarkupTest, WithoutABoxVariablesStayAndTheScanMovesOn)
{
	Rig.SetInt("Coins", 42);
	Rig.Provider->consumer = NHandle();
	EXPECT_EQ(Parse("[Coins] and [Coins] {x}"), "[Coins] and [Coins] ");
}

TEST_F(DialogMarkupTest, NodeTextsFollowNoLocSectionAndFile)
{
	struct Case
	{
		NDefFileNode block;
		const char* text;
	};
	// NoLoc takes both "true" and "1" and gives the text as written, brackets included. A block
	// without a text gives a single space, a key with no entry shows as section and key, and the
	// last case finds its string in the "General" table.
	const Case cases[] = {
	    {Block("OptDesc", {{"Text", "[raw]"}, {"NoLoc", "true"}}), "[raw]"},
	    {Block("OptDesc", {{"Text", "Key"}, {"NoLoc", "1"}}), "Key"},
	    {Block("OptDesc"), " "},
	    {Block("OptDesc", {{"Text", "Key"}, {"Section", "Sec"}}), "Sec.Key"},
	    {Block("OptDesc", {{"Text", "Hours"}, {"Section", "DialogHints"}, {"File", "General"}}), "%d:"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(std::string(NDialogHelper::GetAnyNodeText(c.block).getString()), c.text);
}

// The child's "[Coins:%03d]" becoming "042" shows that the call goes down into the children and
// applies formats there too.
TEST_F(DialogMarkupTest, QueriesSeeTheirTextWithVariablesFilledIn)
{
	Rig.SetInt("Coins", 42);
	NDefFileNode query = Block("Query", {{"Text", "[Coins]"}}, {Block("True", {{"Text", "[Coins:%03d]"}})});
	Rig.Provider->RecParseVariables(query, NHashedString("Text"));
	EXPECT_STREQ(query.GetKeyValue(NHashedString("Text")).getString(), "42");
	EXPECT_STREQ(query.Children.Data[0].GetKeyValue(NHashedString("Text")).getString(), "042");
}
