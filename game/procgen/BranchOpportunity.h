#pragma once

#include <cstdint>

// A room on the level's path and the side (Direction_Right or Direction_Left) where a one-room branch
// may be attached.
struct BranchOpportunity
{
	int32_t x = 0;
	int32_t y = 0;
	int32_t direction = 0;
};
