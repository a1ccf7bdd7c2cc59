// "initdialog" opening a dialog between a speaker and a box, and the sounds the box and the verb play.
#include <string>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "DialogTestSupport.h"
#include "audio/NAudioMgr.h"
#include "audio/NSound.h"
#include "data/NStreamMgr.h"
#include "entity/NLogicCore.h"
#include "support/TestSupport.h"
#include "ui/NDialogBackdrop.h"

using dialogtest::Block;
using dialogtest::DialogRig;
using dialogtest::Hooks;
using dialogtest::Say;

namespace
{
// "Throw" and "Talky" registered from a short generated sound, on a fresh audio manager.
class DialogSoundsTest : public testing::Test
{
protected:
	// The folder must be a stream source before LoadSound can find the file. Both names share one
	// wave file, and a failed cast leaves a null pointer, which is why tests assert the sound
	// before using it.
	void SetUp() override
	{
		Dir.Write("blip.wav", audiotest::WaveBytes16(audiotest::Sine(2205, 880.0, 6000.0)));
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		NAudioMgr* audio = NAudioMgr::GetInstance();
		Throw = dynamic_cast<NSound*>(audio->LoadSound("blip.wav", NHashedString("Throw"), gNullStr, false));
		Talky = dynamic_cast<NSound*>(audio->LoadSound("blip.wav", NHashedString("Talky"), gNullStr, false));
	}

	// Takes the last entry of the instance list. The result -1 means the sound is missing or has
	// no instance, so it cannot be mistaken for one of the expected volumes.
	float LastVolume(NSound* sound) const
	{
		return sound != nullptr && sound->instances.Count != 0
		           ? sound->instances.Data[sound->instances.Count - 1]->volume
		           : -1.0f;
	}

	// Members are destroyed in reverse order, so the audio fixture goes before the folder that
	// holds its wave file.
	testsupport::TempDir Dir;
	audiotest::FreshAudio Fresh;
	// These only point at what LoadSound returned; the fixture never deletes them.
	NSound* Throw = nullptr;
	NSound* Talky = nullptr;
};
} // namespace

TEST_F(DialogSoundsTest, InitDialogOpensSelfsProviderInOthersBoxWithItsCueAndSound)
{
	ASSERT_NE(Throw, nullptr);
	DialogRig rig(true);
	rig.Load({Block("Tree", {}, {Say("Hello")})});
	NLogicCore::Action(NString("initdialog"), rig.Speaker->GetHandle(), rig.Player->GetHandle());
	EXPECT_STREQ(rig.Box->MainText.getString(), "Hello");
	// The link is kept on both sides: the provider knows its box as consumer, and the box knows
	// its provider.
	EXPECT_EQ(rig.Provider->consumer, rig.Box->GetHandle());
	EXPECT_EQ(rig.Box->Provider, rig.Provider->GetHandle());
	EXPECT_EQ(Hooks::Cues, std::vector<int>{DialogCue_Open});
	EXPECT_FLOAT_EQ(LastVolume(Throw), 0.45f);

	// A speaker without a provider, or a partner without a box, opens nothing.
	Hooks::Cues.clear();
	// The same two entities with their roles swapped. The cue list was emptied just before, so any
	// cue found now would come from this call.
	NLogicCore::Action(NString("initdialog"), rig.Player->GetHandle(), rig.Speaker->GetHandle());
	EXPECT_TRUE(Hooks::Cues.empty());
}

TEST_F(DialogSoundsTest, RevealingFramesPlayTalkyAtItsVolumeWhenItPlays)
{
	ASSERT_NE(Talky, nullptr);
	DialogRig rig;
	// A local object is registered by its address in a shared table, so the entry has to be
	// removed before the test returns.
	NDialogBackdrop backdrop(EEnforcement_None);
	Hooks::Named["Dialog Backdrop"] = &backdrop;
	rig.Load({Block("Tree", {}, {Say("Talking a while")})});
	ASSERT_TRUE(rig.Open());
	// The limit of 100 frames, about 1.6 seconds, keeps a transition that never finishes from
	// hanging the test.
	for (int i = 0; i < 100 && rig.Box->TransitionTimer > 0.0f; ++i)
		rig.Frames(1, 1.0f / 64.0f);
	ASSERT_GT(Talky->instances.Count, 0u);
	EXPECT_FLOAT_EQ(LastVolume(Talky), 0.65f);
	// Plays refused within 0.05 s return nothing, and nothing is set on them.
	rig.Frames(3, 1.0f / 64.0f);
	// Three frames of 1/64 s add up to about 0.047 s, which stays inside that window.
	EXPECT_FLOAT_EQ(LastVolume(Talky), 0.65f);
	Hooks::Named.clear();
}

// Uses no sound fixture, so nothing registers "Talky" on the fresh audio manager and the reveal
// has to cope with a missing sound.
TEST(DialogVerbsTest, AnUnregisteredTalkyIsSkipped)
{
	audiotest::FreshAudio fresh;
	DialogRig rig;
	NDialogBackdrop backdrop(EEnforcement_None);
	Hooks::Named["Dialog Backdrop"] = &backdrop;
	rig.Load({Block("Tree", {}, {Say("quiet")})});
	ASSERT_TRUE(rig.Open());
	rig.Frames(40, 1.0f / 64.0f);
	EXPECT_GT(rig.Box->RevealedCount, 0) << "the reveal went on without the sound";
	Hooks::Named.clear();
}

// Both actions sit below A, so they are queued when the walk leaves A and run when the dialog
// closes. The first one reopens the dialog while the second is still waiting, and that second
// action must still run exactly once.
TEST(DialogVerbsTest, ADeferredInitDialogReopensAndItsOwnDeferredActionWaitsForTheNextClose)
{
	DialogRig rig(true);
	rig.Load({Block("Tree", {},
	                {Say("A", {},
	                     {Block("Action", {{"Text", "initdialog"}, {"Defer", "true"}}),
	                      Block("Action", {{"Text", "rec queued"}, {"Defer", "true"}})}),
	                 Say("B")})});
	NLogicCore::Action(NString("initdialog"), rig.Speaker->GetHandle(), rig.Player->GetHandle());
	ASSERT_STREQ(rig.Box->MainText.getString(), "A");
	// "A" is one character long, so a count of 1 means wholly revealed and the next advance moves
	// on in the tree.
	rig.Box->RevealedCount = 1;
	ASSERT_TRUE(rig.Box->AdvanceDialog(true));
	ASSERT_EQ(rig.Box->DeferredActions.Count, 2u);
	rig.Box->RevealedCount = 1;
	// Nothing follows B, so the advance reports the end. The queued actions still wait for
	// EndCloseDialog.
	EXPECT_FALSE(rig.Box->AdvanceDialog(true));
	rig.Box->EndCloseDialog();
	EXPECT_STREQ(rig.Box->MainText.getString(), "A") << "the deferred initdialog opened the dialog again";
	EXPECT_EQ(entitytest::ActionLog::Texts(), std::vector<std::string>{"rec|queued"})
	    << "the first close ran its two actions once each";
	EXPECT_EQ(rig.Box->DeferredActions.Count, 0u) << "the new opening's actions are queued by its own walk";
	rig.Box->RevealedCount = 1;
	ASSERT_TRUE(rig.Box->AdvanceDialog(true));
	EXPECT_EQ(rig.Box->DeferredActions.Count, 2u) << "and wait for the next close";
}

// The action stands before A, so it is reached while the opening walk is still under way. The
// nested opening must be refused with one error, or it would replace the tree being walked.
TEST(DialogVerbsTest, AnActionReopeningTheDialogDuringItsWalkIsRefused)
{
	DialogRig rig(true);
	rig.Load({Block("Tree", {}, {Block("Action", {{"Text", "initdialog"}}), Say("A"), Say("B")})});
	std::string log;
	log = entitytest::LoggedDuring(
	    [&] { NLogicCore::Action(NString("initdialog"), rig.Speaker->GetHandle(), rig.Player->GetHandle()); });
	EXPECT_STREQ(rig.Box->MainText.getString(), "A") << "the walk went on in its own tree";
	EXPECT_EQ(entitytest::CountOf(log, "Dev Error: "), 1u) << log;
	bool returned = false;
	StackedTemplate restored;
	// The next advance reaches B, which shows that the first walk kept its place.
	EXPECT_TRUE(rig.Provider->AdvanceDialog(-1, false, returned, restored, false, false));
	EXPECT_EQ(rig.Shown(), "B");
}
