/*
 * Feeds short texts to NSXMLElement::Parse and reads the resulting tree back by name. The parsed
 * object acts as a nameless root whose children are the top-level elements. The cases pin down how
 * forgiving the reader is: where it stops, which of several values it keeps, and how it treats
 * text that is cut off or nested too deep.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/NSXMLElement.h"

namespace
{

// The content of the child at the path of names, or "(missing)".
std::string ContentAt(const NSXMLElement& root, std::initializer_list<const char*> path)
{
	const NSXMLElement* element = &root;
	for (const char* name : path)
	{
		// The call form of Children yields a pointer that is null when the name is absent, so the
		// walk ends at the first missing step. An element that exists without content gives ""
		// instead, which keeps the two outcomes apart.
		element = element->Children(NString(name));
		if (element == nullptr)
			return "(missing)";
	}
	return element->Content.getString() != nullptr ? element->Content.getString() : "";
}

bool Has(const NSXMLElement& element, const char* name)
{
	return element.Children.exists(NString(name));
}

} // namespace

TEST(NSXMLElement, TopLevelRunEndsAtTheFirstByteThatIsNotATag)
{
	struct Case
	{
		const char* Name;
		const char* Text;
		bool bA;
		bool bB;
	};
	// A declaration or comment is passed over, but a line break after it ends the run just as one
	// between two elements does. That is why the same declaration and root are read in the third
	// case and lost in the fourth.
	const Case cases[] = {
	    {"adjacent", "<a>1</a><b>2</b>", true, true},
	    {"line break between", "<a>1</a>\n<b>2</b>", true, false},
	    {"declaration then root", "<?xml version=\"1.0\"?><a>1</a>", true, false},
	    {"declaration, line break, root", "<?xml version=\"1.0\"?>\r\n<a>1</a>", false, false},
	    {"comment then root", "<!-- note --><b>2</b>", false, true},
	    {"leading white space", " <a>1</a>", false, false},
	    {"empty", "", false, false},
	};
	for (const Case& c : cases)
	{
		NSXMLElement root;
		root.Parse(c.Text);
		EXPECT_EQ(Has(root, "a"), c.bA) << c.Name;
		EXPECT_EQ(Has(root, "b"), c.bB) << c.Name;
	}
}

TEST(NSXMLElement, ReplyTreeReadsByName)
{
	NSXMLElement root;
	root.Parse("<reply status='ok' code=\"7\"><user id=12>Tess</user><url>http://127.0.0.1/x</url><empty/></reply>");
	// Stops the test before the lookups below if the root element was not read.
	ASSERT_TRUE(Has(root, "reply"));
	NSXMLElement& reply = root.Children[NString("reply")];
	EXPECT_EQ(reply.Attributes[NString("status")], NString("ok"));
	EXPECT_EQ(reply.Attributes[NString("code")], NString("7"));
	EXPECT_EQ(ContentAt(root, {"reply", "user"}), "Tess");
	EXPECT_EQ(reply.Children[NString("user")].Attributes[NString("id")], NString("12"));
	EXPECT_EQ(ContentAt(root, {"reply", "url"}), "http://127.0.0.1/x");
	EXPECT_TRUE(Has(reply, "empty"));
	EXPECT_EQ(ContentAt(root, {"reply", "empty"}), "");
	EXPECT_FALSE(Has(reply, "Empty")) << "names are compared with their letter case";
}

TEST(NSXMLElement, LastSiblingOfANameWins)
{
	NSXMLElement root;
	// The first item has attribute k and child x, the second only child y. Nothing is merged: the
	// list ends with a single item that holds y alone.
	root.Parse("<list><item k='1'><x>a</x></item><item><y>b</y></item></list>");
	const NSXMLElement& item = root.Children[NString("list")].Children[NString("item")];
	EXPECT_EQ(root.Children[NString("list")].Children.Count, 1u);
	EXPECT_FALSE(item.Children.exists(NString("x"))) << "the earlier item's children are replaced";
	EXPECT_TRUE(item.Children.exists(NString("y")));
	EXPECT_FALSE(item.Attributes.exists(NString("k"))) << "and so are its attributes";
}

TEST(NSXMLElement, ContentIsTheLastTextRun)
{
	struct Case
	{
		const char* Name;
		const char* Text;
		const char* Content;
	};
	// Each new run of text replaces the one before. In "<e>5<c/>7</e>" the content is first 5,
	// then 7, and a run of nothing but white space after the child replaces 5 with an empty
	// string.
	const Case cases[] = {
	    {"text after a child", "<e>5<c/>7</e>", "7"},
	    {"only white space after a child", "<e>5<c/>  \n</e>", ""},
	    {"leading white space skipped, trailing kept", "<e>  a b  </e>", "a b  "},
	    {"other closing name still closes", "<e>t</f><g>u</g>", "t"},
	};
	for (const Case& c : cases)
	{
		NSXMLElement root;
		root.Parse(c.Text);
		EXPECT_EQ(ContentAt(root, {"e"}), c.Content) << c.Name;
	}
	NSXMLElement root;
	root.Parse("<e>t</f><g>u</g>");
	EXPECT_TRUE(Has(root, "g")) << "a mismatched closing tag closes e, and parsing goes on at the top level";
}

TEST(NSXMLElement, AttributeListEndsAtTheFirstUnusableAttribute)
{
	struct Case
	{
		const char* Name;
		const char* Text;
		std::vector<std::pair<const char*, const char*>> Stored;
		std::vector<const char*> Missing;
	};
	const Case cases[] = {
	    {"empty quoted value", "<e a='1' b=\"\" c='3'/>", {{"a", "1"}}, {"b", "c"}},
	    {"no equals sign", "<e a=1 flag c=3/>", {{"a", "1"}}, {"flag", "c"}},
	    {"later value of a name wins", "<e a=1 a=2/>", {{"a", "2"}}, {}},
	    {"white space around '='", "<e a = '1' b= 2>", {{"a", "1"}, {"b", "2"}}, {}},
	    {"bare value stops at '/'", "<e href=http://h/p/>", {{"href", "http:"}}, {}},
	    {"no escape decoded", "<e a='&amp;'/>", {{"a", "&amp;"}}, {}},
	};
	for (const Case& c : cases)
	{
		NSXMLElement root;
		root.Parse(c.Text);
		ASSERT_TRUE(Has(root, "e")) << c.Name;
		const NSXMLElement& e = root.Children[NString("e")];
		for (const auto& pair : c.Stored)
			EXPECT_EQ(e.Attributes[NString(pair.first)], NString(pair.second)) << c.Name << ": " << pair.first;
		for (const char* name : c.Missing)
			EXPECT_FALSE(e.Attributes.exists(NString(name))) << c.Name << ": " << name;
	}
}

TEST(NSXMLElement, TextCutOffStopsAtTheEnd)
{
	// Each text breaks off inside a different construct. For these the test passes as long as
	// Parse returns; the tree they leave is not looked at, except for the unterminated value
	// checked after the loop.
	const char* texts[] = {"<",   "<a",       "<a b", "<a b=", "<a b='unterminated", "<a>text", "<a><b", "<!-- open",
	                       "<a/", "<a x='1'", "<>",   "</"};
	for (const char* text : texts)
	{
		NSXMLElement root;
		root.Parse(text);
		SUCCEED() << text;
	}
	NSXMLElement root;
	root.Parse("<a b='unterminated");
	ASSERT_TRUE(Has(root, "a"));
	EXPECT_EQ(root.Children[NString("a")].Attributes[NString("b")], NString("unterminated"))
	    << "a missing closing quote runs the value to the end";
	NSXMLElement nameless;
	// The count of 0 covers two things: the nameless element is not stored, and the x after it
	// does not reach the top level either.
	nameless.Parse("<><x/>");
	EXPECT_EQ(nameless.Children.Count, 0u) << "an element without a name is not stored";
}

TEST(NSXMLElement, NestingStopsTheReadAtTheDeepestLevel)
{
	// Each level recurses and copies its subtree into its parent, so a reply nested thousands of levels deep
	// would exhaust the stack or take quadratic time. A "<b/>" after the chain shows where reading stopped.
	const struct
	{
		const char* Label;
		int Levels;
		int ExpectedDepth;
		bool bTailRead;
	} cases[] = {
	    {"every level read", NSXMLElement::MaxDepth, NSXMLElement::MaxDepth, true},
	    {"one level past the limit", NSXMLElement::MaxDepth + 1, NSXMLElement::MaxDepth, false},
	    {"five thousand levels", 5000, NSXMLElement::MaxDepth, false},
	};
	for (const auto& c : cases)
	{
		std::string text;
		// Builds the opening tags, then as many closing ones, then the tail, so "<b/>" is a
		// top-level sibling of the chain. It can be read only if the whole chain was read and
		// closed; at MaxDepth + 1 the read has already stopped inside.
		for (int i = 0; i < c.Levels; ++i)
			text += "<a>";
		for (int i = 0; i < c.Levels; ++i)
			text += "</a>";
		text += "<b/>";
		NSXMLElement root;
		root.Parse(text.c_str());
		int depth = 0;
		// Follows the chain one child at a time until the lookup gives null, so depth ends as the
		// number of levels stored.
		for (const NSXMLElement* element = root.Children(NString("a")); element != nullptr;
		     element = element->Children(NString("a")))
			++depth;
		EXPECT_EQ(depth, c.ExpectedDepth) << c.Label;
		EXPECT_EQ(Has(root, "b"), c.bTailRead) << c.Label;
	}
}
