// Walking live dialog trees: transcripts of what each advance shows (text, options, default, end).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "ui/NDialogComponent.h"

using dialogtest::Block;
using dialogtest::Choice;
using dialogtest::DialogRig;
using dialogtest::Say;

namespace
{
// Advances the provider with an option (-1: none) and returns what it shows then.
std::string Step(DialogRig& rig, int option = -1)
{
	// Goes straight to the provider, so the box's reveal state and selection play no part. The
	// result is dropped because the end of the dialog shows up as "(end)" in the returned text.
	bool returned = false;
	StackedTemplate restored;
	(void)rig.Provider->AdvanceDialog(option, false, returned, restored, false, false);
	return rig.Shown();
}

// Advances through the box as the player does (the page first wholly revealed).
std::string BoxStep(DialogRig& rig)
{
	// Count and position are moved to the page end together, so the advance goes on in the tree
	// instead of meeting text that is still being revealed.
	rig.Box->RevealedCount = rig.Box->GetPageEnd();
	rig.Box->RevealPosition = static_cast<float>(rig.Box->RevealedCount);
	(void)rig.Box->AdvanceDialog(true);
	return rig.Shown();
}

NDefFileNode Act(const char* text, bool defer = false)
{
	return Block("Action", {{"Text", text}, {"Defer", defer ? "true" : "false"}});
}

// Writes into the same log as the actions, so one list shows the order of both. The zeros fill the
// self and other keys, which this delegate does not have.
void RecordClosed(NEntity*)
{
	entitytest::ActionLog::Entries.push_back({"closed-delegate", 0, 0});
}
} // namespace

// Leaving A gathers X, Y and Z, and the walk stops at B, which offers them. Z is marked as
// default, hence d=2. Choosing index 1 takes Y's content, which follows B's own child: "b child"
// comes first, then "y said".
TEST(DialogWalkTest, OptionsShowWithTheNextDialogNodeAndAChoiceSplicesItsChildren)
{
	DialogRig rig;
	rig.Load({Block("Tree", {},
	                {Say("A", {}, {Choice("X"), Choice("Y", {}, {Say("y said")}), Choice("Z", {{"Default", "true"}})}),
	                 Say("B", {}, {Say("b child")})})});
	ASSERT_TRUE(rig.Open());
	std::vector<std::string> transcript{rig.Shown()};
	transcript.push_back(Step(rig));
	transcript.push_back(Step(rig, 1));
	// Has to be read while "b child" is the current node, because only then is its parent B.
	BaseNode* b = rig.Provider->currentNode->parent;
	transcript.push_back(Step(rig));
	transcript.push_back(Step(rig));
	const std::vector<std::string> expected{"A", "B [X, Y, Z] d=2", "b child", "y said", "(end)"};
	EXPECT_EQ(transcript, expected);
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(rig.Provider->liveRoot->children.Data[0]->children.Count, 0u)
	    << "the unchosen options were deleted, the chosen one dissolved";
	EXPECT_TRUE(rig.Provider->CanCloseDialog()) << "after the end";
}

// With two options, index 7 matches neither. Both are still removed, so they cannot be offered
// again later. No option is marked here, and the default is then 0.
TEST(DialogWalkTest, AnOutOfRangeChoiceDeletesEveryOptionAndNoneIsOfferedAtTheEnd)
{
	DialogRig rig;
	rig.Load({Block("Tree", {}, {Say("A", {}, {Choice("X", {}, {Say("x")}), Choice("Y")}), Say("B")})});
	ASSERT_TRUE(rig.Open());
	EXPECT_EQ(Step(rig), "B [X, Y] d=0");
	EXPECT_EQ(Step(rig, 7), "(end)") << "no option applies, both are removed";
	EXPECT_EQ(rig.Provider->liveRoot->children.Data[0]->children.Count, 0u);

	DialogRig last;
	last.Load({Block("Tree", {}, {Say("A", {}, {Choice("X")})})});
	ASSERT_TRUE(last.Open());
	EXPECT_EQ(Step(last), "(end)") << "options met with no dialog node after them are not shown";
}

// The action is A's last child. Once it has run and is gone, the walk starts over on A's children
// and meets X and Y a second time. Without a check for nodes already gathered, the list would read
// [X, Y, X, Y] and a choice would delete each node twice.
TEST(DialogWalkTest, OptionsMetTwiceAfterAConsumedLastChildAreOfferedOnce)
{
	DialogRig rig;
	rig.Load({Block("Tree", {}, {Say("A", {}, {Choice("X"), Choice("Y"), Act("rec act")}), Say("B")})});
	ASSERT_TRUE(rig.Open());
	EXPECT_EQ(Step(rig), "B [X, Y] d=0") << "the action hands the walk back to A, whose children are walked again";
	EXPECT_EQ(entitytest::ActionLog::Texts(), std::vector<std::string>{"rec|act"});
	EXPECT_EQ(Step(rig, 1), "(end)") << "each option node is deleted once";
	EXPECT_EQ(rig.Provider->liveRoot->children.Data[0]->children.Count, 0u);
}

// Each case is a whole tree with the full list of what it shows until the end. The nodes tested
// here are never shown themselves: they leave their content, or nothing, in their place.
TEST(DialogWalkTest, QueriesCollectionsTemplatesAndCallbacksDissolveIntoTheirContent)
{
	struct Case
	{
		const char* name;
		NDefFileNode tree;
		std::vector<std::string> transcript;
	};
	// In the case with "lost" and "kept", the walk gathers "lost" and reaches n, which takes the
	// text but does not stop. The options are dropped there, "kept" is gathered next, and m ends
	// the step, giving "n\nm [kept]". NoBreak leaves out the line feed between joined texts, so a
	// and b give "ab".
	const Case cases[] = {
	    {"query holds",
	     Block("Tree", {},
	           {Block("Query", {{"Text", "holds"}}, {Block("True", {}, {Say("yes")}), Block("False", {}, {Say("no")})}),
	            Say("after")}),
	     {"yes", "after", "(end)"}},
	    {"query fails without False",
	     Block("Tree", {}, {Block("Query", {{"Text", "fails"}}, {Block("True", {}, {Say("yes")})}), Say("after")}),
	     {"after", "(end)"}},
	    {"collection of options",
	     Block("Tree", {}, {Say("A"), Block("Collection", {}, {Choice("1"), Choice("2"), Choice("3")}), Say("B")}),
	     {"A", "B [1, 2, 3] d=0", "(end)"}},
	    {"template copied in",
	     Block("Tree", {},
	           {Block("TempSrc", {{"Name", "t"}}, {Say("from template")}), Block("TempDest", {{"Name", "t"}}),
	            Say("after")}),
	     {"from template", "after", "(end)"}},
	    {"template names are case-sensitive",
	     Block("Tree", {},
	           {Block("TempSrc", {{"Name", "t"}}, {Say("never")}), Block("TempDest", {{"Name", "T"}}), Say("after")}),
	     {"after", "(end)"}},
	    {"dynamic callback without a builder",
	     Block("Tree", {}, {Block("Callback", {{"Name", "none"}, {"Dynamic", "true"}}), Say("after")}),
	     {"after", "(end)"}},
	    {"NoStop appends with a line feed",
	     Block("Tree", {}, {Say("a", {{"NoStop", "true"}}), Say("b"), Say("c")}),
	     {"a\nb", "c", "(end)"}},
	    {"NoStop with NoBreak",
	     Block("Tree", {}, {Say("a", {{"NoStop", "true"}, {"NoBreak", "true"}}), Say("b")}),
	     {"ab", "(end)"}},
	    {"options before a NoStop node are dropped",
	     Block("Tree", {}, {Say("A"), Choice("lost"), Say("n", {{"NoStop", "true"}}), Choice("kept"), Say("m")}),
	     {"A", "n\nm [kept] d=0", "(end)"}},
	    {"escapes only with backslash n",
	     Block("Tree", {}, {Say("one\\ntwo"), Say("plain\\t")}),
	     {"one\ntwo", "plain\\t", "(end)"}},
	};
	for (const Case& c : cases)
	{
		DialogRig rig;
		NUtilVector<NString> strings;
		// The tree is wrapped in its provider block because ApplyDefinitionData looks for Tree
		// blocks among the children.
		NDefFileNode block = Block("DialogProvider", {}, {c.tree});
		rig.Provider->ApplyDefinitionData(block, strings, false);
		(void)rig.Open();
		std::vector<std::string> transcript{rig.Shown()};
		// Steps pass no choice, so offered options are simply left behind. The cap of 10 entries
		// turns a walk that never ends into a failed comparison instead of an endless loop.
		while (transcript.back() != "(end)" && transcript.size() < 10)
			transcript.push_back(Step(rig));
		EXPECT_EQ(transcript, c.transcript) << c.name;
	}
}

// The builder runs when the walk arrives at the callback, not at load time. The node it returns
// takes the callback's place, so "built" is shown between A and B.
TEST(DialogWalkTest, ADynamicCallbackBuildsWhenReachedAndItsChildrenFollow)
{
	DialogRig rig;
	NDialogProviderComponent::TreeBuilder& builder = rig.Provider->treeBuilders[NHashedString("Stock")];
	builder.Functions.push(
	    [](NDialogProviderComponent* provider, NHandle box, const NDefFileNode& block, BaseNode* parent) -> BaseNode*
	    {
		    // The box can be compared here because the dialog is already open when the builder
		    // runs, so the provider has its consumer.
		    EXPECT_EQ(box, provider->consumer);
		    EXPECT_STREQ(block.GetKeyValue(NHashedString("Name")).getString(), "Stock");
		    return provider->BuildTree_Rec(Say("built"), parent);
	    });
	rig.Load({Block("Tree", {}, {Say("A"), Block("Callback", {{"Name", "Stock"}, {"Dynamic", "true"}}), Say("B")})});
	ASSERT_TRUE(rig.Open());
	EXPECT_EQ(Step(rig), "built");
	EXPECT_EQ(Step(rig), "B");
}

// A stacked template is put in again each time its content runs out, so the dialog returns to its
// menu until a node with Unstack is shown. The options stand before "pick" because options are
// offered with the dialog node that follows them.
TEST(DialogWalkTest, AStackLoopReturnsWithItsSavedSelectionUntilUnstack)
{
	DialogRig rig;
	rig.Load({Block("Tree", {},
	                {Block("TempSrc", {{"Name", "loop"}, {"Stack", "1"}},
	                       {Choice("one", {}, {Say("did one")}), Choice("two", {}, {Say("did two")}),
	                        Choice("leave", {}, {Say("bye", {{"Unstack", "true"}})}), Say("pick")}),
	                 Block("TempDest", {{"Name", "loop"}})})});
	ASSERT_TRUE(rig.Open());
	EXPECT_EQ(rig.Shown(), "pick [one, two, leave] d=0");
	EXPECT_EQ(rig.Provider->templateStack.Count, 1u);
	// Set before the advance, since the advance both uses the selection as the choice and saves it
	// in the stack entry.
	rig.Box->SelectedOption = 1;
	EXPECT_EQ(BoxStep(rig), "did two");
	ASSERT_EQ(rig.Provider->templateStack.Count, 1u);
	EXPECT_TRUE(rig.Provider->templateStack.Data[0].saved);
	EXPECT_EQ(rig.Provider->templateStack.Data[0].selected, 1);
	EXPECT_EQ(BoxStep(rig), "pick [one, two, leave] d=0") << "the loop runs again";
	// The d=0 above is the default worked out from the options. The box's selection is separate
	// and comes from the saved entry.
	EXPECT_EQ(rig.Box->SelectedOption, 1) << "with the selection of its first advance";
	rig.Box->SelectedOption = 2;
	EXPECT_EQ(BoxStep(rig), "bye");
	EXPECT_EQ(rig.Provider->templateStack.Count, 0u) << "Unstack left the loop";
	// With the stack empty nothing puts the template in again, so running out of nodes now really
	// ends the dialog.
	EXPECT_EQ(BoxStep(rig), "(end)");
	EXPECT_TRUE(rig.Box->bClosing);
}

// Fixes the order at the close: first the OnClosed event, then the deferred actions, then the
// box's delegate. All three write to one log, so any change of order shows.
TEST(DialogWalkTest, DeferredActionsRunAtTheCloseAfterOnClosedBeforeTheClosedDelegate)
{
	DialogRig rig;
	// The event stands beside the Tree block, not inside it, because an Event within a tree builds
	// nothing.
	rig.Load(
	    {Block("Event", {{"Name", "OnClosed"}}, {entitytest::ActionNode("rec closed")}),
	     Block("Tree", {}, {Say("A", {{"NoClose", "true"}}, {Act("rec deferred", true), Act("rec now")}), Say("B")})});
	rig.Box->OnDialogClosed.Functions.push(RecordClosed);
	ASSERT_TRUE(rig.Open());
	// NoClose only changes the answer to whether the dialog may be closed. Advancing still works,
	// as the next step shows.
	EXPECT_FALSE(rig.Provider->CanCloseDialog()) << "NoClose on the shown node";
	EXPECT_EQ(BoxStep(rig), "B");
	EXPECT_EQ(entitytest::ActionLog::Texts(), std::vector<std::string>{"rec|now"}) << "the deferred action waits";
	ASSERT_EQ(rig.Box->DeferredActions.Count, 1u);
	EXPECT_EQ(BoxStep(rig), "(end)");
	rig.Box->EndCloseDialog();
	const std::vector<std::string> expected{"rec|now", "rec|closed", "rec|deferred", "closed-delegate"};
	EXPECT_EQ(entitytest::ActionLog::Texts(), expected);
	// EndCloseDialog also releases the provider from the box, so it no longer has a consumer.
	EXPECT_EQ(rig.Provider->consumer.Get(), nullptr);
	EXPECT_EQ(rig.Box->DeferredActions.Count, 0u);
}

// Deferred actions are kept in the box's list. With no consumer there is no such list and no later
// close to run them, so the action runs during the walk.
TEST(DialogWalkTest, ADeferredActionWithoutABoxRunsAtOnce)
{
	DialogRig rig;
	rig.Load({Block("Tree", {}, {Act("rec deferred", true), Say("A")})});
	ASSERT_TRUE(rig.Provider->TryInitFromTemplate()) << "opened with no box attached";
	EXPECT_EQ(entitytest::ActionLog::Texts(), std::vector<std::string>{"rec|deferred"});
}

// Each insertion here brings in the next one: the template holds a TempDest for itself, and the
// builder returns another callback. The walk must give up by itself, leave no current node and
// report a single error, not one for each insertion.
TEST(DialogWalkTest, WalksThatNeverSettleEndWithADevError)
{
	struct Case
	{
		const char* name;
		NDefFileNode tree;
	};
	const Case cases[] = {
	    {"template inserting itself", Block("Tree", {},
	                                        {Block("TempSrc", {{"Name", "t"}}, {Block("TempDest", {{"Name", "t"}})}),
	                                         Block("TempDest", {{"Name", "t"}})})},
	    {"callback inserting itself", Block("Tree", {}, {Block("Callback", {{"Name", "again"}, {"Dynamic", "true"}})})},
	};
	for (const Case& c : cases)
	{
		DialogRig rig;
		// Builds the same callback block again, so the walk finds a new callback in the place of
		// the old one. The template case never calls it.
		rig.Provider->treeBuilders[NHashedString("again")].Functions.push(
		    [](NDialogProviderComponent* provider, NHandle, const NDefFileNode& block, BaseNode* parent) -> BaseNode*
		    { return provider->BuildTree_Rec(block, parent); });
		NUtilVector<NString> strings;
		NDefFileNode block = Block("DialogProvider", {}, {c.tree});
		rig.Provider->ApplyDefinitionData(block, strings, false);
		// Starts as true, so the check below proves that the call answered false.
		bool opened = true;
		const std::string log = entitytest::LoggedDuring([&] { opened = rig.Provider->TryInitFromTemplate(); });
		EXPECT_FALSE(opened) << c.name;
		EXPECT_EQ(rig.Provider->currentNode, nullptr) << c.name;
		EXPECT_EQ(entitytest::CountOf(log, "Dev Error: "), 1u) << c.name << ": " << log;
	}
}
