#pragma once

#include <cstdint>

#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

// A layout of level generation's quarter-room grid: 1 or 2 cells wide and high, cell (x, y) at
// index x * 2 + y. Layouts are told apart by their four cell words alone (GetCode); width and height
// do not take part.
struct PartialLayout
{
	int32_t Width = 1;
	int32_t Height = 1;
	uint32_t Cells[4] = {0, 0, 0, 0};

	// cell0 | cell1 << 8 | cell2 << 16 | cell3 << 24.
	uint32_t GetCode() const { return Cells[0] | Cells[1] << 8 | Cells[2] << 16 | Cells[3] << 24; }
	bool operator<(const PartialLayout& other) const { return GetCode() < other.GetCode(); }
	bool operator==(const PartialLayout& other) const { return GetCode() == other.GetCode(); }
};

// The generator's statistics: per generated map, how often each layout was available and how often
// it was selected. Each generation appends one map to each list.
struct ProcGenStats
{
	NUtilVector<NUtilMap<int, PartialLayout>> Available;
	NUtilVector<NUtilMap<int, PartialLayout>> Selected;
};
