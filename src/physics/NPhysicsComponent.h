#pragma once

#include <cstdint>

#include "core/NDelegate.h"
#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "physics/NCollisionResult.h"

class NBasingComponent;
class NEntity;

// One set of movement constants: a walking speed and a jump model. The jump kinematics are derived
// from the first height and the rise time when the set is made live.
class NPhysicsConstants
{
public:
	float FootSpeed = 0.0f;
	// Height of each successive jump; index 0 is the jump from the ground.
	NUtilVector<float> JumpHeights;
	// Rise time of the first jump to its apex, in seconds.
	float JumpTime = 0.0f;
	// Height of a jump released early, as a fraction of its full height.
	float ShortJumpScalar = 1.0f;
	// Landing and slide effects play below this fraction of the first take-off speed (falling).
	float EffectsThreshold = 0.0f;
	// The old form of the moving-jump bonus: a factor of the first height.
	float MovingJumpScalar_DEPREC = 1.0f;
	// Extra height of a jump taken at full lateral speed.
	float MovingJumpDelta = 0.0f;
	// Gravity factor while moving downward.
	float FastFallGravMult = 1.0f;
	bool bHasGroundFriction = false;
	float GroundFriction = 0.0f;
	bool bHasAirFriction = false;
	// 0 with bHasAirFriction keeps the take-off momentum in the air.
	float AirFriction = 0.0f;
	// For the owner's own movement code; unused here.
	float MovementThreshold = -1.0f;
};

// One tap of the inertia filter bank: a first-order follower of the lateral move attempt.
class NReferenceInertia
{
public:
	NVec3 MoveAttempt;
	// The tap's rate in 1/s, and its place on the friction axis.
	float Friction = 0.0f;
};

// The grace timers; each counts as running while above 0 and idles at -1.
enum EGracePeriod : int32_t
{
	GP_LedgeJump = 0,
	GP_JumpCooldown = 1,
	GP_JumpBuffer = 2,
	GP_WallJump = 3,
	GP_Count = 4,
};

// The platformer motion of one entity: gravity shaped by a jump model, ground and air control
// through an inertia filter, multi-jumps, wall hugging and wall jumps, down-jumps, landing and
// sliding, terminal velocity and bounces. Not tickable: the owning entity calls the Function1..7
// step functions every fixed step in their numbered order (1-3 in its calculation pass, 4-7 in its
// commit pass), and the spatial component calls PreMove, PostMove and the contact hooks around
// each swept move. Many fields are public state other components and scripts read and write.
// Main thread only.
class NPhysicsComponent : public NSerialComponent
{
	NRTTI_DECLARE(NPhysicsComponent, NSerialComponent)

public:
	// Initial values, then a default set made live (also as the home set) and a bank of one tap.
	explicit NPhysicsComponent(EEnforcement);
	~NPhysicsComponent() override = default;

	// ---- Constants and definitions ----

	// Makes the set live and derives the jump kinematics from it; alsoDefault makes it the home set.
	void InitConstants(const NPhysicsConstants& constants, bool alsoDefault);
	// Makes live a set of the given foot speed, count heights, rise time, short-jump scalar and
	// effects threshold (not as the home set).
	void InitConstants_DEPREC(float footSpeed, const float* heights, int count, float jumpTime, float shortJumpScalar,
	                          float effectsThreshold);
	// Makes the named set live (a name not yet known gets a default set).
	void InitNamedConstantsSet(NHashedString name, bool alsoDefault);
	// Prepares the jump of that index: its height, take-off speed, start height and time. Outside the
	// live set's heights or without a spatial component only the release state and gravity reset.
	void InitJumpConstants(int index);
	// Rebuilds the filter bank: the zero tap, then count taps from minFriction to maxFriction in a
	// geometric series (only when 0 < minFriction < maxFriction and count > 1).
	void InitRefInertia(float minFriction, float maxFriction, int count);

	// InitJumpConstants(0).
	void OnSetOwner() override;
	// Resets the ground state for a (re)spawn; airborne spends one jump. Stops the spatial component.
	void OnSpawn(bool airborne);
	// One initial grounding probe (raise 4, reach 12) unless suppressed or done before.
	void PostLoad(NHandle handle, bool bHadPackage) override;

	// Events; "Constants" sets, "Inertia", "Bounce", the suppress switches; then the saved values.
	// Saved derived values are restored as saved, not recomputed.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Physics".
	NHashedString GetSerialDataTag() override;
	// Every saved value as an EZ entry, in a fixed order.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// ---- The fixed step (calling order: 1, 2 or 2_NonSentient, 3; then 4, 5, 6, 7; virtual so tests can
	// record the owner's calls) ----

	// Settles the current jump's height when the button is released or the rise time has passed.
	virtual void Function1_GravityUpkeep(bool jumpHeld);
	// Ground and air control: the collision response and the velocity from the move attempt.
	virtual void Function2_ApplyMoveAttempt(const NVec3& moveAttempt, bool jumpPressed, bool jumpHeld, bool downJump,
	                                        float dt, bool climbing);
	// The response of an entity without a mover: penetrate kept, else bounce or stop.
	virtual void Function2_NonSentient();
	// Jumps (or buffers the press) and sets the spatial acceleration to the gravity in effect.
	virtual void Function3_PrepareIntegration(const NVec3& moveAttempt, bool jumpPressed, bool climbing);
	// Runs down the wall-jump push.
	virtual void Function4_CommitUpkeep(float dt);
	// Integrates the spatial component (with a zero step while motion is suppressed, here or by the
	// entity's health: NPhysicsHealthHost).
	virtual void Function5_Integrate(float dt);
	// Limits the fall speed.
	virtual void Function6_ApplyTerminalVelocity();
	// Counts the grace timers down, not below -1.
	virtual void Function7_TickGracePeriods(float dt);

	// The gravity vector now in effect; zero without a spatial component.
	NVec3 GetEffectiveGravity();
	void TickInertia(float dt, const NVec3& moveAttempt);
	// Every tap back to rest.
	void KillInertia();
	// The bank read at friction (interpolated between neighbouring taps) plus moveAttempt's vertical part.
	NVec3 GetInertialMoveAttempt(float friction, const NVec3& moveAttempt);
	// While hugging a wall: keeps the lateral attempt pressed into it for the grip time.
	void UpdateMoveAttemptForWallSliding(float& lateral, float dt);
	// Sets the timer of that kind (0 to 3); other kinds are ignored.
	void SetGracePeriod(int kind, float seconds);

	// ---- Swept-move hooks (virtual so tests can record them) ----

	// Before the swept move: the ground and wall state of the last move become the "old" state.
	virtual void PreMove();
	// After the swept move: leaving the ground probes for ground below (sticky walking) or ungrounds.
	virtual void PostMove();
	// A grounded, non-sliding entity treats contacts steeper than 60 degrees as vertical walls.
	virtual void OverrideCollisionResult(NCollisionResult& result);
	// A grounded, non-sliding entity's position pass does not slide vertically.
	virtual void OverrideSlideAlphas(float& horizontal, float& vertical, bool velocityPass);
	// A blocking contact facing up: ground (or a steep slide), with the landing on the first one.
	virtual void Land(const NCollisionResult& contact);
	// A blocking contact within 15 degrees of vertical.
	virtual void HitWall(const NCollisionResult& contact);
	// Asked on the entity hit: false when both rise and this one rises faster.
	virtual bool AllowBasingCollision(NBasingComponent* mover, NBasingComponent* other,
	                                  const NCollisionResult& contact);
	// True during a down-jump, else dIgnoreShallowLedges (false when empty).
	virtual bool IgnoreShallowLedges();
	bool CanHugWall(const NCollisionResult& contact);
	bool CanDownJump(const NCollisionResult& contact);

	// ---- Jumping and grounding ----

	bool CanJump();
	// Executes a jump now.
	void DoJump_Outer();
	// Consumes a jump; the first one since landing also ungrounds.
	void DoJump_Inner();
	// Grounding probe: raises the entity by raise, sweeps down reach; on a hit stands it there.
	void TryGround(float raise, float reach);
	// Frame of an n-frame jump animation for the current vertical speed (0 rising, n-1 falling).
	int GetJumpFrameNum(int frameCount);

	// The engine's creation-table row: "Physics", "Jump", "Gravity".
	static const NComponentTableRow CreationRow;

	// The query rows of the words that read the physics ("canmove", "grounded").
	static void AddQueryRows();
	// The action rows of the verbs that drive the physics ("initphysics", "rejump", "suppressphysics",
	// "setphysconsts", "rest").
	static void AddActionRows();

	NDelegate<VOID_TYPE, NEntity*, int> dOnJump;
	NDelegate<VOID_TYPE, NEntity*, NCollisionResult const&> dOnHitWall;
	NDelegate<VOID_TYPE, NEntity*, NCollisionResult const&, bool> dOnLand;
	NDelegate<VOID_TYPE, NEntity*, NCollisionResult const&, bool> dOnSlide;
	NDelegate<VOID_TYPE, NEntity*> dOnUnground;
	NDelegate<VOID_TYPE, NEntity*, NCollisionResult const&> dOnWallHug;
	// Empty: allowed.
	NDelegate<bool, NEntity*, NCollisionResult const&> dCanWallHug;
	NDelegate<bool, NEntity*, NCollisionResult const&> dCanDownJump;
	// Empty: false.
	NDelegate<bool, NEntity*> dPreserveGroundSpeed;
	NDelegate<bool, NEntity*> dIgnoreShallowLedges;

	// Bounces still damped: above 0 counts down, 0 damps none, below 0 damps every bounce.
	int32_t BouncesRemaining = 0;
	float BounceDampening = 1.0f;
	// With unlimited bounces: the speed below which the body stops bouncing.
	float BounceThreshold = 0.0f;
	NPhysicsConstants MyConstants;
	NPhysicsConstants DefConstants;
	NUtilMap<NPhysicsConstants, NHashedString> NamedConstants;
	NHashedString LiveSetName;
	bool bGrounded = false;
	bool bOldGrounded = false;
	bool bSliding = false;
	NVec3 GroundNormal;
	bool bWallHugging = false;
	bool bOldWallHugging = false;
	NVec3 WallHugNormal;
	float DownJumpTime = 0.0f;
	float WallGripTimer = 0.15f;
	int32_t MaxJumps = 1;
	int32_t JumpsRemaining = 1;
	// 0: short-jump gravity, 1: full gravity.
	float GravityAlpha = 1.0f;
	bool bCanWallJump = false;
	bool bCanDownJump = false;
	int32_t NUM_JUMPS = 0;
	float TERMINAL_VELOCITY = 0.0f;
	float MOVEMENT_SPEED = 0.0f;
	float THIS_JUMP_HEIGHT = 0.0f;
	float THIS_JUMP_UP = 0.0f;
	float THIS_JUMP_HEIGHT_SHORT = 0.0f;
	float THIS_JUMP_START_HEIGHT = 0.0f;
	// Game time at take-off; -1 when not jumping.
	float THIS_JUMP_START_TIME = -1.0f;
	float LATERAL_SPEED = 0.0f;
	bool bReleasedJump = false;
	float GracePeriods[GP_Count] = {-1.0f, -1.0f, -1.0f, -1.0f};
	NVec3 WallJumpNormal;
	float WallJumpForceTime = 0.0f;
	bool bDoGraceJumpNextTick = false;
	float MULTI_JUMP_HEIGHT_SUM = 0.0f;
	float SHORT_JUMP_SCALAR = 1.0f;
	float CANON_JUMP_TIME = 0.0f;
	float CANON_JUMP_HEIGHT = 0.0f;
	float CANON_JUMP_UP = 0.0f;
	float CANON_GRAV_DOWN = 0.0f;
	float CANON_GRAV_DOWN_SHORT = 0.0f;
	float CANON_MOVING_JUMP_DELTA = 0.0f;
	float CANON_GRAV_FASTFALL_MULT = 1.0f;
	bool bEffectsReady_Land = false;
	bool bEffectsReady_Slide = false;
	float EFFECTS_THRESHOLD = 0.0f;
	float WALLJUMP_VELOCITY = 0.0f;
	float WALLJUMP_FORCE_DURATION = 0.4f;
	bool bStickyWalking = false;
	float StickyWalkingScalar = 1.0f;
	bool bIgnoreStickyWalkingThisTick = false;
	bool bPhysicsDisabled = false;
	bool bLastPhysicsDisabled = false;
	bool bAllowRejump = false;
	// Never empty: the zero tap first, then ascending friction.
	NUtilVector<NReferenceInertia> ReferenceInertia;
	bool bEffHasGroundFriction = false;
	float EffGroundFriction = 0.0f;
	// While set: no gravity, the velocity follows the attempt, no integration step, no contact hooks.
	bool bSuppressPhysics = false;
	bool bSuppressTerminalVelocity = false;
	bool bSkipInitialGrounding = false;

private:
	// The results of the sticky-walking and grounding probes, kept between calls.
	NUtilVector<NCollisionResult> ProbeResults;
};
