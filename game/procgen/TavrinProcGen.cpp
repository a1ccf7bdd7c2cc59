#include "procgen/TavrinProcGen.h"

#include <cstdint>

namespace
{

// Wraps like the 32-bit arithmetic of the packed coordinates, without signed overflow.
int32_t Wrap(int64_t value)
{
	return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

} // namespace

void TavrinProcGen::PackQCoords(const NPoint& room, const NPoint& half, NPoint& out)
{
	out = NPoint(Wrap(int64_t(room.x) * 2 + half.x), Wrap(int64_t(room.y) * 2 + half.y));
}

void TavrinProcGen::UnpackQCoords(const NPoint& cell, NPoint& room, NPoint& half)
{
	// The low bit is the half for negative cells too (two's complement), and the shift is a floor
	// division by 2, so the unpacking is exact where a truncating division would not be.
	half = NPoint(cell.x & 1, cell.y & 1);
	room = NPoint(cell.x >> 1, cell.y >> 1);
}
