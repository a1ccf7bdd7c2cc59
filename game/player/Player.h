#pragma once

#include "player/PlayerBase.h"

class NCollisionResult;

// The side-view player. Its class name serves the typed build and the class tests of other code
// (the tile collision lets Deadly lines through for it). Each fixed step its control step turns the
// "Gameplay" controls into interactions, attacks, throws, the posture, the facing and the move its
// platformer physics integrates. Everything else it knows lives in the components its definition gives
// it; its behaviour is in the base's hooks and in plain callbacks that PostDefinition assigns to its
// components' delegates (each assignment leaves that one function).
class Player : public PlayerBase
{
	NRTTI_DECLARE(Player, PlayerBase)

public:
	explicit Player(EEnforcement);
	~Player() override = default;

	// Nothing: the player's physics component keeps its set-up.
	void SetUpPhysComp() override {}
	// Turns the facing component to the move's side: right above 0.01, left below -0.01, unchanged in
	// between. In the air only when the constants let the player steer there (no air friction, or one
	// above 0.001); nothing without a facing or physics component.
	void TurnToward(float moveX);
	// The NShaderParamInformant base's answer.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// ---- The control step (Player_Control.cpp) and the attacks and throws it starts (Player_Attack.cpp) ----

	// Fixed steps only (mask bit 2), nothing while indisposed. An open dialog takes the whole step;
	// otherwise the "Gameplay" controls of the controller component frob, mount ladders, use the door in
	// reach ("Enter" pressed), attack, throw, set the crouch posture and the facing, decide the jumps and
	// hand the move to the physics component (its three preparation calls). A missing component skips the steps that
	// need it.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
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

	// ---- Entity: wiring, grounding, level entry (Player.cpp) ----

	// Wires the components: the dialogs (through the game), the basing, camera, spatial, physics,
	// collision, data and health delegates, the frob and door probes on one "FrobSweep" point (kept
	// across calls), the world's up axis (0, -1, 0), the swimming constants, and spawns the physics.
	// Missing components are skipped.
	void PostDefinition() override;
	// Lifts the player by lift, sweeps its active primitive down lift + reach through the collision
	// space and, on a hit, stands it there (z 0), lands its physics and presses it down at terminal
	// speed. Answers whether ground was found; without it the player keeps its position.
	bool TryGround(float lift, float reach) override;
	// Faces right, refills health when reset, grounds the player (4, 12), writes a positive play time
	// into the session's PlayTimeComponent and releases every event lock of the world entity in one step
	// (EventLockComponent::ReleaseAll).
	void OnInitialLevelLoad(bool reset, float playTime, bool ignored) override;

	// ---- Surfaces and physics callbacks (Player_Surfaces.cpp) ----

	// Deadly, VKill and HKill kill ("InstaKill"); Water, Toxic and Water_Exit set the swimming line;
	// a crumbling floor under the player's box crumbles under it.
	void ReactToSurfaceType(NHashedString const& surfaceType, NCollisionResult const& result) override;
	// On the ground "Jump", "DownThrust" and "UpThrust" stop, "Walk" plays while moving (or walking in
	// through an entrance), "Crouch" and "LookUp" follow the posture; in the air "Jump" plays and the rest
	// stays. Nothing while climbing or without spatial, animation, climb and physics components.
	void UpdateAnims(float dt) override;
	static void OnJump(NEntity* entity, int jumps);
	static void OnUnground(NEntity* entity);
	static void OnWallHug(NEntity* entity, NCollisionResult const& result);
	// False on a NoClimb or VoidSolid tile; true on anything else.
	static bool CanWallHug(NEntity* entity, NCollisionResult const& result);
	// True on a Ledge or Ladder tile; on an entity, its collision component's shallow-ledge setting.
	static bool CanDownJump(NEntity* entity, NCollisionResult const& result);
	// While climbing.
	static bool PreserveGroundSpeed(NEntity* entity);
	static bool IgnoreShallowLedges(NEntity* entity);
	// Holding "JumpDown" over a ladder top mounts it; otherwise "Jump" stops, "Land" plays and any
	// ladder is let go.
	static void OnLand(NEntity* entity, NCollisionResult const& result, bool flag);
	// The follow camera catches up and the room-exit test runs: being carried over an edge changes rooms.
	static void OnBaseMoved(NEntity* rider, NEntity* base);

	// ---- Damage, death and dialogs (Player_Damage.cpp) ----

	// Health and shield used up and the hurt state dying (the resolved health component); false without.
	bool IsDying();
	// Dying, transitioning, an intro or a staging sequence, or a menu open.
	bool IsIndisposed() override;
	// Kills the player with a hit of type from instigator (which becomes its causer) unless it is dying
	// already; "InstaKill" and "Respawn" pass invulnerability. Ends a running demo playback.
	void Die(NHandle instigator, NHashedString type);
	// Opens "Status.ndd"'s dialog tree in the player's own dialog box.
	void ShowStatusScreen();
	// A titled enemy (or a projectile whose handler is one) that hurt the player becomes its target.
	static void OnHealthDamaged(NEntity* entity, NHandle instigator, float amount, bool viaWeakPoint,
	                            NHashedString type);
	// The room music stops for good and the death fanfare plays ("DeathFanfareTune" from "sickle.nm2").
	static void OnHealthDepleted(NEntity* entity, NHandle instigator, float amount, bool viaWeakPoint,
	                             NHashedString type);
	// Motion and knockback stop and the death card starts.
	static void OnDied(NEntity* entity, NHandle instigator);
	// The health component's verdict, or true for "Respawn" and "InstaKill".
	static bool OverrideCanCauseDamage(NEntity* entity, NHandle instigator, bool verdict, bool viaWeakPoint,
	                                   NHashedString type);
	// Nothing.
	static void OnDialogClosed(NEntity* entity);

	// The game's entity-table row: "Player".
	static const NEntityTableRow CreationRow;
};
