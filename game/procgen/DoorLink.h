#pragma once

#include "core/NVector.h"

// A door link between generated rooms: a door in room A leads to the door in room B and back. Level
// generation fills in its ends; the tile world keeps the list and empties it.
struct DoorLink
{
	NPoint RoomA;
	NPoint RoomB;
};
