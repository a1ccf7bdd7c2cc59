#pragma once

// The sequences' rows: the intro card, the teleport through the door transition and the boss intro.
#include "base/AreaRows.h"

const AreaRows& SequencesRows();
