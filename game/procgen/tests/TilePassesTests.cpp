// The map tile passes on one- to three-room fixtures: quantum blocks settled from their decided
// neighbours, board seams repaired, side openings carried inward.
#include "RoomFixture.h"

#include "core/NMersenne.h"
#include "support/LogCapture.h"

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

} // namespace
