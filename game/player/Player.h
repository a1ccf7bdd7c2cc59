#pragma once

#include "presentation/NActorEntity.h"

// The side-view player. Its class name serves the typed build and the class tests of other code
// (the tile collision lets Deadly lines through for it). The control step, surfaces, animations and
// room transitions are not here yet: its ticks do nothing.
class Player : public NActorEntity
{
	NRTTI_DECLARE(Player, NActorEntity)

public:
	explicit Player(EEnforcement);
	~Player() override = default;

	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float dt, unsigned char mask) override;
	// Kills the player through its health component, source as the killer and cause as the hit's type;
	// nothing without a health component or when health and shield are already gone.
	void Die(NHandle source, NHashedString cause);
	// The NShaderParamInformant base's answer.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;
};
