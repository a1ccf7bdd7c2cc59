#pragma once

// The game's actor entity over the world's painted tile rooms (TileRoomTest): an actor as the sweeps
// build it and one fixed step of it.
#include <memory>

#include "TileRoomSupport.h"

namespace tiletest
{

// A game actor: a TavrinEntity with a spatial component at position, a box of half extents (3, 4, 1)
// and physics walking at 60 and jumping 32 high in jumpTime seconds (which sets its gravity).
std::unique_ptr<NEntity> Actor(const NVec3& position, float jumpTime = 0.3f);
// One fixed step of 1/60 s of the actor, as the tick manager runs it.
void Step(physicstest::TestClock& clock, NEntity& actor);

} // namespace tiletest
