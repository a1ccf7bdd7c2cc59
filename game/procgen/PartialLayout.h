#pragma once

#include <cstdint>

// A window of at most 2 × 2 quarter cells: its size and the layout bits of each cell, indexed
// [x offset][y offset] (cells outside the size hold 0). As a map key it orders by Code(), unsigned;
// width and height take no part.
struct PartialLayout
{
	int32_t width = 0;
	int32_t height = 0;
	uint32_t cells[2][2] = {};

	// The low byte of each cell: [0][0] | [0][1] << 8 | [1][0] << 16 | [1][1] << 24.
	uint32_t Code() const;
	bool operator<(const PartialLayout& other) const { return Code() < other.Code(); }
	bool operator==(const PartialLayout& other) const { return Code() == other.Code(); }
};
