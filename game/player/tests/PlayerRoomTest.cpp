// The least player over a painted tile room: where a room load puts it, that it stays on the floor,
// and that the "Gameplay" controls move it through its platformer physics.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "TileRoomSupport.h"
#include "components/NNameComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/Player.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"
#include "player/tests/SeamController.h"

namespace
{
using namespace tiletest;

// Half the player's box height.
constexpr float HalfHeight = 4.0f;

// Each test gets a fresh player, 6 wide and 8 high, above a painted floor. A test places it with
// OnRoomLoad or ArriveAtCheckpoint, then drives it with StepPlayer and reads the outcome from its
// spatial and physics components. Down is positive y, so standing on the floor's top at 128 puts
// the centre at 124.
class PlayerRoomTest : public TileRoomTest
{
protected:
	void SetUp() override
	{
		TileRoomTest::SetUp();
		// A floor whose top is at y 128 (rows 16 and 17), under the default start (128, 120).
		Paint(16, {"################################", "################################"});
		Tiles();
		// The player starts at (40, 40), away from every position the tests expect, so a placement
		// that did nothing would show.
		player.reset(new Player(EEnforcement_None));
		physicstest::ApplyBlocks(player.get(),
		                         {physicstest::SpatialBlock(NVec3(40, 40, 0)),
		                          physicstest::CollisionBlock(
		                              {}, {physicstest::BoxPrimitive("Body", NVec3(3, 4, 1), {{"Default", "True"}})}),
		                          physicstest::PhysicsBlock(60.0f, {32.0f}, 0.3f)});
		// Its controls are the game's held controls.
		SeamController::Install(player.get());
	}
	void TearDown() override
	{
		// The player is declared before Game and Host, so member destruction alone would delete it
		// after them. Resetting it here deletes it while both, and the base fixture's room, still
		// exist.
		player.reset();
		TileRoomTest::TearDown();
	}

	NVec3 Position() const { return player->GetComponent<NSpatialComponent>()->Game_Curr.Position; }
	bool Grounded() const { return player->GetComponent<NPhysicsComponent>()->bGrounded; }
	// One fixed step of a sixtieth of a second. The clock moves first, so both ticks see the new
	// time, and the commit follows the calculation with the same dt.
	void StepPlayer()
	{
		const float dt = 1.0f / 60.0f;
		Clock.Time += dt;
		Clock.Step = dt;
		player->Tick_CalcUpdate(dt, 2);
		player->Tick_CommitUpdate(dt, 2);
	}

	std::unique_ptr<Player> player;
	// The game: the held controls and the dynamic entities a test gives it.
	FakeWorldHost Game;
	FakePlayerHost Host{Game};
};

TEST_F(PlayerRoomTest, WithoutStartsARoomLoadGroundsThePlayerUnder128By120)
{
	NUtilVector<NHandle> starts;
	// From the default y of 120 the box's bottom is at 124, so the load has to lower the player by
	// 4 to ground it.
	player->OnRoomLoad(starts, gNullStr);
	EXPECT_NEAR(Position().x, 128.0f, 0.001f);
	EXPECT_NEAR(Position().y, 128.0f - HalfHeight, 0.05f) << "standing on the floor's top";
	EXPECT_TRUE(Grounded());
	const NVec3 placed = Position();
	for (int i = 0; i < 60; ++i)
	{
		// Grounding is checked after every step, since a brief loss of the floor could be gone
		// again by the end.
		StepPlayer();
		ASSERT_TRUE(Grounded()) << "step " << i;
	}
	EXPECT_NEAR(Position().y, placed.y, 0.01f) << "no sinking in 60 steps";
	EXPECT_NEAR(Position().x, placed.x, 0.01f) << "no creeping without input";
}

TEST_F(PlayerRoomTest, AnEntryNameFindsTheLastDynamicEntityBearingItElseTheFirstStart)
{
	std::unique_ptr<NEntity> start = physicstest::BuildEntity({physicstest::SpatialBlock(NVec3(200, 110, 0))});
	std::unique_ptr<NEntity> door1 = physicstest::BuildEntity({physicstest::SpatialBlock(NVec3(60, 118, 0))});
	std::unique_ptr<NEntity> door2 = physicstest::BuildEntity({physicstest::SpatialBlock(NVec3(90, 118, 0))});
	door1->AddComponent<NNameComponent>()->MyName = NHashedString("East Door");
	door2->AddComponent<NNameComponent>()->MyName = NHashedString("East Door");
	NUtilVector<NEntity*> dynamicEntities;
	dynamicEntities.push(door1.get());
	// Both doors bear the same name, so the order of these pushes decides the result: x 90 from
	// the later one, not 60.
	dynamicEntities.push(door2.get());
	Game.DynamicEntities = &dynamicEntities;
	NUtilVector<NHandle> starts;
	starts.push(GetHandle(start.get()));

	player->OnRoomLoad(starts, NHashedString("East Door"));
	EXPECT_NEAR(Position().x, 90.0f, 0.001f) << "the last match wins";
	EXPECT_NEAR(Position().y, 128.0f - HalfHeight, 0.05f);
	// The first start at x 200 is in the list here too, yet it isn't a fallback for an unmatched
	// name; only the null name selects it.
	player->OnRoomLoad(starts, NHashedString("Nowhere"));
	EXPECT_NEAR(Position().x, 128.0f, 0.001f) << "an entry nothing bears leaves (128, 120)";
	player->OnRoomLoad(starts, gNullStr);
	EXPECT_NEAR(Position().x, 200.0f, 0.001f) << "without an entry the first start";
	// The list is a local of this test, while Game lives on through TearDown, so the pointer must
	// not outlast it.
	Game.DynamicEntities = nullptr;
}

TEST_F(PlayerRoomTest, ACheckpointArrivalGoesToTheCheckpointAndOneThatDoesNotResolveLeavesItThere)
{
	std::unique_ptr<NEntity> checkpoint = physicstest::BuildEntity({physicstest::SpatialBlock(NVec3(200, 118, 0))});
	player->ArriveAtCheckpoint(GetHandle(checkpoint.get()));
	EXPECT_NEAR(Position().x, 200.0f, 0.001f) << "at the checkpoint";
	EXPECT_NEAR(Position().y, 128.0f - HalfHeight, 0.05f) << "grounded on the floor below it";
	EXPECT_TRUE(Grounded());

	const NVec3 placed = Position();
	// The handle is taken while the checkpoint exists; after the reset it refers to a deleted
	// entity, unlike the null handle, which never named one.
	const NHandle gone = GetHandle(checkpoint.get());
	checkpoint.reset();
	for (const NHandle& nowhere : {NHandle(), gone})
	{
		player->ArriveAtCheckpoint(nowhere);
		EXPECT_EQ(Position(), placed) << "the null checkpoint, then one that is gone";
	}
}

TEST_F(PlayerRoomTest, HoldingMoveRightWalksRightAndJumpLeavesTheFloor)
{
	NUtilVector<NHandle> starts;
	player->OnRoomLoad(starts, gNullStr);
	Host.HeldControls = {"Gameplay.MoveRight"};
	for (int i = 0; i < 30; ++i)
		StepPlayer();
	EXPECT_GT(Position().x, 128.0f + 10.0f) << "half a second of walking right";
	EXPECT_TRUE(Grounded());
	// Assigning replaces the whole set, so MoveRight is released as Jump is pressed.
	Host.HeldControls = {"Gameplay.Jump"};
	bool left = false;
	for (int i = 0; i < 20 && !left; ++i)
	{
		StepPlayer();
		// The centre must rise above 120, 4 higher than its standing height of 124, within 20
		// steps. The loop ends at the first such step, so a later landing doesn't matter.
		left = Position().y < 128.0f - HalfHeight - 4.0f;
	}
	EXPECT_TRUE(left) << "a held jump lifts the player off the floor";
}

} // namespace
