#pragma once

// The player's rows: the actor and player entities, their components, crawling and the physics
// set-up after a power-up.
#include "base/AreaRows.h"

const AreaRows& PlayerRows();
