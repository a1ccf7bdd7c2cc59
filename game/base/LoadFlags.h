#pragma once

#include <cstdint>

// How much work a commit does, and how the room's entities are built.
struct LoadFlags
{
	// Build only the entities that may appear during a room transition; queue the others.
	bool bEarlyBuild = false;
	// Reload the room even when nothing changed.
	bool bForceReload = false;
	// After a generation, move to the generated map's start room.
	bool bRoomChange = false;
	// Plan a new session and restart at its first map (forces a generation).
	bool bNewSession = false;
	// Generate the current map again (and reload an unchanged location).
	bool bRegenerate = false;
	// Generate until the prefab at (HintX, HintY) of the map file is placed, at most 10 times.
	bool bUseHints = false;
	int32_t HintX = 0;
	int32_t HintY = 0;
};
