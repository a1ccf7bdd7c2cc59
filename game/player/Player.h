#pragma once

#include "player/PlayerBase.h"

// The side-view player. Its class name serves the typed build and the class tests of other code
// (the tile collision lets Deadly lines through for it). Each fixed step feeds the "Gameplay"
// controls (MoveLeft, MoveRight, Jump) to its platformer physics the way an actor entity feeds its AI's
// wishes; surfaces, attacks, animations and room transitions are not here yet.
class Player : public PlayerBase
{
	NRTTI_DECLARE(Player, PlayerBase)

public:
	explicit Player(EEnforcement);
	~Player() override = default;

	// Fixed steps only (mask bit 2): gravity upkeep, the move step with the controls' wishes and the
	// preparation of the integration; nothing without a physics component.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Fixed steps only: the physics commit sequence, or a plain integration without physics.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;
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
