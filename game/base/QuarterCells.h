#pragma once

#include "core/NVector.h"

#include <cstdint>

// A room is cut into four quarter cells, two across and two down; a quarter cell's coordinate on each
// axis is room × 2 + half (PackQCoords). The layout bits below say how one quarter cell
// joins its neighbours; a board stores them per quarter cell, and the prefab library files its cells
// under the same seven bits.

// A side of a room or quarter cell, by number.
enum EDirection : int32_t
{
	Direction_Right = 0, // +x
	Direction_Up = 1,    // -y
	Direction_Left = 2,  // -x
	Direction_Down = 3,  // +y
};

// The side facing dir: right and left, up and down.
constexpr EDirection OppositeDirection(EDirection dir)
{
	return static_cast<EDirection>((static_cast<int32_t>(dir) + 2) & 3);
}

// The layout bits of a quarter cell (only the low seven are used; 0 is a solid quarter).
enum LayoutBit : uint32_t
{
	LayoutBit_Left = 1,       // open to the quarter on the left
	LayoutBit_Right = 2,      // open to the quarter on the right
	LayoutBit_Up = 4,         // no ceiling toward the quarter above
	LayoutBit_Down = 8,       // no floor: one falls into the quarter below
	LayoutBit_ClimbUp = 16,   // climbable link to the quarter above
	LayoutBit_ClimbDown = 32, // climbable link to the quarter below
	LayoutBit_Door = 64,      // a door stands in this quarter
};
constexpr uint32_t LayoutBitsMask = 127;

// Wraps like the 32-bit arithmetic of the packed coordinates, without signed overflow.
constexpr int32_t WrapQCoord(int64_t value)
{
	return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// out = room × 2 + half on each axis.
inline void PackQCoords(const NPoint& room, const NPoint& half, NPoint& out)
{
	out = NPoint(WrapQCoord(int64_t(room.x) * 2 + half.x), WrapQCoord(int64_t(room.y) * 2 + half.y));
}

// half = cell mod 2 made non-negative (0 or 1), room = (cell − half) / 2: the inverse of PackQCoords
// for every cell. The low bit is the half for negative cells too (two's complement), and the shift is
// a floor division by 2, so the unpacking is exact where a truncating division would not be.
inline void UnpackQCoords(const NPoint& cell, NPoint& room, NPoint& half)
{
	half = NPoint(cell.x & 1, cell.y & 1);
	room = NPoint(cell.x >> 1, cell.y >> 1);
}
