#pragma once

#include "base/TileSizes.h"
#include "core/NVector.h"

// The room being played as the player's room change sees it: the current cell and the bounds of the
// current room relative to it (a one-cell room: 0, 256, 0, 208), and whether the world entity holds an
// event lock.
struct PlayerRoomContext
{
	NPoint Cell;
	float Left = 0.0f;
	float Right = RoomWidth;
	float Top = 0.0f;
	float Bottom = RoomHeight;
	bool bLocked = false;
};
