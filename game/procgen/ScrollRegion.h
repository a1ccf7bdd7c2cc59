#pragma once

#include "core/NColor.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "data/NDefFileNode.h"
#include "procgen/OpportunityComponent.h"

#include <cstdint>

// A rectangle of rooms played as one scrolling region, with its metadata. Copyable.
struct ScrollRegion
{
	// Room coordinates; right and bottom are exclusive.
	int32_t Left = 0;
	int32_t Top = 0;
	int32_t Right = 0;
	int32_t Bottom = 0;
	// The region byte of the map file (whether the region carries its own colour).
	uint8_t HasColor = 0;
	NColor8 Color = NColor8(0, 0, 0, 255);
	// XML text of the region's metadata and its parse ("BGMusic", "Underwater", "Crumble" …).
	NString Metadata;
	NDefFileNode Definition;
	// Seconds until crumbled tiles of the region come back.
	float ReviveDelay = 12.0f;
	bool bOpportunitiesSpawned = false;
	uint32_t RandomSeed = 0;
	// What generation assigned to be spawned the first time the region is entered.
	NUtilVector<AssignedOpportunity> AssignedOpportunities;
	// Sub-palette index to the sub-palette index drawn in its place.
	NUtilMap<int, int> SubPaletteMap;
};
