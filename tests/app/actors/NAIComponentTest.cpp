// Behaviours in the actor test game: the weighted choice against the draws of the entity's stream, the
// timing of waits and steps, set switches, named starts, the saved state, and a step that replaces the
// running set.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NAIComponent.h"
#include "components/NEntityFactory.h"
#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "core/NMersenne.h"
#include "data/NDefFileNode.h"

using actortest::ActorTestGame;
using Lines = std::vector<std::string>;

namespace
{
NAIComponent* AIOf(NEntity* entity)
{
	return entity != nullptr ? entity->GetComponent<NAIComponent>() : nullptr;
}

// The lines of the log from the first "step <first>" on.
Lines LogFrom(int first)
{
	const Lines& log = ActorTestGame::Log();
	Lines out;
	bool bOn = false;
	for (const std::string& line : log)
	{
		bOn = bOn || line == "step " + std::to_string(first);
		if (bOn)
			out.push_back(line);
	}
	return out;
}

class NAIComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Game.SetClocks(0.0f, 0.25f);
		Game.SetFixedGameStep(0.25f);
	}
	ActorTestGame Game;
};
} // namespace

TEST_F(NAIComponentTest, TheChoiceIsTheFirstBehaviourWhoseShareReachesTheDraw)
{
	// Weights 1 and 3: the first behaviour takes draws up to 0.25, the second the rest.
	Game.AddDefinition("Chooser.ndd", "<Class Name=\"NEntity\"/><RNG><Rand Name=\"ai\" Seed=\"2a\"/></RNG>"
	                                  "<AI RNG=\"ai\"><BehaviorSet><Behavior Name=\"A\" Weight=\"1\"/>"
	                                  "<Behavior Name=\"B\" Weight=\"3\"/></BehaviorSet></AI>");
	NAIComponent* ai = AIOf(Game.Build({"Chooser"}));
	ASSERT_NE(ai, nullptr);
	std::mt19937 reference(0x2A);
	int chosen[2] = {0, 0};
	for (int i = 0; i < 200; ++i)
	{
		const uint32_t x = reference();
		const float r = static_cast<float>(static_cast<long double>(x) / 4294967295.0L);
		const int expected = r <= 0.25f ? 0 : 1;
		ai->ChooseBehavior();
		ASSERT_EQ(ai->ActiveSet.MyBehaviorIndex, expected) << "draw " << i << " r " << r;
		EXPECT_FLOAT_EQ(ai->ActiveSet.Behaviors.Data[0].CumulativeWeight, 0.25f);
		EXPECT_FLOAT_EQ(ai->ActiveSet.Behaviors.Data[1].CumulativeWeight, 1.0f);
		++chosen[expected];
	}
	EXPECT_GT(chosen[0], 20) << "both sides of 0.25 were drawn";
	EXPECT_GT(chosen[1], 100);

	// Without a stream on the entity or its handler the draw is 0: the first behaviour, whatever its weight.
	Game.AddDefinition("Plain.ndd", "<Class Name=\"NEntity\"/><AI><BehaviorSet><Behavior Weight=\"0.001\"/>"
	                                "<Behavior Weight=\"9\"/></BehaviorSet></AI>");
	NAIComponent* plain = AIOf(Game.Build({"Plain"}));
	ASSERT_NE(plain, nullptr);
	plain->ChooseBehavior();
	EXPECT_EQ(plain->ActiveSet.MyBehaviorIndex, 0);
	plain->RunBehavior(NHashedString("nobody", false));
	EXPECT_EQ(plain->ActiveSet.MyBehaviorIndex, 0) << "an unknown name chooses";
}

TEST_F(NAIComponentTest, AllWeightsZeroChooseNoneAndChooseAgainTwoStepsLater)
{
	Game.AddDefinition("Idle.ndd",
	                   "<Class Name=\"NEntity\"/><RNG><Rand Name=\"ai\" Seed=\"5\"/></RNG>"
	                   "<AI RNG=\"ai\"><BehaviorSet><Behavior/><Behavior Weight=\"0\"/></BehaviorSet></AI>");
	NEntity* idle = Game.Build({"Idle"});
	NAIComponent* ai = AIOf(idle);
	ASSERT_NE(ai, nullptr);
	NMersenne* stream = idle->GetComponent<NRNGComponent>()->GetMersenneTwister(NHashedString("ai", false));
	std::vector<int32_t> draws;
	for (int i = 0; i < 5; ++i)
	{
		Game.Step();
		uint32_t seed = 0;
		int32_t sets = 0;
		int32_t index = 0;
		stream->GetInitializers(seed, sets, index);
		draws.push_back(index);
		EXPECT_EQ(ai->ActiveSet.MyBehaviorIndex, -1) << "step " << i + 1;
	}
	EXPECT_EQ(draws, (std::vector<int32_t>{1, 1, 2, 2, 3})) << "a choice in steps 1, 3 and 5";
}

TEST_F(NAIComponentTest, AnElapsedWaitIsChargedAgainBeforeEveryFurtherStep)
{
	Game.AddDefinition("Waiter.ndd", "<Class Name=\"NEntity\"/><AI><BehaviorSet><Behavior Weight=\"1\">"
	                                 "<Wait Time=\"0.5\"/><Action Text=\"rec first\"/><Action Text=\"rec second\"/>"
	                                 "<Dance/></Behavior></BehaviorSet></AI>");
	NAIComponent* ai = AIOf(Game.Build({"Waiter"}));
	ASSERT_NE(ai, nullptr);
	Game.Step(5);
	EXPECT_EQ(LogFrom(1), (Lines{"step 1", "step 2", "step 3", "first", "step 4", "second", "step 5"}));
	// Step 1 chose, step 2 started the wait, steps 3 and 4 ran an action each, step 5 the unknown step,
	// and step 6 ends the behaviour and chooses again at once.
	EXPECT_EQ(ai->ActiveSet.MyBehaviorTagIndex, 4);
	Game.Step();
	EXPECT_EQ(ai->ActiveSet.MyBehaviorTagIndex, 0) << "a new choice";
}

TEST_F(NAIComponentTest, ASwitchedSetRunsUntilItsBehaviourEndsThenTheTopLevelSetReturns)
{
	Game.AddDefinition("Switcher.ndd",
	                   "<Class Name=\"NEntity\"/><AI><BehaviorSet><Behavior Name=\"Top\" Weight=\"1\">"
	                   "<BehaviorSet><Behavior Name=\"Inner\" Weight=\"1\"><Action Text=\"rec inner one\"/>"
	                   "<Action Text=\"rec inner two\"/></Behavior></BehaviorSet><Action Text=\"rec never\"/>"
	                   "</Behavior></BehaviorSet></AI>");
	NAIComponent* ai = AIOf(Game.Build({"Switcher"}));
	ASSERT_NE(ai, nullptr);
	Game.Step(2);
	EXPECT_TRUE(ai->bDirtySet) << "step 2 switched the set";
	EXPECT_EQ(ai->ActiveSet.Behaviors.Count, 1u);
	Game.Step(4);
	// Step 3 runs the inner behaviour to its end and reverts to the top-level set (clearing the reset),
	// so Top switches again in step 4, and so on.
	EXPECT_EQ(LogFrom(1), (Lines{"step 1", "step 2", "step 3", "inner one", "inner two", "step 4", "step 5",
	                             "inner one", "inner two", "step 6"}));
	EXPECT_EQ(ai->ActiveSet.Behaviors.Count, 1u) << "switched again in step 6";

	// The position, the flags and the pending set survive a save.
	ai->bNewSetIncoming = true;
	ai->NewSetNode = ai->TopLevelSetNode.Children.Data[0].Children.Data[0];
	ai->bHasBeenVisible = true;
	ai->SetMoveAttempt(NVec3(3.0f, 0.0f, 0.0f), true, 12.0f);
	NDefFileNode block;
	NUtilVector<NString> strings;
	ai->CollateSerialData(block, strings);
	const NDefFileNode& pending = block.GetChildByName(NHashedString("NewSetNode"));
	ASSERT_FALSE(pending.IsDummy);
	ASSERT_EQ(pending.Children.Count, 1u);
	EXPECT_EQ(pending.Children.Data[0].Children.Count, 1u) << "the pending set's behaviour";
	EXPECT_EQ(ActorTestGame::EZValue(block, "ActiveSet.MyBehaviorIndex"), "0");
	EXPECT_EQ(ActorTestGame::EZValue(block, "bDirtySet"), "true");

	NEntity fresh(EEnforcement_None);
	NAIComponent* restored = fresh.AddComponent<NAIComponent>();
	restored->ApplyDefinitionData(block, strings, true);
	EXPECT_TRUE(restored->bNewSetIncoming);
	EXPECT_EQ(restored->NewSetNode.Children.Count, 1u);
	EXPECT_TRUE(restored->bHasBeenVisible);
	EXPECT_TRUE(restored->bJumpAttempt);
	EXPECT_FLOAT_EQ(restored->MoveAttemptDist, 12.0f);
	EXPECT_FLOAT_EQ(restored->MoveAttempt.x, 3.0f);
	EXPECT_EQ(restored->ActiveSet.MyBehaviorTagIndex, ai->ActiveSet.MyBehaviorTagIndex);
}

TEST_F(NAIComponentTest, AStepThatParsesTheSetAgainEndsTheStepLoop)
{
	// The inner behaviour's first step starts a named behaviour while a revert is due: the set it ran
	// from is parsed anew under it, so nothing more of the old behaviour may run.
	Game.AddDefinition(
	    "Reverter.ndd",
	    "<Class Name=\"NEntity\"/><AI><BehaviorSet><Behavior Name=\"Top\" Weight=\"1\">"
	    "<BehaviorSet><Behavior Name=\"Inner\" Weight=\"1\"><Action Text=\"ai self runbehavior Other\"/>"
	    "<Action Text=\"rec stale\"/><Action Text=\"rec stale too\"/></Behavior></BehaviorSet></Behavior>"
	    "<Behavior Name=\"Other\" Weight=\"0\"><Action Text=\"rec other\"/></Behavior>"
	    "</BehaviorSet></AI>");
	NAIComponent* ai = AIOf(Game.Build({"Reverter"}));
	ASSERT_NE(ai, nullptr);
	Game.Step(2);
	ASSERT_TRUE(ai->bDirtySet);
	ai->bNeedsReset = true;
	Game.Step();
	EXPECT_EQ(LogFrom(3), (Lines{"step 3"})) << "no step of the replaced behaviour ran";
	EXPECT_EQ(ai->ActiveSet.Behaviors.Count, 2u) << "the top-level set";
	EXPECT_EQ(ai->ActiveSet.MyBehaviorIndex, 1) << "Other";
	EXPECT_FALSE(ai->bDirtySet);
}

TEST_F(NAIComponentTest, AKillingStepEndsTheLoopAndTheAIStaysDead)
{
	Game.AddDefinition("Mortal.ndd", "<Class Name=\"NEntity\"/><AI><BehaviorSet><Behavior Weight=\"1\">"
	                                 "<Action Text=\"rec alive\"/><Action Text=\"ai self kill\"/>"
	                                 "<Action Text=\"rec ghost\"/></Behavior></BehaviorSet></AI>");
	NAIComponent* ai = AIOf(Game.Build({"Mortal"}));
	ASSERT_NE(ai, nullptr);
	Game.Step(4);
	EXPECT_EQ(LogFrom(1), (Lines{"step 1", "step 2", "alive", "step 3", "step 4"}));
	EXPECT_TRUE(ai->bDead);
	EXPECT_EQ(ai->TopLevelSetNode.Children.Count, 0u);
	EXPECT_TRUE(ai->SuppressAI());
}

TEST_F(NAIComponentTest, AfterATopLevelBehaviourEndedASwitchIsUndoneByItsOwnChoice)
{
	Game.AddDefinition("Stubborn.ndd",
	                   "<Class Name=\"NEntity\"/><AI><BehaviorSet><Behavior Name=\"Top\" Weight=\"1\">"
	                   "<Action Text=\"rec top\"/><BehaviorSet><Behavior Weight=\"1\"><Action Text=\"rec inner\"/>"
	                   "</Behavior></BehaviorSet></Behavior></BehaviorSet></AI>");
	NAIComponent* ai = AIOf(Game.Build({"Stubborn"}));
	ASSERT_NE(ai, nullptr);
	// A behaviour of the top-level set has ended before (the reset stays set after it): the next switch
	// is undone by the choice it makes, which clears the reset, so the switch after it takes.
	Game.Step();
	ai->bNeedsReset = true;
	Game.Step(3);
	EXPECT_EQ(LogFrom(1), (Lines{"step 1", "step 2", "top", "step 3", "top", "step 4", "inner"}));
	EXPECT_FALSE(ai->bNeedsReset);
}
