/*
 * Turns positions into room cell offsets and wraps them into one room.
 */
#include "player/RoomCells.h"

#include <cmath>

namespace RoomCells
{

int32_t CellOf(float v, float size)
{
	const double cell = std::floor(static_cast<double>(v) / size);
	// A NaN fails this comparison too, so it never reaches the cast.
	if (!(cell > -1000000.0))
		return -1000000;
	return cell < 1000000.0 ? static_cast<int32_t>(cell) : 1000000;
}

float Wrap(float v, float size)
{
	if (!std::isfinite(v))
		return v;
	if (v < 0.0f)
		v += size * std::ceil(-v / size);
	if (v > size)
		v -= size * std::ceil((v - size) / size);
	return v;
}

} // namespace RoomCells
