// The board flow layout and its flow-graph passes: runs of one-room-wide boards, the open inside of
// narrator, miniboss and boss boards, walls only where a loop allows, dead ends cut back, door marks.
#include "procgen/GenBoard.h"

#include <set>

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/NMersenne.h"
#include "procgen/TavrinProcGen.h"

namespace
{

GenBoard Board(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RoomIntent intent)
{
	GenBoard board;
	board.x0 = x0;
	board.y0 = y0;
	board.x1 = x1;
	board.y1 = y1;
	board.intent = intent;
	return board;
}

void Connect(GenBoard& board, int32_t x, int32_t y, EDirection direction)
{
	BoardConnection connection;
	connection.x = x;
	connection.y = y;
	connection.direction = direction;
	board.connections.push(connection);
}

// Builds the flow layout of the list's board index from a stream seeded with seed.
void Flow(NUtilVector<GenBoard>& boards, uint32_t index, uint32_t seed,
          const NUtilVector<DoorLink>& links = NUtilVector<DoorLink>())
{
	NMersenne rng(seed);
	boards.Data[index].BuildFlowLayout(links, rng, boards);
}

// A one-room-wide board: every row boundary is floored across both quarters with one climb link, or left
// open across both (a climb link from a floor above may pass down through it), and a boundary with an
// entrance is floored. A quarter the dead-end pass made solid is left out.
TEST(FlowLayout, OneRoomWideBoardsRunExactlyTwoQuarters)
{
	int floored = 0;
	int open = 0;
	for (uint32_t seed = 0; seed < 300; ++seed)
	{
		NUtilVector<GenBoard> boards;
		boards.push(Board(0, 0, 1, 4, RoomIntent_Ordinary));
		Connect(boards.Data[0], 0, 2, Direction_Left);
		boards.push(Board(-1, 2, 0, 3, RoomIntent_Ordinary));
		Flow(boards, 0, seed);
		const GenBoard& board = boards.Data[0];
		for (int32_t v = 0; v < 7; ++v)
		{
			const uint32_t a = board.GetCell(0, v);
			const uint32_t b = board.GetCell(1, v);
			if (a == 0 || b == 0)
				continue;
			const int falls = ((a & LayoutBit_Down) != 0) + ((b & LayoutBit_Down) != 0);
			const int climbs = ((a & LayoutBit_ClimbDown) != 0) + ((b & LayoutBit_ClimbDown) != 0);
			if (falls == 0)
			{
				EXPECT_EQ(climbs, 1) << "a floor with one climb link, seed " << seed << " boundary " << v;
				++floored;
			}
			else
			{
				EXPECT_EQ(falls + climbs, 2) << "open across, seed " << seed << " boundary " << v;
				++open;
			}
		}
		// The left opening of room (0, 2) is in quarter row 4 or 5; the floor under it is always there.
		const int32_t entranceRow =
		    (TavrinProcGen::SampleLayout(NPoint(0, 4), board, NMersenne(seed), boards) & LayoutBit_Left) != 0 ? 4 : 5;
		EXPECT_EQ(board.GetCell(0, entranceRow) & LayoutBit_Down, 0u) << seed;
		EXPECT_EQ(board.GetCell(0, 7) & LayoutBit_Down, 0u) << "the bottom row is never carved";
		EXPECT_EQ(board.GetCell(1, 7) & LayoutBit_Down, 0u);
	}
	EXPECT_GT(floored, 0);
	EXPECT_GT(open, 0);
}

// Narrator, miniboss and boss boards keep their inside open and their codes fixed.
TEST(FlowLayout, FixedDoorBoardsKeepTheirCodes)
{
	const struct
	{
		const char* name;
		RoomIntent intent;
		bool entered;
		uint32_t codes[4]; // top left, top right, bottom left, bottom right, sampled
	} cases[] = {
	    {"miniboss", RoomIntent_Miniboss, true, {10, 9, 7, 7}},
	    {"boss", RoomIntent_Boss, true, {10, 9, 7, 7}},
	    {"middle narrator", RoomIntent_MiddleNarrator, true, {10, 9, 7, 7}},
	    {"first narrator without entry", RoomIntent_FirstNarrator, false, {10, 9, 6, 7}},
	};
	for (const auto& c : cases)
		for (uint32_t seed = 0; seed < 16; ++seed)
		{
			NUtilVector<GenBoard> boards;
			boards.push(Board(5, 1, 6, 2, c.intent));
			if (c.entered)
				Connect(boards.Data[0], 5, 1, Direction_Left);
			Connect(boards.Data[0], 5, 1, Direction_Right);
			Flow(boards, 0, seed);
			const NMersenne rng(seed);
			const uint32_t got[4] = {TavrinProcGen::SampleLayout(NPoint(10, 2), boards.Data[0], rng, boards),
			                         TavrinProcGen::SampleLayout(NPoint(11, 2), boards.Data[0], rng, boards),
			                         TavrinProcGen::SampleLayout(NPoint(10, 3), boards.Data[0], rng, boards),
			                         TavrinProcGen::SampleLayout(NPoint(11, 3), boards.Data[0], rng, boards)};
			for (int i = 0; i < 4; ++i)
				EXPECT_EQ(got[i], c.codes[i]) << c.name << " seed " << seed << " quarter " << i;
		}

	// Wider and taller: open inside, the bottom row the only floor.
	NUtilVector<GenBoard> boards;
	boards.push(Board(0, 0, 3, 2, RoomIntent_Boss));
	Connect(boards.Data[0], 0, 0, Direction_Left);
	Connect(boards.Data[0], 2, 0, Direction_Right);
	Flow(boards, 0, 3);
	for (int32_t qx = 0; qx < 6; ++qx)
		for (int32_t qy = 0; qy < 3; ++qy)
			EXPECT_NE(boards.Data[0].GetCell(qx, qy) & LayoutBit_Down, 0u) << qx << ", " << qy;
}

// A 2 × 1 board of hand-set cells: the bottom row a chain from a dead end at quarter 0 to a door at
// quarter 3, the top row two separate pairs.
GenBoard PassageBoard()
{
	GenBoard board = Board(0, 0, 2, 1, RoomIntent_Ordinary);
	board.cells[0][0] = LayoutBit_Right;
	board.cells[1][0] = LayoutBit_Left;
	board.cells[2][0] = LayoutBit_Right;
	board.cells[3][0] = LayoutBit_Left;
	board.cells[0][1] = LayoutBit_Right;
	board.cells[1][1] = LayoutBit_Left | LayoutBit_Right;
	board.cells[2][1] = LayoutBit_Left | LayoutBit_Right;
	board.cells[3][1] = LayoutBit_Left | LayoutBit_Door;
	return board;
}

TEST(FlowGraph, AWalkingGraphWithoutLoopsGetsNoWallAndNoDraw)
{
	NUtilVector<GenBoard> boards;
	boards.push(PassageBoard());
	NMersenne rng(5);
	const NMersenne before(rng);
	EXPECT_FALSE(boards.Data[0].InsertWalls(&rng, boards));
	EXPECT_TRUE(layouttest::SameStreamPosition(before, rng));
	EXPECT_TRUE(boards.Data[0].ValidateFlowLayout(boards));
}

TEST(FlowGraph, AWalkingLoopGetsAtMostOneWallPerCall)
{
	// A ring of four floored quarters: top pair joined by a climb link to the bottom pair on both sides.
	int closed = 0;
	for (uint32_t seed = 0; seed < 40; ++seed)
	{
		NUtilVector<GenBoard> boards;
		GenBoard board = Board(0, 0, 1, 1, RoomIntent_Ordinary);
		board.cells[0][0] = LayoutBit_Right | LayoutBit_ClimbDown;
		board.cells[1][0] = LayoutBit_Left | LayoutBit_ClimbDown;
		board.cells[0][1] = LayoutBit_Right | LayoutBit_ClimbUp;
		board.cells[1][1] = LayoutBit_Left | LayoutBit_ClimbUp;
		boards.push(board);
		NMersenne rng(seed);
		if (!boards.Data[0].InsertWalls(&rng, boards))
			continue;
		++closed;
		const GenBoard& after = boards.Data[0];
		const bool top = (after.GetCell(0, 0) & LayoutBit_Right) == 0;
		const bool bottom = (after.GetCell(0, 1) & LayoutBit_Right) == 0;
		EXPECT_NE(top, bottom) << "one horizontal link closed, seed " << seed;
		EXPECT_EQ((after.GetCell(1, 0) & LayoutBit_Left) == 0, top) << "both halves, seed " << seed;
		EXPECT_EQ((after.GetCell(1, 1) & LayoutBit_Left) == 0, bottom) << "both halves, seed " << seed;
		EXPECT_EQ(after.GetCell(0, 0) & LayoutBit_ClimbDown, uint32_t(LayoutBit_ClimbDown)) << "climb links stay";
	}
	EXPECT_GT(closed, 0);
	EXPECT_LT(closed, 40) << "two candidate pairs close with a chance of three quarters";
}

TEST(FlowGraph, AChainBetweenTwoDeadEndsIsNeverCut)
{
	for (uint32_t seed = 0; seed < 20; ++seed)
	{
		NUtilVector<GenBoard> boards;
		GenBoard board = PassageBoard();
		board.cells[3][1] = LayoutBit_Left; // no door: the chain ends in a second dead end
		boards.push(board);
		const GenBoard original = boards.Data[0];
		NMersenne rng(seed);
		const NMersenne before(rng);
		EXPECT_FALSE(boards.Data[0].TruncateDeadEnds(&rng, boards));
		EXPECT_TRUE(layouttest::SameStreamPosition(before, rng)) << "no passage, no draw";
		for (int32_t qx = 0; qx < 4; ++qx)
			for (int32_t qy = 0; qy < 2; ++qy)
				EXPECT_EQ(boards.Data[0].GetCell(qx, qy), original.GetCell(qx, qy)) << seed;
	}
}

// The passage from the dead end at (0, 1) to the door at (3, 1) is cut back by k = GetRand(4, 0)
// quarters; the door's quarter always stays and loses its link toward the cut part.
TEST(FlowGraph, DeadEndsAreCutBackByTheDrawnLength)
{
	std::set<int32_t> lengths;
	for (uint32_t seed = 0; seed < 40; ++seed)
	{
		NUtilVector<GenBoard> boards;
		boards.push(PassageBoard());
		NMersenne rng(seed);
		NMersenne replay(seed);
		const int32_t k = replay.GetRand(4, 0);
		lengths.insert(k);
		EXPECT_FALSE(boards.Data[0].TruncateDeadEnds(&rng, boards));
		const GenBoard& board = boards.Data[0];
		const GenBoard original = PassageBoard();
		for (int32_t i = 0; i < 4; ++i)
		{
			uint32_t expected = original.GetCell(i, 1);
			if (i < k)
				expected = 0;
			else if (i == k && k > 0)
				expected &= ~LayoutBit_Left;
			EXPECT_EQ(board.GetCell(i, 1), expected) << "seed " << seed << " k " << k << " quarter " << i;
		}
		for (int32_t i = 0; i < 4; ++i)
			EXPECT_EQ(board.GetCell(i, 0), original.GetCell(i, 0)) << "the top pairs are no passage";
		EXPECT_NE(board.GetCell(3, 1) & LayoutBit_Door, 0u);
	}
	EXPECT_EQ(lengths.size(), 4u) << "k = 0 (nothing cut) up to 3 seen";
}

TEST(FlowGraph, TheLastOpenQuarterOfARowOrColumnStays)
{
	for (uint32_t seed = 0; seed < 20; ++seed)
	{
		NUtilVector<GenBoard> boards;
		GenBoard board = PassageBoard();
		// Nothing else open in the dead end's column: it cannot be cut, so nothing is.
		board.cells[0][0] = 0;
		board.cells[1][0] = 0;
		boards.push(board);
		NMersenne rng(seed);
		boards.Data[0].TruncateDeadEnds(&rng, boards);
		const GenBoard original = PassageBoard();
		for (int32_t i = 0; i < 4; ++i)
			EXPECT_EQ(boards.Data[0].GetCell(i, 1), original.GetCell(i, 1)) << seed;
	}
}

TEST(FlowGraph, ReachabilityListsEveryNodeOnceInDepthFirstOrder)
{
	FlowDigraphNode a, b, c, d;
	a.edges.push(&b);
	a.edges.push(&c);
	b.edges.push(&a);
	b.edges.push(&d);
	c.edges.push(&d);
	NUtilVector<FlowDigraphNode*> nodes;
	GenBoard::GetAllConnectedNodes(nodes, &a);
	ASSERT_EQ(nodes.Count, 4u);
	EXPECT_EQ(nodes.Data[0], &a);
	EXPECT_EQ(nodes.Data[1], &b);
	EXPECT_EQ(nodes.Data[2], &d);
	EXPECT_EQ(nodes.Data[3], &c);
	GenBoard::GetAllConnectedNodes(nodes, nullptr);
	GenBoard::GetAllConnectedNodes(nodes, &c);
	EXPECT_EQ(nodes.Count, 4u) << "null and known nodes add nothing";
}

// A door room in a tall one-room-wide board whose boundaries around it stayed open: the mark goes on its
// bottom-left quarter, which gets a floor, with no extra draw.
TEST(FlowLayout, ADoorRoomWithoutAFlooredQuarterIsMarkedBottomLeft)
{
	int mended = 0;
	int marked = 0;
	for (uint32_t seed = 0; seed < 400; ++seed)
	{
		NUtilVector<GenBoard> boards;
		boards.push(Board(0, 0, 1, 4, RoomIntent_Ordinary));
		NUtilVector<DoorLink> links;
		DoorLink link;
		link.fromX = 0;
		link.fromY = 1;
		link.toX = 50;
		link.toY = 50;
		links.push(link);
		Flow(boards, 0, seed, links);
		const GenBoard& board = boards.Data[0];
		int marks = 0;
		for (int32_t qx = 0; qx < 2; ++qx)
			for (int32_t qy = 0; qy < 8; ++qy)
				if ((board.GetCell(qx, qy) & LayoutBit_Door) != 0)
				{
					++marks;
					EXPECT_TRUE(qy == 2 || qy == 3) << "in room (0, 1), seed " << seed;
					EXPECT_EQ(board.GetCell(qx, qy) & LayoutBit_Down, 0u) << "on a floor, seed " << seed;
				}
		EXPECT_EQ(marks, 1) << seed;
		++marked;
		if ((board.GetCell(0, 3) & LayoutBit_Door) != 0 && (board.GetCell(1, 3) & LayoutBit_Down) != 0)
		{
			++mended;
			EXPECT_EQ(board.GetCell(0, 4) & LayoutBit_Up, 0u) << "the quarter below lost its opening, seed " << seed;
		}
	}
	EXPECT_EQ(marked, 400);
	EXPECT_GT(mended, 0) << "some seed left the room without a floor";
}

TEST(FlowLayout, TheSameStreamRebuildsTheSameCells)
{
	NUtilVector<GenBoard> boards;
	boards.push(Board(0, 0, 4, 2, RoomIntent_Ordinary));
	Connect(boards.Data[0], 0, 0, Direction_Left);
	Connect(boards.Data[0], 3, 1, Direction_Right);
	Connect(boards.Data[0], 2, 0, Direction_Up);
	NMersenne first(21);
	boards.Data[0].BuildFlowLayout(NUtilVector<DoorLink>(), first, boards);
	const GenBoard kept = boards.Data[0];
	boards.Data[0].cells[3][1] = 99;
	NMersenne second(21);
	boards.Data[0].BuildFlowLayout(NUtilVector<DoorLink>(), second, boards);
	EXPECT_TRUE(layouttest::SameStreamPosition(first, second));
	for (int32_t qx = 0; qx < 8; ++qx)
		for (int32_t qy = 0; qy < 4; ++qy)
			EXPECT_EQ(boards.Data[0].GetCell(qx, qy), kept.GetCell(qx, qy)) << qx << ", " << qy;
	EXPECT_EQ(boards.Data[0].cells.Count, 8u) << "only the board's own quarter columns";
}

} // namespace
