/*
 * Checks the in-memory definition tree, where a node has a name, a map of text values and a list
 * of child nodes stored by value. Each test builds a small tree, then reads it back through
 * lookups, iteration or typed reads. A failed child lookup yields a shared dummy node instead of
 * null, so calls can be chained without checks. That dummy is the one object the tests have in
 * common, and the last test writes to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/NDefFileNode.h"

namespace
{

NDefFileNode Named(const char* name)
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	return node;
}

// Copies the text out, so the result doesn't depend on the node afterwards. Null gets its own
// marker because a std::string can't be built from null, and it must stay distinct from the empty
// text of a missing key.
std::string Value(const NDefFileNode& node, const char* key)
{
	const char* text = node.GetKeyValue(key).getString();
	return text != nullptr ? text : "<null>";
}

} // namespace

TEST(NDefFileNode, LookupsOnAChildlessNodeEndInTheDummy)
{
	NDefFileNode node = Named("Leaf");
	EXPECT_FALSE(node.IsDummy);
	const NDefFileNode& missing = node.GetChildByName("Any");
	EXPECT_TRUE(missing.IsDummy);
	EXPECT_TRUE(missing.GetChildByName("Deeper").IsDummy) << "chains through missing children stay dummy";
	EXPECT_EQ(Value(missing.GetChildByName("Deeper"), "Key"), "");

	// An iterator without a match tests false from the start, and advancing it is still allowed.
	// With 0 children the index ends at 0 + 1 = 1.
	NDefFileNodeIterator it = node.IterBegin("Any");
	EXPECT_FALSE(it) << "no child to visit";
	EXPECT_FALSE(it());
	it.Advance();
	EXPECT_EQ(it.Index, 1) << "past the end: the child count plus one";

	NDefFileNode copy = NDefFileNode::GetDummyNode();
	EXPECT_TRUE(copy.IsDummy) << "a copy of the dummy is dummy";
	EXPECT_FALSE(NDefFileNode::GetEmptyNode().IsDummy);
}

TEST(NDefFileNode, SameNamedChildrenAreFoundInOrder)
{
	NDefFileNode root = Named("Root");
	NDefFileNode first = Named("Item");
	first.SetKeyValue("Id", 1);
	NDefFileNode other = Named("Other");
	// The different case and the unrelated node in between are deliberate: occurrence 1 of "Item"
	// is the child at position 2, so the lookup has to count matches, not positions.
	NDefFileNode second = Named("item");
	second.SetKeyValue("Id", 2);
	// The parent stores a copy, so keys must be set on the local node before this call.
	root.AddChild(first);
	root.AddChild(other);
	root.AddChild(second);

	EXPECT_EQ(Value(root.GetChildByName("ITEM"), "id"), "1") << "names and keys ignore letter case";
	EXPECT_EQ(Value(root.GetChildByName("Item", 1), "Id"), "2") << "the second occurrence";
	EXPECT_TRUE(root.GetChildByName("Item", 2).IsDummy);

	std::string seen;
	// Skips "Other" and appends 1, then 2; visiting in reverse would give "21".
	for (NDefFileNodeIterator it = root.IterBegin("Item"); it; it.Advance())
		seen += Value(it.Get(), "Id");
	EXPECT_EQ(seen, "12");
}

TEST(NDefFileNode, SetKeyValueFormatsEachType)
{
	NDefFileNode node;
	const struct
	{
		const char* Key;
		const char* Expected;
	} cases[] = {{"Float", "1.500000"}, {"True", "true"},    {"False", "false"}, {"Negative", "-42"},
	             {"Text", "plain"},     {"Hashed", "Hello"}, {"Empty", ""}};
	// The argument's type picks the text form: a float gets six decimals and a bool becomes a
	// word.
	node.SetKeyValue("Float", 1.5f);
	node.SetKeyValue("True", true);
	node.SetKeyValue("False", false);
	node.SetKeyValue("Negative", -42);
	node.SetKeyValue("Text", NString("plain"));
	node.SetKeyValue("Hashed", NHashedString("Hello"));
	node.SetKeyValue("Empty", "");
	for (const auto& c : cases)
		EXPECT_EQ(Value(node, c.Key), c.Expected) << c.Key;
	// Only the map can tell these cases apart, since the value reads as "" either way.
	EXPECT_TRUE(node.KeyValues.exists("Empty")) << "an empty value is still a key";
	EXPECT_EQ(Value(node, "Missing"), "") << "reads the same as a missing key";

	node.SetKeyValue("Text", "second");
	EXPECT_EQ(Value(node, "Text"), "second");
	EXPECT_EQ(node.KeyValues.Count, 7u) << "setting a key twice keeps one entry";
}

TEST(NDefFileNode, OptionalKeysKeepTheCallersDefaultWhenAbsent)
{
	NDefFileNode node;
	node.SetKeyValue("Speed", "2.5");
	node.SetKeyValue("Loop", "yes");
	node.SetKeyValue("Count", "-7");
	node.SetKeyValue("Anim", "Walk");
	node.SetKeyValue("Sheet", "hero.dds");
	node.SetKeyValue("Empty", "");

	// Each starting value differs from the stored one, so a read that reports success without
	// writing is caught.
	float speed = 9.0f;
	bool loop = false;
	int32_t count = 3;
	NHashedString anim("Idle");
	NString sheet("default.dds");
	EXPECT_TRUE(node.ReadKey("Speed", speed));
	EXPECT_TRUE(node.ReadKey("Loop", loop));
	EXPECT_TRUE(node.ReadKey("count", count)) << "keys are case-insensitive hashed names";
	EXPECT_TRUE(node.ReadKey("Anim", anim));
	EXPECT_TRUE(node.ReadKey("Sheet", sheet));
	EXPECT_FLOAT_EQ(speed, 2.5f);
	EXPECT_TRUE(loop);
	EXPECT_EQ(count, -7);
	// Hashed names compare without case, whereas the plain string below must match exactly.
	EXPECT_EQ(anim, NHashedString("walk"));
	EXPECT_STREQ(sheet.getString(), "hero.dds");

	// Absent keys leave every kind of default as it was.
	float absentFloat = 9.0f;
	bool absentBool = true;
	int32_t absentInt = 3;
	NHashedString absentName("Idle");
	NString absentText("default.dds");
	EXPECT_FALSE(node.ReadKey("Missing", absentFloat));
	EXPECT_FALSE(node.ReadKey("Missing", absentBool));
	EXPECT_FALSE(node.ReadKey("Missing", absentInt));
	EXPECT_FALSE(node.ReadKey("Missing", absentName));
	EXPECT_FALSE(node.ReadKey("Missing", absentText));
	EXPECT_FLOAT_EQ(absentFloat, 9.0f);
	EXPECT_TRUE(absentBool);
	EXPECT_EQ(absentInt, 3);
	EXPECT_EQ(absentName, NHashedString("Idle"));
	EXPECT_STREQ(absentText.getString(), "default.dds");
	EXPECT_FALSE(node.HasKey("Missing"));

	// An empty value is present: it is read (as 0, false, the empty text) and replaces the default.
	float emptyFloat = 9.0f;
	bool emptyBool = true;
	NString emptyText("default.dds");
	EXPECT_TRUE(node.HasKey("Empty"));
	EXPECT_TRUE(node.ReadKey("Empty", emptyFloat));
	EXPECT_TRUE(node.ReadKey("Empty", emptyBool));
	EXPECT_TRUE(node.ReadKey("Empty", emptyText));
	EXPECT_FLOAT_EQ(emptyFloat, 0.0f);
	EXPECT_FALSE(emptyBool);
	EXPECT_TRUE(emptyText.IsEmpty());
}

TEST(NDefFileNode, GetChildForOutputAddsOnce)
{
	NDefFileNode node;
	NDefFileNode& a = node.GetChildForOutput("Block");
	a.SetKeyValue("k", 1);
	// Finds the existing child despite the case. References into the child list shouldn't be kept
	// across calls that add a child, because growth can move the nodes.
	NDefFileNode& b = node.GetChildForOutput("block");
	EXPECT_EQ(node.Children.Count, 1u);
	EXPECT_EQ(&a, &b);
	EXPECT_FALSE(b.IsDummy);
	EXPECT_EQ(Value(b, "k"), "1");
}

TEST(NDefFileNode, CopiesAreDeepAndAChildCanBeAddedToItsParent)
{
	NDefFileNode root = Named("Root");
	NDefFileNode child = Named("Child");
	child.SetKeyValue("k", "v");
	child.AddChild(Named("Grandchild"));
	root.AddChild(child);
	// Adding a node's own child makes the list grow while the argument lives inside it.
	for (int i = 0; i < 8; ++i)
		root.AddChild(root.Children.Data[0]);
	// The original child plus eight copies of it.
	ASSERT_EQ(root.Children.Count, 9u);
	for (uint32_t i = 0; i < root.Children.Count; ++i)
	{
		EXPECT_EQ(Value(root.Children.Data[i], "k"), "v") << i;
		EXPECT_FALSE(root.Children.Data[i].GetChildByName("Grandchild").IsDummy) << i;
	}

	NDefFileNode copy = root;
	copy.Children.Data[0].SetKeyValue("k", "changed");
	EXPECT_EQ(Value(root.Children.Data[0], "k"), "v") << "the copy shares nothing";

	// Assigning a node its own descendant keeps the descendant's content.
	root = root.Children.Data[0];
	// The source sits inside the list being replaced, so its content has to outlive the old
	// children. A count of 1 is the grandchild; the old root had 9.
	EXPECT_EQ(root.Name, NHashedString("Child"));
	EXPECT_EQ(Value(root, "k"), "v");
	EXPECT_EQ(root.Children.Count, 1u);
}

TEST(NDefFileNode, TheDummyMarkCannotBeClearedByACaller)
{
	NDefFileNode& dummy = const_cast<NDefFileNode&>(NDefFileNode::GetDummyNode());
	dummy.IsDummy = false;
	// The failed lookup itself restores the mark, so later users of the shared dummy don't see it
	// cleared.
	EXPECT_TRUE(NDefFileNode().GetChildByName("x").IsDummy) << "marked again when handed out";
}
