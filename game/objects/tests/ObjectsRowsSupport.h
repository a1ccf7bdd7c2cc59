#pragma once

// The rows the objects' tests build and run with: the objects' own and those of the tiers below them
// (the tile world, generation, combat), in the order the game joins them.
#include <span>

#include "base/AreaRows.h"
#include "combat/CombatRows.h"
#include "objects/ObjectsRows.h"
#include "procgen/ProcgenRows.h"
#include "world/WorldRows.h"

inline std::span<const AreaRows> ObjectsTierRows()
{
	static const AreaRows rows[] = {WorldRows(), ProcgenRows(), CombatRows(), ObjectsRows()};
	return rows;
}
