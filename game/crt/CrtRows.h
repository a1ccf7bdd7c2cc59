#pragma once

// The CRT look's rows: the CRT reference entity, the HUD component and the HUD's visibility.
#include "base/AreaRows.h"

const AreaRows& CrtRows();
