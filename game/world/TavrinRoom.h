#pragma once

#include "base/EdgeTransition.h"
#include "core/NUtilVector.h"
#include "world/TavrinTile.h"

#include <cstdint>

// One room of the generated world: three layers of 32 × 26 tiles, its four edges (top, bottom, left,
// right) and the entity instances placed in it. A new room holds (0, 0, 0, 0, 0) in every cell, not
// the empty tile.
struct TavrinRoom
{
	TavrinRoom();

	// Indexed [layer][column][row].
	TavrinTile Tiles[TileLayerCount][RoomColumns][RoomRows];
	EdgeTransition Edges[4];
	NUtilVector<EntityInstance> Entities;
};

// One prefab room of a map file: three layers of 16 × 14 tiles, its instances in file order, the nine
// generation flags and the counts of tagged spawn points. New prefabs hold zeros in every cell.
struct TavrinPrefab
{
	TavrinPrefab();

	// Indexed [layer][column][row].
	TavrinTile Tiles[TileLayerCount][PrefabColumns][PrefabRows];
	NUtilVector<EntityInstance> Entities;
	uint8_t Flags[9] = {};
	int32_t EnemyTags = 0;
	int32_t HangingTags = 0;
	int32_t FlyingTags = 0;
	int32_t ChestTags = 0;
	int32_t NPCTags = 0;
	int32_t ChallengeRewardTags = 0;
};
