#pragma once

// Level generation's rows: the opportunity and seed components.
#include "base/AreaRows.h"

const AreaRows& ProcgenRows();
