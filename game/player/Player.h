#pragma once

#include "player/PlayerBase.h"

// The side-view player. Its class name serves the typed build and the class tests of other code
// (the tile collision lets Deadly lines through for it). Each fixed step feeds the "Gameplay"
// controls (MoveLeft, MoveRight, Jump) to its platformer physics the way an actor entity feeds its AI's
// wishes; after each step's integration it
// tests for a room exit (CheckTransitionRooms) and keeps its movement animations in step (UpdateAnims);
// surfaces and attacks are not here yet.
class Player : public PlayerBase
{
	NRTTI_DECLARE(Player, PlayerBase)

public:
	explicit Player(EEnforcement);
	~Player() override = default;

	// Fixed steps only (mask bit 2), not while a transition runs: gravity upkeep, the move step with the controls'
	// wishes and the preparation of the integration; nothing without a physics component.
	// Nothing: the player's physics component keeps its set-up.
	void SetUpPhysComp() override {}
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Fixed steps only, not while a transition runs: the physics commit sequence, or a plain integration without
	// physics, then the room-exit test and UpdateAnims.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;
	// Turns the facing component to the move's side: right above 0.01, left below -0.01, unchanged in
	// between. In the air only when the constants let the player steer there (no air friction, or one
	// above 0.001); nothing without a facing or physics component.
	void TurnToward(float moveX);
	// Keeps the looping movement sequences in step with the physical state, after the player moved: in
	// the air "Jump" plays (what else played stays); on the ground "Jump", "DownThrust" and "UpThrust"
	// stop, and "Walk" plays while the x velocity is not 0, else it stops. Plays never restart and stops
	// rewind. Nothing without spatial, animation and physics components.
	void UpdateAnims(float dt);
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
