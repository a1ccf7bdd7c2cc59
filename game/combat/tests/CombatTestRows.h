#pragma once

// The rows combat's tests register: those of the tiers combat stands on (the tile world and the
// generation) and combat's own, in the order the game joins them.
#include <span>

#include "base/AreaRows.h"
#include "combat/CombatRows.h"
#include "procgen/ProcgenRows.h"
#include "world/WorldRows.h"

inline std::span<const AreaRows> CombatTestRows()
{
	static const AreaRows rows[] = {WorldRows(), ProcgenRows(), CombatRows()};
	return rows;
}
