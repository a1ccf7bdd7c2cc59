// Destroyed, crumbling and reviving tiles of the tile world.
#include "world/TavrinWorld.h"
#include "base/GameHost.h"
#include "world/WorldHost.h"
#include "world/WorldComponent.h"
#include "core/NLog.h"

#include <cmath>
#include <cstdint>

namespace
{

// Cells beyond CurrentRect that a scan may reach: one room's width on either axis.
constexpr int64_t ScanMargin = RoomColumns;

// The even cell at or left of (above) c.
int64_t FloorToEven(int64_t c)
{
	// In C++ the remainder takes the sign of c, so it is first brought into 0..1: -3 gives 1 and
	// becomes -4, where a plain c % 2 would give -2.
	return c - (((c % 2) + 2) % 2);
}

// The cell of pixel p, clamped to [lo, hi] before it becomes an integer.
int64_t CellOf(double p, int64_t lo, int64_t hi)
{
	// The limits are compared while the value is still a double, since converting one outside
	// int64_t's range is undefined. NaN would pass both comparisons, so the callers reject it
	// first.
	const double cell = std::floor(p / TileSize);
	if (cell < static_cast<double>(lo))
		return lo;
	if (cell > static_cast<double>(hi))
		return hi;
	return static_cast<int64_t>(cell);
}

// The cell range of one axis of CurrentRect relative to the current room: [first, end).
struct AxisEdges
{
	int64_t first;
	int64_t end;
	int64_t Lo() const { return first - ScanMargin; }
	int64_t Hi() const { return end + ScanMargin - 1; }
};

// Widens to 64 bits before subtracting, as room coordinates may lie anywhere in 32 bits. Region
// columns 2 to 4 seen from room 3 give first -32 and end 32, so Lo() is -64 and Hi() is 63.
AxisEdges EdgesOf(int32_t low, int32_t high, int32_t room, int cells)
{
	return AxisEdges{(static_cast<int64_t>(low) - room) * cells, (static_cast<int64_t>(high) - room) * cells};
}

WorldComponent* CurrentWorldComponent()
{
	return GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorldComponent() : nullptr;
}

float GameTime()
{
	return GameHost::Installed() != nullptr ? GameHost::Installed()->GetGameTime() : 0.0f;
}

// Empties a tile, keeping its sub-palette.
void ClearTile(TavrinTile& tile)
{
	tile.CellU = -1;
	tile.CellV = -1;
	tile.Source = TileSource_None;
	tile.Palette = 0;
}

bool Inside(const RECT& rect, int x, int y)
{
	return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

} // namespace

// Widens the cell range itself at the region's edges, where the radius overload adds neighbour
// blocks to a list. Tiles are only queued here; the next Update empties them.
void TavrinWorld::Destroy(const NVec2& centre, const NVec2& halfSize, bool hard)
{
	WorldComponent* world = CurrentWorldComponent();
	if (world == nullptr)
		return;
	if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(halfSize.x) ||
	    !std::isfinite(halfSize.y))
		return;
	const NPoint room = world->CurLoc.Room;
	const AxisEdges ex = EdgesOf(CurrentRect.left, CurrentRect.right, room.x, RoomColumns);
	const AxisEdges ey = EdgesOf(CurrentRect.top, CurrentRect.bottom, room.y, RoomRows);

	int64_t x0 = FloorToEven(CellOf(static_cast<double>(centre.x) - halfSize.x, ex.Lo(), ex.Hi()));
	if (x0 == ex.first)
		x0 -= 2;
	int64_t x1 = FloorToEven(CellOf(static_cast<double>(centre.x) + halfSize.x, ex.Lo(), ex.Hi()));
	// x1 is the left column of the last block. Adding 1 takes its right column; adding 3 also
	// takes the block beyond the region: with end 32, 30 becomes 33, while 28 becomes 29.
	x1 += x1 + 2 == ex.end ? 3 : 1;
	int64_t y0 = FloorToEven(CellOf(static_cast<double>(centre.y) - halfSize.y, ey.Lo(), ey.Hi()));
	if (y0 == ey.first)
		y0 -= 2;
	int64_t y1 = FloorToEven(CellOf(static_cast<double>(centre.y) + halfSize.y, ey.Lo(), ey.Hi()));
	y1 += y1 + 2 == ey.end ? 3 : 1;

	for (int64_t x = x0; x <= x1; ++x)
		for (int64_t y = y0; y <= y1; ++y)
			Destroy_Inner(world, static_cast<int>(x), static_cast<int>(y), hard);
}

void TavrinWorld::Destroy(const NVec2& centre, float radius, bool hard)
{
	WorldComponent* world = CurrentWorldComponent();
	if (world == nullptr)
		return;
	if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius))
		return;
	const NPoint room = world->CurLoc.Room;
	const AxisEdges ex = EdgesOf(CurrentRect.left, CurrentRect.right, room.x, RoomColumns);
	const AxisEdges ey = EdgesOf(CurrentRect.top, CurrentRect.bottom, room.y, RoomRows);

	const int64_t x0 = FloorToEven(CellOf(static_cast<double>(centre.x) - radius, ex.Lo(), ex.Hi()));
	const int64_t x1 = FloorToEven(CellOf(static_cast<double>(centre.x) + radius, ex.Lo(), ex.Hi())) + 1;
	const int64_t y0 = FloorToEven(CellOf(static_cast<double>(centre.y) - radius, ey.Lo(), ey.Hi()));
	const int64_t y1 = FloorToEven(CellOf(static_cast<double>(centre.y) + radius, ey.Lo(), ey.Hi())) + 1;

	HitBlocks.clear();
	for (int64_t x = x0; x <= x1; x += 2)
	{
		for (int64_t y = y0; y <= y1; y += 2)
		{
			// A block is two cells wide, so its centre lies one tile in from its top-left corner:
			// column 4 puts it at 5 * TileSize. A block that the circle only touches is left out.
			const double dx = static_cast<double>(centre.x) - static_cast<double>(x * TileSize + TileSize);
			const double dy = static_cast<double>(centre.y) - static_cast<double>(y * TileSize + TileSize);
			if (std::sqrt(dx * dx + dy * dy) <= radius)
				HitBlocks.push(NPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)));
		}
	}

	// A block on an edge of the region takes its neighbour beyond the edge; the neighbours are examined
	// as they are inserted, directly after the block, the last inserted first.
	for (uint32_t i = 0; i < HitBlocks.Count; ++i)
	{
		// Copied, because the inserts below change the array it comes from. Count is read again on
		// each pass, so inserted blocks get the same four tests: at the region's top-left corner,
		// the block added above still has x equal to ex.first and brings in the diagonal one.
		const NPoint block = HitBlocks.Data[i];
		if (block.x == ex.first)
			HitBlocks.insert(NPoint(block.x - 2, block.y), i + 1);
		if (block.y == ey.first)
			HitBlocks.insert(NPoint(block.x, block.y - 2), i + 1);
		if (block.x == ex.end - 2)
			HitBlocks.insert(NPoint(block.x + 2, block.y), i + 1);
		if (block.y == ey.end - 2)
			HitBlocks.insert(NPoint(block.x, block.y + 2), i + 1);
	}

	for (uint32_t i = 0; i < HitBlocks.Count; ++i)
	{
		const NPoint block = HitBlocks.Data[i];
		for (int x = block.x; x <= block.x + 1; ++x)
			for (int y = block.y; y <= block.y + 1; ++y)
				Destroy_Inner(world, x, y, hard);
	}
	HitBlocks.clear();
}

// Reads the type from the world as it stands and queues the cell unwrapped, so cellX may be -2 for
// a cell in the room to the left.
void TavrinWorld::Destroy_Inner(WorldComponent* world, int cellX, int cellY, bool hard)
{
	if (world == nullptr)
		return;
	const NPoint room = world->CurLoc.Room;
	const TavrinTileType type = GetCellType(room.x, room.y, cellX, cellY, RoomSet_Primary, &CurrentRect);
	if (type != TT_Soft && !(type == TT_Hard && hard))
		return;
	DestroyedTiles.push(DestroyedTile{room.x, room.y, cellX, cellY});
	// The effects belong to the block, so of its four cells only the one with both coordinates
	// even goes on. The bit test also holds for negative cells: -1 is odd, -2 even.
	if ((cellX & 1) != 0 || (cellY & 1) != 0)
		return;
	const NVec2 blockCentre(static_cast<float>(cellX) * TileSize + TileSize,
	                        static_cast<float>(cellY) * TileSize + TileSize);
	NLogf("Block broken: cell (%d, %d) of room (%d, %d), %s", cellX, cellY, static_cast<int>(room.x),
	      static_cast<int>(room.y), type == TT_Soft ? "Soft" : "Hard");
	if (WorldHost* game = WorldHost::Installed())
		game->OnBlockDestroyed(blockCentre, type);
}

void TavrinWorld::Crumble(const NVec2& centre, const NVec2& halfSize)
{
	WorldComponent* world = CurrentWorldComponent();
	if (world == nullptr)
		return;
	if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(halfSize.x) ||
	    !std::isfinite(halfSize.y))
		return;
	const NPoint room = world->CurLoc.Room;
	const AxisEdges ex = EdgesOf(CurrentRect.left, CurrentRect.right, room.x, RoomColumns);
	const AxisEdges ey = EdgesOf(CurrentRect.top, CurrentRect.bottom, room.y, RoomRows);
	const int64_t x0 = FloorToEven(CellOf(static_cast<double>(centre.x) - halfSize.x, ex.Lo(), ex.Hi()));
	const int64_t x1 = FloorToEven(CellOf(static_cast<double>(centre.x) + halfSize.x, ex.Lo(), ex.Hi())) + 1;
	const int64_t y0 = FloorToEven(CellOf(static_cast<double>(centre.y) - halfSize.y, ey.Lo(), ey.Hi()));
	const int64_t y1 = FloorToEven(CellOf(static_cast<double>(centre.y) + halfSize.y, ey.Lo(), ey.Hi())) + 1;
	const float now = GameTime();

	for (int64_t x = x0; x <= x1; ++x)
	{
		for (int64_t y = y0; y <= y1; ++y)
		{
			const int cx = static_cast<int>(x);
			const int cy = static_cast<int>(y);
			if (GetCellType(room.x, room.y, cx, cy, RoomSet_Primary, &CurrentRect) != TT_Crumbling)
				continue;
			// A cell already listed keeps its own clock and step count; a second entry would
			// advance the same tile twice per interval.
			bool known = false;
			for (uint32_t i = 0; i < CrumblingTiles.Count && !known; ++i)
			{
				const CrumblingTile& c = CrumblingTiles.Data[i];
				known = c.RoomX == room.x && c.RoomY == room.y && c.CellX == cx && c.CellY == cy;
			}
			if (!known)
				CrumblingTiles.push(CrumblingTile{room.x, room.y, cx, cy, now, 3});
		}
	}
}

void TavrinWorld::ApplyDestructionRecord(int roomX, int roomY, int cellX, int cellY)
{
	// Records come from saves: a cell outside its room would write outside the room's tiles.
	if (cellX < 0 || cellX >= RoomColumns || cellY < 0 || cellY >= RoomRows)
		return;
	ClearTile(Rooms[roomX][roomY].Tiles[1][cellX][cellY]);
}

// Runs its three passes against one clock reading. Only destroyed tiles are recorded with the
// world component; crumbled ones go to RevivingTiles instead.
void TavrinWorld::Update(float)
{
	bool changed = false;
	const float now = GameTime();

	// Destroyed tiles.
	WorldComponent* world = CurrentWorldComponent();
	for (uint32_t i = 0; i < DestroyedTiles.Count; ++i)
	{
		const DestroyedTile& d = DestroyedTiles.Data[i];
		int rx = d.RoomX, ry = d.RoomY, cx = d.CellX, cy = d.CellY;
		// Wrapped before the lookup and the record, since ApplyDestructionRecord ignores a cell
		// outside its room. Room (3, 0) with cell (33, -1) becomes room (4, -1) with cell (1, 25).
		WrapCoords(rx, ry, cx, cy);
		NUtilMap<TavrinRoom, int>* column = Rooms(rx);
		TavrinRoom* found = column != nullptr ? (*column)(ry) : nullptr;
		if (found == nullptr)
			continue;
		ClearTile(found->Tiles[1][cx][cy]);
		if (world != nullptr)
			world->RecordDestructionForCurrentMap(rx, ry, cx, cy);
	}
	if (DestroyedTiles.Count > 0)
		changed = true;
	DestroyedTiles.clear();

	// Crumbling tiles: a step every 0.125 s, gone at the fourth.
	for (uint32_t i = 0; i < CrumblingTiles.Count;)
	{
		CrumblingTile& c = CrumblingTiles.Data[i];
		if (!(now - c.StepTime > 0.125f))
		{
			++i;
			continue;
		}
		int rx = c.RoomX, ry = c.RoomY, cx = c.CellX, cy = c.CellY;
		WrapCoords(rx, ry, cx, cy);
		changed = true;
		// Outside the played region the entry keeps its old StepTime, so it is due as soon as its
		// room is back in CurrentRect.
		if (!Inside(CurrentRect, rx, ry))
		{
			++i;
			continue;
		}
		NUtilMap<TavrinRoom, int>* column = Rooms(rx);
		TavrinRoom* found = column != nullptr ? (*column)(ry) : nullptr;
		if (found == nullptr)
		{
			// The room went with its map: nothing left to crumble.
			CrumblingTiles.erase(i, 1);
			continue;
		}
		TavrinTile& tile = found->Tiles[1][cx][cy];
		if (c.StepsLeft > 0)
		{
			// A tile starting at CellU 5 shows 6, 7 and 8 while StepsLeft falls from 3 to 0; the
			// next due step passes this branch and empties it.
			tile.CellU += 1;
			c.StepsLeft -= 1;
			// Restarts the interval from now, so a long frame gives one step, not several to catch
			// up.
			c.StepTime = now;
			++i;
			continue;
		}
		RevivingTile revive;
		revive.RoomX = c.RoomX;
		revive.RoomY = c.RoomY;
		revive.CellX = c.CellX;
		revive.CellY = c.CellY;
		revive.Time = now;
		revive.Saved = tile;
		// Undoes the three steps, 8 back to 5. This 3 must match the StepsLeft that Crumble sets.
		revive.Saved.CellU -= 3;
		RevivingTiles.push(revive);
		ClearTile(tile);
		// Erased last, as c refers into this array. i stays, because the next entry moves into its
		// place.
		CrumblingTiles.erase(i, 1);
	}

	// Reviving tiles, after the current region's delay; without a region nothing comes back.
	if (CurrentRegion != nullptr)
	{
		// The delay is that of the region being played now, whichever region the tile crumbled in.
		// An entry added above has waited 0 seconds, so with a delay of 0 or more it stays for a
		// later update.
		const float delay = CurrentRegion->reviveTime;
		for (uint32_t i = 0; i < RevivingTiles.Count;)
		{
			const RevivingTile& r = RevivingTiles.Data[i];
			if (!(now - r.Time > delay))
			{
				++i;
				continue;
			}
			changed = true;
			int rx = r.RoomX, ry = r.RoomY, cx = r.CellX, cy = r.CellY;
			WrapCoords(rx, ry, cx, cy);
			if (!Inside(CurrentRect, rx, ry))
			{
				++i;
				continue;
			}
			NUtilMap<TavrinRoom, int>* column = Rooms(rx);
			TavrinRoom* found = column != nullptr ? (*column)(ry) : nullptr;
			if (found != nullptr)
				found->Tiles[1][cx][cy] = r.Saved;
			RevivingTiles.erase(i, 1);
		}
	}

	if (RebuildRequested)
	{
		// Cleared before the rebuild, so a request made during it stands until the next update.
		// However many tiles changed, the layer is rebuilt at most once per call.
		RebuildRequested = false;
		changed = true;
	}
	if (WorldHost* game = changed ? WorldHost::Installed() : nullptr)
		game->RebuildBackgroundLayer();
}
