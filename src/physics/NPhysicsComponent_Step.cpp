// The fixed-step functions of the physics component, the inertia bank and the swept-move hooks
// other than landing.
#include "physics/NPhysicsComponent.h"

#include <cmath>

#include "core/NEntity.h"
#include "entity/NDataComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsHealthHost.h"
#include "physics/NSpatialComponent.h"

namespace
{
NVec3 Vertical(const NVec3& v)
{
	return Projection(v, NPhysicsGlobals::WorldUp);
}

NVec3 Lateral(const NVec3& v)
{
	return v - Vertical(v);
}

// 2 to the power of the named value of the entity's data component; 1 without it.
float ControlBonus(NDataComponent* data, const NHashedString& name)
{
	GenericData value;
	if (data == nullptr || !data->GetValue(name, value))
		return 1.0f;
	// A value of 1 doubles control, -1 halves it and 0 leaves it unchanged.
	return std::pow(2.0f, value.GetFloat());
}

// Zero air friction: a value that is not a number counts as zero.
bool HasZeroAirFriction(const NPhysicsConstants& set)
{
	return set.bHasAirFriction && !(std::fabs(set.AirFriction) > 0.001f);
}
} // namespace

// Fixes the gravity blend once per jump, at the moment the button is let go. Holding past
// CANON_JUMP_TIME also sets bReleasedJump, so a later release no longer changes gravity.
void NPhysicsComponent::Function1_GravityUpkeep(bool jumpHeld)
{
	const float time = NPhysicsClock::GameTime();
	if (jumpHeld)
	{
		if (time - THIS_JUMP_START_TIME > CANON_JUMP_TIME)
			bReleasedJump = true;
		return;
	}
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (spatial == nullptr || bReleasedJump)
		return;
	bReleasedJump = true;
	// Released below the short height: short gravity; above the full height: full gravity.
	const float climbed = THIS_JUMP_START_HEIGHT - spatial->Game_Curr.Position.y;
	// Height grows as y falls, hence start minus current above. With a short height of 1 and a
	// full height of 3, releasing at 2 gives 0.5. The negated test below also sends a result that
	// is not a number to 0.
	float alpha = (climbed - THIS_JUMP_HEIGHT_SHORT) / (THIS_JUMP_HEIGHT - THIS_JUMP_HEIGHT_SHORT);
	if (!(alpha > 0.0f))
		alpha = 0.0f;
	else if (alpha > 1.0f)
		alpha = 1.0f;
	GravityAlpha = alpha;
}

// Blends short and full gravity by GravityAlpha, then strengthens the result while falling.
// Function3_PrepareIntegration stores it as the acceleration.
NVec3 NPhysicsComponent::GetEffectiveGravity()
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (spatial == nullptr)
		return NVec3();
	float gravity = CANON_GRAV_DOWN_SHORT + GravityAlpha * (CANON_GRAV_DOWN - CANON_GRAV_DOWN_SHORT);
	if (spatial->Game_Curr.Velocity.dot(NPhysicsGlobals::WorldUp) < 0.0f)
		gravity *= CANON_GRAV_FASTFALL_MULT;
	return -NPhysicsGlobals::WorldUp * gravity;
}

// Turns the input into a velocity for this step. It updates the inertia bank, picks the collision
// response, and then sets the velocity by ground or air rules.
void NPhysicsComponent::Function2_ApplyMoveAttempt(const NVec3& moveAttempt, bool jumpPressed, bool jumpHeld,
                                                   bool downJump, float dt, bool climbing)
{
	const bool noPhysics = climbing || bSuppressPhysics;

	DownJumpTime = std::fmax(DownJumpTime - dt, 0.0f);
	// Opens a 0.1 second window in which IgnoreShallowLedges returns true. Land grants
	// bCanDownJump and PreMove clears it, so the last move must have touched a suitable surface.
	if (downJump && bCanDownJump)
		DownJumpTime = 0.1f;

	NDataComponent* data = Resolve<NDataComponent>(this);
	static const NHashedString GroundControlBonus("GroundControlBonus", false);
	static const NHashedString AirControlBonus("AirControlBonus", false);
	const float groundBonus = ControlBonus(data, GroundControlBonus);
	const float airBonus = ControlBonus(data, AirControlBonus);

	// The bank must tick before the two lookups below, so that both include this step's input.
	TickInertia(dt, moveAttempt);
	// The bonus scales friction, not speed. Higher friction selects a tap that follows the input
	// faster.
	const NVec3 groundAttempt = GetInertialMoveAttempt(groundBonus * EffGroundFriction, moveAttempt);
	const NVec3 airAttempt = GetInertialMoveAttempt(airBonus * MyConstants.AirFriction, moveAttempt);

	// Stored inertia counts as movement too; otherwise an entity still coasting after the input
	// ends would get the Stop response.
	bool hasMove = moveAttempt.lengthSquared() > 0.0f;
	if (!hasMove)
		hasMove = bGrounded ? groundAttempt.lengthSquared() > 0.0f : airAttempt.lengthSquared() > 0.0f;

	bool sticky = false;
	// Sticky means standing on walkable ground with no jump pressed. It also lets PostMove probe
	// downward again.
	if (bGrounded && !jumpPressed && GroundNormal.dot(NPhysicsGlobals::WorldUp) >= 0.5f)
	{
		sticky = true;
		bIgnoreStickyWalkingThisTick = false;
	}
	else
		bIgnoreStickyWalkingThisTick = jumpPressed;

	if (NCollisionComponent* collision = Resolve<NCollisionComponent>(this))
	{
		// Standing still on walkable ground does not slide down slopes.
		if (sticky && !hasMove)
			collision->SetCollisionResponse(CollisionResponse_Stop);
		else if (jumpPressed || jumpHeld || bSliding)
			collision->SetCollisionResponse(CollisionResponse_Redirect);
		else
			collision->SetCollisionResponse(collision->GetDefaultCollisionResponse());
	}

	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (spatial == nullptr)
		return;
	NVec3& velocity = spatial->Game_Curr.Velocity;
	const float speed = MOVEMENT_SPEED;
	// Measured before the velocity is rewritten below, so it holds the speed that came into this
	// step.
	LATERAL_SPEED = Lateral(velocity).length();
	const bool onStickyGround = bGrounded && sticky;
	bool friction = false;
	if (!noPhysics)
		friction =
		    onStickyGround ? (MyConstants.bHasGroundFriction || bEffHasGroundFriction) : MyConstants.bHasAirFriction;
	if (onStickyGround)
	{
		// On the ground the whole velocity is replaced, so leftover fall speed does not build up.
		velocity = friction ? groundAttempt * speed : moveAttempt * speed;
		return;
	}
	const NVec3 desired = friction ? airAttempt * speed : moveAttempt * speed;
	// Without physics the input drives the vertical axis as well, as climbing needs. Otherwise the
	// vertical speed is kept, so jumps and gravity carry on.
	if (noPhysics)
		velocity = desired;
	else
		velocity = Lateral(desired) + Vertical(velocity);
}

// Picks the response from the bounce count: positive bounces, zero stops, and negative bounces for
// as long as the entity is fast enough. The count is not lowered here.
void NPhysicsComponent::Function2_NonSentient()
{
	NCollisionComponent* collision = Resolve<NCollisionComponent>(this);
	if (collision == nullptr)
		return;
	const CollisionResponse standard = collision->GetDefaultCollisionResponse();
	if (standard == CollisionResponse_Penetrate)
	{
		collision->SetCollisionResponse(standard);
		return;
	}
	CollisionResponse response = CollisionResponse_Stop;
	if (BouncesRemaining > 0)
		response = CollisionResponse_Bounce;
	else if (BouncesRemaining < 0)
	{
		NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
		const float speedSquared = spatial != nullptr ? spatial->Game_Curr.Velocity.lengthSquared() : 0.0f;
		// Squares are compared to avoid a root: a threshold of 3 needs a squared speed above 9. A
		// threshold of zero or less bounces at any speed.
		if (BounceThreshold <= 0.0f || speedSquared > BounceThreshold * BounceThreshold)
			response = CollisionResponse_Bounce;
	}
	collision->SetCollisionResponse(response);
}

// Each tap follows the lateral input at its own friction, so the bank holds slow and fast
// responses to the same input side by side. GetInertialMoveAttempt reads between them.
void NPhysicsComponent::TickInertia(float dt, const NVec3& moveAttempt)
{
	const NVec3 lateral = Lateral(moveAttempt);
	if (lateral.length() < 0.0001f)
	{
		// No lateral input: taps that have nearly decayed come to rest.
		for (uint32_t i = 0; i < ReferenceInertia.Count; ++i)
		{
			if (ReferenceInertia.Data[i].MoveAttempt.length() < 0.05f)
				ReferenceInertia.Data[i].MoveAttempt = NVec3();
		}
	}
	for (uint32_t i = 0; i < ReferenceInertia.Count; ++i)
	{
		NReferenceInertia& tap = ReferenceInertia.Data[i];
		// The share of the gap closed this step: dt 0.1 with friction 5 closes half. Capping at 1
		// stops a large step from overshooting the input.
		float a = dt * tap.Friction;
		if (!(a > 0.0f))
			a = 0.0f;
		else if (a >= 1.0f)
			a = 1.0f;
		tap.MoveAttempt += (lateral - tap.MoveAttempt) * a;
	}
	// With zero air friction the zero tap holds the lateral attempt of the last grounded step.
	if (HasZeroAirFriction(MyConstants) && ReferenceInertia.Count > 0)
	{
		// In the air the tap is left alone, which preserves the take-off momentum, unless a bound
		// dPreserveGroundSpeed callback asks for the update.
		if (bGrounded || (dPreserveGroundSpeed.Functions.Count > 0 && dPreserveGroundSpeed(Owner)))
			ReferenceInertia.Data[0].MoveAttempt = lateral;
	}
}

// Clears the stored motion but keeps the taps and their frictions, so inertia builds up again from
// later input.
void NPhysicsComponent::KillInertia()
{
	for (uint32_t i = 0; i < ReferenceInertia.Count; ++i)
		ReferenceInertia.Data[i].MoveAttempt = NVec3();
}

// Looks up the lateral attempt for a friction between two taps; the taps must be sorted by rising
// friction. The vertical input is added unsmoothed.
NVec3 NPhysicsComponent::GetInertialMoveAttempt(float friction, const NVec3& moveAttempt)
{
	NVec3 result;
	const uint32_t n = ReferenceInertia.Count;
	bool found = false;
	for (uint32_t j = 0; j + 1 < n; ++j)
	{
		const NReferenceInertia& low = ReferenceInertia.Data[j];
		const NReferenceInertia& high = ReferenceInertia.Data[j + 1];
		// The upper bound is strict, so the divisor is never zero. With taps at 4 and 8, friction
		// 5 gives r 0.25, a quarter of the way to the faster tap.
		if (low.Friction <= friction && friction < high.Friction)
		{
			const float r = (friction - low.Friction) / (high.Friction - low.Friction);
			result = low.MoveAttempt + (high.MoveAttempt - low.MoveAttempt) * r;
			found = true;
			break;
		}
	}
	// Friction outside the range of the bank uses the nearest end tap. With fewer than two taps
	// the lateral part stays zero.
	if (!found && n > 1 && friction > 0.0f)
	{
		if (friction < ReferenceInertia.Data[0].Friction)
			result = ReferenceInertia.Data[0].MoveAttempt;
		else if (friction >= ReferenceInertia.Data[n - 1].Friction)
			result = ReferenceInertia.Data[n - 1].MoveAttempt;
	}
	return result + Vertical(moveAttempt);
}

// Starts a pressed or buffered jump if one is allowed, then sets the acceleration for
// Function5_Integrate.
void NPhysicsComponent::Function3_PrepareIntegration(const NVec3& moveAttempt, bool jumpPressed, bool climbing)
{
	const bool noPhysics = climbing || bSuppressPhysics;
	const bool ledgeGrace = GracePeriods[GP_LedgeJump] > 0.0f;
	if (jumpPressed || bDoGraceJumpNextTick)
	{
		bool mayJump = false;
		if ((bWallHugging || GracePeriods[GP_WallJump] > 0.0f) && bCanWallJump)
		{
			// Refilling first allows a wall jump even when no jumps are left.
			JumpsRemaining = MaxJumps;
			mayJump = true;
		}
		else
			mayJump = JumpsRemaining > 0 || ledgeGrace;

		// A jump queued by Land skips the cooldown. A press that fails this test is remembered for
		// 0.1 seconds, so landing within that time still produces the jump.
		if (mayJump && (GracePeriods[GP_JumpCooldown] <= 0.0f || bDoGraceJumpNextTick))
		{
			// The jump keeps the current input as its momentum.
			if (HasZeroAirFriction(MyConstants) && ReferenceInertia.Count > 0)
				ReferenceInertia.Data[0].MoveAttempt = Lateral(moveAttempt);
			DoJump_Outer();
		}
		else
			GracePeriods[GP_JumpBuffer] = 0.1f;
	}
	// Set after the jump, because gravity depends on the sign of the vertical speed: a fresh jump
	// must not get the falling multiplier.
	if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(this))
		spatial->Game_Curr.Acceleration = noPhysics ? NVec3() : GetEffectiveGravity();
}

void NPhysicsComponent::Function4_CommitUpkeep(float dt)
{
	if (!(WallJumpForceTime > 0.0f))
		return;
	WallJumpForceTime -= dt;
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (spatial == nullptr)
		return;
	// The lateral velocity is pulled toward the push with a weight falling linearly to 0.
	NVec3& velocity = spatial->Game_Curr.Velocity;
	// The timer has already been lowered, so with a duration of 0.2 and steps of 0.05 the weights
	// are 0.75, 0.5, 0.25 and 0.
	const float a = WallJumpForceTime / WALLJUMP_FORCE_DURATION;
	NVec3 lateral = Lateral(velocity);
	lateral += (WallJumpNormal * WALLJUMP_VELOCITY - lateral) * a;
	velocity = lateral + Vertical(velocity);
}

void NPhysicsComponent::Function5_Integrate(float dt)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (spatial == nullptr)
		return;
	NBasingComponent* basing = Resolve<NBasingComponent>(this);
	// A hard-attached entity is not integrated at all, while a suppressed one below still goes
	// through Integrate with a zero step.
	if (basing != nullptr && basing->Base != nullptr && basing->bHardAttached)
		return;
	if (NPhysicsHealthHost::CallSuppressesMotion(Owner) || bSuppressPhysics)
		dt = 0.0f;
	spatial->Integrate(dt);
}

// Limits falling speed only; rising and lateral speed are untouched. A limit of zero or less turns
// it off.
void NPhysicsComponent::Function6_ApplyTerminalVelocity()
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (spatial == nullptr || bSuppressTerminalVelocity || TERMINAL_VELOCITY <= 0.0f)
		return;
	float limit = TERMINAL_VELOCITY;
	// Hugging a jumpable wall slows the fall to a fifth, so a limit of 40 becomes 8.
	if (bWallHugging && bCanWallJump)
		limit *= 0.2f;
	NVec3& velocity = spatial->Game_Curr.Velocity;
	const float s = velocity.dot(NPhysicsGlobals::WorldUp);
	if (s < -limit)
	{
		const NVec3 vertical = Vertical(velocity);
		// At -50 with a limit of 40 the factor is 0.8, which brings the vertical speed to exactly
		// -40.
		velocity = (velocity - vertical) + vertical * (-limit / s);
	}
}

// Timers count as running while above zero. Stopping at -1 keeps idle ones from drifting ever
// lower.
void NPhysicsComponent::Function7_TickGracePeriods(float dt)
{
	for (float& timer : GracePeriods)
		timer = std::fmax(timer - dt, -1.0f);
}

// Keeps the entity on the wall for up to 0.15 seconds after the input stops pushing into it, by
// overwriting lateral. This leaves time to turn away and still wall jump.
void NPhysicsComponent::UpdateMoveAttemptForWallSliding(float& lateral, float dt)
{
	if (!bWallHugging || !bCanWallJump)
		return;
	const float n = WallHugNormal.x;
	// The input pushes into the wall when its sign is opposite to the wall normal's x: moving
	// right against a wall on the right, whose normal points left.
	if ((lateral > 0.0f && n < 0.0f) || (lateral < 0.0f && n > 0.0f))
		WallGripTimer = 0.15f;
	else if (WallGripTimer > 0.0f)
	{
		WallGripTimer -= dt;
		lateral = -n;
	}
}

void NPhysicsComponent::SetGracePeriod(int kind, float seconds)
{
	// The unsigned cast turns a negative kind into a huge number, so one comparison rejects both
	// ends of the range.
	if (static_cast<unsigned>(kind) < static_cast<unsigned>(GP_Count))
		GracePeriods[kind] = seconds;
}

// Must run before the move. It saves the last contact state and clears the current one, which Land
// and HitWall then set again. PostMove and the override hooks rely on the saved values.
void NPhysicsComponent::PreMove()
{
	bCanDownJump = false;
	bOldGrounded = bGrounded;
	bGrounded = false;
	bOldWallHugging = bWallHugging;
	bWallHugging = false;
	WallHugNormal = NVec3();
}

// On the ground a wall just stops the motion. In the air it may start a hug, which readies a wall
// jump if those are enabled.
void NPhysicsComponent::HitWall(const NCollisionResult& contact)
{
	static const NHashedString OnHitWall("OnHitWall", false);
	RunEvent(OnHitWall, GetHandle(), NHandle());
	dOnHitWall(Owner, contact);
	if (bGrounded)
	{
		KillInertia();
		NPhysicsHealthHost::CallKillKnockback(Owner, contact);
		return;
	}
	if (!CanHugWall(contact))
		return;
	bWallHugging = true;
	WallHugNormal = contact.RawNormal;
	if (!bCanWallJump)
		return;
	// Touching a wall guarantees all but the first jump: with MaxJumps 3 and none left, the count
	// becomes 2. A higher count is not reduced.
	if (JumpsRemaining < MaxJumps - 1)
		JumpsRemaining = MaxJumps - 1;
	// Flattened and normalized, so a leaning wall pushes sideways at full strength. PreMove does
	// not clear it, so it still serves the 0.15 second grace after leaving the wall.
	WallJumpNormal = Normalize(Lateral(contact.RawNormal));
	GracePeriods[GP_WallJump] = 0.15f;
	GravityAlpha = 1.0f;
	// Reported only on the move that starts the hug, not on each move along the wall.
	if (!bOldWallHugging)
		dOnWallHug(Owner, contact);
}

// Walls can be hugged by default; only a bound callback can refuse.
bool NPhysicsComponent::CanHugWall(const NCollisionResult& contact)
{
	return dCanWallHug.Functions.Count == 0 || dCanWallHug(Owner, contact);
}

bool NPhysicsComponent::CanDownJump(const NCollisionResult& contact)
{
	return dCanDownJump.Functions.Count == 0 || dCanDownJump(Owner, contact);
}

// Unlike the two checks above, the answer is no when nothing is bound and no down jump is active.
bool NPhysicsComponent::IgnoreShallowLedges()
{
	if (DownJumpTime > 0.0f)
		return true;
	return dIgnoreShallowLedges.Functions.Count > 0 && dIgnoreShallowLedges(Owner);
}

// Keeps a walking entity from being carried up steep slopes by making them act as upright walls.
// Only Normal changes; Land and HitWall read RawNormal and still see the true slope.
void NPhysicsComponent::OverrideCollisionResult(NCollisionResult& result)
{
	if (bSliding || !bOldGrounded)
		return;
	const NVec3& up = NPhysicsGlobals::WorldUp;
	if (!(result.Normal.dot(up) < 0.5f))
		return;
	// Steeper than 60 degrees: a vertical wall facing the same lateral way.
	const NVec3 across = Normalize(result.Normal.cross(up));
	// The two cross products leave just the lateral direction, so a normal of 0.96 sideways and
	// 0.28 up becomes 1 sideways. A straight ceiling has no such direction, and the check below is
	// there to keep its normal.
	const NVec3 wall = Normalize(up.cross(across));
	if (wall.lengthSquared() > 0.0f)
		result.Normal = wall;
}

// For a walking entity, the position pass of a slide gets no vertical share; the velocity pass is
// left alone.
void NPhysicsComponent::OverrideSlideAlphas(float&, float& vertical, bool velocityPass)
{
	if (!velocityPass && !bSliding && bOldGrounded)
		vertical = 0.0f;
}

// Refuses the collision only when this entity is the other party, both are rising and this one
// rises faster. Rising at 5 under a mover rising at 3 is refused; 3 against 5 is allowed.
bool NPhysicsComponent::AllowBasingCollision(NBasingComponent* mover, NBasingComponent* other, const NCollisionResult&)
{
	if (other == nullptr || other->Owner != Owner)
		return true;
	NSpatialComponent* own = Resolve<NSpatialComponent>(this);
	NSpatialComponent* moving = mover != nullptr ? Resolve<NSpatialComponent>(mover) : nullptr;
	if (own == nullptr || moving == nullptr)
		return true;
	const float ownRise = own->Game_Curr.Velocity.dot(NPhysicsGlobals::WorldUp);
	const float moverRise = moving->Game_Curr.Velocity.dot(NPhysicsGlobals::WorldUp);
	return !(ownRise > 0.0f && moverRise > 0.0f && ownRise > moverRise);
}
