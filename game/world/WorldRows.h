#pragma once

// The tile world's rows: its entity classes and components, the event lock's verb and the
// questions of the view and the event lock.
#include "base/AreaRows.h"

const AreaRows& WorldRows();
