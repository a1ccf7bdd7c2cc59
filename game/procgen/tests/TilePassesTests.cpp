// The map tile passes on one- to three-room fixtures: quantum blocks settled from their decided
// neighbours, board seams repaired, side openings carried inward, kill surfaces closed where a player
// arrives.
#include "RoomFixture.h"

#include <cstdio>
#include <string>

#include "core/NMersenne.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace
{

using namespace roomfixture;

class TilePasses : public RoomWorld
{
};

TEST_F(TilePasses, ALoneQuantumBlockCopiesTheRingAroundIt)
{
	for (int solidRing = 0; solidRing < 2; ++solidRing)
	{
		MakeRoom(0, 0, solidRing ? Plain(TT_Solid) : Empty());
		SetBlock(*World.Rooms[0](0), 10, 10, Plain(TT_Quantum));
		NUtilVector<GenBoard> boards;
		boards.push(Board(0, 1));
		NMersenne rng(7);
		TavrinProcGen::ResolveQuantumTiles(boards, rng);
		const TavrinTile expected = solidRing ? TavrinTile{3, 0, 2, 7, 59} : TavrinTile{2, 0, 2, 7, 61};
		for (int i = 0; i < 2; ++i)
			for (int j = 0; j < 2; ++j)
				EXPECT_EQ(World.Rooms[0](0)->Tiles[1][10 + i][10 + j], expected) << "ring solid " << solidRing;
	}
}

TEST_F(TilePasses, AThreeByThreeRegionResolvesItsBorderFirstAndTheCentreCopiesIt)
{
	for (uint32_t seed = 1; seed < 20; ++seed)
	{
		MakeRoom(0, 0, Empty());
		TavrinRoom& room = *World.Rooms[0](0);
		for (int c = 8; c <= 12; c += 2)
			for (int r = 8; r <= 12; r += 2)
				SetBlock(room, c, r, Plain(TT_Quantum));
		NUtilVector<GenBoard> boards;
		boards.push(Board(0, 1));
		NMersenne rng(seed);
		TavrinProcGen::ResolveQuantumTiles(boards, rng);
		// Every decided neighbour is open, so the whole region opens, the centre last.
		for (int c = 8; c <= 12; c += 2)
			for (int r = 8; r <= 12; r += 2)
				EXPECT_EQ(room.Tiles[1][c][r], (TavrinTile{2, 0, 2, 7, 61}))
				    << "seed " << seed << " block " << c << ", " << r;
	}
}

TEST_F(TilePasses, APickOutsideTheBoardMakesTheBlockSolid)
{
	int solid = 0;
	int open = 0;
	for (uint32_t seed = 1; seed <= 60; ++seed)
	{
		MakeRoom(0, 0, Empty());
		SetBlock(*World.Rooms[0](0), 0, 12, Plain(TT_Quantum));
		NUtilVector<GenBoard> boards;
		boards.push(Board(0, 1));
		NMersenne rng(seed);
		TavrinProcGen::ResolveQuantumTiles(boards, rng);
		const TavrinTile& tile = World.Rooms[0](0)->Tiles[1][0][12];
		(tile.CellU == 3 ? solid : open) += 1;
	}
	// Three of the eight neighbours lie outside the board: a pick of one of them is solid, of the open
	// five open.
	EXPECT_GT(solid, 5);
	EXPECT_GT(open, 15);
}

TEST_F(TilePasses, QuantumBlocksWithNoDecidedNeighbourAreMadeSolidInsteadOfLoopingForEver)
{
	// Damaged content: quantum tiles on layer 0 under open layer-1 tiles that read as None, so an open
	// block written on layer 1 still reads as quantum; and the rooms around the board all quantum, so no
	// block ever sees a decided neighbour.
	TavrinRoom& room = MakeRoom(0, 0, Empty());
	for (int c = 0; c < RoomColumns; ++c)
		for (int r = 0; r < RoomRows; ++r)
			room.Tiles[0][c][r] = Plain(TT_Quantum);
	for (int x = -1; x <= 1; ++x)
		for (int y = -1; y <= 1; ++y)
			if (x != 0 || y != 0)
				MakeRoom(x, y, Plain(TT_Quantum));
	NUtilVector<GenBoard> boards;
	boards.push(Board(0, 1));
	NMersenne rng(3);
	testsupport::NLogCapture log;
	TavrinProcGen::ResolveQuantumTiles(boards, rng);
	EXPECT_NE(log.Text().find("Dev Error: "), std::string::npos) << log.Text();
	EXPECT_EQ(room.Tiles[1][10][10], (TavrinTile{3, 0, 2, 7, 59})) << "a block of the middle is solid";
}

TEST_F(TilePasses, SeamsOpenTheOpeningRowsAndCloseTheRest)
{
	struct Case
	{
		const char* name;
		int row;
		bool solidHere;
		bool solidThere;
		bool expectSolid;
	};
	const Case cases[] = {
	    {"row 6 solid facing open is opened", 6, true, false, false},
	    {"row 12 solid facing open is left", 12, true, false, true},
	    {"row 12 open facing solid is closed", 12, false, true, true},
	    {"row 18 open facing solid is left", 18, false, true, false},
	};
	for (const Case& c : cases)
	{
		TavrinRoom& left = MakeRoom(0, 0, Empty());
		TavrinRoom& here = MakeRoom(1, 0, Empty());
		SetBlock(left, 30, c.row, c.solidThere ? Plain(TT_Solid) : TavrinTile{0, 0, TileSource_Plain, 0, 33});
		SetBlock(here, 0, c.row, c.solidHere ? Plain(TT_Solid) : Empty());
		NUtilVector<GenBoard> boards;
		boards.push(Board(1, 2));
		TavrinProcGen::RepairBoardSeams(boards);
		EXPECT_EQ(Type(1, 0, 0, c.row) == TT_Solid, c.expectSolid) << c.name;
		if (c.expectSolid != c.solidHere)
		{
			EXPECT_EQ(here.Tiles[1][1][c.row + 1], left.Tiles[1][31][c.row + 1]) << c.name << ": copied";
		}
	}
}

TEST_F(TilePasses, TheTopRowIsRepairedInItsCornersOnlyTheBottomRowEverywhere)
{
	TavrinRoom& above = MakeRoom(0, -1, Plain(TT_Solid));
	TavrinRoom& here = MakeRoom(0, 0, Empty());
	TavrinRoom& below = MakeRoom(0, 1, Plain(TT_Solid));
	(void)above;
	(void)below;
	NUtilVector<GenBoard> boards;
	boards.push(Board(0, 1));
	TavrinProcGen::RepairBoardSeams(boards);
	EXPECT_EQ(Type(0, 0, 0, 0), TT_Solid) << "top-left corner";
	EXPECT_EQ(Type(0, 0, 30, 0), TT_Solid) << "top-right corner";
	EXPECT_EQ(Type(0, 0, 10, 0), TT_None) << "top row away from the corners";
	for (int c = 0; c < RoomColumns; c += 2)
		EXPECT_EQ(Type(0, 0, c, 24), TT_Solid) << "bottom row column " << c;
	(void)here;
}

TEST_F(TilePasses, AnOpeningIsCarriedInwardAlongItsLongestOpenRun)
{
	struct Case
	{
		const char* name;
		bool edgeOpen[5];
		bool innerOpen[5];
		bool expectInnerOpen[5];
	};
	const Case cases[] = {
	    {"edge open at 1 and 2, inner solid, no gap",
	     {false, true, true, false, false},
	     {false, false, false, false, false},
	     {false, true, true, false, false}},
	    {"edge open at 0 and 1 only",
	     {true, true, false, false, false},
	     {false, false, false, false, false},
	     {true, true, false, false, false}},
	    {"a two-row gap already there",
	     {true, true, true, false, false},
	     {false, true, true, false, false},
	     {false, true, true, false, false}},
	};
	for (const Case& c : cases)
	{
		TavrinRoom& room = MakeRoom(0, 0, Plain(TT_Solid));
		for (int k = 0; k < 5; ++k)
		{
			SetBlock(room, 0, 2 * k, c.edgeOpen[k] ? Empty() : Plain(TT_Solid));
			SetBlock(room, 2, 2 * k, c.innerOpen[k] ? Empty() : Plain(TT_Solid));
		}
		NUtilVector<GenBoard> boards;
		boards.push(Board(0, 1));
		boards.Data[0].cells[0][0] = 1; // the upper-left quarter opens to the left
		NMersenne rng(1);
		TavrinProcGen::AlignPassages(boards, rng);
		for (int k = 0; k < 5; ++k)
			EXPECT_EQ(Type(0, 0, 2, 2 * k) == TT_None, c.expectInnerOpen[k]) << c.name << " k " << k;
	}
}

// A board of two rooms on a floor (rows 22 and down), open on its left side to a room beyond: a player
// scrolled in from there first moves with its middle 6 pixels inside, and one stepping off the ladder
// in the second room stands at its foot. A spike strip two columns wide is closed where that player,
// walking on at 80 pixels a second, would reach it in under 1.2 s, and kept where a wall stops the walk,
// where the walk is long enough, or where it lies under the floor the walk stands on. The walls and the
// first room's top floor rows (22 and 23) may be of any type the tile rules count as ground: the walk
// takes NoClimb and NoEffects tiles for the walls and floors they are to a player.
TEST_F(TilePasses, KillSurfacesWithinAWalkOfOnePointTwoSecondsFromAnArrivalAreClosed)
{
	struct Case
	{
		const char* name;
		int room;
		int column;
		int row;
		int wall;  // the type of a block standing on the floor at column 6, or TT_None
		int floor; // the type of the first room's rows 22 and 23
		bool ladder;
		bool expectKept;
	};
	const Case cases[] = {
	    {"12 columns in from the side: 85 pixels' walk", 0, 12, 22, TT_None, TT_Solid, false, false},
	    {"14 columns in from the side: 101 pixels' walk", 0, 14, 22, TT_None, TT_Solid, false, true},
	    {"12 columns in, behind a wall the walk stops at", 0, 12, 22, TT_Solid, TT_Solid, false, true},
	    {"12 columns in, behind a NoClimb wall", 0, 12, 22, TT_NoClimb, TT_Solid, false, true},
	    {"12 columns in, behind a NoEffects wall", 0, 12, 22, TT_NoEffects, TT_Solid, false, true},
	    {"12 columns in, on a NoClimb floor", 0, 12, 22, TT_None, TT_NoClimb, false, false},
	    {"12 columns in, under a NoClimb floor", 0, 12, 24, TT_None, TT_NoClimb, false, true},
	    {"12 columns in, under a NoEffects floor", 0, 12, 24, TT_None, TT_NoEffects, false, true},
	    {"in the middle of the board, no arrival near", 0, 18, 22, TT_None, TT_Solid, false, true},
	    {"two columns past the ladder's foot", 1, 12, 22, TT_None, TT_Solid, true, false},
	    {"in the second room with no ladder", 1, 12, 22, TT_None, TT_Solid, false, true},
	};
	for (const Case& c : cases)
	{
		MakeRoom(-1, 0, Empty());
		for (int x = 0; x < 2; ++x)
		{
			TavrinRoom& room = MakeRoom(x, 0, Empty());
			for (int column = 0; column < RoomColumns; column += 2)
				for (int row = 22; row < RoomRows; row += 2)
					SetBlock(room, column, row, Plain(x == 0 && row == 22 ? c.floor : TT_Solid));
		}
		TavrinRoom& first = *World.Rooms[0](0);
		TavrinRoom& second = *World.Rooms[1](0);
		if (c.wall != TT_None)
			SetBlock(first, 6, 20, Plain(c.wall));
		if (c.ladder)
			for (int row = 4; row < 22; row += 2)
				SetBlock(second, 8, row, Plain(TT_Ladder));
		TavrinRoom& spiked = c.room == 0 ? first : second;
		for (int column = c.column; column < c.column + 2; ++column)
			spiked.Tiles[1][column][c.row] = Plain(TT_Deadly);
		NUtilVector<GenBoard> boards;
		boards.push(Board(0, 2));
		TavrinProcGen::ClearUnseenKillSurfaces(boards);
		const int closed = c.row + 1 < RoomRows ? static_cast<int>(Type(c.room, 0, c.column, c.row + 1)) : TT_Solid;
		for (int column = c.column; column < c.column + 2; ++column)
			EXPECT_EQ(static_cast<int>(Type(c.room, 0, column, c.row)), c.expectKept ? TT_Deadly : closed)
			    << c.name << ", column " << column;
	}
}

// The board above with a door in the middle of its second room, its position read from the door's
// instance definition as the campaign writes it: the shipped position stands the door on the floor, and
// a spike strip four columns along is closed. A position no room holds (too large for any pixel, an
// infinity, not a number) is damaged content: a Dev Error names the file and the text, the door is
// left out of the walk, and the pass goes on.
TEST_F(TilePasses, ADoorsPositionIsReadSafelyAndAPositionOutsideItsRoomLeavesTheDoorOut)
{
	struct Case
	{
		const char* x;
		const char* y;
		const char* damaged; // the text the Dev Error names, or null for a sound position
	};
	const Case cases[] = {
	    {"64", "64", nullptr},          {"1e10", "64", "X \"1e10\""},
	    {"-1e10", "64", "X \"-1e10\""}, {"nan", "64", "X \"nan\""},
	    {"inf", "64", "X \"inf\""},     {"2147483647", "64", "X \"2147483647\""},
	    {"64", "1e10", "Y \"1e10\""},   {"64", "2147483600", "Y \"2147483600\""},
	    {"64", "-1e10", "Y \"-1e10\""},
	};
	const char* file = "XP_EntInst_00000102.ndd";
	for (const Case& c : cases)
	{
		const std::string name = std::string("position ") + c.x + ", " + c.y;
		testsupport::TempDir dir;
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());
		Game.CampaignPrefix = NString("XP_");
		NDefFile def;
		def.GetChildForOutput(NHashedString("EntInst")).SetKeyValue(NHashedString("Template"), "DoorProxy");
		NDefFileNode& vector = def.GetChildForOutput(NHashedString("Spatial"))
		                           .GetChildForOutput(NHashedString("Position"))
		                           .GetChildForOutput(NHashedString("Vector"));
		vector.SetKeyValue(NHashedString("X"), c.x);
		vector.SetKeyValue(NHashedString("Y"), c.y);
		ASSERT_TRUE(def.SaveCooked(dir.File(file).c_str())) << name;

		MakeRoom(-1, 0, Empty());
		for (int x = 0; x < 2; ++x)
		{
			TavrinRoom& room = MakeRoom(x, 0, Empty());
			room.Entities.clear();
			for (int column = 0; column < RoomColumns; column += 2)
				for (int row = 22; row < RoomRows; row += 2)
					SetBlock(room, column, row, Plain(TT_Solid));
		}
		// Its lower left quarter cell: the door's middle 64 pixels right of the room's side, its floor at
		// row 22 (96 + 64 + 16 = 176 pixels down).
		TavrinRoom& second = *World.Rooms[1](0);
		EntityInstance door;
		door.InstanceID = 0x102;
		door.QuarterX = 0;
		door.QuarterY = 1;
		second.Entities.push(door);
		for (int column = 12; column < 14; ++column)
			second.Tiles[1][column][22] = Plain(TT_Deadly);

		NUtilVector<GenBoard> boards;
		boards.push(Board(0, 2));
		std::string said;
		{
			testsupport::NLogCapture log;
			TavrinProcGen::ClearUnseenKillSurfaces(boards);
			said = log.Text();
		}
		for (int column = 12; column < 14; ++column)
			EXPECT_EQ(static_cast<int>(Type(1, 0, column, 22)), c.damaged != nullptr ? TT_Deadly : TT_Solid)
			    << name << ", column " << column;
		if (c.damaged == nullptr)
			EXPECT_EQ(said.find("Dev Error"), std::string::npos) << name << ": " << said;
		else
			EXPECT_NE(said.find(std::string("Dev Error: \"") + file + "\": the door's position " + c.damaged),
			          std::string::npos)
			    << name << ": " << said;
		second.Entities.clear();
	}
	NDefMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}

} // namespace
