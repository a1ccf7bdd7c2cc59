// The tile world's cell queries on hand-filled rooms and palettes.
#include "world/TavrinPhysMats.h"
#include "world/EventLockComponent.h"
#include "world/TavrinTileRules.h"
#include "world/TavrinWorld.h"
#include "core/NEntity.h"
#include "world/EventLockComponent.h"
#include "world/tests/FakeWorldOnlyHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// A world with one palette whose collision grid is 4 × 4: type of (u, v) = value given per cell.
class CellQueryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The game's world entity, whose event lock the cell queries read.
		Game.Component = WorldOwner.AddComponent<WorldComponent>();
		Lock = WorldOwner.AddComponent<EventLockComponent>();
		PerPaletteDatum datum;
		datum.CollisionRows = 4;
		datum.CollisionColumns = 4;
		// The trailing () zeroes the 16 cells, so a cell reads as TT_None until SetType changes
		// it.
		datum.CollisionGrid = new uint8_t[16]();
		// The list holds a copy of datum, and that copy keeps the grid after this local goes away.
		World.Palettes.push(datum);
		// The right edge is exclusive: room columns 0 and 1 are inside, column 2 is already beside
		// the bounds.
		Bounds = RECT{0, 0, 2, 2};
	}
	// The lock is a count, but this writes it outright, so one SetLocked(false) opens it however
	// often it was locked.
	void SetLocked(bool locked) { Lock->LockCounter = locked ? 1 : 0; }

	// u is the slow index of the grid: (1, 1) is entry 5 and (2, 0) is entry 8. Both must stay
	// within 0 to 3, as nothing checks them here.
	void SetType(int u, int v, uint8_t type) { World.Palettes.Data[0].CollisionGrid[u * 4 + v] = type; }
	// Indexing creates the room with zeroed tiles, which would read grid entry 0 of palette 0, so
	// every cell is overwritten with the empty tile. ExistenceCases holds on to a returned
	// reference while adding more rooms, so it relies on stored rooms not moving.
	TavrinRoom& AddRoom(int x, int y)
	{
		TavrinRoom& room = World.Rooms[x][y];
		for (auto& layer : room.Tiles)
			for (auto& column : layer)
				for (TavrinTile& tile : column)
					tile = TavrinWorld::EmptyTile;
		return room;
	}
	// For a plain tile (u, v) is a cell of the palette's grid; for animated and custom tiles u is
	// the index in the palette's list. The palette is fixed at 0.
	static void Place(TavrinRoom& room, int layer, int cx, int cy, int u, int v, int source = TileSource_Plain)
	{
		room.Tiles[layer][cx][cy] = TavrinTile{u, v, source, 0, 0};
	}
	// The room may lie outside Bounds and the cell outside the room; the tests use both.
	TavrinTileType TypeAt(int rx, int ry, int cx, int cy)
	{
		return World.GetCellType(rx, ry, cx, cy, RoomSet_Primary, &Bounds);
	}

	TavrinWorld World;
	// Declared before Game and so destroyed after it, because Game holds a pointer to a component
	// added to this entity.
	NEntity WorldOwner{EEnforcement_None};
	EventLockComponent* Lock = nullptr;
	FakeWorldOnlyHost Game;
	RECT Bounds;
};

// Rooms are 32 cells wide and 26 high. A cell outside that range carries into the room number by
// floor division, which leaves it in 0 to 31 or 0 to 25. For example -33 becomes room -2, cell 31,
// where truncating division would give room -1 and a negative cell.
TEST(TavrinWorldWrap, FloorDivisionIntoRooms)
{
	struct Case
	{
		int rx, ry, cx, cy;
		int wantRx, wantRy, wantCx, wantCy;
	};
	// The last row uses the extreme ints, so the arithmetic must not overflow on the way:
	// -2147483648 is 26 * -82595525 + 2, which gives room -82595525 and cell 2.
	const Case cases[] = {
	    {0, 0, -1, 26, -1, 1, 31, 0},
	    {0, 0, 64, -27, 2, -2, 0, 25},
	    {0, 0, 0, 0, 0, 0, 0, 0},
	    {0, 0, 31, 25, 0, 0, 31, 25},
	    {5, -3, -32, -26, 4, -4, 0, 0},
	    {0, 0, -33, -53, -2, -3, 31, 25},
	    {0, 0, 2147483647, -2147483647 - 1, 67108863, -82595525, 31, 2},
	};
	TavrinWorld world;
	for (const Case& c : cases)
	{
		// WrapCoords rewrites its arguments in place, so it gets copies and the messages can still
		// show the input.
		int rx = c.rx, ry = c.ry, cx = c.cx, cy = c.cy;
		world.WrapCoords(rx, ry, cx, cy);
		EXPECT_EQ(rx, c.wantRx) << "cell " << c.cx << ", " << c.cy;
		EXPECT_EQ(ry, c.wantRy) << "cell " << c.cx << ", " << c.cy;
		EXPECT_EQ(cx, c.wantCx) << "cell " << c.cx << ", " << c.cy;
		EXPECT_EQ(cy, c.wantCy) << "cell " << c.cx << ", " << c.cy;
	}
}

TEST(TavrinWorldRooms, FreshRoomHoldsZerosAndNewWorldIsEmpty)
{
	TavrinRoom room;
	for (auto& layer : room.Tiles)
		for (auto& column : layer)
			for (const TavrinTile& tile : column)
				ASSERT_EQ(tile, (TavrinTile{0, 0, 0, 0, 0}));
	EXPECT_EQ(room.Edges[0].TransType, TransitionType_Scroll);
	EXPECT_FALSE(room.Edges[3].bHasRoom);
	EXPECT_EQ(room.Entities.Count, 0u);
	TavrinPrefab prefab;
	EXPECT_EQ(prefab.Tiles[2][15][13], (TavrinTile{0, 0, 0, 0, 0}));
	EXPECT_EQ(prefab.EnemyTags + prefab.ChallengeRewardTags, 0);

	TavrinWorld world;
	EXPECT_EQ(world.CurrentRegion, nullptr);
	EXPECT_EQ(world.BackColor, NColor8(0, 0, 0, 255));
	EXPECT_EQ(world.SessionMapIndex, 0);
	EXPECT_EQ(world.CurrentRegionExtent[3], 0.0f);
	EXPECT_GE(world.DestroyedTiles.Capacity, 64u);
	EXPECT_TRUE(world.RevivingTiles.bNoShrink);
	// The empty tile differs from the zeroed tile, so a fresh room is not an empty one; the next
	// test shows what that means for a query.
	EXPECT_EQ(TavrinWorld::EmptyTile, (TavrinTile{-1, -1, 3, 0, 0}));
}

TEST_F(CellQueryTest, FreshRoomAnswersPaletteZeroGridIndexZero)
{
	// Ice marks grid entry 0, which a zeroed tile resolves to, so both corners of the fresh room
	// must answer ice.
	SetType(0, 0, TT_Ice);
	World.Rooms[0][0]; // a default room: zeros everywhere
	EXPECT_EQ(TypeAt(0, 0, 0, 0), TT_Ice);
	EXPECT_EQ(TypeAt(0, 0, 31, 25), TT_Ice);
	// Both layers are emptied, since the query would otherwise fall through layer 1 to the zeroed
	// tile in layer 0.
	World.Rooms[0][0].Tiles[1][3][4] = TavrinWorld::EmptyTile;
	World.Rooms[0][0].Tiles[0][3][4] = TavrinWorld::EmptyTile;
	EXPECT_EQ(TypeAt(0, 0, 3, 4), TT_None) << "a cell set to the empty tile";

	TavrinWorld bare;
	bare.Rooms[0][0];
	EXPECT_EQ(bare.GetCellType(0, 0, 5, 5, RoomSet_Primary, &Bounds), TT_None) << "a zeroed room without palettes";
}

TEST_F(CellQueryTest, LayerOneFirstThenLayerZero)
{
	SetType(1, 1, TT_Solid);
	SetType(2, 0, TT_Ladder);
	TavrinRoom& room = AddRoom(0, 0);
	Place(room, 0, 4, 4, 2, 0);
	EXPECT_EQ(TypeAt(0, 0, 4, 4), TT_Ladder) << "layer 0 when layer 1 is empty";
	Place(room, 1, 4, 4, 1, 1);
	EXPECT_EQ(TypeAt(0, 0, 4, 4), TT_Solid);
	Place(room, 2, 5, 5, 1, 1);
	EXPECT_EQ(TypeAt(0, 0, 5, 5), TT_None) << "layer 2 never collides";
	// Cell -28 of room 1 is cell 32 - 28 = 4 of room 0, where the solid tile was placed.
	EXPECT_EQ(TypeAt(1, 0, -28, 4), TT_Solid) << "cells wrap into their room";
}

// The cell type follows from how the lookup classes the room: present, above, hole, out of bounds
// or void. Here rooms (0, 0) and (1, 0) are inside the bounds, (-1, 0) exists beside them, and row
// 1 is left without rooms.
TEST_F(CellQueryTest, ExistenceCases)
{
	SetType(1, 1, TT_Solid);
	TavrinRoom& below = AddRoom(0, 0);
	Place(below, 1, 7, 0, 1, 1);
	AddRoom(1, 0);
	TavrinRoom& left = AddRoom(-1, 0);
	Place(left, 1, 2, 2, 1, 1);

	// A missing room inside the horizontal bounds: a hole below the top, row 0 of the room below above it.
	EXPECT_EQ(TypeAt(0, 1, 3, 3), TT_VKill);
	// Above the bounds the cell's own row is ignored. This reads column 7, row 0 of room (1, 0),
	// which is empty; the next check reads the same spot in room (0, 0), which is solid.
	EXPECT_EQ(TypeAt(1, -1, 7, 5), TT_None);
	EXPECT_EQ(TypeAt(0, -1, 7, 5), TT_Solid) << "above the bounds reads row 0 below";
	EXPECT_EQ(&World.GetSafeTile(0, -1, 7, 5, RoomSet_Primary, &Bounds), &below.Tiles[1][7][0]);
	// Cell row -21 wraps to room row -1, cell 5, and so meets the same rule as the line before.
	EXPECT_EQ(&World.GetSafeTile(0, 0, 7, -21, RoomSet_Primary, &Bounds), &below.Tiles[1][7][0]) << "wrapped first";
	EXPECT_EQ(World.GetExistence(0, 0, 7, -1, RoomSet_Primary, &Bounds), RoomExistence_Above);
	// The out parameter starts at a value other than the expected one, so a call that left it
	// untouched would fail the check.
	RoomExistence existence = RoomExistence_Exists;
	World.GetTileAt(NPoint(0, -1), NPoint(0, 0), 1, existence, RoomSet_Primary, &Bounds);
	EXPECT_EQ(existence, RoomExistence_Above);
	World.GetTileAt(NPoint(1, 1), NPoint(0, 0), 1, existence, RoomSet_Primary, &Bounds);
	EXPECT_EQ(existence, RoomExistence_Hole);

	// An existing room beside the bounds: its own solid cells, wall hints for empty ones.
	EXPECT_EQ(TypeAt(-1, 0, 2, 2), TT_Solid);
	// The same empty tile inside the bounds would give TT_None.
	EXPECT_EQ(TypeAt(-1, 0, 9, 9), TT_HintWall);
	EXPECT_EQ(World.GetExistence(-1, 0, 9, 9, RoomSet_Primary, &Bounds), RoomExistence_OutOfBounds);
	SetLocked(true);
	EXPECT_EQ(TypeAt(-1, 0, 2, 2), TT_VoidSolid) << "event lock: rooms beside the bounds are void";
	EXPECT_EQ(TypeAt(0, 0, 7, 0), TT_Solid) << "the lock leaves rooms inside alone";
	// Released here because the edge checks that follow concern the unlocked rules.
	SetLocked(false);

	// A missing room beside the bounds: void unless an open edge leads on.
	EXPECT_EQ(TypeAt(2, 0, 0, 0), TT_VoidSolid);
	// This is the right edge of the last room inside the bounds. It leads on when bHasRoom is set
	// and either bLoadMap is set or the target room exists; the steps below clear bLoadMap to test
	// the second way alone.
	EdgeTransition& right = World.Rooms[1][0].Edges[3];
	right.bHasRoom = true;
	right.bLoadMap = true;
	EXPECT_EQ(TypeAt(2, 0, 0, 0), TT_None) << "edge 3 with a target room and its first name";
	right.bLoadMap = false;
	right.Room = NPoint(5, 5);
	EXPECT_EQ(TypeAt(2, 0, 0, 0), TT_VoidSolid) << "a target room that does not exist";
	AddRoom(5, 5);
	EXPECT_EQ(TypeAt(2, 0, 0, 0), TT_None) << "a target room that exists";
	// Room (-2, 0) is two steps out, yet the edge that counts is that of room (0, 0), the nearest
	// one inside the bounds, and not that of room (-1, 0) between them.
	World.Rooms[0][0].Edges[2].bHasRoom = true;
	World.Rooms[0][0].Edges[2].bLoadMap = true;
	EXPECT_EQ(TypeAt(-2, 0, 0, 0), TT_None) << "edge 2 for cells left of the bounds";

	// Beside the bounds and above them, with a room at the top of that column.
	World.Rooms[0][0].Edges[2] = EdgeTransition();
	World.GetTileAt(NPoint(-1, -1), NPoint(0, 0), 1, existence, RoomSet_Primary, &Bounds);
	EXPECT_EQ(existence, RoomExistence_Above);
	// Column -1 has a room at row 0 and so counts as above it; column -3 has none and is void.
	World.GetTileAt(NPoint(-3, -1), NPoint(0, 0), 1, existence, RoomSet_Primary, &Bounds);
	EXPECT_EQ(existence, RoomExistence_Void);
}

TEST_F(CellQueryTest, ExistingRoomAboveBesideTheBoundsOverAnEmptyColumnIsVoid)
{
	AddRoom(0, 0);
	// A room beside the bounds counts as out of bounds when the nearest column inside, here 0, has
	// a room in the same row. Room (0, 0) does not help, as it is one row down.
	AddRoom(-1, -1);
	RoomExistence existence = RoomExistence_Exists;
	World.GetTileAt(NPoint(-1, -1), NPoint(0, 0), 1, existence, RoomSet_Primary, &Bounds);
	EXPECT_EQ(existence, RoomExistence_Void) << "column 0 has no room at row -1";
	AddRoom(0, -1);
	World.GetTileAt(NPoint(-1, -1), NPoint(0, 0), 1, existence, RoomSet_Primary, &Bounds);
	EXPECT_EQ(existence, RoomExistence_OutOfBounds);
}

TEST_F(CellQueryTest, AnimatedAndCustomTilesTakeTheirCollisionCell)
{
	SetType(0, 1, TT_Water);
	SetType(3, 3, TT_Solid);
	SetType(2, 2, TT_Ledge);
	PerPaletteDatum& palette = World.Palettes.Data[0];
	AnimatedTile animated;
	// The two frames point at different types, water and solid, so the result tells which frame
	// was used.
	animated.Frames.push(AnimatedTileFrame{0, 1});
	animated.Frames.push(AnimatedTileFrame{3, 3});
	palette.AnimatedTiles.push(animated);
	palette.AnimatedTiles.push(AnimatedTile()); // no frames
	CustomTile custom;
	// State 0 is solid and state 1 a ledge. The Replace block below selects state 1, so the tile
	// must read as a ledge.
	custom.States.push(CustomTileState{NString("a"), NString(), NDefFileNode(), 3, 3});
	custom.States.push(CustomTileState{NString("b"), NString(), NDefFileNode(), 2, 2});
	custom.Definition.GetChildForOutput(NHashedString("Replace"));
	palette.CustomTiles.push(custom);
	palette.CustomTiles.push(CustomTile()); // no states

	TavrinRoom& room = AddRoom(0, 0);
	Place(room, 1, 0, 0, 0, 0, TileSource_Animated);
	Place(room, 1, 1, 0, 1, 0, TileSource_Animated);
	Place(room, 1, 2, 0, 7, 0, TileSource_Animated);
	Place(room, 1, 3, 0, 0, 0, TileSource_Custom);
	Place(room, 1, 4, 0, 1, 0, TileSource_Custom);
	Place(room, 1, 5, 0, 9, 0, TileSource_Custom);
	Place(room, 1, 6, 0, 3, 3, 7);                                  // an unknown source reads grid index 0
	Place(room, 1, 7, 0, 9, 9);                                     // outside the grid
	room.Tiles[1][8][0] = TavrinTile{3, 3, TileSource_Plain, 4, 0}; // a palette that is not loaded
	// With entry 0 set to hard, an unreadable tile that fell back to it would show TT_Hard instead
	// of TT_None. The unknown source is the one expected to land there, although its own cell (3,
	// 3) is solid.
	SetType(0, 0, TT_Hard);

	EXPECT_EQ(TypeAt(0, 0, 0, 0), TT_Water) << "an animated tile's first frame";
	EXPECT_EQ(TypeAt(0, 0, 1, 0), TT_None) << "an animated tile without frames";
	EXPECT_EQ(TypeAt(0, 0, 2, 0), TT_None) << "an animated index past the list";
	EXPECT_EQ(TypeAt(0, 0, 3, 0), TT_Ledge) << "Replace without Collision: state 1";
	EXPECT_EQ(TypeAt(0, 0, 4, 0), TT_None) << "a custom tile without states";
	EXPECT_EQ(TypeAt(0, 0, 5, 0), TT_None) << "a custom index past the list";
	EXPECT_EQ(TypeAt(0, 0, 6, 0), TT_Hard);
	EXPECT_EQ(TypeAt(0, 0, 7, 0), TT_None) << "a cell outside the grid";
	EXPECT_EQ(TypeAt(0, 0, 8, 0), TT_None) << "a palette outside Palettes";

	// The same unreadable tiles beside the bounds are wall hints.
	World.UnpackTile(room.Tiles[1][8][0], RoomExistence_OutOfBounds);
	EXPECT_EQ(World.UnpackTile(room.Tiles[1][8][0], RoomExistence_OutOfBounds), TT_HintWall);
	EXPECT_EQ(World.UnpackTile(room.Tiles[1][7][0], RoomExistence_OutOfBounds), TT_HintWall);
	// Void and hole override even a readable tile: this one reads as water when its room exists.
	EXPECT_EQ(World.UnpackTile(room.Tiles[1][0][0], RoomExistence_Void), TT_VoidSolid);
	EXPECT_EQ(World.UnpackTile(room.Tiles[1][0][0], RoomExistence_Hole), TT_VKill);
}

TEST_F(CellQueryTest, OutOfRangeLayerOrCellGivesTheEmptyTile)
{
	TavrinRoom& room = AddRoom(0, 0);
	Place(room, 1, 0, 0, 1, 1);
	RoomExistence existence = RoomExistence_Exists;
	// Each value is one step outside the 32 by 26 cells. GetTileAt does not wrap them into a
	// neighbouring room as GetCellType does.
	const NPoint cells[] = {NPoint(-1, 0), NPoint(32, 0), NPoint(0, -1), NPoint(0, 26)};
	// Comparing addresses shows that the shared EmptyTile itself comes back, not an equal copy.
	for (const NPoint& cell : cells)
		EXPECT_EQ(&World.GetTileAt(NPoint(0, 0), cell, 1, existence, RoomSet_Primary, &Bounds), &TavrinWorld::EmptyTile)
		    << cell.x << ", " << cell.y;
	for (int layer : {-1, 3})
		EXPECT_EQ(&World.GetTileAt(NPoint(0, 0), NPoint(0, 0), layer, existence, RoomSet_Primary, &Bounds),
		          &TavrinWorld::EmptyTile)
		    << "layer " << layer;
	// With valid indexes the same call returns the room's own tile, so the results above come from
	// the range alone.
	EXPECT_EQ(&World.GetTileAt(NPoint(0, 0), NPoint(0, 0), 1, existence, RoomSet_Primary, &Bounds),
	          &room.Tiles[1][0][0]);
}

TEST(TavrinWorldPhysMats, NamesByType)
{
	struct Case
	{
		int type;
		const char* name;
	};
	// The last four values test both ends of the two gaps in the numbering, 16 to 127 and 133 to
	// 254.
	const Case cases[] = {{0, "PM_XTT_None"},
	                      {1, "PM_XTT_Solid"},
	                      {2, "PM_XTT_Deadly"},
	                      {3, "PM_XTT_Ledge"},
	                      {4, "PM_XTT_Water"},
	                      {5, "PM_XTT_Ice"},
	                      {6, "PM_XTT_Toxic"},
	                      {7, "PM_XTT_NoClimb"},
	                      {8, "PM_XTT_NoEffects"},
	                      {9, "PM_XTT_Ladder"},
	                      {10, "PM_XTT_Soft"},
	                      {11, "PM_XTT_Hard"},
	                      {12, "PM_XTT_VKill"},
	                      {13, "PM_XTT_HKill"},
	                      {14, "PM_XTT_Crumbling"},
	                      {15, "PM_XTT_Quantum"},
	                      {128, "PM_XTT_Reserved"},
	                      {129, "PM_XTT_Water_Exit"},
	                      {130, "PM_XTT_HintEdge"},
	                      {131, "PM_XTT_HintWall"},
	                      {132, "PM_XTT_VoidSolid"},
	                      {255, "PM_XTT_Custom"},
	                      {16, ""},
	                      {127, ""},
	                      {133, ""},
	                      {254, ""}};
	for (const Case& c : cases)
		EXPECT_EQ(TavrinWorld::GetPhysMatForTileType(TavrinTileType(c.type)), NHashedString(c.name)) << c.type;
	EXPECT_EQ(PM_XTT_Water_Exit, NHashedString("PM_XTT_Water_Exit"));
	EXPECT_EQ(&PM_XTT_Solid, &TavrinPhysMats::Get().Solid) << "one shared set";
}

TEST(TavrinWorldReset, ResetDropsPrefabsProcGenResetKeepsThem)
{
	TavrinWorld world;
	// Indexing alone creates the prefab and the room that the counts below look for.
	world.Prefabs[0][0];
	world.Rooms[1][1];
	world.MapRegions.push(ScrollRegion());
	world.GeneratedRegions.push(ScrollRegion());
	world.DoorLinks.push(DoorLink());
	world.SessionDetails.push(ProcGenDetails());
	// Drops the rooms, generated regions and door links but keeps the prefabs and map regions, so
	// the pointer taken into MapRegions below is valid.
	world.ResetForNewProcGen();
	EXPECT_EQ(world.Prefabs.Count, 1u);
	EXPECT_EQ(world.MapRegions.Count, 1u);
	EXPECT_EQ(world.Rooms.Count, 0u);
	EXPECT_EQ(world.GeneratedRegions.Count, 0u);
	EXPECT_EQ(world.DoorLinks.Count, 0u);
	world.CurrentRegion = &world.MapRegions.Data[0];
	world.Reset();
	EXPECT_EQ(world.Prefabs.Count, 0u);
	EXPECT_EQ(world.MapRegions.Count, 0u);
	// The session details outlast both resets.
	EXPECT_EQ(world.SessionDetails.Count, 1u);
	world.ClearMapData();
	EXPECT_EQ(world.CurrentRegion, nullptr);
}

// The current region points into a region list: whatever empties that list forgets it, or the next
// frame's world meshes read the sub-palette map of a freed region (the end of a game or of the attract
// demo resets the world while the rooms it showed are drawn once more).
TEST(TavrinWorldReset, EmptyingTheRegionListsForgetsTheCurrentRegion)
{
	struct Case
	{
		const char* Name;
		bool bGenerated;
		void (TavrinWorld::*Empty)();
		bool bForgotten;
	};
	// The pointer is dropped when the list holding its region is emptied. ResetForNewProcGen
	// empties GeneratedRegions and leaves MapRegions, so a map's region stays current.
	const Case cases[] = {
	    {"Reset, a map's region", false, &TavrinWorld::Reset, true},
	    {"Reset, a generated region", true, &TavrinWorld::Reset, true},
	    {"ResetForNewProcGen, a generated region", true, &TavrinWorld::ResetForNewProcGen, true},
	    {"ResetForNewProcGen, a map's region (the map stays)", false, &TavrinWorld::ResetForNewProcGen, false},
	};
	for (const Case& c : cases)
	{
		TavrinWorld world;
		world.MapRegions.push(ScrollRegion());
		world.GeneratedRegions.push(ScrollRegion());
		ScrollRegion* region = c.bGenerated ? &world.GeneratedRegions.Data[0] : &world.MapRegions.Data[0];
		world.CurrentRegion = region;
		(world.*c.Empty)();
		// The address in region may no longer be valid at this point; it is compared but not read
		// through.
		EXPECT_EQ(world.CurrentRegion, c.bForgotten ? nullptr : region) << c.Name;
	}
}

TEST(TavrinWorldReset, ClearMapDataFreesGridsOnceAndTellsTheDynamicWorld)
{
	// The fake is not passed to the world: being alive is enough for ClearMapData to reach it.
	// Calls must then hold exactly one entry.
	FakeWorldOnlyHost game;
	TavrinWorld world;
	PerPaletteDatum datum;
	datum.CollisionGrid = new uint8_t[4]();
	datum.CollisionRows = 2;
	datum.CollisionColumns = 2;
	world.Palettes.push(datum); // the list's copy owns the grid
	world.DestroyedTiles.push(DestroyedTile());
	world.ClearMapData();
	EXPECT_EQ(world.Palettes.Count, 0u);
	EXPECT_EQ(world.DestroyedTiles.Count, 0u);
	EXPECT_GE(world.DestroyedTiles.Capacity, 64u) << "the tile lists never shrink";
	EXPECT_EQ(game.Calls, std::vector<std::string>{"OnPaletteDataCleared"});
}

TEST(TavrinWorldNextRoom, AddsTheStep)
{
	TavrinWorld world;
	// Each axis takes its own step: 3 - 1 = 2 and -4 + 1 = -3.
	EXPECT_EQ(world.GetNextRoomOver(3, -4, -1, 1), NPoint(2, -3));
	// Asked before Rooms[0][0], because indexing creates the room.
	EXPECT_FALSE(world.HasRoom(NPoint(0, 0), RoomSet_Primary));
	world.Rooms[0][0];
	EXPECT_TRUE(world.HasRoom(NPoint(0, 0), RoomSet_Primary));
}

} // namespace
