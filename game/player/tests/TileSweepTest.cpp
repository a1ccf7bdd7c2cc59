// Game actors moved by their own fixed steps at 1/60 s through the collision space over painted tile
// rooms: landing, walking off an edge, ledges and hint edges.
#include <gtest/gtest.h>

#include <memory>

#include "TileActorSupport.h"
#include "components/NAIComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

namespace
{
using namespace tiletest;

// Half the actor's box height: an actor standing on a floor whose top is at y has its centre at y - 4.
constexpr float HalfHeight = 4.0f;

class TileSweepTest : public TileRoomTest
{
protected:
	void SetUp() override
	{
		TileRoomTest::SetUp();
		// A floor across the room's bottom rows 24 and 25 (its top at y 192).
		Paint(24, {"################################", "################################"});
	}

	// An actor at position whose AI wishes to move right, ignoring hint edges when told to.
	std::unique_ptr<NEntity> Walker(const NVec3& position, bool ignoreHints, float jumpTime = 0.3f)
	{
		std::unique_ptr<NEntity> walker = Actor(position, jumpTime);
		NAIComponent* ai = walker->AddComponent<NAIComponent>();
		ai->MoveAttempt = NVec3(1, 0, 0);
		ai->bIgnoreHintWalls = ignoreHints;
		return walker;
	}

	static NVec3 Position(const std::unique_ptr<NEntity>& actor)
	{
		return actor->GetComponent<NSpatialComponent>()->Game_Curr.Position;
	}
	static bool Grounded(const std::unique_ptr<NEntity>& actor)
	{
		return actor->GetComponent<NPhysicsComponent>()->bGrounded;
	}
	// Steps until the actor is grounded (at most limit steps); true when it landed.
	bool StepUntilGrounded(const std::unique_ptr<NEntity>& actor, int limit)
	{
		for (int i = 0; i < limit && !Grounded(actor); ++i)
			Step(Clock, *actor);
		return Grounded(actor);
	}
};

TEST_F(TileSweepTest, AnActorLandsOnAFloorAndStaysThere)
{
	Paint(20, {"##########"}, 2);
	Tiles();
	std::unique_ptr<NEntity> actor = Actor(NVec3(40, 100, 0));
	ASSERT_TRUE(StepUntilGrounded(actor, 120)) << "fell onto the platform within two seconds";
	EXPECT_NEAR(Position(actor).y, 160.0f - HalfHeight, 0.05f) << "standing on the platform's top at y 160";
	const NVec3 landed = Position(actor);
	for (int i = 0; i < 120; ++i)
	{
		Step(Clock, *actor);
		ASSERT_TRUE(Grounded(actor)) << "step " << i << " after landing";
	}
	EXPECT_NEAR(Position(actor).y, landed.y, 0.01f) << "no sinking or creeping after 120 steps";
	EXPECT_NEAR(Position(actor).x, landed.x, 0.01f);
}

TEST_F(TileSweepTest, AWalkerThatIgnoresHintsWalksOffAnEdgeAndFalls)
{
	Paint(20, {"##########"}, 2);
	Tiles();
	std::unique_ptr<NEntity> walker = Walker(NVec3(60, 160 - HalfHeight, 0), true);
	ASSERT_TRUE(StepUntilGrounded(walker, 10));
	bool fell = false;
	for (int i = 0; i < 240 && !fell; ++i)
	{
		Step(Clock, *walker);
		fell = Position(walker).y > 170.0f;
	}
	EXPECT_TRUE(fell) << "walked past the platform's end at x 96 and dropped; at " << Position(walker).x;
	ASSERT_TRUE(StepUntilGrounded(walker, 120));
	EXPECT_NEAR(Position(walker).y, 192.0f - HalfHeight, 0.05f) << "landed on the floor below";
	EXPECT_GT(Position(walker).x, 96.0f);
}

TEST_F(TileSweepTest, AGroundedWalkerStopsAtAHintEdge)
{
	Paint(20, {"##########"}, 2);
	Tiles();
	std::unique_ptr<NEntity> walker = Walker(NVec3(60, 160 - HalfHeight, 0), false);
	ASSERT_TRUE(StepUntilGrounded(walker, 10));
	for (int i = 0; i < 240; ++i)
	{
		Step(Clock, *walker);
		ASSERT_TRUE(Grounded(walker)) << "kept on its platform, step " << i;
	}
	EXPECT_NEAR(Position(walker).x, 96.0f - 3.0f, 0.05f) << "its box's right side at the platform's end";
	EXPECT_NEAR(Position(walker).y, 160.0f - HalfHeight, 0.05f);
}

TEST_F(TileSweepTest, AFallingWalkerPassesAHintEdge)
{
	Paint(20, {"##########"}, 2);
	Tiles();
	// In the air above the platform's end, moving right and sinking slowly (a gravity of 64): its box
	// meets the hint edge up the left side of cell (12, 19), which for its centre lies at x 93 from
	// y 148 to 164.
	std::unique_ptr<NEntity> walker = Walker(NVec3(88, 150, 0), false, 1.0f);
	ASSERT_FALSE(Grounded(walker));
	bool crossedTheHint = false;
	for (int i = 0; i < 240 && !Grounded(walker); ++i)
	{
		const NVec3 before = Position(walker);
		Step(Clock, *walker);
		const NVec3 after = Position(walker);
		if (before.x < 93.0f && after.x >= 93.0f && after.y >= 148.0f && after.y <= 164.0f)
			crossedTheHint = true;
	}
	EXPECT_TRUE(crossedTheHint) << "went through the hint edge's span";
	ASSERT_TRUE(Grounded(walker));
	EXPECT_NEAR(Position(walker).y, 192.0f - HalfHeight, 0.05f) << "fell past the platform's end to the floor";
	EXPECT_GT(Position(walker).x, 99.0f);
}

TEST_F(TileSweepTest, ALedgeHoldsAnActorUnlessItIgnoresShallowLedges)
{
	Paint(16, {"=========="}, 2);
	Tiles();
	std::unique_ptr<NEntity> actor = Actor(NVec3(40, 100, 0));
	ASSERT_TRUE(StepUntilGrounded(actor, 120));
	EXPECT_NEAR(Position(actor).y, 128.0f - HalfHeight, 0.05f) << "standing on the ledge's top at y 128";

	std::unique_ptr<NEntity> diver = Actor(NVec3(60, 100, 0));
	diver->GetComponent<NPhysicsComponent>()->dIgnoreShallowLedges.Functions.push([](NEntity*) { return true; });
	ASSERT_TRUE(StepUntilGrounded(diver, 120));
	EXPECT_NEAR(Position(diver).y, 192.0f - HalfHeight, 0.05f) << "dropped through the ledge to the floor";
}
} // namespace
