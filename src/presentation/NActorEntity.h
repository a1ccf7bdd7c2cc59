#pragma once

#include "core/NEntity.h"
#include "core/NTickable.h"
#include "render/NShaderParamInformant.h"

// An entity that acts in the world: the base of the plain entity and of the game's actors. Ticked in
// groups 2 (each fixed game step) and 4 (each rendered frame) at priority 0, and an informant for its
// renderables' materials. The subclass supplies the three operations below. Only the NEntity chain
// takes part in class tests: IsA("NTickableGameFixed") is false for an actor.
class NActorEntity : public NEntity, public NTickableGameFixed, public NShaderParamInformant
{
	NRTTI_DECLARE(NActorEntity, NEntity)

public:
	// Registers with the tick manager for groups 2 and 4; no deferred informant.
	explicit NActorEntity(EEnforcement) : NEntity(EEnforcement_None) {}
	~NActorEntity() override = default;

	// The calculate pass of each tick: mask 2 on fixed steps, 4 on rendered frames. Every member's
	// calculate pass of a group precedes every commit pass. May destroy tickables, itself included.
	void Tick_CalcUpdate(float dt, unsigned char mask) override = 0;
	// The commit pass, after every calculate pass of the same tick.
	void Tick_CommitUpdate(float dt, unsigned char mask) override = 0;
	// Writes the parameter the mapping names for the render pass and answers true, or hands the request
	// to the NShaderParamInformant base and answers what it answers (false with no deferred informant).
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override = 0;
};
