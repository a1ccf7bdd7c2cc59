#pragma once

#include "core/NEntity.h"
#include "core/NUtilVector.h"

class NLightComponent;

// The light manager: an entity the game registers under "Light Manager" in its map of named entities.
// Every light component lists itself here while it lives; what is done with the lights is the game's.
class NLightMgr : public NEntity
{
	NRTTI_DECLARE(NLightMgr, NEntity)

public:
	explicit NLightMgr(EEnforcement) : NEntity(EEnforcement_None) {}
	~NLightMgr() override = default;

	// The live light components, in the order they were made; written by the light components.
	NUtilVector<NLightComponent*> Lights;
};
