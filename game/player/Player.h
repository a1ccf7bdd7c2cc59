#pragma once

#include "player/PlayerBase.h"

// The side-view player. Its class name serves the typed build and the class tests of other code
// (the tile collision lets Deadly lines through for it). Each fixed step feeds the "Gameplay"
// controls (MoveLeft, MoveRight, Jump) to its platformer physics the way an actor entity feeds its AI's
// wishes; after each step's integration it
// tests for a room exit (CheckTransitionRooms); surfaces, attacks and animations are not here yet.
class Player : public PlayerBase
{
	NRTTI_DECLARE(Player, PlayerBase)

public:
	explicit Player(EEnforcement);
	~Player() override = default;

	// Fixed steps only (mask bit 2), not while a transition runs: gravity upkeep, the move step with the controls'
	// wishes and the preparation of the integration; nothing without a physics component.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Fixed steps only, not while a transition runs: the physics commit sequence, or a plain integration without
	// physics, then the room-exit test.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;
	// Kills the player through its health component, source as the killer and cause as the hit's type;
	// nothing without a health component or when health and shield are already gone.
	void Die(NHandle source, NHashedString cause);
	// The NShaderParamInformant base's answer.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The wishes of one step from the "Gameplay" controls: x is -1, 0 or 1 (MoveLeft, MoveRight), jump is
	// whether "Jump" is held.
	struct Wishes
	{
		float MoveX = 0.0f;
		bool Jump = false;
	};
	static Wishes ReadGameplayControls();

	// The game's entity-table row: "Player".
	static const NEntityTableRow CreationRow;
};
