#pragma once

#include <cstdint>

#include "core/NString.h"
#include "core/NUtilVector.h"

// One entry of a loot table: the definition name (without ".ndd") of what it drops, and its weight
// after its block's cap and scalar.
struct LootRoll
{
	NString Drop;
	float Weight = 0.0f;
};

// One named loot table.
struct LootOpportunity
{
	// In definition order.
	NUtilVector<LootRoll> Entries;
	// Rolls per drop; 0 or less never drops.
	int32_t Rolls = 1;
	// Leave out the player's held special items and record what drops.
	bool OstrikHack = false;
};
