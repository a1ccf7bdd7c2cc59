/*
 * Checks how XML text becomes trees, how elements and attributes are looked up, and how trees are
 * written and loaded again. Parsed keeps a text and the trees read from it together and deletes
 * the trees at its end. Describe turns trees into one line of text, so a whole parse result is
 * compared with a single string. The last test also needs the stream manager, a shared instance it
 * resets before and after use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/NStreamMgr.h"
#include "data/NXMLFile.h"
#include "support/TestSupport.h"

namespace
{

// Owns the trees parsed from a text.
struct Parsed
{
	explicit Parsed(std::string text)
	{
		Text = text;
		NXMLFile::ParseTreesFromText(Trees, Text.data(), static_cast<int>(Text.size()), nullptr);
	}
	~Parsed()
	{
		for (uint32_t i = 0; i < Trees.Count; ++i)
			delete Trees.Data[i];
	}
	std::string Text;
	NUtilVector<NXMLTree*> Trees;
};

std::string Str(const NString& s)
{
	// A null string is spelled out, apart from an empty one, because std::string must not be built
	// from null. So "z=" in the expected texts asks for an empty value, not a null one.
	return s.getString() != nullptr ? s.getString() : "<null>";
}

// "name(attr=value,...)[texts]{children}" of a tree, for compact comparisons.
std::string Describe(const NXMLTree* tree)
{
	std::string out = Str(tree->Name) + "(";
	for (uint32_t i = 0; i < tree->Attributes.Count; ++i)
		out += (i ? "," : "") + Str(tree->Attributes.Data[i]->Name) + "=" + Str(tree->Attributes.Data[i]->Value);
	out += ")[";
	// Texts and children sit in separate lists, so their order among each other is lost: a text x
	// before or after the child b gives the same "a()[x]{b()[]{}}".
	for (uint32_t i = 0; i < tree->Texts.Count; ++i)
		out += (i ? "|" : "") + Str(tree->Texts.Data[i]);
	out += "]{";
	for (uint32_t i = 0; i < tree->Children.Count; ++i)
		out += Describe(tree->Children.Data[i]);
	return out + "}";
}

std::string Describe(const NUtilVector<NXMLTree*>& trees)
{
	std::string out;
	for (uint32_t i = 0; i < trees.Count; ++i)
		out += Describe(trees.Data[i]) + ";";
	return out;
}

} // namespace

TEST(NXMLFile, ParsingCases)
{
	// Content is kept when the matching closing tag is found: in the nested case the first closing
	// tag ends the inner a and the second the outer one, while the unclosed a loses its child b.
	const struct
	{
		const char* Label;
		const char* Text;
		const char* Expected;
	} cases[] = {
	    {"quoted, single-quoted and bare attributes", "<a x='1' y=\"2\" z/>", "a(x=1,y=2,z=)[]{};"},
	    {"texts around a child are trimmed", "<a>  hello  <b/> world </a>", "a()[hello|world]{b()[]{}};"},
	    {"nested elements of one name match by depth", "<a><a></a></a>", "a()[]{a()[]{}};"},
	    {"a comment inside an element is skipped", "<a><!-- note --><b/></a>", "a()[]{b()[]{}};"},
	    {"a processing instruction inside an element hides its closing tag", "<a><?pi x?><b/></a>", "a()[]{};"},
	    {"an unclosed element keeps no content", "<a><b/>", "a()[]{};"},
	    {"stray text and declarations at the top are skipped", "junk <?xml version='1.0'?><!-- c --><r/>", "r()[]{};"},
	    {"no entity is decoded", "<a v=\"&amp;&lt;\">x &gt; y</a>", "a(v=&amp;&lt;)[x &gt; y]{};"},
	    {"a missing closing quote runs to the end", "<a v='open/>", "a(v=open/>)[]{};"},
	    {"several top-level elements", "<a/>\n<b k=v></b>\n<a/>", "a()[]{};b(k=v)[]{};a()[]{};"},
	    {"repeated attribute names are kept in order", "<a k=1 k=2/>", "a(k=1,k=2)[]{};"},
	    {"stray bytes after the attributes still open content", "<a =x y><b/></a>", "a()[]{b()[]{}};"},
	    {"empty text", "", ""},
	};
	for (const auto& c : cases)
	{
		Parsed parsed(c.Text);
		EXPECT_EQ(Describe(parsed.Trees), c.Expected) << c.Label;
	}
}

TEST(NXMLFile, NestingIsCutAtTheDeepestLevelRead)
{
	// Each level recurses and copies the content below it, so a damaged file nested thousands of levels
	// deep would exhaust the stack or take quadratic time; elements past the limit keep no content.
	const struct
	{
		const char* Label;
		int Levels;
		int ExpectedDepth;
	} cases[] = {
	    {"every level read", NXMLFile::MaxDepth + 1, NXMLFile::MaxDepth},
	    {"one level past the limit", NXMLFile::MaxDepth + 2, NXMLFile::MaxDepth},
	    {"five thousand levels", 5000, NXMLFile::MaxDepth},
	};
	for (const auto& c : cases)
	{
		std::string text;
		for (int i = 0; i < c.Levels; ++i)
			text += "<a>";
		for (int i = 0; i < c.Levels; ++i)
			text += "</a>";
		Parsed parsed(text);
		ASSERT_EQ(parsed.Trees.Count, 1u) << c.Label;
		int depth = 0;
		// Counts steps between elements, not elements: MaxDepth + 1 nested tags make MaxDepth
		// steps. One more tag would make MaxDepth + 1, so a result of MaxDepth shows that the
		// innermost element was dropped.
		for (const NXMLTree* tree = parsed.Trees.Data[0]; tree->Children.Count > 0; tree = tree->Children.Data[0])
			++depth;
		EXPECT_EQ(depth, c.ExpectedDepth) << c.Label;
	}
}

TEST(NXMLFile, AttributeConversions)
{
	Parsed parsed("<a n='12abc' f='2.5' b='yes' h='Shared' s='text'/>");
	ASSERT_EQ(parsed.Trees.Count, 1u);
	const NXMLTree* tree = parsed.Trees.Data[0];
	int n = 0;
	EXPECT_TRUE(tree->GetAttribute("n", n));
	EXPECT_EQ(n, 12);
	float f = 0;
	EXPECT_TRUE(tree->GetAttribute("f", f));
	EXPECT_FLOAT_EQ(f, 2.5f);
	bool b = false;
	EXPECT_TRUE(tree->GetAttribute("b", b));
	EXPECT_TRUE(b);
	NHashedString h;
	EXPECT_TRUE(tree->GetAttribute("h", h));
	// Hashed strings compare without case here, unlike attribute names, where "N" does not find n.
	EXPECT_EQ(h, NHashedString("shared"));
	NString s;
	EXPECT_TRUE(tree->GetAttribute("s", s));
	EXPECT_TRUE(s == "text");

	// 77 is a marker: a failed lookup must leave the caller's value as it was.
	int untouched = 77;
	EXPECT_FALSE(tree->GetAttribute("missing", untouched));
	EXPECT_EQ(untouched, 77);
	EXPECT_FALSE(tree->GetAttribute("N", untouched)) << "names compare with case";
}

TEST(NXMLFile, FindByNameWalksEveryMatch)
{
	Parsed parsed("<r><i k=1/><j/><i k=2/></r>");
	const NXMLTree* root = parsed.Trees.Data[0];
	int position = 0;
	std::string seen;
	// position carries the search from call to call: the matches are children 0 and 2, j is passed
	// over, and null ends the loop.
	while (const NXMLTree* item = root->FindTreeByElementName(NString("i"), &position))
		seen += Str(item->Attributes.Data[0]->Value);
	EXPECT_EQ(seen, "12");
	EXPECT_EQ(position, 3) << "the counter ends at the count";
	EXPECT_EQ(root->FindTreeByElementName(NString("j"), nullptr), root->Children.Data[1]);
	int attributePosition = 0;
	EXPECT_NE(root->Children.Data[0]->FindAttributeByName(NString("k"), &attributePosition), nullptr);
	EXPECT_EQ(root->Children.Data[0]->FindAttributeByName(NString("k"), &attributePosition), nullptr);
}

TEST(NXMLFile, WritesIndentedTextAndReadsItBack)
{
	testsupport::TempDir dir;
	// The empty attribute is not written out, so it is missing from the trees read back as well.
	Parsed parsed("<root a='1' empty=''><child>words</child><leaf/></root><other/>");
	const std::string path = dir.File("out.xml");
	FILE* file = fopen(path.c_str(), "wb");
	ASSERT_NE(file, nullptr);
	EXPECT_TRUE(NXMLFile::WriteTreesToFile(parsed.Trees, file, 0));
	fclose(file);
	EXPECT_EQ(testsupport::ReadFile(path), "<root a=\"1\">\r\n"
	                                       "\t<child>\r\n"
	                                       "\t\twords\r\n"
	                                       "\t</child>\r\n"
	                                       "\t<leaf />\r\n"
	                                       "</root>\r\n"
	                                       "\r\n"
	                                       "<other />\r\n");

	NStreamMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());
	NXMLFile streamed;
	// With false the name is looked up through the stream manager's source folder; with true,
	// below, the full path is used directly.
	streamed.LoadXMLFile("out.xml", false);
	EXPECT_EQ(Describe(streamed.Trees), "root(a=1)[]{child()[words]{}leaf()[]{}};other()[]{};");
	NXMLFile plain;
	plain.LoadXMLFile(path.c_str(), true);
	EXPECT_EQ(Describe(plain.Trees), Describe(streamed.Trees));
	// Loaded into the object that still holds the earlier trees, so a failed load must clear them
	// too.
	plain.LoadXMLFile(dir.File("missing.xml").c_str(), true);
	EXPECT_EQ(plain.Trees.Count, 0u);
	NStreamMgr::DestroyInstance();
}
