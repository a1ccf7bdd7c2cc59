#pragma once

#include <cstdint>

#include "core/NString.h"

// One line of an item list the player sees: a vendor's stock entry, or an item gathered from an
// entity's equipment for the inventory screen or the sell list.
struct VendorInventoryItem
{
	// The item's name, which is also its definition's name.
	NString Name;
	// Units the entry stands for; a vendor's 0 is sold out and a negative count unlimited.
	int32_t Count = 0;
	// Whether the item is worn (gathered entries only; stock entries never are).
	bool bEquipped = false;
	// A vendor's mark: the count was lowered by a purchase or restored from a save. Never cleared.
	bool bChanged = false;
};
