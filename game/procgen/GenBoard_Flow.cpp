// The board flow layout: the layout bits of every quarter cell of a board, from open space to floors,
// climb links and door marks, finished by the walls and dead ends of its flow graph.
#include "procgen/GenBoard.h"

#include <cstdlib>

#include "core/NMersenne.h"
#include "procgen/TavrinProcGen.h"

namespace
{

// The board's stored bits of a quarter cell, created at 0 when absent.
unsigned int& Cell(GenBoard& board, int32_t qx, int32_t qy)
{
	return board.cells[qx][qy];
}

// Makes the open link between (x, y) and the quarter below it a climbable one.
void MakeClimbable(GenBoard& board, int32_t x, int32_t y)
{
	Cell(board, x, y) = (Cell(board, x, y) & ~LayoutBit_Down) | LayoutBit_ClimbDown;
	Cell(board, x, y + 1) = (Cell(board, x, y + 1) & ~LayoutBit_Up) | LayoutBit_ClimbUp;
}

// The working values of the floor pass over one board.
struct FloorPass
{
	GenBoard& board;
	NMersenne& rng;
	const NUtilVector<BoardConnection>& entrances;
	// Run length parameters: the mean and the spread of a floor run, in quarter columns.
	float mean = 0.0f;
	float spread = 0.0f;

	// Climb link of the floor run that covers the columns from start up to, not including, end (walked
	// in direction step) above row boundary v: on a column whose quarter below is best to climb into, and
	// down through open space to the next floor.
	void PlaceClimbLink(int32_t v, int32_t start, int32_t end, int32_t step)
	{
		int32_t best = -1;
		NUtilVector<int32_t> columns;
		for (int32_t c = start; c != end; c += step)
		{
			const uint32_t below = board.GetCell(c, v + 1);
			const int32_t score = (below & LayoutBit_Down) != 0 ? 0 : (below & LayoutBit_ClimbDown) != 0 ? 2 : 4;
			if (score > best)
			{
				best = score;
				columns.clear();
			}
			if (score == best)
				columns.push(c);
		}
		const int32_t x = columns.Data[rng.GetRand(static_cast<int32_t>(columns.Count), 0)];
		Cell(board, x, v) |= LayoutBit_ClimbDown;
		Cell(board, x, v + 1) |= LayoutBit_ClimbUp;
		const int32_t lastRow = 2 * board.y1 - 1;
		for (int32_t y = v + 1; (board.GetCell(x, y) & LayoutBit_Down) != 0 && y != lastRow; ++y)
			MakeClimbable(board, x, y);
	}

	// Floors and gaps along row boundary v (between quarter rows v and v + 1).
	void WalkRow(int32_t v)
	{
		const int32_t left = 2 * board.x0;
		const int32_t right = 2 * board.x1 - 1;
		bool leftEntrance = false;
		bool rightEntrance = false;
		for (uint32_t i = 0; i < entrances.Count; ++i)
		{
			const BoardConnection& e = entrances.Data[i];
			if (e.y != v)
				continue;
			leftEntrance = leftEntrance || e.x == left;
			rightEntrance = rightEntrance || e.x == right;
		}
		const bool bothEdges = leftEntrance && rightEntrance;
		int32_t step;
		if (leftEntrance != rightEntrance)
			step = leftEntrance ? 1 : -1;
		else
			step = rng.GetRand(2, 0) == 0 ? 1 : -1;
		const int32_t start = step > 0 ? left : right;
		const int32_t stop = step > 0 ? right + 1 : left - 1;

		bool floor = leftEntrance || rightEntrance || rng.GetRand(2, 0) == 0;
		float length = rng.GetRandomNormal(mean, spread, true);
		int32_t runStart = start;
		int32_t c = start;
		for (;;)
		{
			if (c == stop)
			{
				if (floor && c != runStart)
					PlaceClimbLink(v, runStart, c, step);
				return;
			}
			if (floor)
			{
				Cell(board, c, v) &= ~LayoutBit_Down;
				Cell(board, c, v + 1) &= ~LayoutBit_Up;
			}
			length -= 1.0f;
			c += step;
			if (length >= 0.5f)
				continue;
			// The run or gap ends here.
			if (floor)
			{
				PlaceClimbLink(v, runStart, c, step);
				if (bothEdges && std::abs(c - stop) <= 3)
				{
					// Close to the far edge the floor goes on to it, so both openings stand on one floor.
					length = 10000.0f;
					continue;
				}
				floor = false;
				length = 1.0f;
			}
			else
			{
				floor = true;
				length = rng.GetRandomNormal(mean, spread, true);
				runStart = c;
			}
		}
	}
};

} // namespace

void GenBoard::BuildFlowLayout(const NUtilVector<DoorLink>& doorLinks, NMersenne& rng,
                               const NUtilVector<GenBoard>& boards)
{
	// 1. Fill: open space everywhere, closed at the board's edges.
	cells.clear();
	const int32_t left = 2 * x0;
	const int32_t right = 2 * x1 - 1;
	const int32_t top = 2 * y0;
	const int32_t bottom = 2 * y1 - 1;
	for (int32_t qx = left; qx <= right; ++qx)
		for (int32_t qy = top; qy <= bottom; ++qy)
		{
			unsigned int value = LayoutBit_Left | LayoutBit_Right | LayoutBit_Up | LayoutBit_Down;
			if (qx == left)
				value &= ~LayoutBit_Left;
			if (qx == right)
				value &= ~LayoutBit_Right;
			if (qy == top)
				value &= ~LayoutBit_Up;
			if (qy == bottom)
				value &= ~LayoutBit_Down;
			cells[qx][qy] = value;
		}

	// 2. Entrances: the quarters of each connection's room that carry its opening.
	NUtilVector<BoardConnection> entrances;
	for (uint32_t i = 0; i < connections.Count; ++i)
	{
		const BoardConnection& c = connections.Data[i];
		struct Quarter
		{
			int32_t dx;
			int32_t dy;
			EDirection side;     // the side opening this quarter may carry
			EDirection vertical; // the top or bottom opening it may carry
		};
		static const Quarter quarters[4] = {{0, 0, Direction_Left, Direction_Up},
		                                    {0, 1, Direction_Left, Direction_Down},
		                                    {1, 0, Direction_Right, Direction_Up},
		                                    {1, 1, Direction_Right, Direction_Down}};
		for (const Quarter& quarter : quarters)
		{
			const NPoint q(2 * c.x + quarter.dx, 2 * c.y + quarter.dy);
			const uint32_t value = TavrinProcGen::SampleLayout(q, *this, rng, boards);
			const uint32_t sideBit = quarter.side == Direction_Left ? LayoutBit_Left : LayoutBit_Right;
			const uint32_t verticalBits = quarter.vertical == Direction_Up ? (LayoutBit_Up | LayoutBit_ClimbUp)
			                                                               : (LayoutBit_Down | LayoutBit_ClimbDown);
			if ((c.direction == quarter.side && (value & sideBit) != 0) ||
			    (c.direction == quarter.vertical && (value & verticalBits) != 0))
			{
				BoardConnection entrance;
				entrance.x = q.x;
				entrance.y = q.y;
				entrance.direction = c.direction;
				entrances.push(entrance);
			}
		}
	}

	// 3. Floors and climb links, bottom up; narrator, miniboss and boss boards stay open inside.
	if (!IsFixedDoorIntent(intent))
	{
		const int32_t wq = 2 * (x1 - x0);
		const int32_t k = (wq - 2) / 3 + 1;
		FloorPass pass{*this, rng, entrances};
		pass.mean = static_cast<float>(wq) / (static_cast<float>(k + 1) * 0.5f + 1.0f);
		pass.spread = 2.0f * (pass.mean - 1.0f);
		// One room across: every run is exactly two quarters.
		if (wq == 2)
			pass.mean = 2.0f;
		for (int32_t v = bottom - 1; v >= top; --v)
			pass.WalkRow(v);
	}

	// 4. Climbable links down from upward openings to the first floor.
	for (uint32_t i = 0; i < entrances.Count; ++i)
	{
		const BoardConnection& e = entrances.Data[i];
		if (e.direction != Direction_Up)
			continue;
		for (int32_t qy = e.y; qy < bottom; ++qy)
		{
			if ((GetCell(e.x, qy) & LayoutBit_Down) == 0 || (GetCell(e.x, qy + 1) & LayoutBit_Up) == 0)
				break;
			MakeClimbable(*this, e.x, qy);
		}
	}

	// 5. Door marks: on a floored quarter of each door's room, in door-link order.
	NUtilVector<NPoint> doorRooms;
	for (uint32_t i = 0; i < doorLinks.Count; ++i)
	{
		const DoorLink& link = doorLinks.Data[i];
		if (Contains(link.fromX, link.fromY))
			doorRooms.push(NPoint(link.fromX, link.fromY));
		if (Contains(link.toX, link.toY))
			doorRooms.push(NPoint(link.toX, link.toY));
	}
	for (uint32_t i = 0; i < doorRooms.Count; ++i)
	{
		const NPoint room = doorRooms.Data[i];
		NUtilVector<NPoint> offsets;
		offsets.push(NPoint(0, 0));
		offsets.push(NPoint(1, 0));
		offsets.push(NPoint(0, 1));
		offsets.push(NPoint(1, 1));
		bool marked = false;
		while (offsets.Count > 0 && !marked)
		{
			const uint32_t pick = static_cast<uint32_t>(rng.GetRand(static_cast<int32_t>(offsets.Count), 0));
			const NPoint q(2 * room.x + offsets.Data[pick].x, 2 * room.y + offsets.Data[pick].y);
			offsets.erase(pick, 1);
			if ((GetCell(q.x, q.y) & LayoutBit_Down) == 0)
			{
				Cell(*this, q.x, q.y) |= LayoutBit_Door;
				marked = true;
			}
		}
		if (!marked)
		{
			// No quarter of the room stands on a floor: the bottom-left one gets a floor and the door. It
			// lies above the board's bottom row, so the quarter below is inside the board.
			const int32_t qx = 2 * room.x;
			const int32_t qy = 2 * room.y + 1;
			Cell(*this, qx, qy) = (Cell(*this, qx, qy) & ~LayoutBit_Down) | LayoutBit_Door;
			Cell(*this, qx, qy + 1) &= ~LayoutBit_Up;
		}
	}

	// 6. Walls, then dead ends.
	while (InsertWalls(&rng, boards))
	{
	}
	TruncateDeadEnds(&rng, boards);
}
