#pragma once

// The rows the player's tests build and run with: the player's own and those of the tiers below it (the
// tile world, generation, combat, the world objects), in the order the game joins them.
#include <span>

#include "base/AreaRows.h"
#include "combat/CombatRows.h"
#include "objects/ObjectsRows.h"
#include "player/PlayerRows.h"
#include "procgen/ProcgenRows.h"
#include "world/WorldRows.h"

inline std::span<const AreaRows> PlayerTierRows()
{
	static const AreaRows rows[] = {WorldRows(), ProcgenRows(), CombatRows(), ObjectsRows(), PlayerRows()};
	return rows;
}
