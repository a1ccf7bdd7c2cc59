// The dialog box driven as the player drives it: reveal, advancing, selection, closing, time freeze.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "ui/NDialogBackdrop.h"

using dialogtest::Block;
using dialogtest::Choice;
using dialogtest::DialogRig;
using dialogtest::Hooks;
using dialogtest::Say;

namespace
{
// A power of two, so the step is exact in a float and sums of steps do not drift; at 64 characters
// a second one frame reveals one character.
constexpr float Frame = 1.0f / 64.0f;

// A rig whose game holds a "Dialog Backdrop" (without pieces), so that transitions get their length.
class DialogBoxTest : public testing::Test
{
protected:
	// Runs after the rig member is constructed. The rig's constructor clears Hooks::Named, so an
	// entry made any earlier would be lost.
	void SetUp() override { Hooks::Named["Dialog Backdrop"] = &Backdrop; }

	// Frames until the running transition is over.
	void SettleTransition()
	{
		// The limit of 200 frames, 3.125 s, lets a transition that never ends fail the test's
		// checks instead of hanging it.
		for (int i = 0; i < 200 && Rig.Box->TransitionTimer > 0.0f; ++i)
			Rig.Frames(1, Frame);
	}

	// The player's close control: while the main text is not wholly shown it advances, else it closes.
	void PlayerClose()
	{
		// Follows the Cancel branch of dialogtest::DrivePlayer without input or cues, so the tests
		// need no control set up.
		NDialogConsumerComponent* box = Rig.Box;
		if (box->RevealedCount < box->MainText.GetPercLength())
		{
			if (box->CanAdvanceDialog())
				(void)box->AdvanceDialog(false);
		}
		else if (box->CanCloseDialog())
		{
			box->TryCloseDialog();
		}
	}

	// Declared first so that it outlives the box, which looks it up when it goes.
	NDialogBackdrop Backdrop{EEnforcement_None};
	DialogRig Rig;
};

std::string Repeat(char c, int n)
{
	// n must not be negative: the cast would turn it into a huge length.
	return std::string(static_cast<size_t>(n), c);
}
} // namespace

TEST_F(DialogBoxTest, ASingleSpaceOpensWhollyRevealed)
{
	Rig.Load({Block("Tree", {}, {Say(" ")})});
	ASSERT_TRUE(Rig.Open());
	// No frame has run yet: the page counts as shown from the moment it opens, while the opening
	// transition is still under way.
	EXPECT_EQ(Rig.Box->RevealedCount, 1);
	EXPECT_FLOAT_EQ(Rig.Box->RevealPosition, 1.0f);
	EXPECT_EQ(Rig.Box->TransitionKind, NDialogConsumerComponent::Transition_Opening);
}

TEST_F(DialogBoxTest, TextRevealsAt64CharactersASecondThenLocksInputBriefly)
{
	const std::string text = Repeat('a', 20);
	Rig.Load({Block("Tree", {}, {Say(text.c_str())})});
	ASSERT_TRUE(Rig.Open());
	SettleTransition();
	EXPECT_LE(Rig.Box->TransitionTimer, 0.0f);
	// Counted from here rather than from zero, so the check holds whatever was revealed by the end
	// of the transition. Cues recorded up to now are dropped for the same reason.
	const int start = Rig.Box->RevealedCount;
	Hooks::Cues.clear();
	Rig.Frames(10, Frame);
	EXPECT_EQ(Rig.Box->RevealedCount, start + 10) << "one character per 1/64 s";
	EXPECT_EQ(Hooks::Cues, std::vector<int>(10, DialogCue_Reveal));
	for (int i = 0; i < 20 && Rig.Box->RevealedCount < 20; ++i)
		Rig.Frames(1, Frame);
	EXPECT_EQ(Rig.Box->RevealedCount, 20);
	EXPECT_EQ(Hooks::Cues.back(), DialogCue_RevealDone);
	EXPECT_EQ(std::count(Hooks::Cues.begin(), Hooks::Cues.end(), DialogCue_RevealDone), 1);
	EXPECT_GE(Rig.Box->InputLock, 0.0f);
	// Seven frames are 7 / 64 = 0.109 s, just past the lock; six would be 0.094 s and still inside
	// it.
	Rig.Frames(7, Frame);
	EXPECT_TRUE(Rig.Box->CanAdvanceDialog()) << "the 0.1 s lock has run out";
	EXPECT_TRUE(Rig.Box->CanCloseDialog());
}

TEST_F(DialogBoxTest, AdvancingWhileRevealingCompletesThePageAndLocksAdvancingAndClosing)
{
	// The second node gives the dialog somewhere to go, so the unchanged text at the end proves
	// that the first advance only completed the page.
	Rig.Load({Block("Tree", {}, {Say(Repeat('b', 40).c_str()), Say("next")})});
	ASSERT_TRUE(Rig.Open());
	SettleTransition();
	Rig.Frames(2, Frame);
	ASSERT_LT(Rig.Box->RevealedCount, 40);
	Hooks::Cues.clear();
	// Completing a page returns true although the node stays the same; false is left for a dialog
	// that closes.
	EXPECT_TRUE(Rig.Box->AdvanceDialog(true));
	EXPECT_EQ(Rig.Box->RevealedCount, 40);
	EXPECT_EQ(Hooks::Cues, std::vector<int>{DialogCue_RevealDone});
	EXPECT_FALSE(Rig.Box->CanAdvanceDialog());
	EXPECT_FALSE(Rig.Box->CanCloseDialog());
	Rig.Frames(6, Frame);
	EXPECT_FALSE(Rig.Box->CanAdvanceDialog()) << "0.094 s later";
	Rig.Frames(1, Frame);
	EXPECT_TRUE(Rig.Box->CanAdvanceDialog()) << "0.109 s later";
	EXPECT_EQ(Rig.Shown(), Repeat('b', 40)) << "the node did not change";
}

TEST_F(DialogBoxTest, ACloseRequestBeforeTheTextIsWhollyShownAdvances)
{
	Rig.Load({Block("Tree", {}, {Say("hello there")})});
	ASSERT_TRUE(Rig.Open());
	SettleTransition();
	ASSERT_LT(Rig.Box->RevealedCount, 11);
	PlayerClose();
	EXPECT_EQ(Rig.Box->RevealedCount, 11) << "the page completed";
	EXPECT_FALSE(Rig.Box->bClosing);
	// Completing the page locked the input, so without these frames CanCloseDialog would refuse
	// the second request.
	Rig.Frames(7, Frame);
	PlayerClose();
	EXPECT_TRUE(Rig.Box->bClosing) << "wholly shown: the request closes";
	// The text is emptied as soon as closing begins, but the provider is let go only when the
	// transition has ended.
	EXPECT_TRUE(Rig.Box->MainText.IsEmpty());
	SettleTransition();
	EXPECT_FALSE(Rig.Box->bClosing) << "EndCloseDialog ran when the close transition ended";
	EXPECT_EQ(Rig.Box->GetProvider(), nullptr);
}

TEST_F(DialogBoxTest, EightOptionsScrollFiveRowsAndWrap)
{
	// The options stand before the node they are shown with: they appear once the dialog has
	// advanced from A to B.
	Rig.Load({Block("Tree", {},
	                {Say("A"), Choice("o0"), Choice("o1"), Choice("o2"), Choice("o3"), Choice("o4"), Choice("o5"),
	                 Choice("o6"), Choice("o7"), Say("B")})});
	ASSERT_TRUE(Rig.Open());
	// Marks the one-character page as wholly shown without running frames. Otherwise AdvanceDialog
	// would complete the page instead of moving to the next node.
	Rig.Box->RevealedCount = 1;
	ASSERT_TRUE(Rig.Box->AdvanceDialog(true));
	EXPECT_EQ(Rig.Box->GetNumOptions(), 8);
	EXPECT_EQ(Rig.Box->SelectedOption, 0);
	EXPECT_FALSE(Rig.Box->MoveSelectedOption(1)) << "nothing moves while the text reveals";
	Rig.Box->RevealedCount = 1;
	for (int i = 0; i < 7; ++i)
		ASSERT_TRUE(Rig.Box->MoveSelectedOption(1));
	// The window of five rows follows the selection: with option 7 in the last row the first row
	// is 7 - 4 = 3. Wrapping to option 0 takes the window back to 0, and stepping back from there
	// restores 7 and 3.
	EXPECT_EQ(Rig.Box->SelectedOption, 7);
	EXPECT_EQ(Rig.Box->FirstVisibleOption, 3);
	ASSERT_TRUE(Rig.Box->MoveSelectedOption(1));
	EXPECT_EQ(Rig.Box->SelectedOption, 0);
	EXPECT_EQ(Rig.Box->FirstVisibleOption, 0);
	ASSERT_TRUE(Rig.Box->MoveSelectedOption(-1));
	EXPECT_EQ(Rig.Box->SelectedOption, 7);
	EXPECT_EQ(Rig.Box->FirstVisibleOption, 3);
}

TEST_F(DialogBoxTest, AHiddenLastOptionAnswersACloseAndAHiddenDefaultIsClamped)
{
	Rig.Load({Block(
	    "Tree", {},
	    {Say("A"), Choice("stay"), Choice("go", {{"Hidden", "true"}, {"Default", "true"}}, {Say("went")}), Say("B")})});
	ASSERT_TRUE(Rig.Open());
	Rig.Box->RevealedCount = 1;
	ASSERT_TRUE(Rig.Box->AdvanceDialog(true));
	// The provider counts the hidden option, so its default is index 1, while the box offers one
	// option and clamps the selection to 0.
	EXPECT_EQ(Rig.Provider->defaultOption, 1);
	EXPECT_EQ(Rig.Box->GetNumOptions(), 1);
	EXPECT_EQ(Rig.Box->SelectedOption, 0) << "the hidden default is not selectable";
	// Clears what would hold a close back, the unfinished text and the running transition, so the
	// request reaches the hidden option.
	Rig.Box->RevealedCount = 1;
	Rig.Box->TransitionTimer = 0.0f;
	Rig.Box->TryCloseDialog();
	// The close request took the hidden last option, so its child node shows and the box stays
	// open.
	EXPECT_EQ(Rig.Shown(), "went");
	EXPECT_FALSE(Rig.Box->bClosing);
}

TEST_F(DialogBoxTest, NoSelectOptionsCannotBeAdvancedAndAltBlocksNothingWithoutInput)
{
	Rig.Load({Block("Tree", {}, {Say("A"), Choice("locked", {{"NoSelect", "true"}}), Choice("free"), Say("B")})});
	ASSERT_TRUE(Rig.Open());
	Rig.Box->RevealedCount = 1;
	ASSERT_TRUE(Rig.Box->AdvanceDialog(true));
	// With the transition and the input lock out of the way, the refusal below comes from the
	// selected option, "locked", which stands first.
	Rig.Box->TransitionTimer = 0.0f;
	Rig.Box->InputLock = -1.0f;
	EXPECT_FALSE(Rig.Box->CanAdvanceDialog());
	// The selection moves only once the text is shown. On "free" the advance is allowed again.
	Rig.Box->RevealedCount = 1;
	ASSERT_TRUE(Rig.Box->MoveSelectedOption(1));
	EXPECT_TRUE(Rig.Box->CanAdvanceDialog());
}

TEST_F(DialogBoxTest, GameTimeStandsStillWhileTextShowsOrCloses)
{
	Rig.Load({Block("Tree", {}, {Say("A")})});
	// Render is what reports the time factor to the host, so it is called once before the dialog
	// opens to record the normal factor of 1.
	Rig.Box->Render();
	EXPECT_FLOAT_EQ(Hooks::Dilation["DialogTimeDilation"], 1.0f);
	ASSERT_TRUE(Rig.Open());
	Rig.Frames(1, Frame);
	EXPECT_FLOAT_EQ(Hooks::Dilation["DialogTimeDilation"], 0.0f);
	Rig.Box->BeginCloseDialog();
	Rig.Box->Render();
	EXPECT_FLOAT_EQ(Hooks::Dilation["DialogTimeDilation"], 0.0f) << "closing";
	// The end of the transition does not by itself settle the check: the Render after it reports
	// the factor of 1 again.
	SettleTransition();
	Rig.Box->Render();
	EXPECT_FLOAT_EQ(Hooks::Dilation["DialogTimeDilation"], 1.0f);
}

TEST_F(DialogBoxTest, ABoxWhoseProviderIsGoneClosesAndStillRunsItsDeferredActions)
{
	Rig.Load({Block("Tree", {}, {Say("A")})});
	ASSERT_TRUE(Rig.Open());
	Rig.Box->DeferredActions.push(NString("rec later"));
	// The speaker goes while the box is still connected to its provider. The rig's pointers are
	// nulled so that its destructor does not delete the entity twice.
	delete Rig.Speaker;
	Rig.Speaker = nullptr;
	Rig.Provider = nullptr;
	EXPECT_EQ(Rig.Box->GetNumOptions(), 0);
	EXPECT_EQ(Rig.Box->GetOptions().Count, 0u);
	// With the page marked as shown, the advance needs the provider; finding none, it returns
	// false and starts closing.
	Rig.Box->RevealedCount = 1;
	EXPECT_FALSE(Rig.Box->AdvanceDialog(true));
	EXPECT_TRUE(Rig.Box->bClosing);
	// Called directly instead of waiting for the transition. It runs the queued action, which the
	// log records with its words joined by a bar.
	Rig.Box->EndCloseDialog();
	EXPECT_EQ(entitytest::ActionLog::Texts(), std::vector<std::string>{"rec|later"});
}
