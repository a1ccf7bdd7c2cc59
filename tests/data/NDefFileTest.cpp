#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "data/NDefFile.h"
#include "data/NPackFile.h"
#include "data/NStreamMgr.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"

using testsupport::LenStr;
using testsupport::U32;
using testsupport::U32At;

namespace
{

const std::string kHeader = std::string(".ndd") + std::string("\x01\x00\x02\x00", 4);

// A readable form of a whole tree, keys in map order: name{key=value,...}[children].
std::string Describe(const NDefFileNode& node)
{
	std::string out = node.Name.getString() ? node.Name.getString() : "<null>";
	out += "{";
	for (NUtilMapIter<NString, NHashedString> it(node.KeyValues); it.IsValid(); it.next())
		out += std::string(it.GetKey().getString()) + "=" + it.GetValue().getString() + ",";
	out += "}[";
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		out += Describe(node.Children.Data[i]);
	return out + "]";
}

// Every test reads through a fresh source list holding its temporary folder.
class NDefFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	}
	void TearDown() override { NStreamMgr::DestroyInstance(); }

	NDefFile Load(const std::string& name, const std::string& bytes)
	{
		Dir.Write(name, bytes);
		NDefFile def;
		def.LoadCooked(name.c_str());
		return def;
	}

	testsupport::TempDir Dir;
};

// The tree of the format's worked example: an empty-named root with one child A holding k = 1.
NDefFile ExampleTree()
{
	NDefFile def;
	def.Name = NHashedString("");
	NDefFileNode a;
	a.Name = NHashedString("A");
	a.SetKeyValue("k", "1");
	def.AddChild(a);
	return def;
}

const std::string kExampleBytes =
    kHeader + LenStr("") + U32(0) + U32(1) + LenStr("A") + U32(1) + U32(0) + LenStr("k") + LenStr("1");

} // namespace

TEST_F(NDefFileTest, TheWorkedExampleIsFortyThreeBytes)
{
	ASSERT_EQ(kExampleBytes.size(), 43u);
	ASSERT_TRUE(ExampleTree().SaveCooked(Dir.File("example.ndd").c_str()));
	EXPECT_EQ(testsupport::ReadFile(Dir.File("example.ndd")), kExampleBytes);

	Dir.Write("example.xml", "<A k=\"1\" />");
	NDefFile fromXML;
	fromXML.BuildFromXMLFile(Dir.File("example.xml").c_str(), true);
	fromXML.Name = NHashedString("");
	ASSERT_TRUE(fromXML.SaveCooked(Dir.File("fromxml.ndd").c_str()));
	EXPECT_EQ(testsupport::ReadFile(Dir.File("fromxml.ndd")), kExampleBytes);

	const NDefFile loaded = Load("again.ndd", kExampleBytes);
	EXPECT_EQ(Describe(loaded), Describe(ExampleTree()));
}

TEST_F(NDefFileTest, TreesSurviveWritingAndReading)
{
	NDefFile def;
	def.Name = NHashedString("RoundTripRoot");
	def.SetKeyValue("Version", 3);
	NDefFileNode& child = def.GetChildForOutput("Entry");
	child.SetKeyValue("Name", "First");
	child.SetKeyValue("Scale", 0.25f);
	child.GetChildForOutput("Inner").SetKeyValue("Deep", true);
	def.AddChild(child);
	const std::string imageCode =
	    std::string("a\x7F", 2) + std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00", 12) + "b";
	def.GetChildForOutput("Code").SetKeyValue("Glyph", NString(imageCode.c_str(), static_cast<int>(imageCode.size())));
	def.GetChildForOutput("Long").SetKeyValue("Text", std::string(1023, 'x').c_str());

	ASSERT_TRUE(def.SaveCooked(Dir.File("trip.ndd").c_str()));
	NDefFile loaded;
	loaded.LoadCooked("trip.ndd");
	EXPECT_EQ(Describe(loaded), Describe(def));
	EXPECT_EQ(loaded.GetChildByName("Long").GetKeyValue("Text").GetLength(), 1023) << "the longest string fits";
	EXPECT_EQ(loaded.GetChildByName("Code").GetKeyValue("Glyph").GetLength(), 15)
	    << "zero bytes inside an image code are kept";
	EXPECT_FALSE(loaded.IsDummy);
}

TEST_F(NDefFileTest, KeysAreWrittenInAscendingIdOrder)
{
	// Set in an order that is neither alphabetical nor by id; the file must list them by id.
	const char* keys[] = {"KeyOrderZulu", "KeyOrderAlpha", "KeyOrderMike", "KeyOrderBravo", "KeyOrderYankee"};
	NDefFile def;
	def.Name = NHashedString("");
	for (const char* key : keys)
		def.SetKeyValue(key, "v");
	ASSERT_TRUE(def.SaveCooked(Dir.File("order.ndd").c_str()));

	// Header, empty root name, key count, child count, then the pairs.
	const std::string bytes = testsupport::ReadFile(Dir.File("order.ndd"));
	size_t at = 8 + 4 + 4 + 4;
	std::vector<int32_t> ids;
	for (size_t i = 0; i < std::size(keys); ++i)
	{
		ASSERT_LE(at + 4, bytes.size());
		const uint32_t keyLength = U32At(bytes, at);
		const std::string key = bytes.substr(at + 4, keyLength);
		ids.push_back(NHashedString(key.c_str()).getID());
		at += 4 + keyLength;
		at += 4 + uint8_t(bytes[at]); // the value
	}
	EXPECT_EQ(at, bytes.size());
	for (size_t i = 1; i < ids.size(); ++i)
		EXPECT_LT(ids[i - 1], ids[i]) << "pair " << i << " follows a greater id";
}

TEST_F(NDefFileTest, HeadersAreNotChecked)
{
	const struct
	{
		const char* Label;
		std::string Bytes;
		std::string Expected;
	} cases[] = {
	    {"header only", kHeader, "{}[]"},
	    {"another magic", std::string("XXXX\x01\x00\x02\x00", 8) + LenStr("R") + U32(0) + U32(0), "R{}[]"},
	    {"another version", std::string(".ndd\x09\x00\x09\x00", 8) + LenStr("R") + U32(0) + U32(0), "R{}[]"},
	    {"a key stored twice keeps the last",
	     kHeader + LenStr("R") + U32(2) + U32(0) + LenStr("dup") + LenStr("1") + LenStr("DUP") + LenStr("2"),
	     "R{dup=2,}[]"},
	    {"counts missing at the end read as 0", kHeader + LenStr("R"), "R{}[]"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Describe(Load("case.ndd", c.Bytes)), c.Expected) << c.Label;
}

TEST_F(NDefFileTest, DamagedFilesKeepTheTreeReadBeforeTheDamage)
{
	const std::string goodChild = LenStr("Good") + U32(1) + U32(0) + LenStr("k") + LenStr("v");
	const struct
	{
		const char* Label;
		std::string Bytes;
		std::string Expected;
	} cases[] = {
	    {"a value longer than the read buffer",
	     kHeader + LenStr("R") + U32(0) + U32(2) + goodChild + LenStr("Bad") + U32(1) + U32(0) + LenStr("k") +
	         LenStr(std::string(1024, 'x')),
	     "R{}[Good{k=v,}[]Bad{}[]]"},
	    {"a huge key count",
	     kHeader + LenStr("R") + U32(0) + U32(2) + goodChild + LenStr("Bad") + U32(0x40000000) + U32(0),
	     "R{}[Good{k=v,}[]Bad{}[]]"},
	    {"a huge child count", kHeader + LenStr("R") + U32(1) + U32(0xFFFFFFFF) + LenStr("k") + LenStr("v"), "R{}[]"},
	    {"a value cut by the end of the file",
	     kHeader + LenStr("R") + U32(2) + U32(0) + LenStr("cutkey") + LenStr("1") + LenStr("b") + U32(10) + "abc",
	     "R{cutkey=1,}[]"},
	    {"a name longer than the file", kHeader + U32(5000) + "R", "NULL{}[]"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Describe(Load("damaged.ndd", c.Bytes)), c.Expected) << c.Label;
}

TEST_F(NDefFileTest, APackedFileIsBoundByItsEntry)
{
	// The handle into a pack runs on into the next entry; a cooked file cut short must not read it.
	const std::string cut = kHeader + LenStr("Cut");
	const std::string next = U32(1) + U32(0) + LenStr("stolen") + LenStr("value");
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForWrite(Dir.File("P.npk").c_str()));
	ASSERT_TRUE(pack.AddEntryFromData("Cut.ndd", cut.data(), static_cast<int>(cut.size())));
	ASSERT_TRUE(pack.AddEntryFromData("Next.bin", next.data(), static_cast<int>(next.size())));
	ASSERT_TRUE(pack.Close());
	NStreamMgr::GetInstance()->AddSourcePack(Dir.File("P.npk").c_str());

	NDefFile def;
	def.LoadCooked("cut.NDD");
	EXPECT_EQ(Describe(def), "Cut{}[]");
}

TEST_F(NDefFileTest, APackedFileIsBoundByThePackWhenItsEntryClaimsMore)
{
	// A damaged pack: its first entry claims 2 GB and points into the second entry's name field, which holds
	// a cooked file with a key count only such a size could hold, then zeros to the end of the pack. Measured
	// against the claimed size, the counts pass and the reader spins over keys the file does not have.
	const std::string cooked = kHeader + LenStr("R") + U32(0x0FFFFFF0) + U32(0);
	auto entry = [](const std::string& name, uint32_t offset, uint32_t size)
	{
		std::string field = name;
		field.resize(248, '\0');
		return field + U32(offset) + U32(size);
	};
	std::string second = entry("Other", 0, 0);
	second.replace(8, cooked.size(), cooked);
	const std::string pack = U32(0x6B706E2E) + std::string("\x02\x00\x00\x00", 4) + U32(16) + U32(512) +
	                         entry("Huge.ndd", 16 + 256 + 8, 0x7FFFFFFF) + second;
	const std::string path = Dir.Write("Huge.npk", pack);
	NStreamMgr::GetInstance()->AddSourcePack(path.c_str());
	ASSERT_EQ(NStreamMgr::GetInstance()->GetFileSizeS("Huge.ndd", 1), 0x7FFFFFFF);

	NDefFile def;
	def.LoadCooked("Huge.ndd");
	EXPECT_EQ(Describe(def), "R{}[]");
}

TEST_F(NDefFileTest, NestingIsCutAtTheDeepestLevelAccepted)
{
	// Each level costs twelve bytes, so a damaged file of a few megabytes could nest deep enough to exhaust
	// the stack of a reader that recurses per level.
	const struct
	{
		const char* Label;
		int Levels;
		int ExpectedDepth;
	} cases[] = {
	    {"at the limit", NDefFile::MaxDepth, NDefFile::MaxDepth},
	    {"one past the limit", NDefFile::MaxDepth + 1, NDefFile::MaxDepth},
	    {"a chain of two hundred thousand", 200000, NDefFile::MaxDepth},
	};
	for (const auto& c : cases)
	{
		std::string bytes = kHeader;
		const std::string level = LenStr("N") + U32(0) + U32(1);
		bytes.reserve(bytes.size() + level.size() * size_t(c.Levels + 1));
		for (int i = 0; i < c.Levels; ++i)
			bytes += level;
		bytes += LenStr("Leaf") + U32(0) + U32(0);
		const NDefFile def = Load("deep.ndd", bytes);
		int depth = 0;
		for (const NDefFileNode* node = &def; node->Children.Count > 0; node = &node->Children.Data[0])
			++depth;
		EXPECT_EQ(depth, c.ExpectedDepth) << c.Label;
	}
}

TEST_F(NDefFileTest, MissingFilesLeaveAnEmptyTree)
{
	NDefFile def = ExampleTree();
	def.LoadCooked("Missing.ndd");
	EXPECT_EQ(def.Children.Count, 0u);
	EXPECT_EQ(def.KeyValues.Count, 0u);
	EXPECT_FALSE(def.SaveCooked(Dir.File("no/folder/x.ndd").c_str())) << "a file that cannot be created";
}

TEST_F(NDefFileTest, TheNullNameIsWrittenAsNULL)
{
	NDefFile def;
	def.AddChild(NDefFileNode());
	ASSERT_TRUE(def.SaveCooked(Dir.File("null.ndd").c_str()));
	EXPECT_EQ(testsupport::ReadFile(Dir.File("null.ndd")),
	          kHeader + LenStr("NULL") + U32(0) + U32(1) + LenStr("NULL") + U32(0) + U32(0));
	NDefFile loaded;
	loaded.LoadCooked("null.ndd");
	EXPECT_EQ(loaded.Name, gNullStr);
	NString xml;
	def.OutputXMLText(xml, NDefFile::XML_ROOT | NDefFile::XML_COMPACT);
	EXPECT_STREQ(xml.getString(), "<NULL><NULL /></NULL>");
}

TEST_F(NDefFileTest, SingleNodesEmbedInOtherFiles)
{
	const std::string path = Dir.File("embedded.bin");
	FILE* file = fopen(path.c_str(), "w+b");
	ASSERT_NE(file, nullptr);
	fputs("SAVE", file);
	NDefFile tree = ExampleTree();
	ASSERT_TRUE(NDefFile::SaveCooked_Node(file, tree.Children.Data[0]));
	fputs("TAIL", file);
	fseek(file, 4, SEEK_SET);
	NDefFileNode node;
	EXPECT_TRUE(NDefFile::LoadCooked_Node(file, node));
	EXPECT_EQ(Describe(node), "A{k=1,}[]");
	char tail[5] = {};
	EXPECT_EQ(fread(tail, 1, 4, file), 4u);
	EXPECT_STREQ(tail, "TAIL") << "the reader stops after the record";

	fseek(file, 0, SEEK_SET);
	char* text = nullptr;
	int length = 0;
	EXPECT_FALSE(NDefFile::LoadCooked_String(file, text, length)) << "\"SAVE\" read as a length runs past the file";
	EXPECT_EQ(length, 0);
	EXPECT_STREQ(text, "");
	fclose(file);
}

TEST(NDefFileXML, WriterForms)
{
	NDefFile def;
	NDefFileNode& item = def.GetChildForOutput("Item");
	item.SetKeyValue("Count", 3);
	const struct
	{
		unsigned Flags;
		const char* Expected;
	} cases[] = {
	    {0, "<Item Count=\"3\" />\r\n"},
	    {NDefFile::XML_COMPACT, "<Item Count=\"3\" />"},
	    {NDefFile::XML_PAIRED_TAGS, "<Item Count=\"3\">\r\n</Item>\r\n"},
	};
	for (const auto& c : cases)
	{
		NString out;
		def.OutputXMLText(out, c.Flags);
		EXPECT_STREQ(out.getString(), c.Expected) << c.Flags;
	}

	NDefFile nested;
	nested.Name = NHashedString("Outer");
	nested.GetChildForOutput("Mid").GetChildForOutput("Leaf").SetKeyValue("Text", "say \"hi\" <now>");
	NString out;
	nested.OutputXMLText(out, NDefFile::XML_ROOT);
	EXPECT_STREQ(out.getString(), "<Outer>\r\n"
	                              "\t<Mid>\r\n"
	                              "\t\t<Leaf Text=\"say &quot;hi&quot; <now>\" />\r\n"
	                              "\t</Mid>\r\n"
	                              "</Outer>\r\n");
}

// A definition 1000 levels deep, the value of its leaf holding quotes and an image code (whose binary bytes
// hold zeros), written in every form and appended after text already held: the text is the same bytes,
// level for level, as the writer has always made them.
TEST(NDefFileXML, ADeepTreeIsWrittenWholeInEveryForm)
{
	constexpr int Depth = 1000;
	const std::string code = std::string("\x7F\x01\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00", 13);
	const std::string leafValue = "say \"hi\" " + code + "!";
	NDefFile def;
	NDefFileNode* node = &def;
	for (int i = 0; i < Depth; ++i)
	{
		node = &node->GetChildForOutput("Level");
		if (i < Depth - 1)
			node->SetKeyValue("Depth", i);
	}
	node->SetKeyValue("Text", NString(leafValue.c_str(), static_cast<int>(leafValue.size())));
	const std::string leafText = "say &quot;hi&quot; " + code + "!";

	const struct
	{
		const char* Name;
		unsigned Flags;
	} forms[] = {{"indented", 0}, {"compact", NDefFile::XML_COMPACT}, {"paired", NDefFile::XML_PAIRED_TAGS}};
	for (const auto& form : forms)
	{
		const bool compact = (form.Flags & NDefFile::XML_COMPACT) != 0;
		const std::string lineEnd = compact ? "" : "\r\n";
		std::string expected = "held";
		for (int i = 0; i < Depth - 1; ++i)
			expected += (compact ? "" : std::string(i, '\t')) + "<Level Depth=\"" + std::to_string(i) + "\">" + lineEnd;
		expected += (compact ? "" : std::string(Depth - 1, '\t')) + "<Level Text=\"" + leafText + "\"";
		if ((form.Flags & NDefFile::XML_PAIRED_TAGS) != 0)
			expected += ">" + lineEnd + std::string(Depth - 1, '\t') + "</Level>" + lineEnd;
		else
			expected += " />" + lineEnd;
		for (int i = Depth - 2; i >= 0; --i)
			expected += (compact ? "" : std::string(i, '\t')) + "</Level>" + lineEnd;

		NString out("held");
		def.OutputXMLText(out, form.Flags);
		ASSERT_GT(out.GetLength(), 0) << form.Name;
		EXPECT_EQ(out.GetLength(), static_cast<int>(expected.size())) << form.Name;
		EXPECT_TRUE(std::string(out.getString(), static_cast<size_t>(out.GetLength())) == expected)
		    << form.Name << ": the text differs";
	}

	// One node written at a depth indents itself and its subtree from there.
	NString sub;
	NDefFile::OutputXMLText_Node(sub, def.Children.Data[0].Children.Data[0].Children.Data[0], NDefFile::XML_COMPACT, 2);
	EXPECT_EQ(std::string(sub.getString(), 19), "<Level Depth=\"2\"><L");
}

TEST_F(NDefFileTest, CookingThenDumpingGivesTheSameTree)
{
	Dir.Write("source.xml", "<!-- c --><Door Width='2' Locked=\"true\">\n"
	                        "  <Sound Event='Open' File='a.ogg'/>text is dropped\n"
	                        "  <Sound Event='Close'><Extra/></Sound>\n"
	                        "</Door>\n<Door/>");
	NDefFile cooked;
	cooked.BuildFromXMLFile(Dir.File("source.xml").c_str(), true);
	ASSERT_TRUE(cooked.SaveCooked(Dir.File("door.ndd").c_str()));
	NDefFile loaded;
	loaded.LoadCooked("door.ndd");
	ASSERT_TRUE(loaded.SaveAsXML(Dir.File("dump.xml").c_str(), 0));
	NDefFile again;
	again.BuildFromXMLFile("dump.xml", false);
	EXPECT_EQ(Describe(again), Describe(cooked));
	EXPECT_EQ(again.Children.Count, 2u);
	EXPECT_EQ(again.GetChildByName("Door").Children.Count, 2u);
}

TEST_F(NDefFileTest, INIImportMakesOneChildPerSectionInIdOrder)
{
	Dir.Write("tuning.ini", "loose=1\n[DefIniZeta]\nz=26\n[DefIniAlpha]\na=1\n");
	NDefFile def;
	def.BuildFromINIFile("tuning.ini", false);
	ASSERT_EQ(def.Children.Count, 3u);
	for (uint32_t i = 1; i < def.Children.Count; ++i)
		EXPECT_LT(def.Children.Data[i - 1].Name.getID(), def.Children.Data[i].Name.getID()) << "ordered by id";
	EXPECT_STREQ(def.GetChildByName("DefIniZeta").GetKeyValue("Z").getString(), "26");
	EXPECT_STREQ(def.GetChildByName(gNullStr).GetKeyValue("loose").getString(), "1");
}

// Counts the levels below node along the first children, checking that each level holds a deeper
// node and a leaf; -1 when a level has another shape.
int ForkedDepth(const NDefFileNode& node)
{
	int depth = 0;
	for (const NDefFileNode* at = &node; at->Children.Count > 0; at = &at->Children.Data[0])
	{
		if (at->Children.Count != 2 || at->Children.Data[1].Children.Count != 0 ||
		    std::string(at->Children.Data[1].Name.getString()) != "Leaf")
			return -1;
		++depth;
	}
	return depth;
}

TEST_F(NDefFileTest, ForkedNestingLoadsInTimeLinearInTheFile)
{
	// Every level holds a deeper node and then a leaf, so each child list grows after its first child's
	// whole subtree has been read. Were that subtree copied on each growth (and twice per copy), depth 30
	// would take hours; the test's time limit catches that as a hang.
	constexpr int Depth = 30;
	std::string cooked;
	std::string xml;
	for (int i = 0; i < Depth; ++i)
	{
		cooked += testsupport::LenStr("N") + testsupport::U32(1) + testsupport::U32(2) + testsupport::LenStr("k") +
		          testsupport::LenStr(std::to_string(i));
		xml += "<N k='" + std::to_string(i) + "'>";
	}
	cooked += testsupport::LenStr("N") + testsupport::U32(0) + testsupport::U32(0);
	xml += "<N/>";
	for (int i = 0; i < Depth; ++i)
	{
		cooked += testsupport::LenStr("Leaf") + testsupport::U32(0) + testsupport::U32(0);
		xml += "<Leaf/></N>";
	}

	// Cooked: the root itself is the outermost N.
	const NDefFile fromCooked = Load("forked.ndd", kHeader + cooked);
	EXPECT_EQ(ForkedDepth(fromCooked), Depth) << "cooked form";
	const NDefFileNode* deepest = &fromCooked;
	for (int i = 0; i < Depth - 1; ++i)
		deepest = &deepest->Children.Data[0];
	EXPECT_STREQ(deepest->GetKeyValue("k").getString(), std::to_string(Depth - 1).c_str()) << "keys at the bottom";

	// XML: the outermost element is the root's one child.
	Dir.Write("forked.xml", xml);
	NDefFile fromXML;
	fromXML.BuildFromXMLFile(Dir.File("forked.xml").c_str(), true);
	ASSERT_EQ(fromXML.Children.Count, 1u) << "XML form";
	EXPECT_EQ(ForkedDepth(fromXML.Children.Data[0]), Depth) << "XML form";

	// A copy is deep and whole, and assigning a node its own descendant keeps that subtree.
	NDefFile copy;
	copy = fromCooked;
	EXPECT_EQ(ForkedDepth(copy), Depth) << "copy";
	EXPECT_EQ(ForkedDepth(fromCooked), Depth) << "the source after the copy";
	static_cast<NDefFileNode&>(copy) = copy.Children.Data[0];
	EXPECT_EQ(ForkedDepth(copy), Depth - 1) << "assigned its own child";
}

TEST(NDefFileXMLText, TextBecomesChildrenWithoutAZeroByte)
{
	// The text is not terminated: the parse stops at its length.
	const std::string text = "<Replace Visual=\"2\"/><Crumble Revive=\"3.5\"/>garbage-after";
	NDefFileNode node;
	NDefFile::BuildFromXMLText(node, text.data(), static_cast<int>(text.size() - 13));
	ASSERT_EQ(node.Children.Count, 2u);
	EXPECT_EQ(node.GetChildByName(NHashedString("Replace")).GetKeyValue(NHashedString("Visual")), "2");
	EXPECT_EQ(node.GetChildByName(NHashedString("Crumble")).GetKeyValue(NHashedString("Revive")).GetFloat(), 3.5f);

	NDefFileNode empty;
	NDefFile::BuildFromXMLText(empty, "", 0);
	NDefFile::BuildFromXMLText(empty, nullptr, 5);
	NDefFile::BuildFromXMLText(empty, "<a/>", -1);
	EXPECT_EQ(empty.Children.Count, 0u);
	NDefFile::BuildFromXMLText(empty, "<unclosed", 9);
	EXPECT_LE(empty.Children.Count, 1u) << "a damaged text leaves at most what it could read";
}
