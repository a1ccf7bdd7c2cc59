#pragma once

// The world objects' rows: their components and the group manager, and the verbs of motion,
// effects, groups, the music and the new game plus.
#include "base/AreaRows.h"

const AreaRows& ObjectsRows();
