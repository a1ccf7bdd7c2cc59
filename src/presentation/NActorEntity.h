#pragma once

#include "core/NEntity.h"

// An entity that acts in the world: the base of the plain entity and of the game's actors.
class NActorEntity : public NEntity
{
	NRTTI_DECLARE(NActorEntity, NEntity)

public:
	explicit NActorEntity(EEnforcement) : NEntity(EEnforcement_None) {}
	~NActorEntity() override = default;
};
