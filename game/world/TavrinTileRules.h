#pragma once

#include "core/NVector.h"
#include "world/PerPaletteDatum.h"
#include "world/TavrinTile.h"

#include <cstdint>

// Which side of a tile a collision line would lie on.
enum TileOrientation : int32_t
{
	TileOrientation_Other = 0,
	TileOrientation_Horizontal = 1,
	TileOrientation_Vertical = 2,
};

// What a custom tile's state is chosen for.
enum CustomTileSwitch : int32_t
{
	CustomTileSwitch_Visual = 0,
	CustomTileSwitch_Collision = 1,
};

// The game's rules for tile edges and custom tiles; the game class answers its questions with these.
struct TavrinTileRules
{
	// The type of the line on the side of cell that faces neighbour: Water_Exit where air, a ledge, a
	// ladder or a breakable tile meets water or toxic water, else cell itself.
	static TavrinTileType GetLineDefTypeForEdge(TavrinTileType cell, TavrinTileType neighbour);
	// Whether the side between cell and neighbour, of that orientation, needs a collision line.
	static bool NeedsLineDef(TavrinTileType cell, TavrinTileType neighbour, TileOrientation orientation);
	// Whether touching a cell of the type kills the player: Deadly, VKill and HKill.
	static bool IsKillSurface(TavrinTileType type);
	// Whether a walker can stand on a cell of the type: the types whose top edge holds it up (ledges and
	// ladders included). Air, water and kill surfaces are not ground.
	static bool IsGround(TavrinTileType type);
	// The (CellU, CellV) of the state of tile chosen for the question; state 0 when the rules name a
	// state the tile lacks, (-1, -1) for a tile without states.
	static NPoint ChooseCustomTileState(const CustomTile& tile, const CustomTileSwitch& which);
};
