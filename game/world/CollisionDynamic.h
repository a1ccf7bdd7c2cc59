#pragma once

#include <cstdint>

#include "core/NUtilMap.h"
#include "core/NVector.h"
#include "physics/NCollisionInterface.h"
#include "world/TavrinTile.h"

class TavrinWorld;

// The lines of one cell: at most one per side and one per 2-by-2 block around it.
struct GeomCacheDatum
{
	int Count = 0;
	NExpandedCollision Lines[8];
	// Each line's unit direction from start to end, kept for widening it for a box mover.
	NVec3 Directions[8];
};

// The tile world as collision geometry, made on demand: when a primitive sweeps or tests for overlap,
// the collision space asks this one for the one-sided lines of the cells in the region concerned,
// worked out from the tile types of each cell and its neighbours the first time the cell is asked for
// and cached from then on. Lines lie in the current room's pixel frame (x right, y down, z 0; a cell
// is 8 pixels square). The world entity makes a new instance whenever its room or tiles change; the
// collision space reaches it only through the collision interface. Main thread only; not reentrant.
class CollisionDynamic : public NCollisionInstance
{
	NRTTI_DECLARE(CollisionDynamic, NCollisionInstance)

public:
	// Entered into the collision space with the instance defaults and an empty cache; World is null.
	explicit CollisionDynamic(EEnforcement);
	// Frees the cache.
	~CollisionDynamic() override;

	// Appends the lines of the cells under box (in the pixels of WorldComponent::CurrentRoom), widened
	// by one cell on every side, expanded for a box mover; leaves out the water, toxic and water-exit lines this object
	// already reported in earlier. Always true; nothing without a World.
	bool GatherExpandedGeometry(const NUtilVector<NCollisionResult>& earlier, NUtilVector<NExpandedCollision>& out,
	                            NCollisionInterface* mover, NCollisionInterface* other, const NAABB& box) override;
	// One result per tile line that a box mover at position overlaps, its Fraction the share of the
	// box behind the line; true when it appended any. False for every other mover.
	bool Intersects(NCollisionInterface* mover, const NVec3& position, NCollisionInterface* other,
	                NUtilVector<NCollisionResult>& results) override;
	// (-10000, -10000, -10000) to (10000, 10000, 10000): it overlaps every room's traversal box.
	NAABB GetBoundingAABB() override;
	// Whether a sweep hit on a tile line is reported at all; true for a null result.
	bool PingsOther(NCollisionInterface* mover, NCollisionResult* result) override;
	// Whether a sweep hit stops the mover; true for a null result.
	bool BlocksOther(NCollisionInterface* mover, NCollisionResult* result) override;
	// Whether a resolved result stops the mover.
	bool BlocksOtherResult(NCollisionInterface* mover, const NCollisionResult& result) override;
	// True for water, toxic and water-exit lines: a sweep goes on testing after reporting one.
	bool RetestNonBlocking(const NCollisionResult& result) override;
	using NCollisionInstance::PassesFilters;
	// Any mask passes.
	bool PassesFilters(uint32_t mask);

	// Appends the lines of cell (column, row) of the current room (roomX, roomY), making and caching
	// them on the first call; expanded copies for a box mover. Nothing without a World.
	void GetCachedGeometry(NUtilVector<NExpandedCollision>& out, NCollisionInterface* mover, int roomX, int roomY,
	                       int column, int row);
	// Adds the line of one side of a cell, from corner (x0, y0) to (x1, y1) in cells relative to the
	// cell, when the edge rules give one: only the top side of ledges and ladders; deadly, water,
	// toxic and kill lines 2 pixels into their cell, water-exit lines 2 pixels into the water.
	void CreateGeometryForTiles(GeomCacheDatum& datum, int column, int row, TavrinTileType cell,
	                            TavrinTileType neighbour, bool isTop, const NVec3& facing, const NVec3& along, int x0,
	                            int x1, int y0, int y1);
	// Adds the hint-edge or ladder line of the 2-by-2 block at (blockX, blockY) (types top-left,
	// top-right, bottom-left, bottom-right) when the cell (column, row) is the one its pattern names.
	void CreateGeometryForPattern(GeomCacheDatum& datum, int column, int row, int blockX, int blockY,
	                              const TavrinTileType block[4]);
	// Appends the line from corner (x0, y0) to (x1, y1), in cells, both ends moved by offset cells
	// along its facing, with the surface of type.
	void AddPatternedLine(GeomCacheDatum& datum, int x0, int y0, int x1, int y1, float offset, TavrinTileType type);
	// The verdict on a hit of the named surface for mover.
	bool InternalPingBlockFunction(NCollisionInterface* mover, bool fromSweep, bool blocking, NHashedString surface);
	// The world entity's hit handler: false for every hit.
	static bool OnHitByOther(NCollisionInterface* own, NCollisionInterface* other, const NCollisionResult& result);

	// The cache key of a cell: the row in the high 16 bits, the column's low 16 bits below.
	static int32_t CacheKey(int column, int row);

	// The tile world asked for cell types, with its CurrentRect as bounds. Not owned.
	TavrinWorld* World = nullptr;
	// Cell key to the cell's lines; never changed once made (entries are neither replaced nor removed).
	NUtilMap<GeomCacheDatum, int> GeomCache;

private:
	// The cached lines of cell (column, row) of room (roomX, roomY), made on the first call. World is set.
	const GeomCacheDatum& CellLines(int roomX, int roomY, int column, int row);

	// Cells this far around the room find their GeomCache entry here without a search; the entries
	// never move while the cache holds them. Indexed by (row + margin) * width + column + margin.
	static constexpr int NearMargin = 4;
	static constexpr int NearWidth = RoomColumns + 2 * NearMargin;
	static constexpr int NearHeight = RoomRows + 2 * NearMargin;
	GeomCacheDatum* Near[NearWidth * NearHeight] = {};
};
