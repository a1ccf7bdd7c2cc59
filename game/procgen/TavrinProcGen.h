#pragma once

#include "core/NVector.h"

// Level generation's coordinate helpers. A quarter cell is half a room in each direction.
class TavrinProcGen
{
public:
	// out = room × 2 + half on each axis.
	static void PackQCoords(const NPoint& room, const NPoint& half, NPoint& out);
	// half = cell mod 2 made non-negative (0 or 1), room = (cell − half) / 2: the inverse of PackQCoords
	// for every cell.
	static void UnpackQCoords(const NPoint& cell, NPoint& room, NPoint& half);
};
