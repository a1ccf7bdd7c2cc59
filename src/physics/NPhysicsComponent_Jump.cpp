// Jumping, leaving the ground, landing and the grounding probes of the physics component.
#include "physics/NPhysicsComponent.h"

#include <cmath>

#include "core/NEntity.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsClock.h"
#include "physics/NSpatialComponent.h"

namespace
{
NVec3 Vertical(const NVec3& v)
{
	return Projection(v, NPhysicsGlobals::WorldUp);
}

// The basing component of the entity that owns the contact's primitive, or null.
NBasingComponent* BasingOfContact(const NCollisionResult& contact)
{
	NEntity* entity = Resolve<NEntity>(contact.HitPrimitive.Get());
	return entity != nullptr ? entity->GetComponent<NBasingComponent>() : nullptr;
}
} // namespace

// Counts stored jumps only. Function3_PrepareIntegration makes the real decision: it also admits
// wall jumps and ledge-grace jumps, and it applies the cooldown.
bool NPhysicsComponent::CanJump()
{
	return JumpsRemaining > 0;
}

// Sets the take-off velocity and the timers. The jump itself is subtracted from JumpsRemaining in
// DoJump_Inner, so the count read here still includes the jump being made.
void NPhysicsComponent::DoJump_Outer()
{
	const bool ledgeGrace = GracePeriods[GP_LedgeJump] > 0.0f;
	bDoGraceJumpNextTick = false;
	// Clearing the buffer keeps this press from firing a second jump at the next landing. The
	// cooldown then holds off further presses for 0.1 seconds unless a landing resets it.
	GracePeriods[GP_JumpBuffer] = -1.0f;
	GracePeriods[GP_JumpCooldown] = 0.1f;
	if (ledgeGrace)
	{
		// The jump spent by walking off the ledge is given back.
		GracePeriods[GP_LedgeJump] = -1.0f;
		// With MaxJumps 2, walking off the ledge left 1. This restores 2, so the index below is 0
		// and the jump counts as the first one, not as an air jump.
		JumpsRemaining += 1;
	}
	const int index = MaxJumps - JumpsRemaining;
	InitJumpConstants(index);

	NBasingComponent* basing = Resolve<NBasingComponent>(this);
	if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(this))
	{
		NVec3& velocity = spatial->Game_Curr.Velocity;
		// The vertical speed is replaced, not added to, so a jump made while falling takes off as
		// fast as one made from rest. The lateral part is kept.
		velocity = (velocity - Vertical(velocity)) + NPhysicsGlobals::WorldUp * THIS_JUMP_UP;
		if (basing != nullptr && basing->Base != nullptr)
		{
			NBasingComponent* baseBasing = basing->Base->GetComponent<NBasingComponent>();
			NSpatialComponent* baseSpatial = basing->Base->GetComponent<NSpatialComponent>();
			if (baseBasing != nullptr && baseSpatial != nullptr && baseBasing->Impart > 0.0f)
			{
				// Only a rising base passes on speed; a sinking one must not weaken the jump. A
				// base rising at 4 with Impart 0.5 adds 2.
				const NVec3 rise = Vertical(baseSpatial->Game_Curr.Velocity);
				if (rise.dot(NPhysicsGlobals::WorldUp) > 0.0f)
					velocity += rise * baseBasing->Impart;
			}
		}
		// Runs after the vertical speed is settled, because it keeps that part and replaces the
		// whole lateral velocity with the push off the wall. WallJumpForceTime lets
		// Function4_CommitUpkeep hold the push for a while.
		if ((bWallHugging || GracePeriods[GP_WallJump] > 0.0f) && bCanWallJump)
		{
			GracePeriods[GP_WallJump] = -1.0f;
			velocity = Vertical(velocity) + WallJumpNormal * WALLJUMP_VELOCITY;
			WallJumpForceTime = WALLJUMP_FORCE_DURATION;
		}
	}

	// An airborne jump without a base is spent at once. A jump from plain ground is not spent
	// here, because PostMove calls DoJump_Inner when the move ends off the ground, and doing both
	// would cost two jumps.
	if (basing != nullptr && basing->Base != nullptr)
		basing->TryUnbase(false);
	else if (!bGrounded)
		DoJump_Inner();
	dOnJump(Owner, index);
}

// Spends one jump, whether the entity jumped or just walked off. A full count means it is leaving
// the ground, so the leave events run in that case only; later air jumps just lower the count.
void NPhysicsComponent::DoJump_Inner()
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (spatial != nullptr && spatial->Game_Curr.Velocity.dot(NPhysicsGlobals::WorldUp) <= 0.0f &&
	    MyConstants.bHasAirFriction && !(std::fabs(MyConstants.AirFriction) > 0.001f))
	{
		// Walking off a ledge with zero air friction drops straight down.
		KillInertia();
	}
	bEffectsReady_Land = true;
	if (JumpsRemaining == MaxJumps)
	{
		// Speed that does not point away from the ground means a walk off the edge, not a jump, so
		// the ledge grace opens. For 0.1 seconds a press still counts as a ground jump.
		if (spatial != nullptr && spatial->Game_Curr.Velocity.dot(GroundNormal) <= 0.0f)
			GracePeriods[GP_LedgeJump] = 0.1f;
		NBasingComponent* basing = Resolve<NBasingComponent>(this);
		if (basing != nullptr && basing->Base != nullptr)
			basing->TryUnbase(false);
		static const NHashedString OnUnground("OnUnground", false);
		RunEvent(OnUnground, GetHandle(), NHandle());
		dOnUnground(Owner);
	}
	JumpsRemaining -= 1;
}

// Handles a contact from the move or from a probe. A steep one only marks sliding, a walkable one
// grounds the entity, and the landing events follow only if it was not grounded before the move.
void NPhysicsComponent::Land(const NCollisionResult& contact)
{
	const NVec3& up = NPhysicsGlobals::WorldUp;
	NBasingComponent* contactBasing = BasingOfContact(contact);
	NBasingComponent* basing = Resolve<NBasingComponent>(this);
	// Touching something that is not the current base ends the attachment. Contact with the base
	// itself must keep it.
	if (basing != nullptr && basing->Base != nullptr &&
	    (contactBasing == nullptr || contactBasing->Owner != basing->Base))
		basing->TryUnbase(false);

	bEffHasGroundFriction = MyConstants.bHasGroundFriction;
	if (bEffHasGroundFriction)
		EffGroundFriction = MyConstants.GroundFriction;
	// Friction on the touched feature wins over the entity's own constant, and it applies even
	// when the entity has no ground friction set.
	if (contact.Feature.bHasFriction)
	{
		EffGroundFriction = contact.Feature.Friction;
		bEffHasGroundFriction = true;
	}

	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	const NVec3 normal = contact.RawNormal;
	// For a unit normal, 0.5 is the cosine of 60 degrees. The early return leaves bGrounded, the
	// jump count and the grace timers as they were.
	if (normal.dot(up) < 0.5f)
	{
		// Too steep to stand on: never grounds.
		bSliding = true;
		if (dOnSlide.Functions.Count > 0)
		{
			const bool effects =
			    bEffectsReady_Slide && spatial != nullptr && spatial->Game_Curr.Velocity.dot(up) < EFFECTS_THRESHOLD;
			dOnSlide(Owner, contact, effects);
		}
		// Slide effects play once; the flag is armed again by a real landing further down.
		bEffectsReady_Slide = false;
		return;
	}

	bSliding = false;
	GroundNormal = normal;
	bGrounded = true;
	if (CanDownJump(contact))
		bCanDownJump = true;

	// Still on the ground from the previous move, so no landing events. The count is refilled if a
	// jump was spent but the entity did not get away.
	if (bOldGrounded)
	{
		if (JumpsRemaining < MaxJumps)
		{
			JumpsRemaining = MaxJumps;
			GravityAlpha = 1.0f;
		}
		return;
	}

	// A press made shortly before touchdown is turned into a jump the next time
	// Function3_PrepareIntegration runs.
	const bool buffered = GracePeriods[GP_JumpBuffer] > 0.0f;
	GracePeriods[GP_LedgeJump] = -1.0f;
	GracePeriods[GP_JumpCooldown] = -1.0f;
	if (buffered)
		bDoGraceJumpNextTick = true;

	const NVec3 startVelocity = spatial != nullptr ? spatial->Game_Prev.Velocity : NVec3();
	// Hard falls and full-length jumps play landing effects.
	bool effects = startVelocity.dot(up) < EFFECTS_THRESHOLD;
	// The start time is set to -1 on landing, so the check for a positive value keeps a plain fall
	// from being measured as a long jump.
	if (THIS_JUMP_START_TIME > 0.0f && NPhysicsClock::GameTime() - THIS_JUMP_START_TIME >= CANON_JUMP_TIME)
		effects = true;

	static const NHashedString OnLand("OnLand", false);
	RunEvent(OnLand, GetHandle(), ::GetHandle(contactBasing));
	// bEffectsReady_Land is set in DoJump_Inner, so effects need a real departure as well as a
	// hard or long enough fall.
	dOnLand(Owner, contact, bEffectsReady_Land && effects);

	bEffectsReady_Land = false;
	bEffectsReady_Slide = true;
	THIS_JUMP_START_TIME = -1.0f;
	GravityAlpha = 1.0f;
	JumpsRemaining = MaxJumps;

	if (!bSuppressPhysics && spatial != nullptr)
	{
		const NVec3 lateral = startVelocity - Vertical(startVelocity);
		// A straight vertical landing ends exactly on the contact.
		if (lateral.lengthSquared() < 0.001f)
			spatial->Game_Curr.Position = contact.Position;
	}
}

// Acts only when the entity was grounded before the move and nothing grounded it during the move.
// It first tries to snap back down to the ground, and failing that treats the entity as having
// left it.
void NPhysicsComponent::PostMove()
{
	if (!bOldGrounded || bGrounded)
		return;
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	NCollisionComponent* collision = Resolve<NCollisionComponent>(this);
	NCollisionInterface* primitive = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	// Function2_ApplyMoveAttempt sets the ignore flag on a jump press, so that the probe does not
	// pull the jump straight back to the floor.
	if (bStickyWalking && !bIgnoreStickyWalkingThisTick && spatial != nullptr && primitive != nullptr)
	{
		NCollisionSpace* space = NCollisionSpace::GetInstance();
		const float length = space->SkinWidth * (bSliding ? StickyWalkingScalar : 1.0f);
		const NVec3 from = spatial->Game_Curr.Position;
		const NVec3 to = from - NPhysicsGlobals::WorldUp * length;
		ProbeResults.setNoShrink(true);
		// ProbeResults is shared with TryGround and must be emptied before each sweep, or old
		// contacts could be read.
		ProbeResults.setSize(0);
		const uint32_t flags = 2u;
		const uint32_t mask = 0xffffffffu;
		const bool missed = space->Sweep(ProbeResults, primitive, from, to, flags, mask);
		bool landed = false;
		if (!missed && ProbeResults.Count > 1)
		{
			for (uint32_t i = 0; i + 1 < ProbeResults.Count && !bGrounded; ++i)
			{
				// Copied out of the shared buffer, so the reference given to Land does not point
				// into it.
				const NCollisionResult result = ProbeResults.Data[i];
				NCollisionInterface* other = Resolve<NCollisionInterface>(result.HitPrimitive.Get());
				if (other == nullptr || !other->BlocksOtherResult(primitive, result) ||
				    !(result.RawNormal.dot(NPhysicsGlobals::WorldUp) > 0.0f))
					continue;
				spatial->Game_Curr.Position = result.Position;
				Land(result);
				landed = true;
			}
		}
		if (landed)
			return;
	}
	DoJump_Inner();
}

// Lifts the entity by raise, then sweeps down by reach from there. With raise 2 and reach 10 the
// sweep ends 8 below the starting position. Without a primitive or a hit, the lift is undone.
void NPhysicsComponent::TryGround(float raise, float reach)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	NCollisionComponent* collision = Resolve<NCollisionComponent>(this);
	if (spatial == nullptr || collision == nullptr)
		return;
	const NVec3& up = NPhysicsGlobals::WorldUp;
	spatial->Game_Curr.Position += up * raise;
	NCollisionInterface* primitive = collision->GetActivePrimitive();
	if (primitive == nullptr)
	{
		spatial->Game_Curr.Position -= up * raise;
		spatial->Init();
		return;
	}
	const NVec3 from = spatial->Game_Curr.Position;
	ProbeResults.setNoShrink(true);
	ProbeResults.setSize(0);
	const uint32_t flags = 0u;
	const uint32_t mask = collision->SweepFilter;
	const bool missed =
	    NCollisionSpace::GetInstance()->Sweep(ProbeResults, primitive, from, from - up * reach, flags, mask);
	if (missed || ProbeResults.Count == 0)
	{
		spatial->Game_Curr.Position -= up * raise;
		spatial->Init();
		return;
	}
	const NCollisionResult first = ProbeResults.Data[0];
	spatial->Game_Curr.Position = first.Position;
	OnSpawn(false);
	Land(first);
	// Replaces the velocity with a full-speed fall, except for bouncing entities, which keep
	// theirs.
	if (collision->GetDefaultCollisionResponse() != CollisionResponse_Bounce)
		spatial->Game_Curr.Velocity = -up * TERMINAL_VELOCITY;
	Function3_PrepareIntegration(NVec3(), false, false);
	static const NHashedString OnSpawnGrounded("OnSpawnGrounded", false);
	RunEvent(OnSpawnGrounded, ::GetHandle(Owner), first.HitPrimitive);
	spatial->Init();
}

// Maps vertical speed to an animation frame. With 8 frames, rising at CANON_JUMP_UP gives 0, the
// top of the arc gives 4, and falling at that same speed gives 8, clamped to 7.
int NPhysicsComponent::GetJumpFrameNum(int frameCount)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (spatial == nullptr)
		return 0;
	const float s = -spatial->Game_Curr.Velocity.dot(NPhysicsGlobals::WorldUp) / CANON_JUMP_UP;
	const float scaled = (s + 1.0f) * 0.5f * static_cast<float>(frameCount);
	// A zero take-off speed gives a quotient that is not a number (or infinite): frame 0.
	if (!(scaled > 0.0f))
		return 0;
	// The comparison comes before the cast because converting a float too large for an int is
	// undefined.
	int frame = scaled >= static_cast<float>(frameCount) ? frameCount : static_cast<int>(scaled);
	if (frame > frameCount - 1)
		frame = frameCount - 1;
	return frame < 0 ? 0 : frame;
}
