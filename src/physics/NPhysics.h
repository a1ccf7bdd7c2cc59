#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NVector.h"

class NEntity;

// Placement helpers of the physics layer; no state of its own apart from one reused result list.
class NPhysics
{
public:
	// Places a newly made entity at `to` or, when the way from `from` is blocked, at the first
	// contact's x and y (its own z kept), without velocity, responses or hit events. `from` is in the
	// space of the active primitive's standard position; `to` is an entity position. With
	// relativeTo naming an entity that has a facing, the start first moves back by half the
	// primitive's skin-widened size, its x mirrored with that facing. flags bit 0: the start takes
	// the y of `to`. Only Game_Curr.Position is written. Without a collision component, an active
	// primitive or a spatial component nothing happens. Main thread only; calls must not overlap.
	static void MoveToward(NEntity* entity, NVec3 from, NVec3 to, NHandle relativeTo, unsigned int flags);
};
