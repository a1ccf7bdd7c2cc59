#pragma once

#include "base/QuarterCells.h"

#include <cstdint>

// Where a board meets a neighbouring board: a room inside the board and the side of that room through
// which the neighbour is entered.
struct BoardConnection
{
	int32_t x = 0;
	int32_t y = 0;
	EDirection direction = Direction_Right;
};
