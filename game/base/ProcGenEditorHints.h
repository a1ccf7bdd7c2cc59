#pragma once

#include <cstdint>

// The editor's wish to see one prefab cell placed: its position in the map's prefab library, the
// attempts left (-1: no hint, 10 when set), whether it was placed and the room where its board begins.
struct ProcGenEditorHints
{
	int32_t prefabX = 0;
	int32_t prefabY = 0;
	int32_t triesLeft = -1;
	bool placed = false;
	int32_t boardX = 0;
	int32_t boardY = 0;
};
