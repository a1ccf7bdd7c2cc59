#pragma once

#include "player/PlayerBase.h"

// The side-view player. Its class name serves the typed build and the class tests of other code
// (the tile collision lets Deadly lines through for it). Each fixed step its control step turns the
// "Gameplay" controls into interactions, attacks, throws, the posture, the facing and the move its
// platformer physics integrates; after each step's integration it tests for a room exit
// (CheckTransitionRooms) and keeps its movement animations in step (UpdateAnims).
class Player : public PlayerBase
{
	NRTTI_DECLARE(Player, PlayerBase)

public:
	explicit Player(EEnforcement);
	~Player() override = default;

	// Nothing: the player's physics component keeps its set-up.
	void SetUpPhysComp() override {}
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

	// ---- The control step (Player_Control.cpp) and the attacks and throws it starts (Player_Attack.cpp) ----

	// Fixed steps only (mask bit 2), nothing while indisposed. An open dialog takes the whole step;
	// otherwise the "Gameplay" controls of the controller component frob, mount ladders, attack, throw,
	// set the crouch posture and the facing, decide the jumps and hand the move to the physics
	// component (its three preparation calls). A missing component skips the steps that need it.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Whether the controls are to be ignored: a transition runs, a menu is open, or the player is dying.
	bool IsIndisposed();
	// Opens the status screen through the game; nothing without one.
	void ShowStatusScreen();
	// Whether the data value "CanDoDirStab" is true; false without a data component or the value.
	bool CanDoDirStab();
	// With a "Primary" item: prepares the informant to spawn it (cost none) and plays the attack the
	// posture the previous step left, the ground, the held direction and the combat cool-down choose;
	// true then. False, nothing played, without equipment or a "Primary" item.
	bool StartPrimaryAttack();
	// A bomb, or with bAltWeapon the first "Secondary" item at its definition's last "Throw" "Cost": the
	// informant is given the entity, the throw type of the previous posture and the cost ("Bombs" or
	// "Ammo"), then "Throw", "Drop" or "AIR_Throw" plays unless the counter is short, the player is off
	// screen, or there is no secondary item. Nothing while attacking or throwing, or without an
	// animation component or informant.
	void StartThrow(bool bAltWeapon);
	// The elevator, then the elevator caller, of base the player stands on, asked whether they walk
	// the player (x then becomes their walk, the caller's answer replacing the elevator's); each one
	// present clears cameraPostureAllowed. Whether the last one asked walks the player. The caller
	// comes with the renderer: builds without it ask the elevator alone (Player_Elevators*.cpp).
	bool AskBaseForWalk(NEntity* base, float& x, bool& cameraPostureAllowed);

	// The game's entity-table row: "Player".
	static const NEntityTableRow CreationRow;
};
