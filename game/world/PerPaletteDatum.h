#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "data/NDefFileNode.h"

#include <cstdint>

// One palette cell shown by an animated tile.
struct AnimatedTileFrame
{
	int32_t CellU = 0;
	int32_t CellV = 0;
};

// A tile that cycles through palette cells; its collision type is its first frame's.
struct AnimatedTile
{
	NString Name;
	NUtilVector<AnimatedTileFrame> Frames;
	// Seconds for one pass through all frames.
	float CycleTime = 0.0f;
	// Each placed tile runs with its own phase offset.
	bool RandomPhase = false;
};

// One state of a custom tile: the palette cell it shows and its rules.
struct CustomTileState
{
	NString Name;
	// XML text of the state's rules and its parse (empty for an empty text).
	NString Metadata;
	NDefFileNode Definition;
	int32_t CellU = 0;
	int32_t CellV = 0;
};

// A tile whose look and behaviour switch between states by its rules ("Replace", "NoClimb" …).
struct CustomTile
{
	NString Name;
	// XML text of the tile's rules and its parse (empty for an empty text).
	NString Metadata;
	NDefFileNode Definition;
	NUtilVector<CustomTileState> States;
};

// The tile data of one palette of the map. A value record: copies share one collision grid, which the
// entry in TavrinWorld::Palettes owns; the destructor does not free it (TavrinWorld::ClearMapData and
// a new collision file do).
struct PerPaletteDatum
{
	// Texture coordinates of the palette's top-left corner in the atlas, and per pixel.
	float AtlasU = 0.0f;
	float AtlasV = 0.0f;
	float ScaleU = 0.0f;
	float ScaleV = 0.0f;
	// Cells per palette column and palette columns: cell (u, v) has its type at
	// CollisionGrid[u × CollisionRows + v].
	int32_t CollisionRows = 0;
	int32_t CollisionColumns = 0;
	uint8_t* CollisionGrid = nullptr;
	NUtilVector<AnimatedTile> AnimatedTiles;
	NUtilVector<CustomTile> CustomTiles;

	// The type of palette cell (u, v); 0 for a cell outside the grid or a datum without one.
	uint8_t GetCollisionType(int32_t u, int32_t v) const;
	// Frees the grid and zeroes its dimensions.
	void FreeCollisionGrid();
};
