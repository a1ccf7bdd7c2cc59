// The level layout: the path of boards from the start board to the end board, the one-room branches and
// the door rooms, all drawn from the generation stream in one fixed order.
#include "procgen/TavrinProcGen.h"

#include "core/NLog.h"
#include "core/NMersenne.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "procgen/BranchOpportunity.h"

namespace
{

// Room counts at which the first and the second section of the path end.
constexpr int32_t FirstSectionLimit = 14;
constexpr int32_t SecondSectionLimit = 28;

// Door rooms lie in rows of this many anchors, this many rooms apart, from (DoorAnchorX, DoorAnchorY).
constexpr int32_t DoorAnchorsPerRow = 25;
constexpr int32_t DoorAnchorSpacing = 10;
constexpr int32_t DoorAnchorX = -120;
constexpr int32_t DoorAnchorY = 30;

// A set piece's size as the plan gives it. A half size below 1 (a set piece one cell wide) would make an
// empty board with a connection outside it, which no prefab can ever fill: it counts as one room.
int32_t PlanSize(int32_t value)
{
	return value < 1 ? 1 : value;
}

// A board made at (x, y) with signed sizes: [p, p + s) for s >= 0, else [p + s + 1, p + 1), per axis.
GenBoard MakeBoard(int32_t x, int32_t y, int32_t width, int32_t height, RoomIntent intent)
{
	GenBoard board;
	board.x0 = width >= 0 ? x : x + width + 1;
	board.x1 = width >= 0 ? x + width : x + 1;
	board.y0 = height >= 0 ? y : y + height + 1;
	board.y1 = height >= 0 ? y + height : y + 1;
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

void AddOpportunity(NUtilVector<BranchOpportunity>& opportunities, int32_t x, int32_t y, EDirection direction)
{
	BranchOpportunity opportunity;
	opportunity.x = x;
	opportunity.y = y;
	opportunity.direction = direction;
	opportunities.push(opportunity);
}

// The room a branch of the opportunity would take: right of it for Direction_Right, else left of it.
NPoint BranchTarget(const BranchOpportunity& opportunity)
{
	return NPoint(opportunity.direction == Direction_Right ? opportunity.x + 1 : opportunity.x - 1, opportunity.y);
}

// The progress band of a corridor or shaft from the room count c before the corridor and its width w, in
// single precision: 1 in the first half of the first section, 2 in the second half of the second.
int32_t ProgressBand(bool firstSection, int32_t c, int32_t w)
{
	if (firstSection)
	{
		const float p = (static_cast<float>(c) - 2.0f + static_cast<float>(w) / 2.0f) / 14.0f;
		return p <= 0.5f ? 1 : 0;
	}
	const float p = (static_cast<float>(c) - 2.0f + static_cast<float>(w) / 2.0f - 14.0f) / (28.0f - 14.0f);
	return p > 0.5f ? 2 : 0;
}

// The walk along the path: where the next board starts and how the last one was left.
struct PathWalk
{
	int32_t cursor = 0;
	int32_t row = 0;
	EDirection direction = Direction_Right;
	int32_t roomCount = 0;
};

// Lays corridors and shafts until the room count reaches limit.
void LaySection(PathWalk& walk, int32_t limit, NUtilVector<GenBoard>& path,
                NUtilVector<BranchOpportunity>& opportunities, NMersenne& rng)
{
	const bool firstSection = limit == FirstSectionLimit;
	while (walk.roomCount < limit)
	{
		// The corridor.
		const int32_t w = rng.GetRand(3, 2);
		GenBoard corridor = MakeBoard(walk.cursor, walk.row, w, 1, RoomIntent_Ordinary);
		Connect(corridor, walk.cursor, walk.row, OppositeDirection(walk.direction));
		if (walk.direction != Direction_Right)
			AddOpportunity(opportunities, walk.cursor, walk.row, Direction_Left);
		const int32_t lastColumn = walk.cursor + w - 1;
		EDirection exit = Direction_Right;
		if (walk.roomCount + w < limit)
		{
			const int32_t e = rng.GetRand(3, 0);
			exit = e == 0 ? Direction_Right : e == 1 ? Direction_Up : Direction_Down;
		}
		NPoint next(walk.cursor + w, walk.row);
		if (exit != Direction_Right)
		{
			next = NPoint(lastColumn, exit == Direction_Up ? walk.row - 1 : walk.row + 1);
			AddOpportunity(opportunities, lastColumn, walk.row, Direction_Right);
		}
		corridor.phase = ProgressBand(firstSection, walk.roomCount, w);
		Connect(corridor, lastColumn, walk.row, exit);
		path.push(corridor);
		const int32_t countBeforeCorridor = walk.roomCount;
		walk.roomCount += w;

		// The shaft coin is drawn even when the corridor reached the limit.
		if (rng.GetRand(2, 0) == 0)
		{
			walk.cursor = next.x;
			walk.row = next.y;
			walk.direction = exit;
			continue;
		}

		// The shaft: one column at the next board's place, from its entry row.
		const int32_t column = next.x;
		const int32_t entryRow = next.y;
		EDirection shaftDirection;
		EDirection entrySide;
		int32_t length;
		if (exit == Direction_Right)
		{
			shaftDirection = rng.GetRand(2, 0) == 0 ? Direction_Up : Direction_Down;
			entrySide = Direction_Left;
			AddOpportunity(opportunities, column, entryRow, Direction_Right);
			length = rng.GetRand(3, 2);
		}
		else
		{
			shaftDirection = exit;
			entrySide = OppositeDirection(exit);
			length = walk.roomCount + 1 < limit ? rng.GetRand(4, 1) : rng.GetRand(3, 2);
		}
		const bool down = shaftDirection == Direction_Down;
		GenBoard shaft = MakeBoard(column, entryRow, 1, down ? length : -length, RoomIntent_Ordinary);
		Connect(shaft, column, entryRow, entrySide);
		const int32_t lastRow = down ? entryRow + (length - 1) : entryRow - (length - 1);
		walk.roomCount += length;

		EDirection shaftExit;
		if (walk.roomCount >= limit)
		{
			shaftExit = Direction_Right;
			next = NPoint(column + 1, lastRow);
		}
		else if (length == 1 || rng.GetRand(2, 0) == 0)
		{
			shaftExit = shaftDirection;
			next = NPoint(column, down ? lastRow + 1 : lastRow - 1);
		}
		else
		{
			shaftExit = Direction_Right;
			next = NPoint(column + 1, lastRow);
			AddOpportunity(opportunities, column, lastRow, Direction_Left);
		}
		// The shaft's band is measured where it starts (the count after its corridor), with its corridor's
		// width rather than its own length.
		shaft.phase = ProgressBand(firstSection, countBeforeCorridor + w, w);
		Connect(shaft, column, lastRow, shaftExit);
		path.push(shaft);
		walk.cursor = next.x;
		walk.row = next.y;
		walk.direction = shaftExit;
	}
	// A section ends on a board that reached the limit, which always exits right.
	walk.direction = Direction_Right;
}

// Lays a one-row set piece or start board at the walk's place, entered from the left (unless it is the
// first board) and left to the right, and moves the walk past it.
void LayAcross(PathWalk& walk, NUtilVector<GenBoard>& path, int32_t width, int32_t height, RoomIntent intent,
               bool entered)
{
	GenBoard board = MakeBoard(walk.cursor, walk.row, width, height, intent);
	if (entered)
		Connect(board, walk.cursor, walk.row, Direction_Left);
	Connect(board, walk.cursor + width - 1, walk.row, Direction_Right);
	path.push(board);
	walk.cursor += width;
	walk.direction = Direction_Right;
}

// The door rooms and their links. Appends to doorRooms and doorLinks.
void LayDoors(const NUtilVector<GenBoard>& layout, const NDefFileNode& doorList, NUtilVector<GenBoard>& doorRooms,
              NUtilVector<DoorLink>& doorLinks, NMersenne& rng)
{
	static const NHashedString doorsName("Doors");
	static const NHashedString sideAKey("SideA");
	static const NHashedString sideBKey("SideB");
	static const NHashedString roomTypeKey("RoomType");
	static const NHashedString challengeType("Challenge");
	static const NHashedString shopType("Shop");

	NUtilVector<uint32_t> candidates;
	for (uint32_t i = 0; i < layout.Count; ++i)
		if (IsDoorCandidateIntent(layout.Data[i].intent))
			candidates.push(i);
	const int32_t doorCount = static_cast<int32_t>(candidates.Count / 2);
	if (doorCount == 0)
		return;

	const NDefFileNode& doors = doorList.GetChildByName(doorsName);
	const int32_t entryCount = static_cast<int32_t>(doors.Children.Count);
	bool anyOtherThanChallenge = false;
	for (int32_t e = 0; e < entryCount; ++e)
		if (doors.Children.Data[e].GetKeyValue(roomTypeKey).GetHashed(false) != challengeType)
			anyOtherThanChallenge = true;

	NUtilVector<NPoint> chosen;
	for (int32_t i = 0; i < doorCount; ++i)
	{
		// Every board holds a room and there are at least twice as many boards as doors, so a room not yet
		// chosen always exists.
		const GenBoard* board = nullptr;
		NPoint room;
		for (;;)
		{
			board = &layout.Data[candidates.Data[rng.GetRand(static_cast<int32_t>(candidates.Count), 0)]];
			room.x = rng.GetRand(board->x1 - board->x0, board->x0);
			room.y = rng.GetRand(board->y1 - board->y0, board->y0);
			bool taken = false;
			for (uint32_t k = 0; k < chosen.Count && !taken; ++k)
				taken = chosen.Data[k] == room;
			if (!taken)
				break;
		}
		chosen.push(room);

		// Only the plain start and end boards bar a challenge behind their doors.
		const bool challengeBarred = board->intent == RoomIntent_FirstNarrator ||
		                             board->intent == RoomIntent_MiddleNarrator ||
		                             board->intent == RoomIntent_LastNarrator || board->intent == RoomIntent_StartOrEnd;
		// A list without entries has nothing to index, and a barred door among challenges only would pick
		// forever: such a door is left out.
		if (entryCount == 0)
		{
			NLogDevErrorf("the door list has no \"Doors\" entries; door %d at room (%d, %d) is left out.", i, room.x,
			              room.y);
			continue;
		}
		if (challengeBarred && !anyOtherThanChallenge)
		{
			NLogDevErrorf(
			    "the door list holds only \"Challenge\" doors, which room (%d, %d) bars; door %d is left out.", room.x,
			    room.y, i);
			continue;
		}
		NHashedString sideA;
		NHashedString sideB;
		NHashedString roomType;
		for (;;)
		{
			const NDefFileNode& entry = doors.Children.Data[rng.GetRand(entryCount, 0)];
			sideA = entry.GetKeyValue(sideAKey).GetHashed(false);
			sideB = entry.GetKeyValue(sideBKey).GetHashed(false);
			roomType = entry.GetKeyValue(roomTypeKey).GetHashed(false);
			if (!(challengeBarred && roomType == challengeType))
				break;
		}

		DoorLink link;
		link.fromX = room.x;
		link.fromY = room.y;
		const NPoint anchor = TavrinProcGen::DoorAnchor(i);
		link.toX = anchor.x;
		link.toY = anchor.y;
		link.sideA = sideA;
		link.sideB = sideB;
		doorLinks.push(link);

		const int32_t width = rng.GetRand(2, 1);
		int32_t x = link.toX;
		if (width == 2 && rng.GetRand(2, 0) == 0)
			x = link.toX - 1;
		const RoomIntent intent = roomType == challengeType ? RoomIntent_Challenge
		                          : roomType == shopType    ? RoomIntent_SideWaiting
		                                                    : RoomIntent_Ordinary;
		GenBoard doorRoom = MakeBoard(x, link.toY, width, 1, intent);
		doorRoom.phase = width == 1 ? 1 : 0;
		doorRoom.flags = GenBoardFlag_DoorRoom;
		doorRooms.push(doorRoom);
	}
}

} // namespace

NPoint TavrinProcGen::DoorAnchor(int32_t door)
{
	return NPoint((door % DoorAnchorsPerRow) * DoorAnchorSpacing + DoorAnchorX,
	              (door / DoorAnchorsPerRow) * DoorAnchorSpacing + DoorAnchorY);
}

bool TavrinProcGen::IsRoomAvailable(const NPoint& room, const NUtilVector<GenBoard>& boards)
{
	for (uint32_t i = 0; i < boards.Count; ++i)
		if (boards.Data[i].Contains(room.x, room.y))
			return false;
	return true;
}

bool TavrinProcGen::TryCreatingBranchRoom(const NPoint& room, EDirection direction, NUtilVector<GenBoard>& boards,
                                          NMersenne&)
{
	if (!IsRoomAvailable(room, boards))
		return false;
	const NPoint source(direction == Direction_Right ? room.x - 1 : room.x + 1, room.y);
	GenBoard branch = MakeBoard(room.x, room.y, 1, 1, RoomIntent_SideWaiting);
	branch.flags = GenBoardFlag_BranchRoom;
	Connect(branch, room.x, room.y, OppositeDirection(direction));
	boards.push(branch);
	for (uint32_t i = 0; i < boards.Count; ++i)
		if (boards.Data[i].Contains(source.x, source.y))
			Connect(boards.Data[i], source.x, source.y, direction);
	return true;
}

void TavrinProcGen::BuildLevelLayout(ProcGenDetails& details, NUtilVector<GenBoard>& boards,
                                     NUtilVector<DoorLink>& doorLinks, NMersenne& rng, TavrinWorld&, NPoint& endRoom)
{
	const NDefFileNode& doorList = NDefMgr::GetInstance()->GetDefMapRef(NHashedString("OpList_Doors.ndd"));
	BuildLevelLayout(details, doorList, boards, doorLinks, rng, endRoom);
}

void TavrinProcGen::BuildLevelLayout(ProcGenDetails& details, const NDefFileNode& doorList,
                                     NUtilVector<GenBoard>& boards, NUtilVector<DoorLink>& doorLinks, NMersenne& rng,
                                     NPoint& endRoom)
{
	NUtilVector<GenBoard> layout;
	NUtilVector<BranchOpportunity> opportunities;
	PathWalk walk;

	// The first start board and the first section.
	const int32_t firstWidth = details.hasFirstNarrator ? PlanSize(details.narratorHalfSize[0]) : 2;
	LayAcross(walk, layout, firstWidth, 1, details.hasFirstNarrator ? RoomIntent_FirstNarrator : RoomIntent_StartOrEnd,
	          false);
	details.startRoomX = 0;
	details.startRoomY = 0;
	walk.roomCount += firstWidth;
	const auto layEnd = [&]
	{
		const int32_t endWidth = details.hasLastNarrator ? PlanSize(details.narratorHalfSize[4]) : 1;
		LayAcross(walk, layout, endWidth, 1, details.hasLastNarrator ? RoomIntent_LastNarrator : RoomIntent_StartOrEnd,
		          true);
		endRoom = NPoint(walk.cursor - 1, walk.row);
	};
	if (details.shortLevel)
	{
		// A short level: the end board right after the start board, nothing else.
		layEnd();
		boards.append(layout);
		return;
	}
	LaySection(walk, FirstSectionLimit, layout, opportunities, rng);

	// The miniboss, the second start board and the second section.
	const int32_t minibossWidth = PlanSize(details.minibossHalfWidth);
	LayAcross(walk, layout, minibossWidth, PlanSize(details.minibossHalfHeight), RoomIntent_Miniboss, true);
	walk.roomCount += minibossWidth;
	const int32_t secondWidth = details.hasMiddleNarrator ? PlanSize(details.narratorHalfSize[2]) : 2;
	LayAcross(walk, layout, secondWidth, 1,
	          details.hasMiddleNarrator ? RoomIntent_MiddleNarrator : RoomIntent_StartOrEnd, true);
	walk.roomCount += secondWidth;
	LaySection(walk, SecondSectionLimit, layout, opportunities, rng);

	// The boss and the end board; the room count no longer matters.
	LayAcross(walk, layout, PlanSize(details.bossHalfWidth), PlanSize(details.bossHalfHeight), RoomIntent_Boss, true);
	layEnd();

	// Branch rooms: half of the opportunities whose room is still free, rounded down.
	for (uint32_t i = opportunities.Count; i > 0; --i)
		if (!TavrinProcGen::IsRoomAvailable(BranchTarget(opportunities.Data[i - 1]), layout))
			opportunities.erase(i - 1, 1);
	const uint32_t attempts = opportunities.Count / 2;
	for (uint32_t n = 0; n < attempts; ++n)
	{
		const uint32_t k = static_cast<uint32_t>(rng.GetRand(static_cast<int32_t>(opportunities.Count), 0));
		const BranchOpportunity opportunity = opportunities.Data[k];
		TryCreatingBranchRoom(BranchTarget(opportunity), static_cast<EDirection>(opportunity.direction), layout, rng);
		opportunities.erase(k, 1);
	}

	// Door rooms, held apart and appended after every other board.
	NUtilVector<GenBoard> doorRooms;
	LayDoors(layout, doorList, doorRooms, doorLinks, rng);

	boards.append(layout);
	boards.append(doorRooms);
}
