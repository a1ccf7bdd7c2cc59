#pragma once

#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "procgen/PartialLayout.h"

// Counters of the statistics run; every generation pushes one map onto each list.
struct ProcGenStats
{
	// Per generated map, how often each window of layout bits occurred.
	NUtilVector<NUtilMap<int, PartialLayout>> layoutCounts;
	// Per generated map, how often each shape of placed prefab region occurred.
	NUtilVector<NUtilMap<int, PartialLayout>> boardLayoutCounts;
};
