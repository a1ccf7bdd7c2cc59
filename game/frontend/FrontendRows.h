#pragma once

// The front end's rows: the idle component.
#include "base/AreaRows.h"

const AreaRows& FrontendRows();
