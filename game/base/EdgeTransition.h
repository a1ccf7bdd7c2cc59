#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"

#include <cstdint>

// How the camera moves from one room to the next.
enum TransitionType : int32_t
{
	// The camera is placed at once.
	TransitionType_Cut = 0,
	// The camera pans to the new room.
	TransitionType_Scroll = 1,
};

// What crossing one edge of a room does. A room holds four, in the order top, bottom, left, right.
struct EdgeTransition
{
	TransitionType TransType = TransitionType_Scroll;
	// Room replaces the computed destination room.
	bool bHasRoom = false;
	NPoint Room;
	// The crossing loads the map Map.
	bool bLoadMap = false;
	NHashedString Map;
	// Entrance names the entity at whose position the player arrives.
	bool bHasEntrance = false;
	NHashedString Entrance;
	// A vertical crossing happens even when no room lies beyond.
	bool bOpen = false;
	// The crossing completes the level, or the last level.
	bool bLevelExit = false;
	bool bFinalExit = false;
};
