#pragma once

#include "base/AssignedOpportunity.h"
#include "core/NColor.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "data/NDefFileNode.h"

#include <cstdint>

// A rectangle of the world with its own metadata: a set piece of the map file (measured in prefab
// positions) or a generated board (measured in rooms), where the camera scrolls freely. A plain value:
// copies are deep.
struct ScrollRegion
{
	// Half-open: (x, y) lies inside when x0 <= x < x1 and y0 <= y < y1.
	int32_t x0 = 0;
	int32_t y0 = 0;
	int32_t x1 = 0;
	int32_t y1 = 0;
	// When not 0, the room's clear pass takes clearColor.
	uint8_t hasClearColor = 0;
	NColor8 clearColor = NColor8(0, 0, 0, 255);
	// The metadata as the map file stores it (XML text) and its tree ("BGMusic", "Underwater",
	// "Crumble" …).
	NString metadataText;
	NDefFileNode metadata;
	// The region's RoomIntent (1 for the map file's regions) and its progress band along the level.
	int32_t kind = 1;
	int32_t phase = 0;
	// Set once the region's opportunities have been spawned (the first time one of its rooms is entered).
	uint8_t regionFlag = 0;
	// A random 32-bit value of the region: the stream of its spawning starts from it.
	uint32_t seed = 0;
	// What generation assigned to be spawned the first time the region is entered.
	NUtilVector<AssignedOpportunity> opportunities;
	// Subpalette index by palette number, applied to the tiles drawn while the region is current.
	NUtilMap<int, int> paletteSlots;
	// Seconds until crumbled tiles of the region come back.
	float reviveTime = 12.0f;

	// Whether (x, y) lies inside the rectangle.
	bool Contains(int32_t x, int32_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
