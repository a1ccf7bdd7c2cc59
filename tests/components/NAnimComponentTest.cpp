/*
 * Drives animation sequences by hand and checks the frame chosen, the notifies fired, the
 * attachment points made active and the matrices produced. The fixture builds sequences in code,
 * with a notify text at every begin and end, so that the action log shows the order in which a
 * step walks through the frames. Tests then call Advance on a sequence, or DoAnimUpdate on the
 * component, which picks the top sequence by priority. Later tests go through definition nodes,
 * saved data and action texts instead. The action log and the list of asked points are global and
 * must be cleared before use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/NAnimComponent.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "entity/EntityTestSupport.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefinitionApplicator.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "support/LogCapture.h"

using entitytest::ActionLog;
using entitytest::ActionNode;
using entitytest::Node;
using entitytest::With;

namespace
{

// Every attachment point that becomes active asks the entity query (its template sets
// QueryCallback); the names asked for, in order, show which frames' points were updated.
std::vector<std::string> gPointsAsked;
// The query list takes a plain function pointer with no room for a test object, so the names go
// into a global vector.
NString RecordPoint(NEntity*, NHashedString sequence)
{
	gPointsAsked.push_back(sequence.getString());
	return NString("");
}

// The text is kept as an action inside the notify node and runs when the notify fires. The log
// gives its words back joined by bars: "begin Run 0" is read as "begin|Run|0".
NDefFileNode Notify(const char* name, const std::string& text)
{
	return With(Node(name), {ActionNode(text.c_str())});
}

// Holds one entity with one animation component. Tables is declared before Entity, so it is built
// first and destroyed last, and the logic tables outlast the entity whose notifies use them.
class AnimTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NLogicApplicator::AddActionCallback(&ActionLog::Callback);
		// The log and the point list outlive a single test, so entries left by an earlier one
		// would break the exact comparisons below.
		ActionLog::Entries.clear();
		gPointsAsked.clear();
		Anim = Entity.AddComponent<NAnimComponent>();
	}

	// A sequence of the weights' frames over the duration, added to the component and sorted in;
	// frame i begins with "begin <name> i", ends with "end <name> i" and holds the point "P<i>",
	// the sequence ends with "seqend <name>".
	NAnimSequence* AddSequence(const char* name, std::vector<float> weights, float duration, bool loop = false,
	                           float priority = 0.0f)
	{
		NAnimSequence* seq = new NAnimSequence(Anim, NHashedString(name));
		seq->Duration = duration;
		seq->Loop = loop;
		seq->Priority = priority;
		for (size_t i = 0; i < weights.size(); ++i)
		{
			NAnimFrame* frame = new NAnimFrame;
			frame->DurWeight = weights[i];
			frame->OnBegin.push(Notify("OnBegin", "begin " + std::string(name) + " " + std::to_string(i)));
			frame->OnEnd.push(Notify("OnEnd", "end " + std::string(name) + " " + std::to_string(i)));
			NAttachmentPointInstance point;
			point.Template.Name = NHashedString(("P" + std::to_string(i)).c_str());
			point.Template.AutoSpawn = NHashedString("");
			point.Template.QueryCallback = true;
			frame->Attachments.push(point);
			seq->Frames.push(frame);
			// Frames are pushed by hand here, so the sum has to be kept in step with them. Weights
			// {1, 3} sum to 4, which gives frame 0 a quarter of the duration.
			seq->TotalWeight += weights[i];
		}
		seq->OnEnd.push(Notify("OnEnd", "seqend " + std::string(name)));
		seq->OnBegin.push(Notify("OnBegin", "seqbegin " + std::string(name)));
		Anim->Sequences.push(seq);
		// Sorting follows each push because the order decides which sequence is on top: higher
		// priorities go to the end. Indices may shift, but the array holds pointers, so the
		// returned pointer stays usable.
		QuickSort(Anim->Sequences.Data, Anim->Sequences.Count, &NAnimComponent::SortSequences, nullptr);
		return seq;
	}

	// Without this call gPointsAsked stays empty, whatever points become active.
	void ListenToPoints() { Anim->AttachmentEntityQuery.Functions.push(&RecordPoint); }

	entitytest::LogicTables Tables;
	NEntity Entity{EEnforcement_None};
	NAnimComponent* Anim = nullptr;
};

std::vector<std::string> Texts()
{
	return ActionLog::Texts();
}

// The active point names in order.
std::vector<std::string> ActivePoints(NAnimComponent* anim)
{
	std::vector<std::string> out;
	for (uint32_t i = 0; i < anim->ActiveAttachments.Count; ++i)
		out.push_back(anim->ActiveAttachments.Data[i].Template.Name.getString());
	return out;
}

} // namespace

TEST_F(AnimTest, TheFrameFollowsTheWeightedPosition)
{
	// Four equal weights over one second give each frame 0.25. The upper edge belongs to the
	// earlier frame: 0.25 is still frame 0 and 0.26 is frame 1. Past the end, a sequence that does
	// not loop holds its last frame.
	NAnimSequence* even = AddSequence("Even", {1, 1, 1, 1}, 1.0f);
	struct Case
	{
		float Position;
		int Frame;
	};
	for (const Case& c :
	     {Case{0.0f, 0}, Case{0.25f, 0}, Case{0.26f, 1}, Case{0.5f, 1}, Case{0.75f, 2}, Case{1.0f, 3}, Case{1.5f, 3}})
	{
		even->Position = c.Position;
		EXPECT_EQ(even->GetCurrFrameNum(false), c.Frame) << c.Position;
	}
	// A loop is not folded above its end: 1.5 answers frame 0, where folding to 0.5 would answer
	// frame 1. Below zero it is folded: -0.1 becomes 0.9, which lies in frame 3.
	even->Loop = true;
	even->Position = 1.5f;
	EXPECT_EQ(even->GetCurrFrameNum(false), 0) << "past the end of a loop";
	even->Position = -0.1f;
	EXPECT_EQ(even->GetCurrFrameNum(false), 3) << "below 0 a loop adds a duration";

	// Frame 0 has 1 of 4 weight parts, so it ends at 2.0 * 1 / 4 = 0.5, edge included.
	NAnimSequence* uneven = AddSequence("Uneven", {1, 3}, 2.0f);
	uneven->Position = 0.5f;
	EXPECT_EQ(uneven->GetCurrFrameNum(false), 0);
	uneven->Position = 0.51f;
	EXPECT_EQ(uneven->GetCurrFrameNum(false), 1);

	// With no frames, or no weight to divide by, there is no current frame and the answer is -1.
	// Callers must check for it before they index Frames.
	NAnimSequence* empty = AddSequence("Empty", {}, 1.0f);
	EXPECT_EQ(empty->GetCurrFrameNum(false), -1);
	NAnimSequence* weightless = AddSequence("Weightless", {0, 0}, 1.0f);
	EXPECT_EQ(weightless->GetCurrFrameNum(false), -1);
}

TEST_F(AnimTest, FarNegativePositionsAndEmptyDurationsStillFindAFrame)
{
	NAnimSequence* seq = AddSequence("Loop", {1, 1, 1, 1}, 1.0f, true);
	// At this size adding a duration of 1 does not change a float, so repeated adding would never
	// reach zero. For -2.1 the fold adds three durations.
	seq->Position = -1e30f;
	EXPECT_GE(seq->GetCurrFrameNum(false), 0) << "folded in one step";
	seq->Position = -2.1f;
	EXPECT_EQ(seq->GetCurrFrameNum(false), 3) << "-2.1 folds to 0.9";
	// A duration of zero or less cannot be used to fold a negative position, so the lookup has to
	// settle on frame 0 without trying.
	seq->Duration = 0.0f;
	seq->Position = -1.0f;
	EXPECT_EQ(seq->GetCurrFrameNum(false), 0) << "a zero duration shows the first frame";
	seq->Duration = -1.0f;
	EXPECT_EQ(seq->GetCurrFrameNum(false), 0) << "a negative duration too";
}

TEST_F(AnimTest, AStepPastSeveralFramesWalksEachInOrder)
{
	NAnimSequence* seq = AddSequence("Run", {1, 1, 1, 1}, 1.0f);
	seq->bPlaying = true;
	seq->Position = 0.1f;
	ListenToPoints();
	// Points already active stay; begin with frame 0's.
	seq->UpdateAttachmentsForFrame(seq->Frames.Data[0]->Attachments, true);
	ActionLog::Entries.clear();
	gPointsAsked.clear();
	// The position goes from 0.1 in frame 0 to 0.8 in frame 3. Frame 0 only ends and frame 3 only
	// begins, while frames 1 and 2, which are passed over, log their end before their begin.
	seq->Advance(0.7f, true, false);
	EXPECT_EQ(Texts(), (std::vector<std::string>{"end|Run|0", "end|Run|1", "begin|Run|1", "end|Run|2", "begin|Run|2",
	                                             "begin|Run|3"}));
	EXPECT_EQ(gPointsAsked.size(), 3u) << "points 1, 2 and 3 became active one after another";
	// Each entered frame replaces the active points of the one before, so only the last frame's
	// point is left although three were asked for.
	EXPECT_EQ(ActivePoints(Anim), (std::vector<std::string>{"P3"}));
	EXPECT_NEAR(seq->Position, 0.8f, 1e-6f);
	EXPECT_NEAR(seq->LastStep, 0.7f, 1e-6f);
}

TEST_F(AnimTest, TheEndWrapsALoopAndStopsTheRest)
{
	NAnimSequence* loop = AddSequence("Loop", {1, 1, 1, 1}, 1.0f, true);
	loop->bPlaying = true;
	loop->Position = 0.9f;
	// 0.9 + 0.2 = 1.1 passes the end and wraps to 0.1. The frame change from 3 to 0 is notified
	// first and the sequence's own end last.
	loop->Advance(0.2f, true, false);
	EXPECT_EQ(Texts(), (std::vector<std::string>{"end|Loop|3", "begin|Loop|0", "seqend|Loop"}));
	EXPECT_NEAR(loop->Position, 0.1f, 1e-6f);
	EXPECT_TRUE(loop->bPlaying);

	ActionLog::Entries.clear();
	NAnimSequence* once = AddSequence("Once", {1, 1, 1, 1}, 1.0f);
	once->bPlaying = true;
	once->Position = 0.9f;
	// The same step without a loop stops the sequence and rewinds it to 0. LastStep still keeps
	// the full 0.2, so it tells how far the step went, not where the position ended.
	once->Advance(0.2f, true, false);
	EXPECT_EQ(Texts(), (std::vector<std::string>{"seqend|Once"})) << "frame 3 stays, so no frame notify";
	EXPECT_FALSE(once->bPlaying);
	EXPECT_EQ(once->Position, 0.0f);
	EXPECT_NEAR(once->LastStep, 0.2f, 1e-6f);

	ActionLog::Entries.clear();
	loop->Position = 0.0f;
	// 2.5 durations pass the end twice and leave 0.5, yet the sequence end is notified once.
	// Anything counting loops by that notify would miss one here.
	loop->Advance(2.5f, true, false);
	EXPECT_EQ(ActionLog::Entries.back().tokens, "seqend|Loop");
	const std::vector<std::string> texts = Texts();
	EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("seqend|Loop")), 1) << "one end per call";
	EXPECT_NEAR(loop->Position, 0.5f, 1e-6f);

	// A huge position (a saved one, or a huge rate) folds in one step instead of counting down.
	loop->Position = 3.0e9f;
	loop->Advance(0.0f, true, false);
	EXPECT_GE(loop->Position, 0.0f);
	EXPECT_LT(loop->Position, 1.0f);
	// 1e38 * 10 is beyond the largest float, about 3.4e38, so the step becomes infinite and has no
	// remainder to fold. The position must still come out as a usable number.
	loop->Rate = 1e38f;
	loop->Advance(10.0f, true, false);
	EXPECT_EQ(loop->Position, 0.0f) << "a step past the float range starts over";
}

TEST_F(AnimTest, BelowTheTopOnlyThePositionMoves)
{
	NAnimSequence* seq = AddSequence("Under", {1, 1}, 1.0f);
	seq->bPlaying = true;
	// The second argument tells whether the sequence is on top. When it is false, neither the
	// notifies nor the end handling run, so the position reaches 1.5 on a duration of 1.
	seq->Advance(1.5f, false, false);
	EXPECT_TRUE(Texts().empty());
	EXPECT_TRUE(seq->bPlaying);
	EXPECT_NEAR(seq->Position, 1.5f, 1e-6f) << "runs past its end";
	// Even a step of zero handles the overdue end, so a sequence that ran out while covered stops
	// as soon as it is on top.
	seq->Advance(0.0f, true, false);
	EXPECT_FALSE(seq->bPlaying) << "on top its first advance stops it";
	EXPECT_EQ(Texts().back(), "seqend|Under");
}

TEST_F(AnimTest, FrameZeroIsEnteredFromRestAndRateZeroKeepsIt)
{
	NAnimSequence* seq = AddSequence("Rest", {1, 1}, 1.0f);
	seq->bPlaying = true;
	seq->Advance(0.0f, true, false);
	// Position 0 counts as not yet entered, so each zero step from there fires the begin of frame
	// 0 again.
	seq->Advance(0.0f, true, false);
	EXPECT_EQ(Texts(), (std::vector<std::string>{"begin|Rest|0", "begin|Rest|0"})) << "at rest 0 enters anew";
	ActionLog::Entries.clear();
	seq->Position = 0.2f;
	seq->Rate = 0.0f;
	// Rate 0 turns the full second into a step of 0, and 0.2 lies inside frame 0, so nothing is
	// notified. The third argument reports that the top sequence changed, which updates the points
	// even without a frame change.
	seq->Advance(1.0f, true, true);
	EXPECT_TRUE(Texts().empty());
	EXPECT_EQ(seq->LastStep, 0.0f);
	EXPECT_EQ(ActivePoints(Anim), (std::vector<std::string>{"P0"})) << "a top change refreshes the points";

	// Backward on a loop: from frame 1 (of 4) to frame 0 walks forward around the end.
	NAnimSequence* back = AddSequence("Back", {1, 1, 1, 1}, 1.0f, true);
	back->Position = 0.6f;
	back->Rate = -1.0f;
	ActionLog::Entries.clear();
	// 0.6 lies in frame 2 and 0.6 - 0.2 = 0.4 in frame 1. The walk only goes upward, so it visits
	// 3 and 0 before it reaches 1, and no sequence end is logged.
	back->Advance(0.2f, true, false);
	EXPECT_EQ(Texts(), (std::vector<std::string>{"end|Back|2", "end|Back|3", "begin|Back|3", "end|Back|0",
	                                             "begin|Back|0", "begin|Back|1"}));
	EXPECT_NEAR(back->Position, 0.4f, 1e-6f);
}

TEST_F(AnimTest, JumpModeReadsTheVerticalSpeed)
{
	NAnimSequence* seq = AddSequence("Jump", {1, 1, 1}, 5.0f);
	seq->Jump = true;
	// 4.9 of 5 seconds is in the last third, hence frame 2 as long as there is no speed to read.
	seq->Position = 4.9f;
	EXPECT_EQ(seq->GetCurrFrameNum(false), 2) << "without physics the stored position counts";
	NSpatialComponent* spatial = Entity.AddComponent<NSpatialComponent>();
	NPhysicsComponent* physics = Entity.AddComponent<NPhysicsComponent>();
	physics->CANON_JUMP_UP = 300.0f;
	struct Case
	{
		float Up;
		int Frame;
	};
	// 600 split in three: [0, 200], (200, 400], (400, 600].
	for (const Case& c : {Case{300.0f, 0}, Case{0.0f, 1}, Case{-300.0f, 2}, Case{900.0f, 0}, Case{-900.0f, 2}})
	{
		// The place within the span of 600 is the take-off speed minus the upward speed: 300 gives
		// 0, 0 gives 300 and -300 gives 600. Speeds outside that range stay on the first or last
		// frame: 900 gives -600 and so frame 0.
		spatial->Game_Curr.Velocity = NVec3(0.0f, 0.0f, c.Up);
		EXPECT_EQ(seq->GetCurrFrameNum(false), c.Frame) << c.Up;
	}
	// The span is twice the take-off speed, so 0 and -5 leave nothing to divide into frames. The
	// velocity is still -900 from the last case, and even so the answer is frame 0, with Loop set.
	physics->CANON_JUMP_UP = 0.0f;
	seq->Loop = true;
	EXPECT_EQ(seq->GetCurrFrameNum(false), 0) << "no take-off speed";
	physics->CANON_JUMP_UP = -5.0f;
	EXPECT_EQ(seq->GetCurrFrameNum(false), 0) << "a negative take-off speed";
}

TEST_F(AnimTest, OnlyTheTopSequenceFiresAndTrumpStopRewindsSilently)
{
	NAnimSequence* low = AddSequence("Low", {1, 1}, 1.0f, true, 0.0f);
	NAnimSequence* high = AddSequence("High", {1, 1}, 1.0f, true, 5.0f);
	low->bPlaying = high->bPlaying = true;
	// Both sequences have two equal frames, so 0.6 crosses the middle in each. The lower one
	// changes frame too, but only the one with priority 5 may notify.
	Anim->DoAnimUpdate(0.6f);
	for (const std::string& text : Texts())
		EXPECT_EQ(text.find("Low"), std::string::npos) << text;
	EXPECT_NEAR(low->Position, 0.6f, 1e-6f) << "the lower one still advances";
	EXPECT_EQ(Anim->GetCurrSeq(), high);

	// With TrumpStop set, being below the top is enough to be stopped and rewound in the next
	// update. No end notify announces it, so logic that waits for one will not hear of this stop.
	low->TrumpStop = true;
	ActionLog::Entries.clear();
	Anim->DoAnimUpdate(0.1f);
	EXPECT_FALSE(low->bPlaying);
	EXPECT_EQ(low->Position, 0.0f);
	EXPECT_EQ(low->LastStep, 0.0f);
	for (const std::string& text : Texts())
		EXPECT_EQ(text.find("Low"), std::string::npos) << text;

	// With the higher one off, the lower one becomes the top and its TrumpStop has no effect.
	high->bPlaying = false;
	low->bPlaying = true;
	Anim->DoAnimUpdate(0.1f);
	EXPECT_TRUE(low->bPlaying) << "on top a trump-stop sequence plays";
}

TEST_F(AnimTest, PlayAndStopKeepRatesPositionsAndTheIdle)
{
	NAnimSequence* idle = AddSequence("Idle", {1}, 1.0f, true, 0.0f);
	NAnimSequence* walk = AddSequence("Walk", {1, 1}, 1.0f, true, 1.0f);
	Anim->DefaultSeqName = NHashedString("Idle");
	idle->bPlaying = true;

	// The second argument asks for a restart from 0 and the third sets the rate. OnBegin fires
	// here because the sequence was not playing yet.
	Anim->Play(NHashedString("Walk"), false, 2.0f);
	EXPECT_EQ(walk->Rate, 2.0f);
	EXPECT_EQ(Texts().front(), "seqbegin|Walk");
	walk->Position = 0.3f;
	ActionLog::Entries.clear();
	Anim->Play(NHashedString("Walk"), false, 0.0f);
	EXPECT_EQ(walk->Rate, 2.0f) << "a rate of 0 keeps the rate";
	EXPECT_NEAR(walk->Position, 0.3f, 1e-6f) << "no restart keeps the position";
	EXPECT_TRUE(Texts().empty()) << "already playing: no OnBegin";

	// The idle is switched off by hand at 0.4, so that its return after the stop, and the position
	// it returns with, can be seen.
	idle->Position = 0.4f;
	idle->bPlaying = false;
	Anim->Stop(NHashedString("Walk"), false);
	EXPECT_TRUE(idle->bPlaying) << "nothing playing brings the idle back";
	EXPECT_NEAR(idle->Position, 0.4f, 1e-6f);
	EXPECT_TRUE(Texts().empty()) << "silently";

	Anim->Play(NHashedString("Walk"), true);
	EXPECT_EQ(walk->Position, 0.0f);
	Anim->SetRate(NHashedString("Walk"), -3.0f);
	EXPECT_EQ(walk->Rate, -3.0f);
	// The second argument narrows the question to the top sequence. Both are playing now, but Walk
	// has priority 1 and Idle 0, so Idle passes only the wider question.
	EXPECT_TRUE(Anim->IsPlayingSequence(NHashedString("Walk"), true));
	EXPECT_TRUE(Anim->IsPlayingSequence(NHashedString("Idle"), false));
	EXPECT_FALSE(Anim->IsPlayingSequence(NHashedString("Idle"), true));
	EXPECT_FALSE(Anim->IsPlayingSequence(NHashedString("Nope"), false));
	EXPECT_EQ(Anim->GetPlayingSequence(), NHashedString("Walk"));

	// Changing the idle stops the old one and takes its position from 0.4 back to 0.
	Anim->SetIdleAnim(NHashedString("Walk"));
	EXPECT_EQ(Anim->GetIdleAnim(), NHashedString("Walk"));
	EXPECT_FALSE(idle->bPlaying);
	EXPECT_EQ(idle->Position, 0.0f) << "the old idle is rewound";
}

TEST_F(AnimTest, StopAllSparesTheIdleAndTheHurtAnimation)
{
	NAnimSequence* idle = AddSequence("Idle", {1}, 1.0f, true, 0.0f);
	NAnimSequence* hurt = AddSequence("Hurt", {1}, 1.0f, true, 2.0f);
	NAnimSequence* walk = AddSequence("Walk", {1}, 1.0f, true, 1.0f);
	Anim->DefaultSeqName = NHashedString("Idle");
	NHealthComponent* health = Entity.AddComponent<NHealthComponent>();
	health->MyHurtAnim = NHashedString("Hurt");
	// The hurt sequence is spared only by name and state together: MyHurtAnim has to name it and
	// the state has to be stunned. Once the state is cleared below, StopAll treats it like the
	// others.
	health->MyHurtState = NHealthComponent::HURT_STUNNED;
	idle->bPlaying = hurt->bPlaying = walk->bPlaying = true;
	walk->Position = hurt->Position = 0.5f;

	Anim->StopAll(true);
	EXPECT_TRUE(idle->bPlaying);
	EXPECT_TRUE(hurt->bPlaying) << "hurt while stunned";
	EXPECT_FALSE(walk->bPlaying);
	EXPECT_EQ(walk->Position, 0.0f) << "reset rewinds";

	health->MyHurtState = NHealthComponent::HURT_NONE;
	Anim->StopAll(true);
	EXPECT_FALSE(hurt->bPlaying);
	EXPECT_TRUE(idle->bPlaying);

	walk->bPlaying = true;
	walk->Position = 0.5f;
	// Walk is itself stopped and then started again. As the flag is false, it carries on from 0.5
	// instead of jumping to its start.
	Anim->StopAllAndPlay(NHashedString("Walk"), false);
	EXPECT_TRUE(walk->bPlaying);
	EXPECT_NEAR(walk->Position, 0.5f, 1e-6f) << "without reset neither the stop nor the play rewinds";

	// The list protects sequences by name, so Walk keeps playing even though reset is asked for.
	NUtilVector<NHashedString> keep;
	keep.push(NHashedString("Walk"));
	Anim->StopAllExcept(keep, true);
	EXPECT_TRUE(walk->bPlaying);
}

TEST_F(AnimTest, ScrubbingFollowsTheFacedVelocity)
{
	// The long duration and the start at 50 used below keep each step far from both ends, so the
	// difference in position is the step itself with no wrap in it.
	NAnimSequence* seq = AddSequence("Scrub", {1, 1}, 100.0f, true);
	seq->Scrub = 32.0f;
	seq->ScrubX = 1.0f;
	seq->bPlaying = true;
	const float dt = 0.5f;
	// A scrubbed sequence is moved by velocity, not by time. With no velocity to read it stands
	// still rather than falling back to its rate.
	Anim->DoAnimUpdate(dt);
	EXPECT_EQ(seq->Position, 0.0f) << "no spatial component: no advance";

	NSpatialComponent* spatial = Entity.AddComponent<NSpatialComponent>();
	NFacingComponent* facing = Entity.AddComponent<NFacingComponent>();
	struct Case
	{
		int Facing;
		float Vx;
		float Step;
	};
	// The step is the speed along the facing, divided by Scrub, times the time: 64 / 32 * 0.5 = 1.
	// Moving left while facing left also counts as forward, and moving against the facing runs the
	// sequence backward.
	for (const Case& c :
	     {Case{NFacingComponent::Facing_Right, 64.0f, 2.0f * dt},
	      Case{NFacingComponent::Facing_Left, -64.0f, 2.0f * dt},
	      Case{NFacingComponent::Facing_Right, -64.0f, -2.0f * dt}, Case{NFacingComponent::Facing_Right, 0.0f, 0.0f}})
	{
		facing->Facing = c.Facing;
		spatial->Game_Curr.Velocity = NVec3(c.Vx, 0.0f, 0.0f);
		seq->Position = 50.0f;
		Anim->DoAnimUpdate(dt);
		EXPECT_NEAR(seq->Position - 50.0f, c.Step, 1e-5f) << c.Facing << " " << c.Vx;
	}

	// In this mode y counts against x: (10, 0) steps 10 * 0.5 / 32 = 0.15625 forward, (0, 10) the
	// same amount backward, and (10, 10) cancels to 0.
	seq->ScrubOmni = true;
	struct Omni
	{
		NVec3 V;
		float Step;
	};
	for (const Omni& c : {Omni{NVec3(0, 10, 0), -10.0f * dt / 32.0f}, Omni{NVec3(0, -10, 0), 10.0f * dt / 32.0f},
	                      Omni{NVec3(10, 0, 0), 10.0f * dt / 32.0f}, Omni{NVec3(10, 10, 0), 0.0f}})
	{
		spatial->Game_Curr.Velocity = c.V;
		seq->Position = 50.0f;
		Anim->DoAnimUpdate(dt);
		EXPECT_NEAR(seq->Position - 50.0f, c.Step, 1e-5f) << c.V.x << " " << c.V.y;
	}
}

TEST_F(AnimTest, MatricesOfTheCurrentFrame)
{
	EXPECT_EQ(Anim->GetTextureMatrix().m[0], 1.0f) << "no frame: identity";
	// With no frame to show, the x and y scales are zero, so a sprite drawn with this matrix
	// covers no area. The texture matrix needs no such care and stays the identity.
	const NMat4 collapsed = Anim->GetWorldMatrix();
	EXPECT_EQ(collapsed.m[0], 0.0f);
	EXPECT_EQ(collapsed.m[5], 0.0f);
	EXPECT_EQ(collapsed.m[10], 1.0f) << "x and y collapse";

	NAnimSequence* seq = AddSequence("Show", {1}, 1.0f, true);
	NAnimFrame* f = seq->Frames.Data[0];
	f->UVScaleX = 0.0625f;
	f->UVScaleY = 0.1875f;
	f->UVOffsetX = 0.125f;
	f->UVOffsetY = 0.5f;
	f->SpSclX = 16.0f;
	f->SpSclY = 24.0f;
	f->SpOffX = 3.0f;
	f->SpOffY = -2.0f;
	seq->bPlaying = true;
	// Elements 0 and 5 hold the x and y scale, elements 12 and 13 the x and y offset. The world
	// matrix below has the same layout.
	const NMat4 uv = Anim->GetTextureMatrix();
	EXPECT_FLOAT_EQ(uv.m[0], 0.0625f);
	EXPECT_FLOAT_EQ(uv.m[5], 0.1875f);
	EXPECT_FLOAT_EQ(uv.m[12], 0.125f);
	EXPECT_FLOAT_EQ(uv.m[13], 0.5f);
	NMat4 world = Anim->GetWorldMatrix();
	EXPECT_FLOAT_EQ(world.m[0], 16.0f);
	EXPECT_FLOAT_EQ(world.m[12], 3.0f);
	EXPECT_FLOAT_EQ(world.m[13], -2.0f);
	NFacingComponent* facing = Entity.AddComponent<NFacingComponent>();
	// Facing left flips the sign of the x offset alone. Code that needs the picture itself
	// mirrored cannot take that from this matrix, as the scale stays positive.
	facing->Facing = NFacingComponent::Facing_Left;
	world = Anim->GetWorldMatrix();
	EXPECT_FLOAT_EQ(world.m[12], -3.0f) << "mirrored offset";
	EXPECT_FLOAT_EQ(world.m[0], 16.0f) << "unmirrored scale";
	EXPECT_EQ(Anim->GetCurrSeqFrameNum(), 0);
}

TEST_F(AnimTest, PlayReachesOnlyAHardAttachedRider)
{
	AddSequence("Swing", {1}, 1.0f, true);
	NBasingComponent* carrierBasing = Entity.AddComponent<NBasingComponent>();
	Entity.AddComponent<NSpatialComponent>();

	NEntity rider(EEnforcement_None);
	NAnimComponent* riderAnim = rider.AddComponent<NAnimComponent>();
	// This sequence comes first in the rider's list and DefaultSeqName is not set by the test, yet
	// it is the one that starts once Swing stops.
	NAnimSequence* riderIdle = new NAnimSequence(riderAnim, NHashedString("Idle"));
	riderAnim->Sequences.push(riderIdle);
	NAnimSequence* riderSwing = new NAnimSequence(riderAnim, NHashedString("Swing"));
	riderAnim->Sequences.push(riderSwing);
	rider.AddComponent<NSpatialComponent>();
	NBasingComponent* riderBasing = rider.AddComponent<NBasingComponent>();

	NEntity stander(EEnforcement_None);
	NAnimComponent* standerAnim = stander.AddComponent<NAnimComponent>();
	NAnimSequence* standerSwing = new NAnimSequence(standerAnim, NHashedString("Swing"));
	standerAnim->Sequences.push(standerSwing);
	stander.AddComponent<NSpatialComponent>();
	NBasingComponent* standerBasing = stander.AddComponent<NBasingComponent>();

	riderBasing->TryBaseOn(::GetHandle(&Entity));
	// Both riders are based on the same entity and both count as its children. This component is
	// what marks the first one as attached, so it decides who receives Play and Stop.
	rider.AddComponent<NAttachmentComponent>();
	standerBasing->TryBaseOn(::GetHandle(&Entity));
	ASSERT_EQ(carrierBasing->Children.Count, 2u);

	Anim->Play(NHashedString("Swing"), true);
	EXPECT_TRUE(riderSwing->bPlaying) << "the attached rider plays along";
	EXPECT_FALSE(standerSwing->bPlaying) << "a rider merely standing on it does not";
	Anim->Stop(NHashedString("Swing"), true);
	EXPECT_FALSE(riderSwing->bPlaying);
	EXPECT_TRUE(riderIdle->bPlaying) << "the rider falls back to its own default";
	// The riders are locals and are destroyed before the carrier, which belongs to the fixture, so
	// both are taken off it first.
	riderBasing->TryUnbase(true);
	standerBasing->TryUnbase(true);
}

TEST(AnimDefinitionTest, FrameFieldsInTextureUnits)
{
	NUtilVector<NAttachmentPointTemplate> none;
	const NDefFileNode block = Node("Frame", {{"X", "32"}, {"W", "16"}, {"Y", "0"}, {"H", "24"}});
	// Pixel values are divided by the texture size: 32 / 256 = 0.125 across and 24 / 128 = 0.1875
	// down. The frame weight defaults to 1. The caller owns the returned frame and has to delete
	// it.
	NAnimFrame* f = NAnimComponent::ReadFrame(block, NVec2(256, 128), none);
	EXPECT_FLOAT_EQ(f->UVOffsetX, 0.125f);
	EXPECT_FLOAT_EQ(f->UVScaleX, 0.0625f);
	EXPECT_FLOAT_EQ(f->UVOffsetY, 0.0f);
	EXPECT_FLOAT_EQ(f->UVScaleY, 0.1875f);
	EXPECT_EQ(f->DurWeight, 1.0f);
	delete f;

	// No texture yet: no division by zero, the rectangle is empty.
	f = NAnimComponent::ReadFrame(block, NVec2(0, 128), none);
	// Only the axis with size 0 falls back to zero; the height is still divided by 128 as before.
	EXPECT_EQ(f->UVOffsetX, 0.0f);
	EXPECT_EQ(f->UVScaleX, 0.0f);
	EXPECT_FLOAT_EQ(f->UVScaleY, 0.1875f);
	delete f;

	struct Case
	{
		const char* Size;
		float Offset;
	};
	// An odd positive size moves the offset by half a unit, while an even or a negative one does
	// not. SpOffX is given as 0 and SpOffY is left out, which shows that the shift is added in
	// both situations.
	for (const Case& c : {Case{"15", 0.5f}, Case{"16", 0.0f}, Case{"-15", 0.0f}})
	{
		f = NAnimComponent::ReadFrame(Node("Frame", {{"SpSclX", c.Size}, {"SpOffX", "0"}, {"SpSclY", c.Size}}),
		                              NVec2(256, 128), none);
		EXPECT_EQ(f->SpOffX, c.Offset) << c.Size;
		EXPECT_EQ(f->SpOffY, c.Offset) << c.Size;
		delete f;
	}
}

TEST(AnimDefinitionTest, AttachmentPointsTakeTheirBlocksTemplates)
{
	NEntity entity(EEnforcement_None);
	NAnimComponent* anim = entity.AddComponent<NAnimComponent>();
	NDefFileNode block = Node("Anim");
	block.AddChild(Node("AttachTemp", {{"Name", "Blade"}, {"AutoSpawn", "Old"}}));
	block.AddChild(Node("AttachTemp", {{"Name", "Blade"}, {"AutoSpawn", "Sword"}, {"HardAttach", "true"}}));
	NDefFileNode frame = Node("Frame");
	frame.AddChild(With(Node("AttachInst", {{"Template", "Blade"}, {"Play", "Glint"}}),
	                    {With(Node("Location"), {Node("Vector", {{"X", "4"}, {"Y", "-2"}})})}));
	frame.AddChild(Node("AttachInst", {{"Template", "Undeclared"}}));
	block.AddChild(With(Node("Sequence", {{"Name", "Attack"}}), {frame}));
	// Frames are dropped when the entity has no sprite component, so this call can only show that
	// the sequence itself is made. The points are checked below by passing the same frame node to
	// ReadFrame with a template list built by hand.
	anim->ApplyDefinitionData(block, NUtilVector<NString>(), false);
	ASSERT_EQ(anim->Sequences.Count, 1u);
	EXPECT_EQ(anim->Sequences.Data[0]->Frames.Count, 0u) << "no sprite component: no frames";

	NUtilVector<NAttachmentPointTemplate> temps;
	NAttachmentPointTemplate blade;
	blade.Name = NHashedString("Blade");
	blade.AutoSpawn = NHashedString("Sword");
	blade.HardAttach = true;
	temps.push(blade);
	NAnimFrame* f = NAnimComponent::ReadFrame(frame, NVec2(256, 128), temps);
	ASSERT_EQ(f->Attachments.Count, 2u);
	EXPECT_EQ(f->Attachments.Data[0].Template.AutoSpawn, NHashedString("Sword"));
	EXPECT_TRUE(f->Attachments.Data[0].Template.HardAttach);
	// The Location block gives no Z, which reads as 0.
	EXPECT_EQ(f->Attachments.Data[0].Location, NVec3(4, -2, 0));
	EXPECT_EQ(f->Attachments.Data[0].Play, NHashedString("Glint"));
	EXPECT_EQ(f->Attachments.Data[1].Template.Name, NHashedString()) << "an undeclared template is the default";
	delete f;
}

// An attachment point's location given a number that is not finite (an infinity, not a number, a number
// beyond the float range) or beyond what a step may take, as a loose or damaged definition may give a
// hand: the location reads as without that key, and one Dev Error line names the point and the text; a
// large number within the bound is taken.
TEST(AnimDefinitionTest, ALocationNumberThatIsNotFiniteReadsAsTheKeyLeftOut)
{
	const struct
	{
		const char* Text;
		// False means the number is refused, which is wider than the name says: 1e30 and -3e38 fit
		// into a float but lie beyond the accepted bound, while 5e11 lies within it.
		bool Finite;
	} texts[] = {{"inf", false},   {"-inf", false}, {"nan", false},   {"1e65", false},
	             {"-1e65", false}, {"1e30", false}, {"-3e38", false}, {"5e11", true}};
	NUtilVector<NAttachmentPointTemplate> temps;
	NAttachmentPointTemplate hand;
	hand.Name = NHashedString("Hand");
	temps.push(hand);
	// Builds a frame with a single point whose location holds just the given keys, so a key is
	// left out simply by not listing it.
	const auto frameWith = [](std::vector<std::pair<const char*, const char*>> location)
	{
		NDefFileNode vector = Node("Vector");
		for (const auto& [key, text] : location)
			vector.SetKeyValue(NHashedString(key, false), text);
		NDefFileNode frame = Node("Frame");
		frame.AddChild(With(Node("AttachInst", {{"Template", "Hand"}}), {With(Node("Location"), {vector})}));
		return frame;
	};
	// Takes each axis in turn as the damaged one. The other two keep fixed numbers, which shows
	// that one bad number does not spoil its neighbours.
	for (const char* key : {"X", "Y", "Z"})
	{
		std::vector<std::pair<const char*, const char*>> others;
		for (const auto& [other, text] : {std::pair{"X", "8"}, std::pair{"Y", "-4"}, std::pair{"Z", "2"}})
			if (std::string(other) != key)
				others.emplace_back(other, text);
		// The expected location is read from a frame without the key instead of being written
		// down, so the check follows whatever the reader uses for a missing number.
		NAnimFrame* without = NAnimComponent::ReadFrame(frameWith(others), NVec2(256, 128), temps);
		ASSERT_EQ(without->Attachments.Count, 1u);
		const NVec3 leftOut = without->Attachments.Data[0].Location;
		delete without;
		for (const auto& t : texts)
		{
			const std::string what = std::string(key) + " \"" + t.Text + "\"";
			std::vector<std::pair<const char*, const char*>> location = others;
			location.emplace_back(key, t.Text);
			std::string said;
			NAnimFrame* f = nullptr;
			{
				// The capture covers only this one read, and the text is copied out before the
				// scope closes, so the count below sees no lines from other cases.
				testsupport::NLogCapture log;
				f = NAnimComponent::ReadFrame(frameWith(location), NVec2(256, 128), temps);
				said = log.Text();
			}
			ASSERT_EQ(f->Attachments.Count, 1u) << what;
			const NVec3 at = f->Attachments.Data[0].Location;
			delete f;
			EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << what;
			size_t lines = 0;
			// Counts every occurrence by searching on from one character past the last hit,
			// because a second error line would be as wrong as none.
			for (size_t p = said.find("Dev Error: "); p != std::string::npos; p = said.find("Dev Error: ", p + 1))
				++lines;
			if (t.Finite)
			{
				const float parts[] = {at.x, at.y, at.z};
				// The key letter becomes an index: 'X' gives 0, 'Y' 1 and 'Z' 2.
				EXPECT_EQ(parts[key[0] - 'X'], 5e11f) << what << ": taken";
				EXPECT_EQ(lines, 0u) << what << ": " << said;
				continue;
			}
			EXPECT_EQ(at, leftOut) << what << ": the location as without the key";
			EXPECT_EQ(lines, 1u) << what << ": " << said;
			EXPECT_NE(said.find("\"Hand\""), std::string::npos) << what << ": the line names the point: " << said;
			EXPECT_NE(said.find(std::string("\"") + t.Text + "\""), std::string::npos)
			    << what << ": and the text: " << said;
		}
	}
}

TEST(AnimDefinitionTest, BlocksOfOneNameMergeAndTheDefaultStarts)
{
	entitytest::LogicTables tables;
	NLogicApplicator::AddActionCallback(&ActionLog::Callback);
	ActionLog::Entries.clear();
	NEntity entity(EEnforcement_None);
	NAnimComponent* anim = entity.AddComponent<NAnimComponent>();
	NDefFileNode first = Node("Anim");
	first.AddChild(With(Node("Sequence", {{"Name", "Walk"}, {"Duration", "1"}, {"Priority", "1"}}),
	                    {Notify("OnBegin", "walkbegin")}));
	first.AddChild(Node("Sequence", {{"Name", "Idle"}, {"StartPlaying", "TRUE"}}));
	first.AddChild(Node("Sequence", {{"Name", "Yes"}, {"StartPlaying", "yes"}}));
	// This block and the next have no usable name, so both fill one sequence: the Duration of 3
	// comes from here and Loop from the other.
	first.AddChild(Node("Sequence", {{"Duration", "3"}}));
	first.AddChild(Node("Sequence", {{"Name", ""}, {"Loop", "true"}}));
	anim->ApplyDefinitionData(first, NUtilVector<NString>(), false);
	NDefFileNode second = Node("Anim");
	// A second block for an existing name overwrites its duration and priority, but its OnBegin is
	// not added to the one already there.
	second.AddChild(
	    With(Node("Sequence", {{"Name", "Walk"}, {"Duration", "2"}, {"Priority", "3"}}), {Notify("OnBegin", "other")}));
	anim->ApplyDefinitionData(second, NUtilVector<NString>(), false);

	// Six Sequence nodes were applied in all; the two Walk nodes share one sequence, and so do the
	// two nameless ones.
	ASSERT_EQ(anim->Sequences.Count, 4u) << "Walk, Idle, Yes and one NULL";
	NAnimSequence* walk = anim->GetSeqByName(NHashedString("Walk"));
	ASSERT_NE(walk, nullptr);
	EXPECT_EQ(walk->Duration, 2.0f) << "a later block's settings";
	EXPECT_EQ(walk->Priority, 3.0f);
	ASSERT_EQ(walk->OnBegin.Count, 1u);
	EXPECT_EQ(walk->OnBegin.Data[0].Children.Data[0].GetKeyValue(NHashedString("Text")), "walkbegin")
	    << "the first block's notifies";
	EXPECT_EQ(anim->Sequences.Data[anim->Sequences.Count - 1], walk) << "sorted by priority";
	NAnimSequence* unnamed = anim->GetSeqByName(NHashedString());
	ASSERT_NE(unnamed, nullptr);
	EXPECT_EQ(unnamed->Duration, 3.0f);
	EXPECT_TRUE(unnamed->Loop) << "nameless blocks merge into NULL";
	EXPECT_EQ(anim->DefaultSeqName, NHashedString("Idle")) << "\"TRUE\" counts, \"yes\" does not";
	EXPECT_TRUE(anim->GetSeqByName(NHashedString("Idle"))->bPlaying);
	EXPECT_TRUE(ActionLog::Entries.empty()) << "the default starts silently";
}

TEST(AnimDefinitionTest, SavedStateReturnsBySortedIndex)
{
	NEntity entity(EEnforcement_None);
	NAnimComponent* anim = entity.AddComponent<NAnimComponent>();
	NDefFileNode block = Node("Anim");
	// High is declared first but sorts after Low because of its priority, which is why its saved
	// keys carry index 1 and not 0.
	block.AddChild(Node("Sequence", {{"Name", "High"}, {"Priority", "5"}}));
	block.AddChild(Node("Sequence", {{"Name", "Low"}, {"Priority", "1"}, {"StartPlaying", "true"}}));
	anim->ApplyDefinitionData(block, NUtilVector<NString>(), false);
	NAnimSequence* low = anim->GetSeqByName(NHashedString("Low"));
	NAnimSequence* high = anim->GetSeqByName(NHashedString("High"));
	high->bPlaying = true;
	// The numbers are exact in binary, so they can be compared for equality after the trip through
	// text.
	high->Rate = 2.5f;
	high->Position = 0.75f;
	high->LastStep = 0.125f;
	high->CachedFrameNum = 3;
	// The definition starts Low, so finding it stopped after the load proves that the saved state
	// wins over StartPlaying.
	low->bPlaying = false;

	NDefFileNode saved = Node("Anim");
	NUtilVector<NString> strings;
	anim->CollateSerialData(saved, strings);
	const NDefFileNode& ez = saved.GetChildByName(NHashedString("EZNode"));
	EXPECT_FALSE(ez.GetKeyValue(NHashedString("Sequences[1].Rate")).IsEmpty()) << "High is index 1";
	EXPECT_FALSE(ez.GetKeyValue(NHashedString("DefaultSeqName")).IsEmpty());

	NEntity restored(EEnforcement_None);
	NAnimComponent* again = restored.AddComponent<NAnimComponent>();
	// The definition must come first: the save names sequences by index only, so they have to
	// exist in the same sorted order before the saved values are applied.
	again->ApplyDefinitionData(block, NUtilVector<NString>(), false);
	again->ApplyDefinitionData(saved, NUtilVector<NString>(), true);
	NAnimSequence* high2 = again->GetSeqByName(NHashedString("High"));
	EXPECT_TRUE(high2->bPlaying);
	EXPECT_EQ(high2->Rate, 2.5f);
	EXPECT_EQ(high2->Position, 0.75f);
	EXPECT_EQ(high2->LastStep, 0.125f);
	EXPECT_EQ(high2->CachedFrameNum, 3);
	EXPECT_FALSE(again->GetSeqByName(NHashedString("Low"))->bPlaying);
	EXPECT_EQ(again->DefaultSeqName, NHashedString("Low"));
}

TEST(AnimVerbTest, StopAllRewindsUnlessTheStopAllAndPlayFlagAsks)
{
	entitytest::LogicTables tables;
	// The tag map and the row fillers are static. They are emptied first so that only the
	// animation rows answer the texts below, and again at the end so that later tests do not
	// inherit them.
	NDefaultActionCallbacks::TagMap.clear();
	NDefaultActionCallbacks::RowFillers.clear();
	NDefaultActionCallbacks::RowFillers.push(&NAnimComponent::AddActionRows);
	NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);

	NEntity entity(EEnforcement_None);
	NAnimComponent* anim = entity.AddComponent<NAnimComponent>();
	NDefFileNode block = Node("Anim");
	block.AddChild(Node("Sequence", {{"Name", "Idle"}, {"Duration", "1"}, {"StartPlaying", "true"}}));
	block.AddChild(Node("Sequence", {{"Name", "Walk"}, {"Duration", "10"}, {"Priority", "1"}}));
	block.AddChild(Node("Sequence", {{"Name", "Run"}, {"Duration", "10"}, {"Priority", "2"}}));
	anim->ApplyDefinitionData(block, NUtilVector<NString>(), false);
	NAnimSequence* walk = anim->GetSeqByName(NHashedString("Walk"));
	NAnimSequence* run = anim->GetSeqByName(NHashedString("Run"));
	const NHandle self = ::GetHandle(anim);

	// The second word names the target, and "self" stands for the handle passed along with the
	// text.
	NLogicCore::Action("anim self play Walk", self, NHandle());
	EXPECT_TRUE(walk->bPlaying);
	walk->Position = 3.0f;
	NLogicCore::Action("anim self stopall", self, NHandle());
	EXPECT_FALSE(walk->bPlaying);
	EXPECT_EQ(walk->Position, 0.0f) << "stopall rewinds by default";

	walk->Position = 3.0f;
	run->bPlaying = true;
	run->Position = 4.0f;
	// Walk is stopped and started again at 3, and Run stops at 4, since neither is rewound. This
	// default is the opposite of the one for stopall.
	NLogicCore::Action("anim self stopallandplay Walk", self, NHandle());
	EXPECT_TRUE(walk->bPlaying);
	EXPECT_FALSE(run->bPlaying);
	EXPECT_EQ(walk->Position, 3.0f) << "stopallandplay keeps positions by default";
	EXPECT_EQ(run->Position, 4.0f);
	NLogicCore::Action("anim self stopallandplay Walk true", self, NHandle());
	EXPECT_EQ(walk->Position, 0.0f) << "the flag rewinds";

	NLogicCore::Action("anim self stop Walk", self, NHandle());
	EXPECT_FALSE(walk->bPlaying);
	NLogicCore::Action("setidleanim self Run", self, NHandle());
	EXPECT_EQ(anim->GetIdleAnim(), NHashedString("Run"));
	EXPECT_TRUE(run->bPlaying);
	// These texts lack a word or name a target that cannot be found. Run was started just above,
	// so a stray stop or idle change would show in the check that follows.
	for (const char* shortText :
	     {"anim", "anim self", "anim self play", "setidleanim self", "anim nobody stopall", "runfunctiononattachments"})
		NLogicCore::Action(shortText, self, NHandle());
	EXPECT_TRUE(run->bPlaying) << "short or unresolved texts do nothing";

	NDefaultActionCallbacks::TagMap.clear();
	NDefaultActionCallbacks::RowFillers.clear();
}
