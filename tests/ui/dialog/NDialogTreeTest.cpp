// Building dialog trees from "DialogProvider" blocks: node classes, flags, extending trees, cloning.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "ui/NDialogComponent.h"

using dialogtest::Block;
using dialogtest::Choice;
using dialogtest::DialogRig;
using dialogtest::Say;

namespace
{
// The type check before the cast makes any other node class come back as nullptr instead of a
// wrongly typed pointer. The index is not checked, so a caller must first know that the root has
// more than i children.
DialogNode* DialogAt(BaseNode* root, uint32_t i)
{
	return root->children.Data[i]->GetType() == 4 ? static_cast<DialogNode*>(root->children.Data[i]) : nullptr;
}
} // namespace

// Writes one value into many flag keys of a single tree and reads the built nodes back. The
// dialog, option and Defer flags accept only the word "true", in either case. Stack and Dynamic
// also accept "yes" and "1".
TEST(DialogTreeTest, FlagsAreTrueOnlyForTrueWhileStackAndDynamicReadAsBooleans)
{
	struct Case
	{
		const char* value;
		bool flag;
		bool getBool;
	};
	const Case cases[] = {{"true", true, true}, {"TRUE", true, true},    {"yes", false, true},
	                      {"1", false, true},   {"false", false, false}, {"", false, false}};
	for (const Case& c : cases)
	{
		DialogRig rig;
		// The order of these blocks fixes the child indices 0 to 4 used below, so a new block
		// belongs at the end.
		rig.Load({Block("Tree", {},
		                {Block("Dialog", {{"Text", "a"},
		                                  {"NoClose", c.value},
		                                  {"NoStop", c.value},
		                                  {"NoBreak", c.value},
		                                  {"NoLoc", c.value},
		                                  {"Unstack", c.value}}),
		                 Block("Option", {{"Default", c.value}, {"Hidden", c.value}, {"NoSelect", c.value}}),
		                 Block("Action", {{"Text", "x"}, {"Defer", c.value}}),
		                 Block("TempSrc", {{"Name", "t"}, {"Stack", c.value}}),
		                 Block("Callback", {{"Name", "b"}, {"Dynamic", c.value}})})});
		BaseNode* root = rig.Provider->templateRoot;
		ASSERT_NE(root, nullptr);
		const DialogNode* dialog = DialogAt(root, 0);
		ASSERT_NE(dialog, nullptr);
		EXPECT_EQ(dialog->noClose, c.flag) << c.value;
		EXPECT_EQ(dialog->noStop, c.flag) << c.value;
		EXPECT_EQ(dialog->noBreak, c.flag) << c.value;
		EXPECT_EQ(dialog->noLoc, c.flag) << c.value;
		EXPECT_EQ(dialog->unstack, c.flag) << c.value;
		// This cast and the ones below have no type check. They rely on the Option block being the
		// second child of the tree.
		const OptionNode* option = static_cast<const OptionNode*>(root->children.Data[1]);
		EXPECT_EQ(option->isDefault, c.flag) << c.value;
		EXPECT_EQ(option->hidden, c.flag) << c.value;
		EXPECT_EQ(option->noSelect, c.flag) << c.value;
		EXPECT_EQ(static_cast<const ActionNode*>(root->children.Data[2])->defer, c.flag) << c.value;
		EXPECT_EQ(static_cast<const TempSrcNode*>(root->children.Data[3])->stack, c.getBool) << c.value;
		// A non-dynamic callback without a builder builds nothing.
		ASSERT_EQ(root->children.Count, c.getBool ? 5u : 4u) << c.value;
		if (c.getBool)
		{
			EXPECT_EQ(root->children.Data[4]->GetType(), 9) << c.value;
		}
	}
}

// Eleven blocks go into the tree and five nodes come out. The kinds that build nothing leave no
// gap, so indices count surviving nodes, not blocks.
TEST(DialogTreeTest, NodeClassesOptDescsAndSkippedBlocks)
{
	DialogRig rig;
	rig.Load(
	    {Block("Tree", {},
	           {Block("Event", {{"Name", "E"}}), Block("Panel", {{"Name", "p"}}), Block("Unknown"),
	            Block("OptDesc", {{"Text", "dropped"}}),
	            Say("a", {}, {Block("OptDesc", {{"Text", "one"}}), Block("OptDesc", {{"Text", "two"}})}),
	            Block("TempSrc", {{"Name", "t"}},
	                  {Block("OptDesc", {{"Text", "first"}}), Block("OptDesc", {{"Text", "last"}}), Say("in")}),
	            Block("Query", {{"Text", "holds"}},
	                  {Block("True", {}, {Block("Event"), Say("yes")}), Block("False", {}, {Say("no")}),
	                   Block("Other", {}, {Say("never")})}),
	            Block("Collection", {}, {Say("c"), Block("OptDesc", {{"Text", "gone"}})}),
	            Block("TempDest", {{"Name", "t"}}), Block("Callback"), Block("Callback", {{"Dynamic", "true"}})})});
	BaseNode* root = rig.Provider->templateRoot;
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->children.Count, 5u)
	    << "Event, Panel, unknown tags, a loose OptDesc and nameless callbacks build nothing";
	// In block order: the Say dialog is 4, TempSrc 6, Query 3, Collection 10 and TempDest 7.
	const int types[] = {4, 6, 3, 10, 7};
	for (uint32_t i = 0; i < 5; ++i)
	{
		EXPECT_EQ(root->children.Data[i]->GetType(), types[i]) << i;
		EXPECT_EQ(root->children.Data[i]->parent, root) << i;
	}
	const DialogNode* dialog = DialogAt(root, 0);
	EXPECT_EQ(dialog->optDescs.Children.Count, 2u) << "both OptDesc blocks are kept";
	const TempSrcNode* source = static_cast<const TempSrcNode*>(root->children.Data[1]);
	// A TempSrc holds a single OptDesc, so the second block replaces the first, unlike the list a
	// dialog node keeps.
	EXPECT_STREQ(source->optDesc.GetKeyValue(NHashedString("Text")).getString(), "last");
	// Only "in" is a child; the OptDesc blocks are data of the node and never enter its child
	// list.
	EXPECT_EQ(source->children.Count, 1u);
	const QueryNode* query = static_cast<const QueryNode*>(root->children.Data[2]);
	EXPECT_EQ(query->trueChildren.Count, 1u) << "the Event inside True builds nothing";
	EXPECT_EQ(query->falseChildren.Count, 1u);
	// Both branches live in lists of their own, and the "Other" block is ignored. Code that visits
	// only children would miss everything under a query.
	EXPECT_EQ(query->children.Count, 0u);
	// The True block gets no node of its own, so its content has the query itself as parent.
	EXPECT_EQ(query->trueChildren.Data[0]->parent, query);
	EXPECT_EQ(root->children.Data[3]->children.Count, 1u) << "an OptDesc inside a Collection is dropped";
	EXPECT_EQ(rig.Provider->GetSerialDataTag(), NHashedString("DialogProvider"));
}

// Loading adds to whatever template root is already there, so one child and then two more give
// three. Replacing a template therefore needs ClearTemplate before the next load.
TEST(DialogTreeTest, ASecondTreeExtendsTheFirstUntilTheTemplateIsCleared)
{
	DialogRig rig;
	rig.Load({Block("Tree", {}, {Say("one")})});
	rig.Load({Block("Tree", {}, {Say("two"), Say("three")})});
	ASSERT_EQ(rig.Provider->templateRoot->children.Count, 3u);
	EXPECT_STREQ(DialogAt(rig.Provider->templateRoot, 2)->text.getString(), "three");
	rig.Provider->ClearTemplate();
	// The pointer has to be null again, because the next load would otherwise extend the old root
	// and "fresh" would not be at index 0.
	EXPECT_EQ(rig.Provider->templateRoot, nullptr);
	rig.Load({Block("Tree", {}, {Say("fresh")})});
	ASSERT_EQ(rig.Provider->templateRoot->children.Count, 1u);
	EXPECT_STREQ(DialogAt(rig.Provider->templateRoot, 0)->text.getString(), "fresh");
}

TEST(DialogTreeTest, ClonesCopyDataButNoSnapshotAndNoProvider)
{
	OptionNode option;
	option.text = "t";
	option.isDefault = true;
	option.hidden = true;
	// The entry is there so that a count of 0 in the copy proves the snapshot was left out, not
	// that it was empty to begin with.
	option.dataSnapshot[NHashedString("Coins")] = GenericData();
	option.children.push(new DialogNode());
	// The parent link is set by hand, since pushing a pointer into the list does not touch the
	// node.
	option.children.Data[0]->parent = &option;
	BaseNode* copy = option.Clone(nullptr);
	ASSERT_EQ(copy->GetType(), 2);
	const OptionNode* optionCopy = static_cast<const OptionNode*>(copy);
	EXPECT_STREQ(optionCopy->text.getString(), "t");
	EXPECT_TRUE(optionCopy->isDefault);
	EXPECT_TRUE(optionCopy->hidden);
	EXPECT_EQ(optionCopy->dataSnapshot.Count, 0u) << "the snapshot is not cloned";
	ASSERT_EQ(copy->children.Count, 1u);
	// The child must point at the copy. A link to the original would lead a walk going upwards out
	// of the cloned tree and back into its source.
	EXPECT_EQ(copy->children.Data[0]->parent, copy);
	// Clone hands out a heap node, and the caller has to delete it.
	delete copy;

	DialogRig rig;
	ProviderNode root;
	root.provider = rig.Provider;
	BaseNode* rootCopy = root.Clone(nullptr);
	EXPECT_EQ(rootCopy->GetProvider(), nullptr) << "the clone's provider is null";
	delete rootCopy;
}

// Covers two separate ways of failing to open: no template at all, and a template in which there
// is nothing to show.
TEST(DialogTreeTest, OpeningWithoutATemplateOrADialogNodeAnswersFalse)
{
	DialogRig rig;
	EXPECT_FALSE(rig.Provider->TryInitFromTemplate()) << "no template: nothing is cloned";
	EXPECT_EQ(rig.Provider->liveRoot, nullptr);
	// Starts as true so that the later check proves the call itself wrote false.
	bool returned = true;
	StackedTemplate restored;
	EXPECT_FALSE(rig.Provider->AdvanceDialog(-1, false, returned, restored, false, false))
	    << "no live tree: the dialog is over";
	EXPECT_FALSE(returned);

	// Both blocks build nothing, so the root exists with zero children. This reaches the failure
	// of a walk that finds no dialog node, not the one for a missing template.
	rig.Load({Block("Tree", {}, {Block("Event", {{"Name", "OnClosed"}}), Block("Unknown")})});
	ASSERT_NE(rig.Provider->templateRoot, nullptr);
	EXPECT_EQ(rig.Provider->templateRoot->children.Count, 0u);
	EXPECT_FALSE(rig.Provider->TryInitFromTemplate());
	EXPECT_EQ(rig.Provider->currentNode, nullptr);
}

// The inner Tree block becomes a node below the outer root. An action inside it has to go up
// through the parents to learn which provider runs it.
TEST(DialogTreeTest, ANestedTreeAsksItsParentForTheProvider)
{
	DialogRig rig;
	rig.Load({Block("Tree", {}, {Block("Tree", {}, {Block("Action", {{"Text", "rec nested"}}), Say("inner")})})});
	ASSERT_TRUE(rig.Open());
	EXPECT_EQ(rig.Shown(), "inner");
	ASSERT_EQ(entitytest::ActionLog::Texts().size(), 1u) << "the action found its provider through the outer root";
	EXPECT_EQ(entitytest::ActionLog::Texts()[0], "rec|nested");
	// The action runs with the provider as self and the attached box as other.
	EXPECT_EQ(entitytest::ActionLog::Entries[0].self, rig.Provider->GetHandle().Key);
	EXPECT_EQ(entitytest::ActionLog::Entries[0].other, rig.Box->GetHandle().Key);
}
