#pragma once

// The sizes of the tile world: tiles, rooms, prefabs and quarter cells, in cells and pixels, and the
// largest tile sheet.

// The layers of a room or prefab: 0 behind, 1 the main (collision) layer, 2 in front.
constexpr int TileLayerCount = 3;
constexpr int RoomColumns = 32;
constexpr int RoomRows = 26;
constexpr int PrefabColumns = 16;
constexpr int PrefabRows = 14;
// Pixels per tile cell side.
constexpr int TileSize = 8;
// A room in pixels: 256 x 208.
constexpr int RoomWidth = RoomColumns * TileSize;
constexpr int RoomHeight = RoomRows * TileSize;
// A quarter cell is half a room each way: positions are classified into cells of 128 x 104 pixels.
constexpr int QuarterCellWidth = RoomWidth / 2;
constexpr int QuarterCellHeight = RoomHeight / 2;
// A room's upper prefab cell fills its first 12 rows and the lower one the rest, so the origin of a
// quarter cell's placed entities lies 128 pixels across for the right half (the prefab's width) and 96
// pixels down for the lower half (those 12 rows), not at the classification's 104.
constexpr int TopHalfRows = 12;
constexpr int QuarterOriginX = PrefabColumns * TileSize;
constexpr int QuarterOriginY = TopHalfRows * TileSize;
// Pixels per side of the largest tile sheet the world's atlas holds, and its cells per side: a palette
// cell column or row read from a file lies in 0 .. MaxTileSheetCells - 1.
constexpr int MaxTileSheetSide = 4096;
constexpr int MaxTileSheetCells = MaxTileSheetSide / TileSize;
