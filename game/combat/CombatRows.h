#pragma once

// Combat's rows: the weapon, damage, equipment and economy components, and the verbs and questions
// of attacks, damage, equipment, trade and health.
#include "base/AreaRows.h"

const AreaRows& CombatRows();
