#pragma once

#include "data/NDefFileNode.h"

namespace worldobjects
{

// Applies each top-level block of root named by a world object's tag ("Touch", "Secret", "Hidden",
// "Pop", "Data", "Elevator", "ElevatorCaller", "Flying", "Homing", "Radial", "SineWave") to that
// component of a fixture entity (a box with spatial, facing, renderable, basing, tags, randoms, health
// and delete components), first as a definition and then as a saved block; runs every PostLoad (the
// sine wave's once placed, once spawned), saves each, then takes three fixed steps of 1/60 s in which a
// rider stands on the entity and a second box strikes it from below. Everything made is freed before
// it returns. The damaged-copies test and the fuzz target share it.
void ApplyAndStep(const NDefFileNode& root);

} // namespace worldobjects
