#include "procgen/TavrinProcGen.h"

#include <cstdint>

#include "core/NMersenne.h"
#include "base/GameHost.h"
#include "world/TavrinWorld.h"

namespace
{

// Whether any board of the list holds the room next to room on side dir and is a narrator, miniboss or
// boss board.
bool NeighbourIsFixedDoor(const NPoint& room, EDirection dir, const NUtilVector<GenBoard>& boards)
{
	const int32_t x = dir == Direction_Right ? room.x + 1 : room.x - 1;
	for (uint32_t i = 0; i < boards.Count; ++i)
	{
		const GenBoard& other = boards.Data[i];
		if (other.Contains(x, room.y) && IsFixedDoorIntent(other.intent))
			return true;
	}
	return false;
}

} // namespace

int32_t TavrinProcGen::Div(int32_t value, int32_t divisor)
{
	if (divisor <= 0)
		return 0;
	// Taken in 64 bits so that the remainder's correction cannot overflow at the type's ends.
	const int64_t v = value;
	int64_t q = v / divisor;
	if (v % divisor != 0 && v < 0)
		--q;
	return static_cast<int32_t>(q);
}

bool TavrinProcGen::ImpSmp(const NPoint& q, EDirection dir, const NMersenne& rng)
{
	NPoint room;
	NPoint half;
	UnpackQCoords(q, room, half);
	// Only the parity of the sum matters, so unsigned wrap-around changes nothing.
	const uint32_t rx = static_cast<uint32_t>(room.x);
	const uint32_t ry = static_cast<uint32_t>(room.y);
	uint32_t sum = 0;
	switch (dir)
	{
	case Direction_Right:
		sum = (rx + 1) + ry + static_cast<uint32_t>(half.y);
		break;
	case Direction_Up:
		sum = rx + ry + static_cast<uint32_t>(half.x);
		break;
	case Direction_Left:
		sum = rx + ry + static_cast<uint32_t>(half.y);
		break;
	case Direction_Down:
		sum = rx + (ry + 1) + static_cast<uint32_t>(half.x);
		break;
	}
	const bool even = (sum & 1u) == 0;
	return even != ((rng.SeedValue & 1u) != 0);
}

uint32_t TavrinProcGen::SampleLayout(const NPoint& q, const GenBoard& board, const NMersenne& rng,
                                     const NUtilVector<GenBoard>& boards)
{
	NPoint room;
	NPoint half;
	UnpackQCoords(q, room, half);
	uint32_t value = board.GetCell(q.x, q.y);
	const bool boardFixed = IsFixedDoorIntent(board.intent);
	for (uint32_t i = 0; i < board.connections.Count; ++i)
	{
		const BoardConnection& c = board.connections.Data[i];
		if (c.x != room.x || c.y != room.y)
			continue;
		const bool horizontal = c.direction == Direction_Right || c.direction == Direction_Left;
		// The quarter lies on the connection's side edge: the right half for Right, the left for Left.
		const bool onSideEdge =
		    (c.direction == Direction_Right && half.x == 1) || (c.direction == Direction_Left && half.x == 0);
		if (horizontal && !onSideEdge)
			continue;
		bool fixed = boardFixed;
		if (!fixed && horizontal)
			fixed = NeighbourIsFixedDoor(room, c.direction, boards);
		bool coin = false;
		if (horizontal)
			coin = ImpSmp(q, c.direction, rng);
		else if (c.direction == Direction_Up && half.y == 0)
			coin = ImpSmp(q, Direction_Up, rng);
		else if (c.direction == Direction_Down && half.y == 1)
			coin = ImpSmp(q, Direction_Down, rng);
		// A fixed-door side opening always lies in the lower half of the edge.
		if (fixed && horizontal)
			coin = half.y == 1;
		if (!coin)
			continue;
		switch (c.direction)
		{
		case Direction_Left:
			value |= LayoutBit_Left;
			break;
		case Direction_Right:
			value |= LayoutBit_Right;
			break;
		case Direction_Up:
			value |= LayoutBit_ClimbUp;
			break;
		case Direction_Down:
			value |= LayoutBit_ClimbDown;
			break;
		}
	}
	return value;
}

const GenBoard& TavrinProcGen::GetBoardAt(const NPoint& room, const NUtilVector<GenBoard>& boards)
{
	for (uint32_t i = 0; i < boards.Count; ++i)
		if (boards.Data[i].Contains(room.x, room.y))
			return boards.Data[i];
	static const GenBoard none = []
	{
		GenBoard board;
		board.intent = RoomIntent_None;
		return board;
	}();
	return none;
}

bool TavrinProcGen::GetScrollRegionIndex(const NUtilVector<ScrollRegion>& regions, NPoint position, int& index)
{
	for (uint32_t i = 0; i < regions.Count; ++i)
	{
		if (regions.Data[i].Contains(position.x, position.y))
		{
			index = static_cast<int>(i);
			return true;
		}
	}
	return false;
}

bool TavrinProcGen::GetScrollRegionIndex(NPoint position, int& index)
{
	GameHost* game = GameHost::Installed();
	TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr;
	if (world == nullptr)
		return false;
	return GetScrollRegionIndex(world->MapRegions, position, index);
}

bool TavrinProcGen::GetScrollRegion(NPoint position, ScrollRegion& out)
{
	int index = -1;
	if (!GetScrollRegionIndex(position, index))
		return false;
	// The index came from the world's list just now, so the world is there.
	out = GameHost::Installed()->GetWorld()->MapRegions.Data[index];
	return true;
}
