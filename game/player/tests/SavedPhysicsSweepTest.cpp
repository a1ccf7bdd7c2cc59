// A damaged quick save in a running tile room: the player's physics block of a real quick save whose
// "GravityAlpha" was edited to 2147483647, applied to a game actor as a restore applies it, then sixty
// fixed steps. The value is refused (the definition's stays) and the steps take the time of a room.
#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <memory>
#include <string>

#include "TileActorSupport.h"
#include "entity/NSerialResource.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace
{
using namespace tiletest;

// The "Physics" block of the first package in any set of the store whose saved "GravityAlpha" is
// beyond 1 (the player's, in the reproducer); a dummy node when none is.
NDefFileNode DamagedPhysicsBlock(NSerialResource& store)
{
	const NHashedString physics("Physics", false);
	const NHashedString ez("EZNode", false);
	const NHashedString alpha("GravityAlpha", false);
	for (NUtilMapIter<NSerialDataSet, NHashedString> set(store.DataSets); set.IsValid(); set.next())
		for (NUtilMapIter<NSerialDataPackage, unsigned int> package(set.GetValue().Packages); package.IsValid();
		     package.next())
		{
			const NDefFileNode& block = package.GetValue().TopNode.GetChildByName(physics);
			const NString* value = block.GetChildByName(ez).KeyValues(alpha);
			if (value != nullptr && value->GetFloat() > 1.0f)
				return block;
		}
	return NDefFileNode::GetEmptyNode();
}

using SavedPhysicsSweepTest = TileRoomTest;

TEST_F(SavedPhysicsSweepTest, AQuickSavesHugeGravityAlphaIsRefusedAndSixtyStepsStayInTheRoom)
{
	// A floor across the room's bottom rows (its top at y 192) and walls at both ends.
	Paint(24, {"################################", "################################"});
	for (int row = 0; row < 24; ++row)
	{
		SetType(0, row, TT_Solid);
		SetType(31, row, TT_Solid);
	}
	Tiles();

	NSerialResource* store = NSerialResource::GetInstance();
	NVersionComparison comparison;
	const std::string save =
	    testsupport::SourcePath("tests/fuzz/regressions/fuzz_savefile/player-gravity-alpha-int-max.nsd");
	store->LoadFromDisk(save.c_str(), &comparison);
	const NDefFileNode block = DamagedPhysicsBlock(*store);
	ASSERT_FALSE(block.IsDummy) << "the reproducer holds the player's physics with the edited value";

	std::unique_ptr<NEntity> player = Actor(NVec3(128, 100, 0));
	NPhysicsComponent* physics = player->GetComponent<NPhysicsComponent>();
	ASSERT_NE(physics, nullptr);
	const float defined = physics->GravityAlpha;
	{
		testsupport::NLogCapture log;
		physics->ApplyDefinitionData(block, NUtilVector<NString>(), true);
		EXPECT_NE(log.Text().find("Dev Error: Physics value \"GravityAlpha\""), std::string::npos) << log.Text();
	}
	EXPECT_EQ(physics->GravityAlpha, defined) << "the definition's value stays";

	const std::clock_t start = std::clock();
	for (int i = 0; i < 60; ++i)
		Step(Clock, *player);
	const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
	// A room's worth of steps takes milliseconds; a second leaves the sanitizer build its margin.
	EXPECT_LT(seconds, 1.0) << "sixty fixed steps";
	const NVec3 at = player->GetComponent<NSpatialComponent>()->Game_Curr.Position;
	EXPECT_GE(at.x, 0.0f);
	EXPECT_LE(at.x, float(RoomColumns * TileSize));
	EXPECT_GE(at.y, 0.0f);
	EXPECT_LE(at.y, 192.0f) << "on or above the floor";
	NSerialResource::DestroyInstance();
}

TEST_F(SavedPhysicsSweepTest, AnEnormousSweptBoxGathersOnlyTheCellsAroundTheMap)
{
	Paint(24, {"################################"});
	CollisionDynamic& tiles = Tiles();
	NUtilVector<NCollisionResult> earlier;
	NUtilVector<NExpandedCollision> near;
	NUtilVector<NExpandedCollision> far;
	NAABB room;
	room.Min = NVec3(-300, -300, 0);
	room.Max = NVec3(600, 600, 0);
	ASSERT_TRUE(tiles.GatherExpandedGeometry(earlier, near, nullptr, nullptr, room));
	// Boxes grown by a damaged speed: millions of cells, infinite, or not a number.
	const float huge = 3.0e9f;
	const float inf = std::numeric_limits<float>::infinity();
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const NVec3 corners[][2] = {{NVec3(-huge, -huge, 0), NVec3(huge, huge, 0)},
	                            {NVec3(-inf, -inf, 0), NVec3(inf, inf, 0)},
	                            {NVec3(0, 0, 0), NVec3(8, huge, 0)}};
	for (const auto& corner : corners)
	{
		NAABB box;
		box.Min = corner[0];
		box.Max = corner[1];
		far.setSize(0);
		const std::clock_t start = std::clock();
		ASSERT_TRUE(tiles.GatherExpandedGeometry(earlier, far, nullptr, nullptr, box));
		EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 1.0);
		if (corner[1].x > 8.0f)
			EXPECT_EQ(far.Count, near.Count) << "the same lines as a box around the room and its neighbours";
		else
			EXPECT_GT(far.Count, 0u) << "a tall thin box still meets the floor";
	}
	NAABB lost;
	lost.Min = NVec3(nan, nan, 0);
	lost.Max = NVec3(nan, nan, 0);
	far.setSize(0);
	ASSERT_TRUE(tiles.GatherExpandedGeometry(earlier, far, nullptr, nullptr, lost));
	EXPECT_EQ(far.Count, 0u) << "a box that is not a number meets nothing";
	near.free();
	far.free();
	earlier.free();
}

} // namespace
