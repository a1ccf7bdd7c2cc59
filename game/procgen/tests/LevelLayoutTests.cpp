// The level layout: the path from the start board to the end board, its branches and door rooms, the
// mends of a door list that cannot serve a door and of set pieces below one room, and a property sweep
// over many seeds with their flow layouts.
#include "procgen/TavrinProcGen.h"

#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/NMersenne.h"
#include "data/NDefMgr.h"
#include "support/LogCapture.h"
#include "world/TavrinWorld.h"

namespace
{

using layouttest::Level;

// Rows grow downwards, so up is y - 1.
NPoint Step(const NPoint& room, EDirection direction)
{
	switch (direction)
	{
	case Direction_Right:
		return NPoint(room.x + 1, room.y);
	case Direction_Up:
		return NPoint(room.x, room.y - 1);
	case Direction_Left:
		return NPoint(room.x - 1, room.y);
	case Direction_Down:
		return NPoint(room.x, room.y + 1);
	}
	// Reached for a value outside the four directions alone; the room itself comes back then.
	return room;
}

// Connections hold level coordinates, not offsets inside the board: the exit of a corridor with x0
// = 2 and x1 = 5 is looked up at x = 4.
bool HasConnection(const GenBoard& board, int32_t x, int32_t y, EDirection direction)
{
	for (uint32_t i = 0; i < board.connections.Count; ++i)
	{
		const BoardConnection& c = board.connections.Data[i];
		if (c.x == x && c.y == y && c.direction == direction)
			return true;
	}
	return false;
}

// The index of the first path board of an intent, or -1.
int32_t FindPath(const Level& level, RoomIntent intent)
{
	// Branch and door rooms carry a flag, so flags == 0 keeps the search to the path. Path boards
	// stand in walking order, which lets callers take the result plus one as the next board on the
	// path.
	for (uint32_t i = 0; i < level.boards.Count; ++i)
		if (level.boards.Data[i].flags == 0 && level.boards.Data[i].intent == intent)
			return static_cast<int32_t>(i);
	return -1;
}

TEST(LevelLayout, WithoutNarratorsTheStartAndEndBoardsArePlain)
{
	const NDefFileNode doors = layouttest::DoorsFixture("doors.xml");
	for (uint32_t seed = 1; seed <= 20; ++seed)
	{
		ProcGenDetails plan = layouttest::PlanFixture("plan.txt");
		// A start room that cannot be the right answer: reading 0, 0 back from level.plan below
		// shows that the layout wrote it.
		plan.startRoomX = 7;
		plan.startRoomY = -3;
		Level level;
		layouttest::Build(level, plan, doors, seed, false);
		EXPECT_EQ(level.plan.startRoomX, 0) << seed;
		EXPECT_EQ(level.plan.startRoomY, 0) << seed;
		// The upper bounds are exclusive, so x0 = 0 and x1 = 2 are the rooms 0 and 1, and the exit
		// is looked for in room 1.
		const GenBoard& first = level.boards.Data[0];
		EXPECT_EQ(first.x0, 0);
		EXPECT_EQ(first.x1, 2);
		EXPECT_EQ(first.y0, 0);
		EXPECT_EQ(first.y1, 1);
		EXPECT_EQ(first.intent, RoomIntent_StartOrEnd);
		ASSERT_EQ(first.connections.Count >= 1, true);
		EXPECT_TRUE(HasConnection(first, 1, 0, Direction_Right)) << "its exit";
		const int32_t mini = FindPath(level, RoomIntent_Miniboss);
		// Board 0 is the start board, so the miniboss has to come later. This also guards the
		// index below against the -1 of a failed search.
		ASSERT_GT(mini, 0);
		const GenBoard& second = level.boards.Data[mini + 1];
		EXPECT_EQ(second.intent, RoomIntent_StartOrEnd) << seed;
		EXPECT_EQ(second.x1 - second.x0, 2) << seed;
		const int32_t boss = FindPath(level, RoomIntent_Boss);
		ASSERT_GT(boss, mini);
		const GenBoard& end = level.boards.Data[boss + 1];
		EXPECT_EQ(end.intent, RoomIntent_StartOrEnd) << seed;
		EXPECT_EQ(end.x1 - end.x0, 1) << seed;
		EXPECT_EQ(end.y1 - end.y0, 1) << seed;
		// The plain end board is a single room, so its first room is also the one that holds the
		// exit.
		EXPECT_EQ(level.endRoom, NPoint(end.x0, end.y0)) << seed;
		EXPECT_EQ(level.boards.Data[boss].x1 - level.boards.Data[boss].x0, 3) << "the plan's boss half width";
		EXPECT_EQ(level.boards.Data[boss].y1 - level.boards.Data[boss].y0, 2);
	}
}

TEST(LevelLayout, NarratorBoardsTakeTheirHalfWidths)
{
	const NDefFileNode doors = layouttest::DoorsFixture("doors.xml");
	Level level;
	layouttest::Build(level, layouttest::PlanFixture("plan-narrators.txt"), doors, 3, false);
	EXPECT_EQ(level.boards.Data[0].intent, RoomIntent_FirstNarrator);
	// One unit of half size is one room, so the start board of half width 3 covers the rooms 0 to
	// 2.
	EXPECT_EQ(level.boards.Data[0].x1, 3);
	const int32_t mini = FindPath(level, RoomIntent_Miniboss);
	ASSERT_GT(mini, 0);
	EXPECT_EQ(level.boards.Data[mini].y1 - level.boards.Data[mini].y0, 2) << "a miniboss two rooms down";
	EXPECT_EQ(level.boards.Data[mini + 1].intent, RoomIntent_MiddleNarrator);
	EXPECT_EQ(level.boards.Data[mini + 1].x1 - level.boards.Data[mini + 1].x0, 2);
	const int32_t end = FindPath(level, RoomIntent_LastNarrator);
	ASSERT_GT(end, 0);
	EXPECT_EQ(level.boards.Data[end].x1 - level.boards.Data[end].x0, 2);
	// On a wider end board the exit is in the last room, x1 - 1, and no longer in the first.
	EXPECT_EQ(level.endRoom, NPoint(level.boards.Data[end].x1 - 1, level.boards.Data[end].y0));
}

// A short level is its start board and its end board side by side, nothing else and no draw, whatever the
// seed: the start board's exit leads into the end board, whose last room holds the level's exit.
TEST(LevelLayout, AShortLevelIsItsStartAndEndBoardsOnly)
{
	const NDefFileNode doors = layouttest::DoorsFixture("doors.xml");
	const struct
	{
		const char* plan;
		RoomIntent start;
		int32_t startWidth;
		RoomIntent end;
		int32_t endWidth;
	} cases[] = {
	    {"plan.txt", RoomIntent_StartOrEnd, 2, RoomIntent_StartOrEnd, 1},
	    {"plan-narrators.txt", RoomIntent_FirstNarrator, 3, RoomIntent_LastNarrator, 2},
	};
	for (const auto& c : cases)
		for (uint32_t seed = 1; seed <= 5; ++seed)
		{
			ProcGenDetails plan = layouttest::PlanFixture(c.plan);
			plan.shortLevel = true;
			Level level;
			layouttest::Build(level, plan, doors, seed, false);
			// A fresh stream with the same seed stands where the level's stream began, so a single
			// draw by the layout would make the two differ.
			const NMersenne untouched(seed);
			EXPECT_TRUE(layouttest::SameStreamPosition(untouched, level.rng)) << c.plan << ", seed " << seed;
			EXPECT_EQ(level.doorLinks.Count, 0u) << c.plan;
			ASSERT_EQ(level.boards.Count, 2u) << c.plan << ", seed " << seed;
			// With narrators the start board covers the rooms 0 to 2 and leaves from room 2, the
			// end board covers 3 and 4, and the level's exit is in room (4, 0).
			const GenBoard& start = level.boards.Data[0];
			const GenBoard& end = level.boards.Data[1];
			EXPECT_EQ(start.intent, c.start) << c.plan;
			EXPECT_EQ(NPoint(start.x0, start.y0), NPoint(0, 0)) << c.plan;
			EXPECT_EQ(start.x1, c.startWidth) << c.plan;
			EXPECT_TRUE(HasConnection(start, c.startWidth - 1, 0, Direction_Right)) << c.plan;
			EXPECT_EQ(end.intent, c.end) << c.plan;
			EXPECT_EQ(NPoint(end.x0, end.y0), NPoint(c.startWidth, 0)) << c.plan;
			EXPECT_EQ(end.x1 - end.x0, c.endWidth) << c.plan;
			EXPECT_EQ(end.y1 - end.y0, 1) << c.plan;
			EXPECT_TRUE(HasConnection(end, c.startWidth, 0, Direction_Left)) << c.plan;
			EXPECT_EQ(level.endRoom, NPoint(end.x1 - 1, 0)) << c.plan;
			EXPECT_EQ(NPoint(level.plan.startRoomX, level.plan.startRoomY), NPoint(0, 0)) << c.plan;
		}
}

// The first corridor and what follows it, with the draws taken in their documented order from a copy of
// the stream.
TEST(LevelLayout, TheFirstCorridorTakesItsDrawsInOrder)
{
	const NDefFileNode doors = layouttest::DoorsFixture("doors.xml");
	const ProcGenDetails plan = layouttest::PlanFixture("plan.txt");
	int shafts = 0;
	for (uint32_t seed = 100; seed < 160; ++seed)
	{
		Level level;
		layouttest::Build(level, plan, doors, seed, false);
		// The replay must ask for the same ranges in the same order as the layout: width, exit,
		// shaft coin. One draw more or fewer on either side would shift the values that follow.
		NMersenne replay(seed);
		const int32_t w = replay.GetRand(3, 2);
		const int32_t e = replay.GetRand(3, 0);
		const int32_t coin = replay.GetRand(2, 0);
		const GenBoard& corridor = level.boards.Data[1];
		ASSERT_EQ(corridor.x0, 2) << seed;
		// For w = 3 the corridor covers the rooms 2 to 4. It leaves from room 4, so the next board
		// starts at x = 5 after a right exit and at x = 4 after an exit up or down.
		ASSERT_EQ(corridor.x1, 2 + w) << seed;
		EXPECT_EQ(corridor.phase, 1) << "p = (2 - 2 + w / 2) / 14 is at most 0.5";
		EXPECT_TRUE(HasConnection(corridor, 2, 0, Direction_Left)) << seed;
		const EDirection exit = e == 0 ? Direction_Right : e == 1 ? Direction_Up : Direction_Down;
		EXPECT_TRUE(HasConnection(corridor, 1 + w, 0, exit)) << seed;
		const GenBoard& next = level.boards.Data[2];
		// No shaft means no shaft draws, so the replay ends here for this seed.
		if (coin == 0)
		{
			// The next corridor: right of this one, or in its last column one row up or down.
			EXPECT_GE(next.x1 - next.x0, 2) << seed;
			EXPECT_EQ(next.x0, exit == Direction_Right ? 2 + w : 1 + w) << seed;
			EXPECT_EQ(next.y0, exit == Direction_Right ? 0 : exit == Direction_Up ? -1 : 1) << seed;
			continue;
		}
		++shafts;
		EXPECT_EQ(next.x1 - next.x0, 1) << "a shaft, seed " << seed;
		// A right exit leaves the shaft's direction open, so a direction is drawn before the
		// length, which starts at 2. An exit up or down has settled the direction, so just a
		// length is drawn, and it starts at 1.
		int32_t length;
		bool down;
		if (exit == Direction_Right)
		{
			down = replay.GetRand(2, 0) == 1;
			length = replay.GetRand(3, 2);
			EXPECT_EQ(next.x0, 2 + w);
			EXPECT_TRUE(HasConnection(next, 2 + w, 0, Direction_Left)) << seed;
		}
		else
		{
			down = exit == Direction_Down;
			length = replay.GetRand(4, 1);
			EXPECT_EQ(next.x0, 1 + w);
			EXPECT_TRUE(HasConnection(next, 1 + w, down ? 1 : -1, down ? Direction_Up : Direction_Down)) << seed;
		}
		EXPECT_EQ(next.y1 - next.y0, length) << seed;
		// Compares the shaft's row nearest the corridor: the top row y0 when it goes down, the
		// bottom row y1 - 1 when it goes up. After a right exit that is the corridor's own row 0,
		// otherwise the row below or above it.
		EXPECT_EQ(down ? next.y0 : next.y1 - 1, exit == Direction_Right ? 0 : down ? 1 : -1) << seed;
		// The shaft is measured with the corridor already counted. Even w = 4 gives (6 - 2 + 2) /
		// 14, about 0.43, so the band is 1 for the widths drawn here.
		EXPECT_EQ(next.phase, 1) << "p = (2 + w - 2 + w / 2) / 14 is at most 0.5";
	}
	// Without this the test could pass with its shaft half never run.
	EXPECT_GT(shafts, 0);
}

// A first start board 13 rooms wide: the first corridor reaches the limit, exits right without an exit
// draw, and the shaft coin is still drawn; a shaft after it exits right from its last row.
TEST(LevelLayout, ACorridorAtTheLimitExitsRightAndStillDrawsTheShaftCoin)
{
	const NDefFileNode doors = layouttest::DoorsFixture("doors.xml");
	ProcGenDetails plan = layouttest::PlanFixture("plan.txt");
	plan.hasFirstNarrator = true;
	// 13 is one room short of the limit of 14, so one corridor is still laid, and with a width of
	// 2 or more it passes the limit.
	plan.narratorHalfSize[0] = 13;
	std::set<int32_t> coins;
	for (uint32_t seed = 1; seed <= 40; ++seed)
	{
		Level level;
		layouttest::Build(level, plan, doors, seed, false);
		NMersenne replay(seed);
		const int32_t w = replay.GetRand(3, 2);
		// The coin is the second draw here, straight after the width. An exit draw in between
		// would put the replay out of step.
		const int32_t coin = replay.GetRand(2, 0);
		coins.insert(coin);
		const GenBoard& corridor = level.boards.Data[1];
		ASSERT_EQ(corridor.x1 - corridor.x0, w) << seed;
		// The corridor covers the rooms 13 to 12 + w, so its exit is in room 12 + w.
		EXPECT_TRUE(HasConnection(corridor, 12 + w, 0, Direction_Right)) << seed;
		EXPECT_EQ(corridor.phase, 0) << "p = (13 - 2 + w / 2) / 14 is above 0.5";
		// Without a shaft the miniboss stands directly right of the corridor.
		if (coin == 0)
		{
			EXPECT_EQ(level.boards.Data[2].intent, RoomIntent_Miniboss) << seed;
			EXPECT_EQ(level.boards.Data[2].x0, 13 + w) << seed;
			continue;
		}
		const bool down = replay.GetRand(2, 0) == 1;
		const int32_t length = replay.GetRand(3, 2);
		const GenBoard& shaft = level.boards.Data[2];
		ASSERT_EQ(shaft.y1 - shaft.y0, length) << seed;
		// The shaft is entered in row 0 and runs away from it: a length of 3 ends in row 2 going
		// down and in row -2 going up. The miniboss starts in that row, one column further right.
		const int32_t lastRow = down ? length - 1 : -(length - 1);
		EXPECT_TRUE(HasConnection(shaft, 13 + w, lastRow, Direction_Right)) << seed;
		const GenBoard& mini = level.boards.Data[3];
		EXPECT_EQ(mini.intent, RoomIntent_Miniboss) << seed;
		EXPECT_EQ(NPoint(mini.x0, mini.y0), NPoint(14 + w, lastRow)) << seed;
	}
	EXPECT_EQ(coins.size(), 2u) << "both coin sides seen";
}

TEST(LevelLayout, AStartBoardAtTheLimitIsFollowedByTheMiniboss)
{
	ProcGenDetails plan = layouttest::PlanFixture("plan.txt");
	plan.hasFirstNarrator = true;
	// The start board alone reaches the limit of 14, so no corridor comes between it and the
	// miniboss.
	plan.narratorHalfSize[0] = 14;
	Level level;
	layouttest::Build(level, plan, layouttest::DoorsFixture("doors.xml"), 5, false);
	EXPECT_EQ(level.boards.Data[1].intent, RoomIntent_Miniboss);
	EXPECT_EQ(level.boards.Data[1].x0, 14);
}

// Column and row come from the door's index divided by 25, with steps of 10 rooms: door 51 is
// column 1 of row 2, which gives x = -120 + 10 and y = 30 + 20.
TEST(LevelLayout, DoorAnchorsRunInRowsOfTwentyFive)
{
	EXPECT_EQ(TavrinProcGen::DoorAnchor(0), NPoint(-120, 30));
	EXPECT_EQ(TavrinProcGen::DoorAnchor(1), NPoint(-110, 30));
	EXPECT_EQ(TavrinProcGen::DoorAnchor(24), NPoint(120, 30));
	EXPECT_EQ(TavrinProcGen::DoorAnchor(25), NPoint(-120, 40)) << "the 26th door";
	EXPECT_EQ(TavrinProcGen::DoorAnchor(51), NPoint(-110, 50));
}

TEST(LevelLayout, BranchRoomsNeedAFreeRoomAndJoinThePath)
{
	NUtilVector<GenBoard> boards;
	GenBoard corridor;
	corridor.x0 = 0;
	corridor.x1 = 3;
	corridor.y0 = 0;
	corridor.y1 = 1;
	boards.push(corridor);
	NMersenne rng(1);
	const NMersenne before(rng);
	// With no boards there is nothing to take the room.
	EXPECT_TRUE(TavrinProcGen::IsRoomAvailable(NPoint(0, 0), NUtilVector<GenBoard>()));
	// The point is the room to be made, not the one it hangs on, and the direction leads from the
	// path into it. Room (2, 0) belongs to the corridor, so nothing is added.
	EXPECT_FALSE(TavrinProcGen::TryCreatingBranchRoom(NPoint(2, 0), Direction_Right, boards, rng)) << "taken";
	ASSERT_EQ(boards.Count, 1u);
	EXPECT_TRUE(TavrinProcGen::TryCreatingBranchRoom(NPoint(3, 0), Direction_Right, boards, rng));
	EXPECT_TRUE(TavrinProcGen::TryCreatingBranchRoom(NPoint(-1, 0), Direction_Left, boards, rng));
	ASSERT_EQ(boards.Count, 3u);
	EXPECT_TRUE(layouttest::SameStreamPosition(before, rng)) << "no draw";
	const GenBoard& right = boards.Data[1];
	EXPECT_EQ(right.intent, RoomIntent_SideWaiting);
	EXPECT_EQ(right.flags, uint32_t(GenBoardFlag_BranchRoom));
	EXPECT_EQ(right.phase, 0);
	ASSERT_EQ(right.connections.Count, 1u);
	EXPECT_TRUE(HasConnection(right, 3, 0, Direction_Left));
	EXPECT_TRUE(HasConnection(boards.Data[2], -1, 0, Direction_Right));
	EXPECT_TRUE(HasConnection(boards.Data[0], 2, 0, Direction_Right)) << "the path learns of its branch";
	EXPECT_TRUE(HasConnection(boards.Data[0], 0, 0, Direction_Left));
	// The first branch now occupies the room, so a second attempt on it fails.
	EXPECT_FALSE(TavrinProcGen::TryCreatingBranchRoom(NPoint(3, 0), Direction_Right, boards, rng));
}

// A door list without entries, or with only challenges for a door on a plain start or end board, leaves
// that door out with a "Dev Error: " line; other doors are made.
TEST(LevelLayout, DoorsThatNoEntryCanServeAreLeftOut)
{
	const ProcGenDetails plan = layouttest::PlanFixture("plan.txt");
	const struct
	{
		const char* name;
		NDefFileNode doors;
	} lists[] = {
	    {"empty list", layouttest::DoorsFixture("doors-empty.xml")},
	    {"no list", NDefFileNode()},
	};
	for (const auto& list : lists)
	{
		// The capture has to start before Build, since the line is logged while the doors are
		// made.
		testsupport::NLogCapture log;
		Level level;
		layouttest::Build(level, plan, list.doors, 11, true);
		EXPECT_EQ(level.doorLinks.Count, 0u) << list.name;
		for (uint32_t i = 0; i < level.boards.Count; ++i)
			EXPECT_EQ(level.boards.Data[i].flags & GenBoardFlag_DoorRoom, 0u) << list.name;
		EXPECT_NE(log.Text().find("Dev Error: the door list has no \"Doors\" entries"), std::string::npos) << list.name;
	}

	const NDefFileNode challengeOnly = layouttest::DoorsFixture("doors-challenge-only.xml");
	int skipped = 0;
	int made = 0;
	for (uint32_t seed = 1; seed <= 60; ++seed)
	{
		testsupport::NLogCapture log;
		Level level;
		layouttest::Build(level, plan, challengeOnly, seed, true);
		// Door rooms are kept out of the count because it stands for the boards a door could have
		// been placed on before there were door rooms.
		uint32_t candidates = 0;
		for (uint32_t i = 0; i < level.boards.Count; ++i)
			if (level.boards.Data[i].flags != GenBoardFlag_DoorRoom &&
			    IsDoorCandidateIntent(level.boards.Data[i].intent))
				++candidates;
		const std::string text = log.Text();
		int lines = 0;
		for (size_t at = text.find("Dev Error: the door list holds only"); at != std::string::npos;
		     at = text.find("Dev Error: the door list holds only", at + 1))
			++lines;
		// Half of the candidates, rounded down, are chosen for a door, and a chosen one ends
		// either as a link or as a log line. With 7 candidates, links and lines add up to 3.
		EXPECT_EQ(level.doorLinks.Count + lines, candidates / 2) << seed;
		skipped += lines;
		made += static_cast<int>(level.doorLinks.Count);
		for (uint32_t i = 0; i < level.doorLinks.Count; ++i)
		{
			const DoorLink& link = level.doorLinks.Data[i];
			// from is the room on the level's side of the door and to is the separate door room.
			const GenBoard& from = TavrinProcGen::GetBoardAt(NPoint(link.fromX, link.fromY), level.boards);
			EXPECT_NE(from.intent, RoomIntent_StartOrEnd) << seed;
			const GenBoard& room = TavrinProcGen::GetBoardAt(NPoint(link.toX, link.toY), level.boards);
			EXPECT_EQ(room.intent, RoomIntent_Challenge) << seed;
		}
	}
	// Both outcomes must occur over the 60 seeds, or the sum above would prove little.
	EXPECT_GT(skipped, 0) << "some door fell on a plain start or end board";
	EXPECT_GT(made, 0);
}

// The game's form reads "OpList_Doors.ndd" through the definition manager; without that file no door is
// made, and the rest of the layout is the one an empty list gives.
TEST(LevelLayout, TheGamesFormReadsTheDoorListByName)
{
	testsupport::NLogCapture log;
	const ProcGenDetails plan = layouttest::PlanFixture("plan.txt");
	TavrinWorld world;
	Level viaWorld;
	viaWorld.plan = plan;
	viaWorld.rng.Seed(31);
	// This form takes the world instead of a door list and looks the list up itself.
	TavrinProcGen::BuildLevelLayout(viaWorld.plan, viaWorld.boards, viaWorld.doorLinks, viaWorld.rng, world,
	                                viaWorld.endRoom);
	// Drops the definition manager used by the lookup, so its state does not carry over into later
	// tests.
	NDefMgr::DestroyInstance();
	Level direct;
	// Built without flow layouts because the call above runs none; otherwise the stream positions
	// could not be compared.
	layouttest::Build(direct, plan, NDefFileNode(), 31, false);
	EXPECT_EQ(viaWorld.doorLinks.Count, 0u);
	ASSERT_EQ(viaWorld.boards.Count, direct.boards.Count);
	for (uint32_t i = 0; i < direct.boards.Count; ++i)
		EXPECT_EQ(NPoint(viaWorld.boards.Data[i].x0, viaWorld.boards.Data[i].y0),
		          NPoint(direct.boards.Data[i].x0, direct.boards.Data[i].y0))
		    << i;
	// Equal positions mean that the missing list changed no draw, not just that the boards came
	// out alike.
	EXPECT_TRUE(layouttest::SameStreamPosition(viaWorld.rng, direct.rng));
	EXPECT_NE(log.Text().find("Dev Error: the door list has no \"Doors\" entries"), std::string::npos);
}

// Set pieces narrower than a room count as one room: no empty board, no connection outside its board.
TEST(LevelLayout, SetPiecesBelowOneRoomCountAsOne)
{
	ProcGenDetails plan;
	plan.hasFirstNarrator = true;
	plan.hasLastNarrator = true;
	// Index 0 is the width of the first narrator and index 4 that of the last. Zero and a negative
	// value are both tried, and the miniboss width and boss height below are zero as well.
	plan.narratorHalfSize[0] = 0;
	plan.narratorHalfSize[4] = -2;
	plan.minibossHalfWidth = 0;
	plan.minibossHalfHeight = 1;
	plan.bossHalfWidth = 1;
	plan.bossHalfHeight = 0;
	Level level;
	// The flow layouts run too, so the mended boards are also carved.
	layouttest::Build(level, plan, layouttest::DoorsFixture("doors.xml"), 8, true);
	for (uint32_t i = 0; i < level.boards.Count; ++i)
	{
		const GenBoard& board = level.boards.Data[i];
		EXPECT_GE(board.x1 - board.x0, 1) << i;
		EXPECT_GE(board.y1 - board.y0, 1) << i;
		// A board without rooms could not contain its own connection, so this would catch an exit
		// computed from a size of zero.
		for (uint32_t c = 0; c < board.connections.Count; ++c)
			EXPECT_TRUE(board.Contains(board.connections.Data[c].x, board.connections.Data[c].y)) << i;
	}
	EXPECT_EQ(level.boards.Data[0].x1, 1);
	const int32_t boss = FindPath(level, RoomIntent_Boss);
	ASSERT_GT(boss, 0);
	EXPECT_EQ(level.boards.Data[boss].y1 - level.boards.Data[boss].y0, 1);
}

// The layout codes the prefab library covers: any of 1 and 2, at most one of 4 and 16, at most one of
// 8 and 32, 64 only without 8 (60 codes).
bool CoveredCode(uint32_t code)
{
	// A bit outside the layout mask makes the code uncovered at once.
	if ((code & ~LayoutBitsMask) != 0)
		return false;
	if ((code & LayoutBit_Up) != 0 && (code & LayoutBit_ClimbUp) != 0)
		return false;
	if ((code & LayoutBit_Down) != 0 && (code & LayoutBit_ClimbDown) != 0)
		return false;
	// Climbing down may go with a door but an open floor may not. That leaves five choices among
	// 8, 32 and 64, and with four for 1 and 2 and three for 4 and 16 the total is 4 x 3 x 5 = 60.
	return !((code & LayoutBit_Door) != 0 && (code & LayoutBit_Down) != 0);
}

// Per node of a board's walking graph (the quarters standing on floors, with their side and climb
// links inside the board), the set of quarters it reaches.
std::vector<std::set<std::pair<int, int>>> WalkingReach(const GenBoard& board, const NMersenne& rng,
                                                        const NUtilVector<GenBoard>& boards)
{
	// A room is two quarters wide and two high, so the grid has twice the board's rooms each way.
	const int32_t w = 2 * (board.x1 - board.x0);
	const int32_t h = 2 * (board.y1 - board.y0);
	std::vector<std::vector<int>> edges(w * h);
	for (int32_t i = 0; i < w; ++i)
		for (int32_t j = 0; j < h; ++j)
		{
			const uint32_t v =
			    TavrinProcGen::SampleLayout(NPoint(2 * board.x0 + i, 2 * board.y0 + j), board, rng, boards);
			// A quarter open downwards has no floor to walk on, so it gets no outgoing links.
			// Others may still link into it, which makes it reachable but a dead end.
			if ((v & LayoutBit_Down) != 0)
				continue;
			const struct
			{
				uint32_t bit;
				int dx, dy;
			} links[] = {{LayoutBit_Left, -1, 0},
			             {LayoutBit_Right, 1, 0},
			             {LayoutBit_ClimbUp, 0, -1},
			             {LayoutBit_ClimbDown, 0, 1}};
			// Links that leave the board are dropped, since the graph covers this board alone. A
			// quarter's node number is column * h + row.
			for (const auto& link : links)
				if ((v & link.bit) != 0 && i + link.dx >= 0 && i + link.dx < w && j + link.dy >= 0 && j + link.dy < h)
					edges[i * h + j].push_back((i + link.dx) * h + j + link.dy);
		}
	std::vector<std::set<std::pair<int, int>>> reach(w * h);
	for (int start = 0; start < w * h; ++start)
	{
		// A flood from one quarter. A node can be pushed more than once before it is visited; seen
		// discards the repeats and ends the search in loops.
		std::vector<int> stack{start};
		std::vector<bool> seen(w * h, false);
		while (!stack.empty())
		{
			const int n = stack.back();
			stack.pop_back();
			if (seen[n])
				continue;
			seen[n] = true;
			// Undoes the numbering: with h = 4, node 13 is column 3, row 1.
			reach[start].insert({n / h, n % h});
			for (int t : edges[n])
				stack.push_back(t);
		}
	}
	return reach;
}

// What the sweep found over all its seeds.
struct SweepTally
{
	int doorsOnPlainBoards = 0;
	// Levels with one free opportunity, where half rounds down to zero and no branch may appear.
	int singleOpportunityLevels = 0;
	// Calls of InsertWalls that reported a change.
	int wallsClosedAgain = 0;
};

// The path's room counts and branch opportunities, rebuilt from the boards as the walk made them.
struct PathFacts
{
	int32_t sectionOneEnd = 0;
	int32_t sectionTwoStart = 0;
	int32_t sectionTwoEnd = 0;
	int32_t startWidth = 0;
	std::vector<std::pair<NPoint, EDirection>> opportunities;
	// Corridors and shafts whose band is not the one their place gives.
	std::vector<uint32_t> wrongBands;
};

// The band of a corridor or shaft from the room count c where it is measured and the corridor's width w.
int32_t ExpectedBand(bool firstSection, int32_t c, int32_t w)
{
	// In whole numbers the test is c + w / 2 <= 9. The width is halved as a float, so an odd one
	// keeps its half: c = 7 and w = 3 give 8.5 and band 1, c = 8 and w = 3 give 9.5 and band 0.
	if (firstSection)
		return (static_cast<float>(c) - 2.0f + static_cast<float>(w) / 2.0f) / 14.0f <= 0.5f ? 1 : 0;
	// The second section is measured 14 rooms later, which comes to c + w / 2 > 23 for band 2.
	return (static_cast<float>(c) - 2.0f + static_cast<float>(w) / 2.0f - 14.0f) / 14.0f > 0.5f ? 2 : 0;
}

// Walks the path boards in order and keeps a running room count. The order of the steps matters: a
// board's band is compared before its own rooms are added, and the limit changes from 14 to 28 at
// the miniboss.
PathFacts ReadPath(const Level& level)
{
	PathFacts facts;
	const GenBoard& start = level.boards.Data[0];
	facts.startWidth = start.x1 - start.x0;
	int32_t count = facts.startWidth;
	int32_t limit = 14;
	int32_t corridorWidth = 0;
	for (uint32_t i = 1; i < level.boards.Count; ++i)
	{
		const GenBoard& board = level.boards.Data[i];
		// Path boards come first, so the first board with a flag ends the path.
		if (board.flags != 0)
			break;
		if (board.intent == RoomIntent_Miniboss)
		{
			// The section ends before the miniboss. Its width and that of the board after it are
			// then added together, and the extra ++i steps over that second board so that it is
			// not counted again.
			facts.sectionOneEnd = count;
			count += board.x1 - board.x0;
			count += level.boards.Data[i + 1].x1 - level.boards.Data[i + 1].x0;
			facts.sectionTwoStart = count;
			limit = 28;
			++i;
			continue;
		}
		if (board.intent == RoomIntent_Boss)
		{
			facts.sectionTwoEnd = count;
			break;
		}
		// Relies on the walk adding the entry first and the exit second. Branches join the path
		// later and so come after these two.
		const BoardConnection& entry = board.connections.Data[0];
		const BoardConnection& exit = board.connections.Data[1];
		// Corridors are at least two rooms wide, so a width of one marks a shaft.
		const bool shaft = board.x1 - board.x0 == 1;
		if (!shaft)
			corridorWidth = board.x1 - board.x0;
		// For a shaft, count already includes the corridor before it and corridorWidth is still
		// that corridor's, which are the values its band is measured with.
		if (board.phase != ExpectedBand(limit == 14, count, corridorWidth))
			facts.wrongBands.push_back(i);
		if (!shaft)
		{
			// A corridor entered from above or below has a free left end, and one left upwards or
			// downwards has a free right end. Either end can take a branch.
			if (entry.direction != Direction_Left)
				facts.opportunities.push_back({NPoint(board.x0, board.y0), Direction_Left});
			if (exit.direction == Direction_Up || exit.direction == Direction_Down)
				facts.opportunities.push_back({NPoint(board.x1 - 1, board.y0), Direction_Right});
			count += board.x1 - board.x0;
		}
		else
		{
			// A shaft entered from the left can take a branch on the opposite side of its entry
			// row.
			if (entry.direction == Direction_Left)
				facts.opportunities.push_back({NPoint(board.x0, entry.y), Direction_Right});
			count += board.y1 - board.y0;
			// Tested after the shaft's height is added: a shaft that reaches the limit offers no
			// branch beside its exit.
			if (exit.direction == Direction_Right && count < limit)
				facts.opportunities.push_back({NPoint(board.x0, exit.y), Direction_Left});
		}
	}
	return facts;
}

// A failed ASSERT leaves this function but not the sweep that calls it, so the caller looks for
// failures itself. The checks build on each other: pathCount and branchEnd, found first, split the
// boards for the rest.
void CheckLevel(const Level& level, uint32_t seed, bool checkWalls, SweepTally& tally)
{
	const NUtilVector<GenBoard>& boards = level.boards;
	// Order: path boards, then branch rooms, then door rooms.
	uint32_t pathCount = 0;
	while (pathCount < boards.Count && boards.Data[pathCount].flags == 0)
		++pathCount;
	uint32_t branchEnd = pathCount;
	while (branchEnd < boards.Count && boards.Data[branchEnd].flags == GenBoardFlag_BranchRoom)
		++branchEnd;
	for (uint32_t i = branchEnd; i < boards.Count; ++i)
		ASSERT_EQ(boards.Data[i].flags, uint32_t(GenBoardFlag_DoorRoom)) << seed;

	// No two boards share a room.
	for (uint32_t i = 0; i < boards.Count; ++i)
		for (uint32_t j = i + 1; j < boards.Count; ++j)
		{
			const GenBoard& a = boards.Data[i];
			const GenBoard& b = boards.Data[j];
			// With exclusive upper bounds, boards that merely touch do not overlap: for columns 0
			// to 2 and 2 to 5 the test 2 < 2 is false.
			ASSERT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
			    << "seed " << seed << ": boards " << i << " and " << j;
		}

	// The sections' room counts.
	const PathFacts path = ReadPath(level);
	// The message is evaluated on failure alone, so front() is not called on an empty list.
	EXPECT_TRUE(path.wrongBands.empty()) << "seed " << seed << ": board " << path.wrongBands.front();
	// A start board of 14 rooms or more leaves no corridor to lay, and the section may then end
	// above 21. Otherwise the longest case starts a corridor at 13 rooms, 4 wide, with a shaft of
	// 4 after it: 13 + 4 + 4 = 21.
	if (path.startWidth < 14)
	{
		EXPECT_GE(path.sectionOneEnd, 14) << seed;
		EXPECT_LE(path.sectionOneEnd, 21) << seed;
	}
	// The same reasoning with the limit 28: 27 + 4 + 4 = 35.
	if (path.sectionTwoStart < 28)
	{
		EXPECT_GE(path.sectionTwoEnd, 28) << seed;
		EXPECT_LE(path.sectionTwoEnd, 35) << seed;
	}

	// Branches: at most half of the opportunities whose room was free, each on one of them.
	uint32_t free = 0;
	// Two opportunities can point at the same room. free counts them both while targets holds the
	// room once, and comparing the two numbers below tells whether attempts could collide.
	std::set<std::pair<int, int>> targets;
	for (const auto& opportunity : path.opportunities)
	{
		const NPoint target = Step(opportunity.first, opportunity.second);
		bool onPath = false;
		// Looks at path boards alone, because branch rooms are the outcome being checked and must
		// not count as obstacles.
		for (uint32_t i = 0; i < pathCount && !onPath; ++i)
			onPath = boards.Data[i].Contains(target.x, target.y);
		free += onPath ? 0 : 1;
		if (!onPath)
			targets.insert({target.x, target.y});
	}
	const uint32_t branches = branchEnd - pathCount;
	EXPECT_LE(branches, free / 2) << seed;
	// Only an attempt on a room an earlier branch took fails: with distinct rooms every attempt succeeds.
	if (targets.size() == free)
	{
		EXPECT_EQ(branches, free / 2) << seed;
	}
	if (free == 1)
		++tally.singleOpportunityLevels;
	for (uint32_t i = pathCount; i < branchEnd; ++i)
	{
		const GenBoard& branch = boards.Data[i];
		ASSERT_EQ(branch.connections.Count, 1u) << seed;
		bool matched = false;
		// A branch's one connection leads back to the path, so it must face opposite to the
		// opportunity's direction.
		for (const auto& opportunity : path.opportunities)
			matched = matched || (Step(opportunity.first, opportunity.second) == NPoint(branch.x0, branch.y0) &&
			                      branch.connections.Data[0].direction == OppositeDirection(opportunity.second));
		EXPECT_TRUE(matched) << "seed " << seed << " branch " << i;
	}

	// Doors: half the candidate boards, none of them a challenge behind a plain start or end board.
	uint32_t candidates = 0;
	for (uint32_t i = 0; i < branchEnd; ++i)
		candidates += IsDoorCandidateIntent(boards.Data[i].intent) ? 1 : 0;
	// Equality holds because no door is left out with this door list. Halves round down: 7
	// candidates give 3 doors.
	EXPECT_EQ(level.doorLinks.Count, candidates / 2) << seed;
	EXPECT_EQ(boards.Count - branchEnd, candidates / 2) << seed;
	for (uint32_t i = 0; i < level.doorLinks.Count; ++i)
	{
		const DoorLink& link = level.doorLinks.Data[i];
		const GenBoard& from = TavrinProcGen::GetBoardAt(NPoint(link.fromX, link.fromY), boards);
		// The distance from the start of the array is the board's index, which must lie before the
		// door rooms.
		EXPECT_LT(&from - boards.Data, static_cast<ptrdiff_t>(branchEnd)) << seed;
		EXPECT_TRUE(IsDoorCandidateIntent(from.intent)) << seed;
		// Links, anchors and door rooms share one order: link i leads to anchor i, and its room is
		// board branchEnd + i.
		EXPECT_EQ(NPoint(link.toX, link.toY), TavrinProcGen::DoorAnchor(static_cast<int32_t>(i)));
		const GenBoard& room = boards.Data[branchEnd + i];
		EXPECT_TRUE(room.Contains(link.toX, link.toY)) << seed;
		if (from.intent == RoomIntent_StartOrEnd)
		{
			++tally.doorsOnPlainBoards;
			EXPECT_NE(room.intent, RoomIntent_Challenge) << seed;
		}
		// A room holds at most one door, so no two links may start in the same one.
		for (uint32_t j = 0; j < i; ++j)
			EXPECT_FALSE(level.doorLinks.Data[j].fromX == link.fromX && level.doorLinks.Data[j].fromY == link.fromY)
			    << seed;
	}

	// Connections: each has its mirror, and the two open exactly one quarter each, facing.
	for (uint32_t i = 0; i < boards.Count; ++i)
	{
		const GenBoard& board = boards.Data[i];
		for (uint32_t c = 0; c < board.connections.Count; ++c)
		{
			const BoardConnection& connection = board.connections.Data[c];
			const NPoint room(connection.x, connection.y);
			// The level's own exit leads out of the last path board to no other board, so it has
			// no mirror to look for.
			if (room == level.endRoom && connection.direction == Direction_Right && i == pathCount - 1)
				continue;
			const NPoint other = Step(room, connection.direction);
			const GenBoard& neighbour = TavrinProcGen::GetBoardAt(other, boards);
			ASSERT_NE(&neighbour, &board) << seed;
			// A board of intent None stands for a room that no board covers.
			ASSERT_NE(neighbour.intent, RoomIntent_None) << "seed " << seed << " board " << i << " connection " << c;
			EXPECT_TRUE(HasConnection(neighbour, other.x, other.y, OppositeDirection(connection.direction))) << seed;
			const bool horizontal = connection.direction == Direction_Right || connection.direction == Direction_Left;
			const uint32_t bit = connection.direction == Direction_Right  ? LayoutBit_Right
			                     : connection.direction == Direction_Left ? LayoutBit_Left
			                     : connection.direction == Direction_Up   ? LayoutBit_ClimbUp
			                                                              : LayoutBit_ClimbDown;
			const uint32_t mirrorBit = connection.direction == Direction_Right  ? LayoutBit_Left
			                           : connection.direction == Direction_Left ? LayoutBit_Right
			                           : connection.direction == Direction_Up   ? LayoutBit_ClimbDown
			                                                                    : LayoutBit_ClimbUp;
			// A side has two quarters, and the passage may use one of them. Both are sampled from
			// either side, so the count shows a closed or doubled passage and the comparison shows
			// one open on a single side.
			int opened = 0;
			for (int32_t half = 0; half < 2; ++half)
			{
				NPoint q;
				NPoint p;
				if (horizontal)
				{
					// side picks the quarter column at the shared edge, and the neighbour uses the
					// other one. From room (1, 0) to the right, q is at x = 3 and p at x = 4.
					const int32_t side = connection.direction == Direction_Right ? 1 : 0;
					q = NPoint(2 * room.x + side, 2 * room.y + half);
					p = NPoint(2 * other.x + 1 - side, 2 * other.y + half);
				}
				else
				{
					// The same for rows: from room (1, 0) downwards, q is at y = 1 and p at y = 2.
					const int32_t side = connection.direction == Direction_Down ? 1 : 0;
					q = NPoint(2 * room.x + half, 2 * room.y + side);
					p = NPoint(2 * other.x + half, 2 * other.y + 1 - side);
				}
				const bool here = (TavrinProcGen::SampleLayout(q, board, level.rng, boards) & bit) != 0;
				const bool there = (TavrinProcGen::SampleLayout(p, neighbour, level.rng, boards) & mirrorBit) != 0;
				EXPECT_EQ(here, there) << "seed " << seed << " board " << i << " connection " << c << " half " << half;
				opened += here ? 1 : 0;
			}
			EXPECT_EQ(opened, 1) << "seed " << seed << " board " << i << " connection " << c;
		}
	}

	// Inside every board: link bits in pairs, an uncarved bottom row, covered codes, door marks in their
	// rooms.
	std::set<std::pair<int, int>> doorRooms;
	// Both ends of a link count, since the door is marked in the room it leaves and in the room it
	// leads to.
	for (uint32_t i = 0; i < level.doorLinks.Count; ++i)
	{
		doorRooms.insert({level.doorLinks.Data[i].fromX, level.doorLinks.Data[i].fromY});
		doorRooms.insert({level.doorLinks.Data[i].toX, level.doorLinks.Data[i].toY});
	}
	std::set<std::pair<int, int>> marked;
	for (uint32_t i = 0; i < boards.Count; ++i)
	{
		const GenBoard& board = boards.Data[i];
		for (int32_t qx = 2 * board.x0; qx < 2 * board.x1; ++qx)
			for (int32_t qy = 2 * board.y0; qy < 2 * board.y1; ++qy)
			{
				const uint32_t v = board.GetCell(qx, qy);
				// Pairs are compared inside the board alone; links across its edge were checked
				// with the connections above.
				if (qx + 1 < 2 * board.x1)
				{
					EXPECT_EQ((v & LayoutBit_Right) != 0, (board.GetCell(qx + 1, qy) & LayoutBit_Left) != 0)
					    << "seed " << seed << " board " << i << " quarter " << qx << ", " << qy;
				}
				if (qy + 1 < 2 * board.y1)
				{
					const uint32_t below = board.GetCell(qx, qy + 1);
					EXPECT_EQ((v & LayoutBit_Down) != 0, (below & LayoutBit_Up) != 0)
					    << "seed " << seed << " board " << i << " quarter " << qx << ", " << qy;
					EXPECT_EQ((v & LayoutBit_ClimbDown) != 0, (below & LayoutBit_ClimbUp) != 0)
					    << "seed " << seed << " board " << i << " quarter " << qx << ", " << qy;
				}
				else
					EXPECT_EQ(v & LayoutBit_Down, 0u) << "the bottom row is never carved, seed " << seed;
				// Coverage is tested on the sampled code, while the pairs above use the stored
				// bits.
				const uint32_t code = TavrinProcGen::SampleLayout(NPoint(qx, qy), board, level.rng, boards);
				EXPECT_TRUE(CoveredCode(code)) << "seed " << seed << " board " << i << " code " << code;
				if ((v & LayoutBit_Door) != 0)
				{
					// The shift rounds down where a division would round towards zero: quarter -3
					// is in room -2, but -3 / 2 is -1. Door anchors reach down to x = -120, so
					// this matters here.
					const std::pair<int, int> room{qx >> 1, qy >> 1};
					EXPECT_EQ(doorRooms.count(room), 1u) << "seed " << seed << " board " << i;
					EXPECT_EQ(marked.count(room), 0u) << "one mark per room, seed " << seed;
					marked.insert(room);
				}
			}
	}
	// Together with the checks in the loop, this shows that no end of a door is left without its
	// mark.
	EXPECT_EQ(marked, doorRooms) << seed;

	// Reach is flooded from each quarter before and after a wall, which is slow, so the sweep asks
	// for it on a share of its seeds.
	if (!checkWalls)
		return;
	// A wall never cuts the walking graph: every quarter reaches what it reached before.
	for (uint32_t i = 0; i < boards.Count; ++i)
	{
		// Boards and stream are copied because InsertWalls changes its board and is handed the
		// stream; the level itself is const.
		NUtilVector<GenBoard> copy(boards);
		NMersenne rng(level.rng);
		for (int calls = 0; calls < 8; ++calls)
		{
			// Taken anew for each call, so a failure points at the one call that cut the graph. A
			// call that returns false ends the attempts for this board, and eight is the most that
			// are made.
			const auto before = WalkingReach(copy.Data[i], rng, copy);
			if (!copy.Data[i].InsertWalls(&rng, copy))
				break;
			++tally.wallsClosedAgain;
			EXPECT_EQ(WalkingReach(copy.Data[i], rng, copy), before) << "seed " << seed << " board " << i;
		}
	}
}

TEST(LevelLayoutSweep, PropertiesHoldOverTenThousandSeeds)
{
	const NDefFileNode doors = layouttest::DoorsFixture("doors.xml");
	const ProcGenDetails plans[] = {layouttest::PlanFixture("plan.txt"), layouttest::PlanFixture("plan-narrators.txt")};
	SweepTally tally;
	for (uint32_t seed = 0; seed < 10000; ++seed)
	{
		Level level;
		// The product wraps at 32 bits, and the odd factor keeps different seeds different while
		// spreading neighbouring ones. Even seeds use the plain plan and odd ones the narrator
		// plan; since 25 is odd, the wall check meets both.
		layouttest::Build(level, plans[seed % 2], doors, seed * 2654435761u, true);
		CheckLevel(level, seed, seed % 25 == 0, tally);
		// Stops at the first failing seed instead of repeating its messages for thousands of
		// others.
		if (HasFatalFailure() || HasNonfatalFailure())
			return;
	}
	EXPECT_GT(tally.doorsOnPlainBoards, 0);
	EXPECT_GT(tally.singleOpportunityLevels, 0);
	EXPECT_GT(tally.wallsClosedAgain, 0);
}

TEST(LevelLayout, TheSameStreamGivesTheSameLevel)
{
	const NDefFileNode doors = layouttest::DoorsFixture("doors.xml");
	Level a;
	Level b;
	layouttest::Build(a, layouttest::PlanFixture("plan.txt"), doors, 77, true);
	layouttest::Build(b, layouttest::PlanFixture("plan.txt"), doors, 77, true);
	ASSERT_EQ(a.boards.Count, b.boards.Count);
	// Equal positions show that both runs also made their draws alike, beyond giving the same
	// boards.
	EXPECT_TRUE(layouttest::SameStreamPosition(a.rng, b.rng));
	for (uint32_t i = 0; i < a.boards.Count; ++i)
	{
		const GenBoard& x = a.boards.Data[i];
		const GenBoard& y = b.boards.Data[i];
		EXPECT_EQ(NPoint(x.x0, x.y0), NPoint(y.x0, y.y0));
		EXPECT_EQ(NPoint(x.x1, x.y1), NPoint(y.x1, y.y1));
		// Compares the stored bits quarter by quarter, so a difference in the carving is found
		// even where the board outlines agree.
		for (int32_t qx = 2 * x.x0; qx < 2 * x.x1; ++qx)
			for (int32_t qy = 2 * x.y0; qy < 2 * x.y1; ++qy)
				EXPECT_EQ(x.GetCell(qx, qy), y.GetCell(qx, qy)) << i;
	}
}

} // namespace
