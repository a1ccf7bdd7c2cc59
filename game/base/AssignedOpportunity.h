#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"

#include <cstdint>

// An opportunity that level generation assigned to a scroll region: which definitions to build on which
// spawn point.
struct AssignedOpportunity
{
	// The template's definition, the option's (when one was given), then the call's extra definitions.
	NUtilVector<NHashedString> defs;
	// The template's spawn tags; the first decides how far the entity is lifted.
	NUtilVector<NHashedString> spawnTags;
	// The GUID of the reserved spawn point; all bits set until one is reserved.
	uint32_t spawnPoint = 0xFFFFFFFFu;
};
