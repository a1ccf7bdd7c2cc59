#pragma once

#include "base/DoorLink.h"
#include "base/ProcGenDetails.h"
#include "base/ScrollRegion.h"
#include "core/NColor.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "world/PerPaletteDatum.h"
#include "world/TavrinRoom.h"
#include "world/TavrinTile.h"

#include <cstdint>

// A rectangle of rooms; right and bottom are exclusive.
struct RECT
{
	int32_t left = 0;
	int32_t top = 0;
	int32_t right = 0;
	int32_t bottom = 0;
};

// A tile destroyed since the last update: the room and cell as the caller gave them.
struct DestroyedTile
{
	int32_t RoomX = 0;
	int32_t RoomY = 0;
	int32_t CellX = 0;
	int32_t CellY = 0;
};

// A crumbling cell and its progress.
struct CrumblingTile
{
	int32_t RoomX = 0;
	int32_t RoomY = 0;
	int32_t CellX = 0;
	int32_t CellY = 0;
	// Game time of the last step, in seconds.
	float StepTime = 0.0f;
	int32_t StepsLeft = 3;
};

// An emptied cell waiting to come back with its saved tile.
struct RevivingTile
{
	int32_t RoomX = 0;
	int32_t RoomY = 0;
	int32_t CellX = 0;
	int32_t CellY = 0;
	// Game time at which the cell was emptied, in seconds.
	float Time = 0.0f;
	TavrinTile Saved;
};

// The tile world: the prefabs of the current map, the rooms generated from them, the per-palette tile
// data and the scroll regions. It answers what kind of tile lies at a cell of a room. One instance
// lives in the game object; main thread only. Room coordinates are unbounded, x to the right and y
// downward; cells are relative to their room (columns 0..31, rows 0..25).
class WorldComponent;

class TavrinWorld
{
public:
	// Empty; the destroyed, crumbling and reviving lists keep room for 64 entries and never shrink.
	TavrinWorld();
	// Clears the map data (freeing the collision grids) before the members go.
	~TavrinWorld();
	TavrinWorld(const TavrinWorld&) = delete;
	TavrinWorld& operator=(const TavrinWorld&) = delete;

	// The tile at (layer, cell) of room, or the shared empty tile (-1, -1, 3, 0, 0); existence says how
	// the room was reached. bounds is the region being played (the game passes CurrentRect). A layer
	// outside 0..2 or a cell outside the room gives the empty tile.
	const TavrinTile& GetTileAt(NPoint room, NPoint cell, int layer, RoomExistence& existence, RoomSet set,
	                            const RECT* bounds) const;
	// Moves the cell into its room: floor division of the absolute cell by 32 and 26.
	void WrapCoords(int& roomX, int& roomY, int& cellX, int& cellY) const;
	// (x + dx, y + dy).
	NPoint GetNextRoomOver(int x, int y, int dx, int dy) const;
	// The layer-1 tile of a cell given with any cell coordinates; row 0 of the room below for a cell
	// above the bounds.
	const TavrinTile& GetSafeTile(int roomX, int roomY, int cellX, int cellY, RoomSet set, const RECT* bounds) const;
	// The existence that the layer-1 lookup of the wrapped cell reports.
	RoomExistence GetExistence(int roomX, int roomY, int cellX, int cellY, RoomSet set, const RECT* bounds) const;
	// The tile type of a cell given with any cell coordinates: layer 1, else layer 0.
	TavrinTileType GetCellType(int roomX, int roomY, int cellX, int cellY, RoomSet set, const RECT* bounds);
	// The tile type of one looked-up tile: void, holes and wall hints by existence, else the palette's
	// collision grid at the tile's cell (an animated tile's first frame, a custom tile's collision
	// state). Indices outside the palette data give 0 (131 beside the bounds).
	TavrinTileType UnpackTile(const TavrinTile& tile, const RoomExistence& existence);
	// The physical-material name of a tile type; the empty name for a value without one.
	static NHashedString GetPhysMatForTileType(TavrinTileType type);
	// Whether Rooms holds the room.
	bool HasRoom(NPoint room, RoomSet set) const;
	// The smallest rectangle of room coordinates holding every room of Rooms (right and bottom
	// exclusive, computed in 64 bits so no coordinate overflows); false when there is no room.
	bool RoomBounds(int64_t& left, int64_t& top, int64_t& right, int64_t& bottom) const;
	// The room (x, y) of Rooms, added as a new room when absent (on storage an earlier map or
	// generation left, so regenerating allocates nothing).
	TavrinRoom& RoomSlot(int32_t x, int32_t y);

	// Empties the prefabs, rooms, region lists, tile lists and door links of the loaded map and forgets
	// CurrentRegion (an entry of those lists); the palette data, the session's records and CurrentRect
	// stay.
	void Reset();
	// Empties what one generation attempt builds: Rooms, GeneratedRegions and DoorLinks; forgets
	// CurrentRegion when it is one of GeneratedRegions.
	void ResetForNewProcGen();
	// Frees every palette's collision grid and empties Palettes, tells the dynamic world entity, empties
	// the tile lists and forgets CurrentRegion.
	void ClearMapData();

	// Reads the map file that the stream manager finds under path into Prefabs, MapRegions and the
	// tagged-region lists (after Reset). Null or empty path: nothing. A missing file logs a "Dev Error: "
	// line and leaves the world reset.
	void OpenMapFile(char* path);
	// Each reads its palette file through the stream manager into datum, replacing that part of it. A
	// missing file logs a "Dev Error: " line and leaves that part empty.
	void LoadCollisionFile(char* path, PerPaletteDatum& datum);
	void LoadAnimationsFile(char* path, PerPaletteDatum& datum);
	void LoadCustomsFile(char* path, PerPaletteDatum& datum);

	// ---- Destruction, crumbling and revival (TavrinWorld_Destruction.cpp) ----
	// All work in the pixels and cells of the world component's current room (cells may run outside
	// the room; they are wrapped when applied). Without a world component nothing is destroyed or
	// crumbled. Blocks are 2 x 2 cells with an even top-left cell.

	// Destroys the Soft tiles (and Hard ones when hard) of every block whose centre lies within radius
	// of centre; a block on an edge of CurrentRect also takes the block beyond it. A radius that is not
	// finite destroys nothing; the scan never reaches more than a room beyond CurrentRect.
	void Destroy(const NVec2& centre, float radius, bool hard);
	// The same for the blocks that the rectangle centre +- halfSize touches.
	void Destroy(const NVec2& centre, const NVec2& halfSize, bool hard);
	// Queues one cell of the current room when it is Soft (or Hard and hard is set); the top-left cell
	// of a block drops its loot and leaves a sparkle.
	void Destroy_Inner(WorldComponent* world, int cellX, int cellY, bool hard);
	// Starts the crumbling cells of the blocks the rectangle touches, each cell once.
	void Crumble(const NVec2& centre, const NVec2& halfSize);
	// Empties the layer-1 tile of a recorded (wrapped) cell; a cell outside its room is ignored.
	void ApplyDestructionRecord(int roomX, int roomY, int cellX, int cellY);
	// Applies the destroyed tiles (recording them with the world component), steps the crumbling tiles
	// every 0.125 s and brings emptied ones back after the current region's revive delay, then rebuilds
	// the background layer when something changed or a rebuild was requested. dt is not read.
	void Update(float dt);

	// Outer key prefab x, inner key prefab y.
	NUtilMap<NUtilMap<TavrinPrefab, int>, int> Prefabs;
	// Outer key room x, inner key room y.
	NUtilMap<NUtilMap<TavrinRoom, int>, int> Rooms;
	// Indices into MapRegions of the regions tagged "BossRoom", "MiniBossRoom" and "Narrative".
	NUtilVector<int> BossRegions;
	NUtilVector<int> MiniBossRegions;
	NUtilVector<int> NarrativeRegions;
	NUtilVector<ScrollRegion> MapRegions;
	NUtilVector<ScrollRegion> GeneratedRegions;
	// Pixel measures of the previous and the current region, written by room compilation.
	float PreviousRegionExtent[4] = {};
	float CurrentRegionExtent[4] = {};
	// The region being played in room coordinates, right and bottom exclusive.
	RECT CurrentRect;
	// Points into MapRegions or GeneratedRegions; owns nothing, and is forgotten when its list is emptied.
	ScrollRegion* CurrentRegion = nullptr;
	NUtilVector<ProcGenDetails> SessionDetails;
	// Why the last session planning or map generation refused its inputs (the message shown when a run
	// cannot start or go on); empty when it did not. Each of the two empties it when it begins.
	NString GenerationRefusal;
	// Index of the current map in SessionDetails.
	int32_t SessionMapIndex = 0;
	NUtilVector<DoorLink> DoorLinks;
	NColor8 BackColor = NColor8(0, 0, 0, 255);
	// The current map's background tune and water settings.
	NString BGMusic;
	bool bUnderwater = false;
	bool bToxic = false;
	ProcGenDetails CurrentDetails;
	NUtilVector<PerPaletteDatum> Palettes;
	NUtilVector<DestroyedTile> DestroyedTiles;
	NUtilVector<CrumblingTile> CrumblingTiles;
	NUtilVector<RevivingTile> RevivingTiles;
	// Set when the event lock changes; the next update rebuilds the background layer.
	bool RebuildRequested = false;

	// The blocks an explosion reaches, shared by every call (emptied after each).
	NUtilVector<NPoint> HitBlocks;

	// The tile that every missing room and out-of-range look-up answers.
	static const TavrinTile EmptyTile;

private:
	// The prefab of (x, y), added (zeroed, on a kept node when there is one) when absent.
	TavrinPrefab& PrefabSlot(int32_t x, int32_t y);

	// Hold no entries: the nodes of the prefabs and rooms that Reset and ResetForNewProcGen emptied,
	// for the next map and generation to reuse.
	NUtilMap<TavrinPrefab, int> SparePrefabs;
	NUtilMap<TavrinRoom, int> SpareRooms;
};
