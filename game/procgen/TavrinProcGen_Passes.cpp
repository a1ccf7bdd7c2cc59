// The map tile passes: quantum blocks settled from their decided neighbours, board edges made to agree
// with the rooms beside them, side openings carried two tiles inward, and kill surfaces kept out of
// where a player arrives unseen.
#include "procgen/TavrinProcGen.h"

#include "core/NLog.h"
#include "core/NMersenne.h"
#include "core/NSort.h"
#include "procgen/GenBoard.h"
#include "procgen/QuantumOp.h"
#include "base/GameHost.h"
#include "world/TavrinWorld.h"

namespace
{

RECT BoardRect(const GenBoard& board)
{
	RECT rect;
	rect.left = board.x0;
	rect.top = board.y0;
	rect.right = board.x1;
	rect.bottom = board.y1;
	return rect;
}

// The eight neighbouring blocks, in the order a quantum block examines them.
const int NeighbourOffsets[8][2] = {{-2, -2}, {-2, 0}, {-2, 2}, {0, -2}, {0, 2}, {2, -2}, {2, 0}, {2, 2}};

// Writes the four layer-1 tiles of the block at (column, row) of room (x, y).
void WriteBlock(TavrinWorld& world, int32_t x, int32_t y, int32_t column, int32_t row, const TavrinTile& tile)
{
	TavrinRoom& room = world.RoomSlot(x, y);
	for (int dc = 0; dc < 2; ++dc)
		for (int dr = 0; dr < 2; ++dr)
			room.Tiles[1][column + dc][row + dr] = tile;
}

// Seam classes: Ledge and HintWall count as open, Ice, Soft, Hard and VoidSolid as solid; every other
// type keeps its number (0 open, 1 solid, the rest take part in no repair).
int SeamClass(TavrinTileType type)
{
	switch (type)
	{
	case TT_Ledge:
	case TT_HintWall:
		return 0;
	case TT_Ice:
	case TT_Soft:
	case TT_Hard:
	case TT_VoidSolid:
		return 1;
	default:
		return type;
	}
}

// Passage solidity: Soft and Hard walls stand only where neither board is a branch room.
bool PassageSolid(TavrinTileType type, bool branch)
{
	switch (type)
	{
	case TT_Solid:
	case TT_Ice:
		return true;
	case TT_Soft:
	case TT_Hard:
		return !branch;
	default:
		return false;
	}
}

bool InOpeningRows(int32_t row)
{
	return (row >= 4 && row <= 9) || (row >= 16 && row <= 21);
}

bool IsKillType(TavrinTileType type)
{
	return type == TT_Deadly || type == TT_VKill || type == TT_HKill;
}

// The type of the layer-1 tile at a cell given with any cell coordinates, across the board's bounds (a
// ladder goes on into the board above); none where there is no room.
TavrinTileType MainLayerType(TavrinWorld& world, int32_t x, int32_t y, int32_t column, int32_t row)
{
	world.WrapCoords(x, y, column, row);
	if (!world.HasRoom(NPoint(x, y), RoomSet_Primary))
		return TT_None;
	return world.UnpackTile(world.Rooms[x](y)->Tiles[1][column][row], RoomExistence_Exists);
}

// Whether a player arrives at cell (column, row) of room (x, y) of board before seeing it: beside a
// side edge, on the floor of a door's quarter cell, or beside the top of a ladder.
bool ArrivesUnseen(TavrinWorld& world, const GenBoard& board, int32_t x, int32_t y, int32_t column, int32_t row)
{
	if (column < TavrinProcGen::KillFreeEdgeColumns || column >= RoomColumns - TavrinProcGen::KillFreeEdgeColumns)
		return true;
	// The lower quarter cell starts at row 12 (QuarterCells.h).
	if ((board.GetCell(2 * x + column / (RoomColumns / 2), 2 * y + (row >= 12 ? 1 : 0)) & LayoutBit_Door) != 0)
		return true;
	for (int32_t c = column - TavrinProcGen::KillFreeLandingColumns;
	     c <= column + TavrinProcGen::KillFreeLandingColumns; ++c)
		for (int32_t r = row - 1; r <= row + 1; ++r)
			if (MainLayerType(world, x, y, c, r) == TT_Ladder && MainLayerType(world, x, y, c, r - 1) != TT_Ladder)
				return true;
	return false;
}

} // namespace

void TavrinProcGen::ResolveQuantumTiles(const NUtilVector<GenBoard>& boards, NMersenne& rng)
{
	TavrinWorld* world = GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorld() : nullptr;
	if (world == nullptr)
		return;
	NUtilVector<QuantumOp> queue;
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		const GenBoard& board = boards.Data[b];
		const RECT rect = BoardRect(board);
		for (int32_t x = board.x0; x < board.x1; ++x)
			for (int32_t y = board.y0; y < board.y1; ++y)
				for (int32_t column = 0; column < RoomColumns; column += 2)
					for (int32_t row = 0; row + 1 < RoomRows; row += 2)
					{
						if (world->GetCellType(x, y, column, row, RoomSet_Primary, &rect) != TT_Quantum)
							continue;
						QuantumOp op;
						op.board = static_cast<int32_t>(b);
						op.roomX = x;
						op.roomY = y;
						op.column = column;
						op.row = row;
						for (const auto& offset : NeighbourOffsets)
							if (world->GetCellType(x, y, column + offset[0], row + offset[1], RoomSet_Primary, &rect) !=
							    TT_Quantum)
								++op.priority;
						queue.push(op);
					}
	}
	if (queue.Count > 1)
		QuickSort(queue.Data, queue.Count, QuantumOp::CompareQuantumOps, &rng);

	static const TavrinTile solid{3, 0, TileSource_Custom, 7, 59};
	static const TavrinTile open{2, 0, TileSource_Custom, 7, 61};
	uint32_t index = 0;
	// Ops moved to the back since the last one that was decided: once every op left has been moved
	// without a decision, none of them borders a decided block.
	uint32_t deferred = 0;
	while (index < queue.Count)
	{
		const QuantumOp op = queue.Data[index];
		const RECT rect = BoardRect(boards.Data[op.board]);
		int kept[8];
		int count = 0;
		for (int n = 0; n < 8; ++n)
			if (world->GetCellType(op.roomX, op.roomY, op.column + NeighbourOffsets[n][0],
			                       op.row + NeighbourOffsets[n][1], RoomSet_Primary, &rect) != TT_Quantum)
				kept[count++] = n;
		if (count == 0)
		{
			if (++deferred >= queue.Count - index)
			{
				// Only damaged content gets here (quantum tiles under an open tile that read as None, say):
				// the walk would go round for ever, so the blocks left become solid.
				NLogDevErrorf("%u quantum blocks border no decided block; made solid.", queue.Count - index);
				for (uint32_t i = index; i < queue.Count; ++i)
					WriteBlock(*world, queue.Data[i].roomX, queue.Data[i].roomY, queue.Data[i].column,
					           queue.Data[i].row, solid);
				break;
			}
			queue.erase(index, 1);
			queue.push(op);
			continue;
		}
		deferred = 0;
		const int pick = kept[rng.GetRand(count, 0)];
		const int32_t column = op.column + NeighbourOffsets[pick][0];
		const int32_t row = op.row + NeighbourOffsets[pick][1];
		bool isSolid;
		if (world->GetExistence(op.roomX, op.roomY, column, row, RoomSet_Primary, &rect) != RoomExistence_Exists)
		{
			// The draw is taken; a pick outside the board is solid whatever it gives.
			rng.GetRand_1Exc();
			isSolid = true;
		}
		else
		{
			const TavrinTileType type = world->GetCellType(op.roomX, op.roomY, column, row, RoomSet_Primary, &rect);
			isSolid = type == TT_Solid || type == TT_VoidSolid;
		}
		WriteBlock(*world, op.roomX, op.roomY, op.column, op.row, isSolid ? solid : open);
		++index;
	}
}

void TavrinProcGen::RepairBoardSeams(const NUtilVector<GenBoard>& boards)
{
	TavrinWorld* world = GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorld() : nullptr;
	if (world == nullptr)
		return;
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		const GenBoard& board = boards.Data[b];
		const RECT rect = BoardRect(board);
		for (int32_t x = board.x0; x < board.x1; ++x)
			for (int32_t y = board.y0; y < board.y1; ++y)
				for (int32_t column = 0; column <= 30; column += 2)
					for (int32_t row = 0; row <= 24; row += 2)
					{
						int dc = 0;
						int dr = 0;
						if (column == 0 && x == board.x0 && world->HasRoom(NPoint(x - 1, y), RoomSet_Primary))
							dc = -2;
						else if (column == 30 && x + 1 == board.x1 && world->HasRoom(NPoint(x + 1, y), RoomSet_Primary))
							dc = 2;
						else if (row == 0 && y == board.y0 && (column == 0 || column == 30) &&
						         world->HasRoom(NPoint(x, y - 1), RoomSet_Primary))
							dr = -2;
						else if (row == 24 && y + 1 == board.y1 && world->HasRoom(NPoint(x, y + 1), RoomSet_Primary))
							dr = 2;
						else
							continue;
						const int c = SeamClass(world->GetCellType(x, y, column, row, RoomSet_Primary, &rect));
						const int n =
						    SeamClass(world->GetCellType(x, y, column + dc, row + dr, RoomSet_Primary, &rect));
						if (c == n)
							continue;
						const bool repair = InOpeningRows(row) ? (c == 1 && n == 0) : (c == 0 && n == 1);
						if (!repair)
							continue;
						for (int i = 0; i < 2; ++i)
							for (int j = 0; j < 2; ++j)
							{
								int rx = x, ry = y, cx = column + dc + i, cy = row + dr + j;
								world->WrapCoords(rx, ry, cx, cy);
								TavrinRoom* from =
								    world->HasRoom(NPoint(rx, ry), RoomSet_Primary) ? world->Rooms[rx](ry) : nullptr;
								if (from == nullptr)
									continue;
								TavrinRoom& to = world->RoomSlot(x, y);
								for (int layer = 0; layer < TileLayerCount; ++layer)
									to.Tiles[layer][column + i][row + j] = from->Tiles[layer][cx][cy];
							}
					}
	}
}

void TavrinProcGen::AlignPassages(const NUtilVector<GenBoard>& boards, NMersenne& rng)
{
	TavrinWorld* world = GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorld() : nullptr;
	if (world == nullptr)
		return;
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		const GenBoard& board = boards.Data[b];
		const RECT rect = BoardRect(board);
		for (int32_t x = board.x0; x < board.x1; ++x)
			for (int32_t y = board.y0; y < board.y1; ++y)
				for (int side = 0; side < 2; ++side)
					for (int half = 0; half < 2; ++half)
					{
						const bool left = side == 0;
						if (left ? x != board.x0 : x + 1 != board.x1)
							continue;
						const NPoint q(2 * x + (left ? 0 : 1), 2 * y + half);
						const uint32_t bits = SampleLayout(q, board, rng, boards);
						if (!(bits & (left ? 1u : 2u)))
							continue;
						rng.GetRand(1, 0);
						const GenBoard& across = GetBoardAt(NPoint(left ? x - 1 : x + 1, y), boards);
						const bool branch = (board.flags & 2u) != 0 || (across.flags & 2u) != 0;
						const int32_t edge = left ? 0 : 30;
						const int32_t inner = left ? 2 : 28;
						const int32_t first = half == 0 ? 0 : 12;
						const int count = half == 0 ? 5 : 6;
						bool e[6];
						bool in[6];
						bool agree = true;
						for (int k = 0; k < count; ++k)
						{
							const int32_t row = first + 2 * k;
							e[k] = PassageSolid(world->GetCellType(x, y, edge, row, RoomSet_Primary, &rect), branch);
							in[k] = PassageSolid(world->GetCellType(x, y, inner, row, RoomSet_Primary, &rect), branch);
							agree = agree && e[k] == in[k];
						}
						if (agree)
							continue;
						bool gap = false;
						for (int k = 0; k + 1 < count; ++k)
							gap = gap || (!e[k] && !in[k] && !e[k + 1] && !in[k + 1]);
						if (gap)
							continue;
						// The longest run of open edge blocks, scanned from the bottom: a higher run wins
						// only when strictly longer.
						int bestStart = -1;
						int bestLength = 0;
						for (int k = count - 1; k >= 0;)
						{
							if (e[k])
							{
								--k;
								continue;
							}
							int top = k;
							while (top - 1 >= 0 && !e[top - 1])
								--top;
							const int length = k - top + 1;
							if (length > bestLength)
							{
								bestLength = length;
								bestStart = top;
							}
							k = top - 1;
						}
						if (bestStart < 0)
							continue;
						TavrinRoom& room = world->RoomSlot(x, y);
						for (int k = bestStart; k < bestStart + bestLength; ++k)
						{
							if (e[k] || !in[k])
								continue;
							const int32_t row = first + 2 * k;
							for (int i = 0; i < 2; ++i)
								for (int j = 0; j < 2; ++j)
									room.Tiles[1][inner + i][row + j] = room.Tiles[1][edge + i][row + j];
						}
					}
	}
}

void TavrinProcGen::ClearUnseenKillSurfaces(const NUtilVector<GenBoard>& boards)
{
	TavrinWorld* world = GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorld() : nullptr;
	if (world == nullptr)
		return;
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		const GenBoard& board = boards.Data[b];
		for (int32_t x = board.x0; x < board.x1; ++x)
			for (int32_t y = board.y0; y < board.y1; ++y)
			{
				if (!world->HasRoom(NPoint(x, y), RoomSet_Primary))
					continue;
				TavrinRoom& room = world->RoomSlot(x, y);
				// Bottom up, so that a strip two rows deep closes with the floor under both.
				for (int32_t row = RoomRows - 1; row >= 0; --row)
					for (int32_t start = 0; start < RoomColumns;)
					{
						if (!IsKillType(MainLayerType(*world, x, y, start, row)))
						{
							++start;
							continue;
						}
						int32_t end = start;
						bool unseen = false;
						for (; end < RoomColumns && IsKillType(MainLayerType(*world, x, y, end, row)); ++end)
							unseen = unseen || ArrivesUnseen(*world, board, x, y, end, row);
						const int32_t under = row + 1 < RoomRows ? row + 1 : row - 1;
						for (int32_t column = start; unseen && column < end; ++column)
							room.Tiles[1][column][row] = room.Tiles[1][column][under];
						start = end;
					}
			}
	}
}
