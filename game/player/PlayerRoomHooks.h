#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"
#include "player/EdgeTransition.h"

// The room being played as the player's room change sees it: the current cell and the bounds of the
// current room relative to it (a one-cell room: 0, 256, 0, 208), and whether the world entity holds an
// event lock.
struct PlayerRoomContext
{
	NPoint Cell;
	float Left = 0.0f;
	float Right = 256.0f;
	float Top = 0.0f;
	float Bottom = 208.0f;
	bool bLocked = false;
};

// What the player's room change needs of the world and the game above it; the world and the game
// install these. A null hook answers false and does nothing. Main thread only.
struct PlayerRoomHooks
{
	// The current room; false when there is no world to leave (no exit test is made).
	static bool (*GetContext)(PlayerRoomContext& out);
	// Whether the world holds a room at cell; when it does, out is the room's record of edge (0 top,
	// 1 bottom, 2 left, 3 right).
	static bool (*GetRoomEdge)(NPoint cell, int edge, EdgeTransition& out);
	// Whether a subroutine of that name runs.
	static bool (*IsSubroutineRunning)(NHashedString name);
	// Makes target the current room: the outgoing meshes kept for the scroll, the commit of the new
	// room (its early entities built), the room bounds updated.
	static void (*LoadRoom)(NPoint target);
	// Finishes a running "Room Transition" and runs a new one of type, scrolling scroll cells with the
	// position shift.
	static void (*RunRoomTransition)(TransitionType type, NPoint scroll, NVec3 shift);
	// Moves the player's camera by delta (the picture stays while the coordinates change cell).
	static void (*ShiftCamera)(NVec3 delta);
};
