#pragma once

// A tile world for the generator's room stages: eleven palettes whose plain cell (u, 0) has tile type u
// (0 to 15), and custom tiles 0 (a wall placeholder, "AutoWall", solid), 1 (a background placeholder,
// "AutoBG", empty), 2 (open), 3 (solid) and 4 (a "Trim" wall placeholder, solid) in every palette;
// rooms made on demand, filled with a tile; boards one row of rooms high.
#include "procgen/TavrinProcGen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/NDefFile.h"

#include "world/TavrinWorld.h"
#include "procgen/tests/FakeWorldHost.h"

namespace roomfixture
{

inline TavrinTile Plain(int type, int palette = 0)
{
	return TavrinTile{type, 0, TileSource_Plain, palette, 0};
}
inline TavrinTile Custom(int index, int palette = 2, int slot = 59)
{
	return TavrinTile{index, 0, TileSource_Custom, palette, slot};
}
inline TavrinTile Empty()
{
	return TavrinTile{-1, -1, TileSource_Plain, 0, 0};
}

class RoomWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Game.World = &World;
		for (int p = 0; p < 11; ++p)
		{
			PerPaletteDatum datum;
			datum.CollisionRows = 1;
			datum.CollisionColumns = 16;
			datum.CollisionGrid = new uint8_t[16];
			for (int u = 0; u < 16; ++u)
				datum.CollisionGrid[u] = static_cast<uint8_t>(u);
			const char* rules[] = {"<AutoWall/>", "<AutoBG/>", "", "", "<AutoWall Name=\"Trim\"/>"};
			const int cells[] = {1, 0, 0, 1, 1};
			for (int c = 0; c < 5; ++c)
			{
				CustomTile tile;
				tile.Metadata = NString(rules[c]);
				NDefFile::BuildFromXMLText(tile.Definition, rules[c], static_cast<int>(std::strlen(rules[c])));
				CustomTileState state;
				state.CellU = cells[c];
				state.CellV = 0;
				tile.States.push(state);
				datum.CustomTiles.push(tile);
			}
			World.Palettes.push(datum);
		}
		SetBiome("City");
	}
	void TearDown() override { Game.World = nullptr; }

	void SetBiome(const char* name)
	{
		World.SessionDetails.clear();
		ProcGenDetails plan;
		plan.mapName = NHashedString(name);
		World.SessionDetails.push(plan);
		World.SessionMapIndex = 0;
	}

	// Room (x, y) with every tile of layer 1 set to fill and layers 0 and 2 empty.
	TavrinRoom& MakeRoom(int x, int y, const TavrinTile& fill)
	{
		TavrinRoom& room = World.RoomSlot(x, y);
		for (int c = 0; c < RoomColumns; ++c)
			for (int r = 0; r < RoomRows; ++r)
			{
				room.Tiles[0][c][r] = Empty();
				room.Tiles[1][c][r] = fill;
				room.Tiles[2][c][r] = Empty();
			}
		return room;
	}

	static void SetBlock(TavrinRoom& room, int column, int row, const TavrinTile& tile, int layer = 1)
	{
		for (int i = 0; i < 2; ++i)
			for (int j = 0; j < 2; ++j)
				room.Tiles[layer][column + i][row + j] = tile;
	}

	static GenBoard Board(int x0, int x1, int intent = RoomIntent_Ordinary, int y0 = 0, int y1 = 1)
	{
		GenBoard board;
		board.x0 = x0;
		board.x1 = x1;
		board.y0 = y0;
		board.y1 = y1;
		board.intent = static_cast<RoomIntent>(intent);
		return board;
	}

	TavrinTileType Type(int x, int y, int column, int row)
	{
		RECT everywhere;
		everywhere.left = -100;
		everywhere.top = -100;
		everywhere.right = 100;
		everywhere.bottom = 100;
		return World.GetCellType(x, y, column, row, RoomSet_Primary, &everywhere);
	}

	TavrinWorld World;
	FakeWorldHost Game;
};

} // namespace roomfixture
