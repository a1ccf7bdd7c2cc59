#pragma once

#include <cstdint>

// A queued resolution of one 2 × 2 block of quantum tiles.
struct QuantumOp
{
	// Index of the board in the map's board list.
	int32_t board = -1;
	int32_t roomX = 0;
	int32_t roomY = 0;
	// Top-left tile of the block in its room; both even.
	int32_t column = 0;
	int32_t row = 0;
	// How many of the eight neighbouring blocks were resolved when the op was queued (0 to 8).
	int32_t priority = 0;

	// The QuickSort order with the generation stream (an NMersenne*) as rng: higher priority first (-1);
	// equal priorities take one GetRand_1Exc draw, -1 below 0.5, else 1. Never 0.
	static int CompareQuantumOps(const QuantumOp* a, const QuantumOp* b, void* rng);
};
