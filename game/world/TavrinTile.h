#pragma once

#include "base/TileSizes.h"

#include <cstdint>

// The kind of image a tile draws from its palette.
enum TileSource : int32_t
{
	TileSource_Plain = 0,
	TileSource_Animated = 1,
	TileSource_Custom = 2,
	TileSource_None = 3,
};

// One tile of a room or prefab layer: five 32-bit fields, in file and memory order.
struct TavrinTile
{
	// Column of the tile's image in its palette in 8-pixel cells; for an animated tile the index into
	// the palette's animated tiles, for a custom tile into its custom tiles; -1 = no tile.
	int32_t CellU = -1;
	// Row of the tile's image in its palette in 8-pixel cells; -1 = no tile.
	int32_t CellV = -1;
	// A TileSource value.
	int32_t Source = TileSource_None;
	// Index into TavrinWorld::Palettes.
	int32_t Palette = 0;
	// Sub-palette of the tile; 255 = none.
	int32_t SubPalette = 0;

	bool operator==(const TavrinTile& other) const = default;
};

// An entity instance placed in a prefab or room: four 32-bit fields.
struct EntityInstance
{
	// Names the instance's definition file "<campaign prefix>EntInst_%08x.ndd".
	int32_t InstanceID = 0;
	// GUID to build the entity with; -1 for none.
	int32_t GUID = -1;
	// The quarter cell it stands in (filled by level generation).
	int32_t QuarterX = 0;
	int32_t QuarterY = 0;

	bool operator==(const EntityInstance& other) const = default;
};

// How a cell query reached its tile.
enum RoomExistence : int32_t
{
	// The room exists inside the horizontal bounds, or the cell lies beyond an open room edge.
	RoomExistence_Exists = 0,
	// Nothing to enter: the cell counts as solid void.
	RoomExistence_Void = 1,
	// Inside the horizontal bounds, at or below their top, but no room: the cell kills.
	RoomExistence_Hole = 2,
	// The room exists left or right of the bounds: its empty cells are a wall hint.
	RoomExistence_OutOfBounds = 3,
	// The room is missing above the bounds: callers read row 0 of the room below instead.
	RoomExistence_Above = 4,
};

// Which room set a query addresses; the world keeps one, every caller passes RoomSet_Primary and no
// query reads it.
enum RoomSet : int32_t
{
	RoomSet_Primary = 1,
};

// The 8-bit tile type of a palette cell.
using TavrinTileType = uint8_t;

// The tile types, named by their physical material's suffix.
enum ETavrinTileType : uint8_t
{
	TT_None = 0,
	TT_Solid = 1,
	TT_Deadly = 2,
	TT_Ledge = 3,
	TT_Water = 4,
	TT_Ice = 5,
	TT_Toxic = 6,
	TT_NoClimb = 7,
	TT_NoEffects = 8,
	TT_Ladder = 9,
	TT_Soft = 10,
	TT_Hard = 11,
	TT_VKill = 12,
	TT_HKill = 13,
	TT_Crumbling = 14,
	TT_Quantum = 15,
	TT_Reserved = 128,
	TT_Water_Exit = 129,
	TT_HintEdge = 130,
	TT_HintWall = 131,
	TT_VoidSolid = 132,
	TT_Custom = 255,
};
