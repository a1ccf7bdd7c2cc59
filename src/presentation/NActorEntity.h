#pragma once

#include "core/NEntity.h"
#include "core/NTickable.h"
#include "render/NShaderParamInformant.h"

// An entity that acts in the world: the base of the plain entity and of the game's actors. Ticked in
// the fixed step and every rendered frame, and an informant for its renderables' materials; what the
// ticks and the parameters do is the derived class's.
class NActorEntity : public NEntity, public NTickableGameFixed, public NShaderParamInformant
{
	NRTTI_DECLARE(NActorEntity, NEntity)

public:
	explicit NActorEntity(EEnforcement) : NEntity(EEnforcement_None) {}
	~NActorEntity() override = default;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}
};
