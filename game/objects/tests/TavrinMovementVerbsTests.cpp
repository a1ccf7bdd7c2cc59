// The movement verbs on built movers: velocity, acceleration, gravity, braking, launching at the
// player, flying and blowing up the tiles around an entity.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ObjectsRowsSupport.h"
#include "VerbsTestSupport.h"
#include "core/NLeading.h"
#include "entity/NDataComponent.h"
#include "objects/FlyingComponent.h"
#include "physics/NCollisionResult.h"
#include "world/PerPaletteDatum.h"
#include "world/TavrinTile.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

namespace
{
// Runs script lines through Act on entities built from definitions, then compares the velocity and
// acceleration in their spatial components or, for explosions, the tiles listed as destroyed.
// Tests give an entity a motion other than zero with SetMotion before most lines, so that a line
// that does nothing can be told from one that writes zeros. The handle passed to Act is what Self
// means in the line. The fixture builds Mover and Flyer anew for each test and swaps the global up
// direction for its duration.
class MovementVerbs : public AreaVerbsFixture
{
protected:
	MovementVerbs() : AreaVerbsFixture(ObjectsTierRows()) {}

	void SetUp() override
	{
		AreaVerbsFixture::SetUp();
		// Read before it is overwritten; TearDown puts it back, because the global is shared with
		// other tests.
		SavedWorldUp = NPhysicsGlobals::WorldUp;
		// Up is negative y, so a gravity of 300 is expected as an acceleration of +300 in y.
		NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
		// The Speed datum gives setvel a variable to read: "setvel Self Speed 5" must yield an x
		// of 7.
		Defs.Add("Mover.ndd", "<Spatial/><Data><Datum Name=\"Speed\" Type=\"Float\" Value=\"7.0\"/></Data>");
		Defs.Add("Flyer.ndd", "<Spatial/><Flying/>");
		Mover = Build("Mover.ndd");
		Flyer = Build("Flyer.ndd");
		ASSERT_TRUE(Mover != nullptr && Flyer != nullptr);
	}
	void TearDown() override
	{
		NEntityFactory::DestroyEntity(Mover);
		NEntityFactory::DestroyEntity(Flyer);
		NPhysicsGlobals::WorldUp = SavedWorldUp;
		AreaVerbsFixture::TearDown();
	}
	NVec3 Velocity(NEntity* entity) { return Spatial(entity)->Game_Curr.Velocity; }
	NVec3 Acceleration(NEntity* entity) { return Spatial(entity)->Game_Curr.Acceleration; }

	NVec3 SavedWorldUp;
	NEntity* Mover = nullptr;
	NEntity* Flyer = nullptr;
};

// A script line with the motion expected after it. A line that must be refused lists the starting
// motion again.
struct MotionCase
{
	const char* Line;
	NVec3 Velocity;     // expected afterwards
	NVec3 Acceleration; // expected afterwards
};
} // namespace

TEST_F(MovementVerbs, SetVelAccGravKillVelAndBrakeOnAMoverMovingAt30Minus60WithAcceleration123)
{
	const NVec3 v0(30.0f, -60.0f, 0.0f);
	const NVec3 a0(1.0f, 2.0f, 3.0f);
	// The counts in the remarks include the verb: setvel wants exactly four tokens. Brake sets the
	// acceleration to minus the velocity divided by the time, which would bring the mover to rest
	// in that time: (30, -60) over 2 s gives (-15, 30), and without a time 1 s is used. The verbs
	// that set an acceleration replace all of it, so the z of 3 in a0 becomes 0.
	const MotionCase cases[] = {
	    {"setvel Self 10 -20", NVec3(10, -20, 0), a0},
	    {"setvel Self 10", v0, a0},                  // count 3
	    {"setvel Self 1 2 3", v0, a0},               // count 5
	    {"setvel Self Speed 5", NVec3(7, 5, 0), a0}, // the value form reads the variable
	    {"setvel Nobody 10 -20", v0, a0},
	    {"setacc Self 4 -5", v0, NVec3(4, -5, 0)},
	    {"setacc Self Speed 5", v0, NVec3(0, 5, 0)}, // the literal form reads a name as 0
	    {"setacc Self 4", v0, a0},
	    {"killvel Self", NVec3(), a0},
	    {"killvel", v0, a0},
	    {"setgrav Self 300", v0, NVec3(0, 300, 0)},
	    {"setgrav Self", v0, a0},
	    {"brake Self", v0, NVec3(-30, 60, 0)},
	    {"brake Self 2", v0, NVec3(-15, 30, 0)},
	    // A time whose inverse is not finite would put an infinite acceleration into physics.
	    {"brake Self 0", v0, a0},
	    {"brake Self 0.0", v0, a0},
	    {"brake Self soon", v0, a0},                                        // reads as 0
	    {"brake Self 0.00000000000000000000000000000000000000001", v0, a0}, // 1/t overflows
	    {"brake", v0, a0},
	};
	for (const MotionCase& c : cases)
	{
		// Each case starts from the same motion, so the order of the table does not matter.
		SetMotion(Mover, NVec3(5, 6, 0), v0, a0);
		Act(c.Line, Mover->GetHandle());
		EXPECT_VEC3(Velocity(Mover), c.Velocity.x, c.Velocity.y, c.Velocity.z, c.Line);
		EXPECT_VEC3(Acceleration(Mover), c.Acceleration.x, c.Acceleration.y, c.Acceleration.z, c.Line);
		// The previous state is checked too, since a verb that wrote only Game_Curr would leave
		// the two apart.
		EXPECT_VEC3(Spatial(Mover)->Game_Prev.Velocity, c.Velocity.x, c.Velocity.y, c.Velocity.z,
		            std::string(c.Line) + ": counts from the next step (Init)");
	}
}

TEST_F(MovementVerbs, ZipAimsAtThePlayerAndLeadsOnlyItsHorizontalMotion)
{
	Defs.Add("Target.ndd", "<Spatial/>");
	NEntity* player = Build("Target.ndd");
	ASSERT_NE(player, nullptr);
	// The player stands on the diagonal and moves on both axes; the -40 in y would show in the
	// result if the vertical motion were led as well.
	SetMotion(player, NVec3(100, 100, 0), NVec3(50, -40, 0), NVec3());
	const NVec3 a0(1, 2, 3);

	Act("zip Self 200 0", Mover->GetHandle());
	EXPECT_VEC3(Velocity(Mover), 0, 0, 0, "no player: nothing");

	Host.Player = player;
	// The old velocity of (9, 9) must be replaced, not added to.
	SetMotion(Mover, NVec3(), NVec3(9, 9, 0), a0);
	Act("zip Self 200 0", Mover->GetHandle());
	// A speed of 200 along the diagonal is about 141.4 on each axis.
	const float diagonal = 200.0f / std::sqrt(2.0f);
	EXPECT_VEC3(Velocity(Mover), diagonal, diagonal, 0, "lead 0: at the player's present position");
	EXPECT_VEC3(Acceleration(Mover), a0.x, a0.y, a0.z, "acceleration untouched");

	SetMotion(Mover, NVec3(), NVec3(), a0);
	Act("zip Self 200 1", Mover->GetHandle());
	// The expected aim comes from the same leading function, given the player's velocity with y
	// set to 0: (50, 0) in place of (50, -40).
	const NVec2 led = NLeading::Lead(NVec2(), NVec2(), NVec2(100, 100), NVec2(50, 0), 200.0f);
	EXPECT_VEC3(Velocity(Mover), led.x, led.y, 0, "lead 1: the x motion only");
	EXPECT_GT(Velocity(Mover).x, Velocity(Mover).y) << "ahead of the player horizontally";

	SetMotion(Mover, NVec3(), NVec3(9, 9, 0), a0);
	Act("zip Self 200", Mover->GetHandle());
	EXPECT_VEC3(Velocity(Mover), 9, 9, 0, "the speed alone: nothing");
	NEntityFactory::DestroyEntity(player);
}

TEST_F(MovementVerbs, FlySwitchesStopsOrBrakesTheFlyer)
{
	FlyingComponent* flying = Flyer->GetComponent<FlyingComponent>();
	ASSERT_NE(flying, nullptr);
	// A line with the state of the behaviour and the motion expected after it.
	struct Case
	{
		const char* Line;
		bool Active;
		NVec3 Velocity;
		NVec3 Acceleration;
	};
	const NVec3 v0(10, 20, 0);
	const NVec3 a0(1, 1, 0);
	// Turning off with "false" clears velocity and acceleration. Braking turns off too but keeps
	// the velocity and slows it: (10, 20) over 0.5 s gives (-20, -40), and without a time 1 s
	// gives (-10, -20).
	const Case cases[] = {
	    {"fly Self false", false, NVec3(), NVec3()},
	    {"fly Self true", true, v0, a0},
	    {"fly Self BRAKE 0.5", false, v0, NVec3(-20, -40, 0)},
	    {"fly Self brake", false, v0, NVec3(-10, -20, 0)},
	    {"fly Self brake 0", true, v0, a0}, // refused whole: the behaviour stays on
	    {"fly Self", true, v0, a0},
	};
	for (const Case& c : cases)
	{
		// Each case starts from the other state where it switches, from flying otherwise.
		flying->bActive = std::string(c.Line) != "fly Self true";
		SetMotion(Flyer, NVec3(), v0, a0);
		Act(c.Line, Flyer->GetHandle());
		EXPECT_EQ(flying->bActive, c.Active) << c.Line;
		EXPECT_VEC3(Velocity(Flyer), c.Velocity.x, c.Velocity.y, c.Velocity.z, c.Line);
		EXPECT_VEC3(Acceleration(Flyer), c.Acceleration.x, c.Acceleration.y, c.Acceleration.z, c.Line);
	}
	// The mover was built without the Flying block, so the verb has nothing to switch and must
	// leave its motion alone too.
	SetMotion(Mover, NVec3(), v0, a0);
	Act("fly Self false", Mover->GetHandle());
	EXPECT_VEC3(Velocity(Mover), v0.x, v0.y, v0.z, "no flying component: nothing");
}

TEST_F(MovementVerbs, ExplodeAndBlowUpDestroyBreakableBlocksWithinTheirRadius)
{
	// One room of empty tiles in the current rectangle, with the world entity's component.
	NEntity world(EEnforcement_None);
	world.AddComponent<WorldComponent>();
	// The host holds plain pointers to this test's own objects, which stay in scope until its last
	// line.
	Host.Component = world.GetComponent<WorldComponent>();
	const std::unique_ptr<TavrinWorld> owned = std::make_unique<TavrinWorld>();
	TavrinWorld& tiles = *owned;
	Host.World = &tiles;
	PerPaletteDatum datum;
	datum.CollisionRows = 1;
	datum.CollisionColumns = 16;
	// Palette cell u of the one row has tile type u, so a tile's first field is its type.
	datum.CollisionGrid = new uint8_t[16]();
	// Cell and type are the same number, so put can use a tile type directly as the palette cell.
	for (int u = 0; u < 16; ++u)
		datum.CollisionGrid[u] = static_cast<uint8_t>(u);
	tiles.Palettes.push(datum);
	for (auto& layer : tiles.Rooms[0][0].Tiles)
		for (auto& column : layer)
			for (TavrinTile& tile : column)
				tile = TavrinWorld::EmptyTile;
	tiles.CurrentRect = RECT{0, 0, 1, 1};
	auto put = [&](int cx, int cy, int type) { tiles.Rooms[0][0].Tiles[1][cx][cy] = TavrinTile{type, 0, 0, 0, 7}; };
	// Returns the cells destroyed since the last call and empties the list, so each check sees
	// only the lines run just before it. The comparison also fixes the order of the cells.
	auto destroyed = [&]()
	{
		std::vector<std::pair<int, int>> cells;
		for (uint32_t i = 0; i < tiles.DestroyedTiles.Count; ++i)
			cells.emplace_back(tiles.DestroyedTiles.Data[i].CellX, tiles.DestroyedTiles.Data[i].CellY);
		tiles.DestroyedTiles.clear();
		return cells;
	};
	// The mover at the centre of block (12, 6); a hard block 32 units right, a soft one 64 right.
	put(12, 6, TT_Soft);
	// A cell is 8 units and a block two cells wide: four cells on from 12 is 32 units right, eight
	// cells on is 64.
	put(16, 6, TT_Hard);
	put(20, 6, TT_Soft);
	SetMotion(Mover, NVec3(104, 56, 0), NVec3(3, 4, 0), NVec3());

	// Explode takes no radius and uses 40, which reaches the hard block at 32 but not the soft one
	// at 64.
	Act("explode Self", Mover->GetHandle());
	EXPECT_EQ(destroyed(), (std::vector<std::pair<int, int>>{{12, 6}, {16, 6}})) << "soft and hard within 40";
	EXPECT_VEC3(Velocity(Mover), 3, 4, 0, "motion untouched");
	// Block (12, 6) is expected again: emptying the list does not change the room, where the tile
	// is still breakable.
	Act("blowup Self 16", Mover->GetHandle());
	EXPECT_EQ(destroyed(), (std::vector<std::pair<int, int>>{{12, 6}})) << "within 16 only";
	Act("blowup", Mover->GetHandle());
	Act("blowup Nobody 100", Mover->GetHandle());
	EXPECT_TRUE(destroyed().empty()) << "no entity: nothing";
	// The palette entry holds the grid allocated above, so it is freed before clear drops the
	// entry.
	tiles.Palettes.Data[0].FreeCollisionGrid();
	tiles.Palettes.clear();
}
