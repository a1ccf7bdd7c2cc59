#pragma once

// The statistics run's records, PartialLayout and ProcGenStats, live with the generator's other
// records.
#include "procgen/TavrinProcGen.h"
