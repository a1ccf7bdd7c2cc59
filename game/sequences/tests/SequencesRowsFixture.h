#pragma once

// The rows fixture with the rows of the sequences and of the tiers below them (world, procgen, combat,
// objects, player), in the order the game joins them.
#include <span>

#include "RowsTestSupport.h"
#include "combat/CombatRows.h"
#include "objects/ObjectsRows.h"
#include "player/PlayerRows.h"
#include "procgen/ProcgenRows.h"
#include "sequences/SequencesRows.h"
#include "world/WorldRows.h"

class SequencesRowsFixture : public RowsFixture
{
protected:
	SequencesRowsFixture() : RowsFixture(Areas()) {}

private:
	static std::span<const AreaRows> Areas()
	{
		static const AreaRows areas[] = {WorldRows(),   ProcgenRows(), CombatRows(),
		                                 ObjectsRows(), PlayerRows(),  SequencesRows()};
		return areas;
	}
};
