#pragma once

#include "core/NUtilVector.h"
#include "core/NVector.h"

class NMersenne;

// An opportunity that level generation assigned to a scroll region: which entity to build on which
// spawn point. Generation does not assign any yet, so the record is empty.
struct AssignedOpportunity
{
};

// The home of the spawn opportunities' class-level operations; it touches no component instance.
class OpportunityComponent
{
public:
	// Builds the entities of the assigned opportunities at their spawn points, skipping the excluded
	// quarter cells. No opportunity is ever assigned yet, so nothing is built.
	static void TrySpawning(NMersenne* rng, const NUtilVector<AssignedOpportunity>& ops,
	                        const NUtilVector<NPoint>& excludedCells);
};
