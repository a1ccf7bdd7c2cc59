#pragma once

#include "core/NHashedString.h"

#include <cstdint>

// A door link between generated rooms: the room of the main layout that holds the door, the anchor room
// of the door room it leads to, and the names of the two door ends. Level generation fills the list;
// the tile world keeps it and empties it.
struct DoorLink
{
	int32_t fromX = 0;
	int32_t fromY = 0;
	int32_t toX = 0;
	int32_t toY = 0;
	NHashedString sideA;
	NHashedString sideB;
};
