#pragma once

#include <cstdint>

// Arithmetic of the room grid that the players' room-exit tests share: positions are relative to the
// current room cell, 256 x 208 units each.
namespace RoomCells
{
// floor(v / size) as a cell offset; positions far outside any room saturate at -1000000 or 1000000
// (a NaN at -1000000).
int32_t CellOf(float v, float size);
// Brings v into [0, size] by whole sizes (0 and size themselves stay), in one step however far it
// lies; a value that is not finite stays as it is.
float Wrap(float v, float size);
} // namespace RoomCells
