// The map tile passes: quantum blocks settled from their decided neighbours, board edges made to agree
// with the rooms beside them, side openings carried two tiles inward, and kill surfaces kept out of
// where a player arrives unseen.
#include "procgen/TavrinProcGen.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/NLog.h"
#include "core/NMersenne.h"
#include "core/NSort.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "procgen/GenBoard.h"
#include "procgen/QuantumOp.h"
#include "base/GameHost.h"
#include "procgen/GenerationHost.h"
#include "world/TavrinTileRules.h"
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

// The main layer of one board's rooms as one grid: column 0 is the left side of its first column of
// rooms, row 0 the top of its first row. A board is one scroll region: within it the view follows the
// player, and crossing its sides scrolls to another region.
class BoardGrid
{
public:
	BoardGrid(TavrinWorld& world, const GenBoard& board)
	    : World(world), Board(board), Columns((board.x1 - board.x0) * RoomColumns),
	      Rows((board.y1 - board.y0) * RoomRows)
	{
		for (int32_t i = 0; i < Columns * Rows; ++i)
			Reached.push(0);
	}

	int32_t Width() const { return Columns; }
	int32_t Height() const { return Rows; }
	// Whether the cell lies in a room of the board.
	bool Inside(int32_t column, int32_t row) const
	{
		return column >= 0 && column < Columns && row >= 0 && row < Rows &&
		       World.HasRoom(NPoint(Board.x0 + column / RoomColumns, Board.y0 + row / RoomRows), RoomSet_Primary);
	}
	// Whether the cell lies in a room, of the board or beyond it.
	bool InARoom(int32_t column, int32_t row) const
	{
		int32_t x = Board.x0;
		int32_t y = Board.y0;
		World.WrapCoords(x, y, column, row);
		return World.HasRoom(NPoint(x, y), RoomSet_Primary);
	}
	// Whether a player passes between the cell and the one beside it beyond the board's side (step -1
	// or +1 in columns or rows).
	bool OpensOut(int32_t column, int32_t row, int32_t stepColumn, int32_t stepRow) const
	{
		return Inside(column, row) && !Blocks(column, row) && InARoom(column + stepColumn, row + stepRow) &&
		       !Blocks(column + stepColumn, row + stepRow);
	}
	// The cell's type; past the board's sides, the rooms beside it.
	TavrinTileType Type(int32_t column, int32_t row) const
	{
		return MainLayerType(World, Board.x0, Board.y0, column, row);
	}
	// Whether a walker is stopped by the cell: a wall or a block it would have to break (the ground the tile
	// rules name, less the ledges and ladders it passes through), and the hint wall past the world's edge.
	bool Blocks(int32_t column, int32_t row) const
	{
		const TavrinTileType type = Type(column, row);
		return (TavrinTileRules::IsGround(type) && type != TT_Ledge && type != TT_Ladder) || type == TT_HintWall;
	}
	// Whether a walker stands on the cell: ground as the tile rules name it, and a kill surface (it is reached
	// there).
	bool Bears(int32_t column, int32_t row) const
	{
		const TavrinTileType type = Type(column, row);
		return Blocks(column, row) || TavrinTileRules::IsGround(type) || TavrinTileRules::IsKillSurface(type);
	}
	void Mark(int32_t column, int32_t row)
	{
		if (column >= 0 && column < Columns && row >= 0 && row < Rows)
			Reached.Data[column * Rows + row] = 1;
	}
	// Whether a walk from an arrival reached the cell at (column, row) of room (x, y).
	bool WasReached(int32_t x, int32_t y, int32_t column, int32_t row) const
	{
		return Reached.Data[((x - Board.x0) * RoomColumns + column) * Rows + (y - Board.y0) * RoomRows + row] != 0;
	}

	// Falls from row down the columns a player's box spans (column and the next one along direction)
	// to the first row either bears, marking the cells passed; -1 when it falls out of the board.
	int32_t Land(int32_t column, int32_t row, int32_t direction)
	{
		for (int32_t r = row; r < Rows; ++r)
		{
			Mark(column, r);
			Mark(column + direction, r);
			if (Bears(column, r) || Bears(column + direction, r))
				return r;
		}
		return -1;
	}

	// Walks from the column a player's middle stands in, on the floor row given (the row under its feet;
	// its box fills the two rows above), in direction (+1 right, -1 left), marking what its box meets
	// until its front has gone 96 pixels: a gap of one column is walked over, a wider one fallen into.
	// The walk ends at a wall or a step, or where it leaves the board (another arrival).
	void Walk(int32_t column, int32_t floor, int32_t direction)
	{
		for (int32_t k = 0; k <= TavrinProcGen::KillFreeWalkColumns && floor >= 0; ++k)
		{
			const int32_t c = column + direction * k;
			if (!Inside(c, floor - 1))
				return;
			if (k > 0 && (Blocks(c, floor - 1) || Blocks(c, floor - 2)))
				return;
			Mark(c, floor - 2);
			Mark(c, floor - 1);
			Mark(c, floor);
			if (Bears(c, floor))
				continue;
			const bool bridged = Bears(c - direction, floor) && Bears(c + direction, floor);
			if (!bridged)
				floor = Land(c, floor, direction);
		}
	}
	// A walk both ways.
	void WalkBothWays(int32_t column, int32_t floor)
	{
		Walk(column, floor, 1);
		Walk(column, floor, -1);
	}

private:
	TavrinWorld& World;
	const GenBoard& Board;
	int32_t Columns;
	int32_t Rows;
	NUtilVector<uint8_t> Reached;
};

// A door proxy stands at the middle of the door it builds, this far above the door's floor.
constexpr int32_t DoorProxyAboveFloor = 16;

// One coordinate of a door proxy's foot, in pixels inside its room: the whole part of the number text
// gives (none reads as 0), plus offset. False, with a Dev Error naming the file and the text, where that
// is no pixel of a room extent pixels across: damaged content (a huge number, an infinity, not a number)
// whose door is left out of the walk.
bool DoorCoordinate(const char* file, const char* axis, const NString& text, int32_t offset, int32_t extent,
                    int32_t& out)
{
	const char* digits = text.getString() != nullptr ? text.getString() : "";
	const double pixel = std::trunc(std::strtod(digits, nullptr)) + offset;
	if (!(pixel >= 0.0 && pixel < extent))
	{
		NLogDevErrorf("\"%s\": the door's position %s \"%s\" lies outside its room; the door is left out of the walk "
		              "from where players arrive.",
		              file, axis, digits);
		return false;
	}
	out = static_cast<int32_t>(pixel);
	return true;
}

// The door proxies of room: each one's middle and the top of the floor under it, in pixels inside the
// room. A door whose position lies outside the room is left out, with a Dev Error.
NUtilVector<NPoint> DoorFeet(const TavrinRoom& room)
{
	static const NHashedString entInst("EntInst");
	static const NHashedString templateKey("Template");
	static const NHashedString doorProxy("DoorProxy");
	static const NHashedString spatialKey("Spatial");
	static const NHashedString positionKey("Position");
	static const NHashedString vectorKey("Vector");
	static const NHashedString xKey("X");
	static const NHashedString yKey("Y");
	NUtilVector<NPoint> feet;
	GenerationHost* game = GenerationHost::Installed();
	const NString prefix = game != nullptr ? game->GetCampaignPrefix() : NString();
	NDefMgr* defs = NDefMgr::GetInstance();
	for (uint32_t i = 0; i < room.Entities.Count; ++i)
	{
		const EntityInstance& instance = room.Entities.Data[i];
		char file[512];
		std::snprintf(file, sizeof(file), "%sEntInst_%08x.ndd", prefix.getString() != nullptr ? prefix.getString() : "",
		              static_cast<uint32_t>(instance.InstanceID));
		const NHashedString fileName(file, false);
		if (!defs->FastFileExists(fileName))
			continue;
		const NDefFileNode& root = defs->GetDefMapRef(fileName);
		const NDefFileNode& block = root.GetChildByName(entInst);
		if (block.IsDummy || !block.HasKey(templateKey) ||
		    NHashedString(block.GetKeyValue(templateKey).getString()) != doorProxy)
			continue;
		const NDefFileNode& vector =
		    root.GetChildByName(spatialKey).GetChildByName(positionKey).GetChildByName(vectorKey);
		// A placed instance's position is relative to its quarter cell's origin.
		NPoint foot;
		if (DoorCoordinate(file, "X", vector.GetKeyValue(xKey), (instance.QuarterX & 1) * QuarterOriginX, RoomWidth,
		                   foot.x) &&
		    DoorCoordinate(file, "Y", vector.GetKeyValue(yKey),
		                   (instance.QuarterY & 1) * QuarterOriginY + DoorProxyAboveFloor, RoomHeight, foot.y))
			feet.push(foot);
	}
	return feet;
}

// Walks from every place of board where a player arrives: its sides and its top where they are open to
// a room beyond, its doors, and its ladders' tops and feet.
void WalkFromArrivals(TavrinWorld& world, const GenBoard& board, BoardGrid& grid)
{
	const int32_t last = grid.Width() - 1;
	for (int32_t row = 0; row < grid.Height(); ++row)
	{
		// A player crossing a side at any open row lands on the floor under it, its middle in the
		// side's column once the scroll is over.
		if (grid.OpensOut(0, row, -1, 0))
			grid.Walk(0, grid.Land(0, row, 1), 1);
		if (grid.OpensOut(last, row, 1, 0))
			grid.Walk(last, grid.Land(last, row, -1), -1);
	}
	for (int32_t column = 0; column < grid.Width(); ++column)
	{
		if (grid.OpensOut(column, 0, 0, -1))
		{
			const int32_t floor = grid.Land(column, 0, 1);
			if (floor >= 0)
				grid.WalkBothWays(column, floor);
		}
		for (int32_t row = 0; row < grid.Height(); ++row)
		{
			if (!grid.Inside(column, row) || grid.Type(column, row) != TT_Ladder)
				continue;
			if (grid.Type(column, row - 1) != TT_Ladder)
				grid.WalkBothWays(column, row);
			if (grid.Type(column, row + 1) != TT_Ladder)
			{
				const int32_t floor = grid.Bears(column, row + 1) ? row + 1 : grid.Land(column, row + 1, 1);
				if (floor >= 0)
					grid.WalkBothWays(column, floor);
			}
		}
	}
	for (int32_t x = board.x0; x < board.x1; ++x)
		for (int32_t y = board.y0; y < board.y1; ++y)
		{
			if (!world.HasRoom(NPoint(x, y), RoomSet_Primary))
				continue;
			const NUtilVector<NPoint> doors = DoorFeet(world.RoomSlot(x, y));
			for (uint32_t d = 0; d < doors.Count; ++d)
			{
				const NPoint& foot = doors.Data[d];
				const int32_t column = (x - board.x0) * RoomColumns + foot.x / TileSize;
				const int32_t row = (y - board.y0) * RoomRows + foot.y / TileSize;
				const int32_t floor = grid.Bears(column, row) ? row : grid.Land(column, row, 1);
				if (floor >= 0)
					grid.WalkBothWays(column, floor);
			}
		}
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
		if (board.x1 <= board.x0 || board.y1 <= board.y0)
			continue;
		BoardGrid grid(*world, board);
		WalkFromArrivals(*world, board, grid);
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
						if (!TavrinTileRules::IsKillSurface(MainLayerType(*world, x, y, start, row)))
						{
							++start;
							continue;
						}
						int32_t end = start;
						bool unseen = false;
						for (;
						     end < RoomColumns && TavrinTileRules::IsKillSurface(MainLayerType(*world, x, y, end, row));
						     ++end)
							unseen = unseen || ArrivesUnseen(*world, board, x, y, end, row) ||
							         grid.WasReached(x, y, end, row);
						const int32_t under = row + 1 < RoomRows ? row + 1 : row - 1;
						for (int32_t column = start; unseen && column < end; ++column)
							room.Tiles[1][column][row] = room.Tiles[1][column][under];
						start = end;
					}
			}
	}
}
