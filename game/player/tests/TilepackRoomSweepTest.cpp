// Game actors swept at 1/60 s over a room made from a map file and a palette collision file written
// by tilepack, read through the tile world's readers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TileFixtures.h"
#include "TileActorSupport.h"
#include "components/NAIComponent.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "support/TestSupport.h"

namespace
{
using namespace tiletest;

// Palette 1: cell (u, 0) is air, solid, ledge, water for u 0 to 3.
const char* PaletteText = "collision 1.0\n"
                          "size 1 4\n"
                          "legend # 1\n"
                          "legend = 3\n"
                          "legend ~ 4\n"
                          "grid\n"
                          ".#=~\n";

// Two prefabs side by side, laid into rows 12 to 25 of the room: a solid platform at room row 20
// (columns 2 to 11), a ledge at room row 16 (columns 18 to 27), a pool on the right and a floor.
const char* MapBody = "legend # 1 0 0 1 0\n"
                      "legend = 2 0 0 1 0\n"
                      "legend ~ 3 0 0 1 0\n"
                      "prefab 0 0\n"
                      "grid 1\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "..##########....\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "################\n"
                      "################\n"
                      "prefab 1 0\n"
                      "grid 1\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "..==========....\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "................\n"
                      "............~~~~\n"
                      "############~~~~\n"
                      "################\n";

// Y grows downward and positions are centres, so an actor at rest has y = surface top - 4, for
// example 160 - 4 = 156 on the platform.
constexpr float HalfHeight = 4.0f;

// Tiles are 8 units square: row 20, the platform's, has its top at y 160, and columns 2 to 11 span
// x 16 to 96. The tests' coordinates follow from this.
class TilepackRoomSweepTest : public TileRoomTest
{
protected:
	void SetUp() override
	{
		TileRoomTest::SetUp();
		// Both singletons are dropped so that a new stream manager is made with Dir added to it.
		// The folder must be added before the files are opened, because they are named without a
		// path.
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		Dir.Write("Room.map", tilefixtures::Pack(tilefixtures::MapText("5.1", MapBody)));
		Dir.Write("Room.col", tilefixtures::Pack(PaletteText));
		std::string map = "Room.map";
		std::string collision = "Room.col";
		World.OpenMapFile(map.data());
		PerPaletteDatum palette;
		World.LoadCollisionFile(collision.data(), palette);
		World.Palettes.push(palette);
		// Level generation is not here yet: the two prefabs are laid into the room's lower half by hand.
		TavrinRoom& room = World.Rooms[0][0];
		// Prefab px starts at room column 16 * px, so column 2, row 4 of the second prefab lands
		// in room column 18, row 16.
		for (int px = 0; px < 2; ++px)
		{
			// Existence is checked before indexing. A failure leaves SetUp at once, and GoogleTest
			// then skips the test body but still runs TearDown.
			ASSERT_TRUE(World.Prefabs.exists(px) && World.Prefabs[px].exists(0)) << "prefab " << px << " read";
			const TavrinPrefab& prefab = World.Prefabs[px][0];
			for (int layer = 0; layer < TileLayerCount; ++layer)
				for (int c = 0; c < PrefabColumns; ++c)
					for (int r = 0; r < PrefabRows; ++r)
						room.Tiles[layer][px * PrefabColumns + c][12 + r] = prefab.Tiles[layer][c][r];
		}
		Tiles();
	}
	void TearDown() override
	{
		// The managers are destroyed while Dir still exists, since a member lives until the
		// fixture itself is destroyed.
		TileRoomTest::TearDown();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	static NVec3 Position(const std::unique_ptr<NEntity>& actor)
	{
		return actor->GetComponent<NSpatialComponent>()->Game_Curr.Position;
	}
	static bool Grounded(const std::unique_ptr<NEntity>& actor)
	{
		return actor->GetComponent<NPhysicsComponent>()->bGrounded;
	}
	// Reads the flag before each step, so an actor already grounded takes no step, and once more
	// at the end, so a landing on the last allowed step counts. A limit of 120 is two seconds.
	bool StepUntilGrounded(const std::unique_ptr<NEntity>& actor, int limit)
	{
		for (int i = 0; i < limit && !Grounded(actor); ++i)
			Step(Clock, *actor);
		return Grounded(actor);
	}

	testsupport::TempDir Dir;
};

TEST_F(TilepackRoomSweepTest, TheRoomHasTheMapsTilesTypedByThePalette)
{
	// A tile names a palette cell, not a type: the pool's tile is 3 in the map and becomes water
	// through value 4 in the palette file, so these checks depend on both files.
	const RECT* bounds = &World.CurrentRect;
	EXPECT_EQ(World.GetCellType(0, 0, 2, 20, RoomSet_Primary, bounds), TT_Solid) << "the platform";
	EXPECT_EQ(World.GetCellType(0, 0, 18, 16, RoomSet_Primary, bounds), TT_Ledge) << "the ledge";
	EXPECT_EQ(World.GetCellType(0, 0, 29, 24, RoomSet_Primary, bounds), TT_Water) << "the pool";
	EXPECT_EQ(World.GetCellType(0, 0, 5, 5, RoomSet_Primary, bounds), TT_None) << "air";
}

TEST_F(TilepackRoomSweepTest, AnActorLandsOnThePlatformAndStaysGrounded)
{
	std::unique_ptr<NEntity> actor = Actor(NVec3(40, 100, 0));
	ASSERT_TRUE(StepUntilGrounded(actor, 120));
	EXPECT_NEAR(Position(actor).y, 160.0f - HalfHeight, 0.05f);
	const NVec3 landed = Position(actor);
	// Checking each step catches a grounded flag that drops for a single frame; comparing the
	// final height with landed catches slow sinking.
	for (int i = 0; i < 120; ++i)
	{
		Step(Clock, *actor);
		ASSERT_TRUE(Grounded(actor)) << "step " << i << " after landing";
	}
	EXPECT_NEAR(Position(actor).y, landed.y, 0.01f);
}

TEST_F(TilepackRoomSweepTest, AWalkerWalksOffThePlatformAndFallsToTheFloor)
{
	std::unique_ptr<NEntity> walker = Actor(NVec3(60, 160 - HalfHeight, 0));
	NAIComponent* ai = walker->AddComponent<NAIComponent>();
	ai->MoveAttempt = NVec3(1, 0, 0);
	ai->bIgnoreHintWalls = true;
	ASSERT_TRUE(StepUntilGrounded(walker, 10));
	// The walker is still grounded here, so StepUntilGrounded would return at once. Walking on
	// until y passes 170, between the rest heights 156 and 188, puts it in mid-air first.
	for (int i = 0; i < 240 && Position(walker).y < 170.0f; ++i)
		Step(Clock, *walker);
	ASSERT_GT(Position(walker).y, 170.0f) << "fell off the platform's end at x 96";
	ASSERT_TRUE(StepUntilGrounded(walker, 120));
	EXPECT_NEAR(Position(walker).y, 192.0f - HalfHeight, 0.05f) << "on the floor";
}

TEST_F(TilepackRoomSweepTest, TheLedgeHoldsAnActorThatDoesNotIgnoreIt)
{
	std::unique_ptr<NEntity> actor = Actor(NVec3(180, 60, 0));
	ASSERT_TRUE(StepUntilGrounded(actor, 120));
	// Being grounded would also be true on the floor below, at y 188; the height of 124 is what
	// shows that the ledge stopped the fall.
	EXPECT_NEAR(Position(actor).y, 128.0f - HalfHeight, 0.05f) << "on the ledge's top";
}
} // namespace
