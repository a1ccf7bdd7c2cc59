#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"

#include <cstdint>

// The generation record of one map of a session. Copyable.
struct ProcGenDetails
{
	NHashedString MapName;
	// A multi-synth tune name without extension.
	NString TuneName;
	// The room where the player starts.
	int32_t StartRoomX = 0;
	int32_t StartRoomY = 0;
};
