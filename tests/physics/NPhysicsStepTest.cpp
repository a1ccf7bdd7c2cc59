// The fixed-step functions of the physics component and its swept-move hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PhysicsBodySupport.h"
#include "entity/EntityTestSupport.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

using entitytest::Node;
using physicstest::PhysicsBlock;
using physicstest::PhysicsBody;
using physicstest::PlatformerTest;

namespace
{

class PhysicsStepTest : public PlatformerTest
{
};

TEST_F(PhysicsStepTest, EffectiveGravityBlendsAndFastFalls)
{
	PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f}));
	NPhysicsComponent* physics = body.Physics;
	physics->CANON_GRAV_DOWN = 700.0f;
	physics->CANON_GRAV_DOWN_SHORT = 1400.0f;
	physics->CANON_GRAV_FASTFALL_MULT = 2.0f;
	// Halfway between the two gravities: 0.5 * 700 + 0.5 * 1400 = 1050. The fast-fall factor of 2
	// then makes 2100 in the second check.
	physics->GravityAlpha = 0.5f;
	// Y grows downward, so -10 is a rise and the later +10 a fall. Only this sign changes between
	// the two checks, and it brings in the fast-fall factor.
	body.Body->Game_Curr.Velocity = NVec3(0.0f, -10.0f, 0.0f);
	NVec3 gravity = physics->GetEffectiveGravity();
	EXPECT_FLOAT_EQ(gravity.y, 1050.0f) << "rising: along -WorldUp, no fast-fall factor";
	EXPECT_FLOAT_EQ(gravity.x, 0.0f);
	body.Body->Game_Curr.Velocity = NVec3(0.0f, 10.0f, 0.0f);
	gravity = physics->GetEffectiveGravity();
	EXPECT_FLOAT_EQ(gravity.y, 2100.0f) << "moving down: times the fast-fall factor";
}

TEST_F(PhysicsStepTest, GroundAndAirControl)
{
	PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f}));
	NPhysicsComponent* physics = body.Physics;
	NVec3& velocity = body.Body->Game_Curr.Velocity;

	physics->bGrounded = true;
	physics->GroundNormal = NVec3(0.0f, -1.0f, 0.0f);
	velocity = NVec3(3.0f, 5.0f, 0.0f);
	// On the ground the old velocity (3, 5) is replaced, not added to: the unit input times the 60
	// given to PhysicsBlock makes x 60, and the 5 toward the floor is gone.
	physics->Function2_ApplyMoveAttempt(NVec3(1.0f, 0.0f, 0.0f), false, false, false, 1.0f / 60.0f, false);
	EXPECT_EQ(velocity.x, 60.0f) << "sticky ground: the whole velocity follows the input";
	EXPECT_EQ(velocity.y, 0.0f);
	EXPECT_EQ(velocity.z, 0.0f);

	physics->bGrounded = false;
	velocity = NVec3(0.0f, 40.0f, 0.0f);
	physics->Function2_ApplyMoveAttempt(NVec3(1.0f, 0.0f, 0.0f), false, false, false, 1.0f / 60.0f, false);
	EXPECT_EQ(velocity.x, 60.0f) << "airborne without air friction: lateral speed at once";
	EXPECT_EQ(velocity.y, 40.0f) << "the vertical speed stays";
	// The body had no lateral speed when the second call began, so 0 here shows that the speed is
	// taken before that call writes 60 into x.
	EXPECT_FLOAT_EQ(physics->LATERAL_SPEED, 0.0f) << "measured before the change";
}

bool AnswerPreserve(NEntity*)
{
	return true;
}

TEST_F(PhysicsStepTest, ZeroAirFrictionKeepsTheTakeOffMomentum)
{
	for (bool preserve : {false, true})
	{
		PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f}));
		NPhysicsComponent* physics = body.Physics;
		physics->MyConstants.bHasAirFriction = true;
		physics->MyConstants.AirFriction = 0.0f;
		physics->InitRefInertia(1.0f, 16.0f, 5);
		if (preserve)
			physics->dPreserveGroundSpeed.Functions.push(&AnswerPreserve);
		physics->bGrounded = true;
		physics->GroundNormal = NVec3(0.0f, -1.0f, 0.0f);
		// The jump takes the input as its momentum, then the input turns round in the air.
		physics->Function2_ApplyMoveAttempt(NVec3(1, 0, 0), true, true, false, 1.0f / 60.0f, false);
		// Runs after Function2 and while bGrounded is still set, so the +x input belongs to the
		// take-off. The flag is cleared only afterwards, which makes the calls in the loop
		// airborne ones.
		physics->Function3_PrepareIntegration(NVec3(1, 0, 0), true, false);
		physics->bGrounded = false;
		body.Body->Game_Curr.Velocity.y = -100.0f;
		// Half a second of opposite input. With a friction of zero the momentum does not wear
		// down, so x is still +60 after 30 steps; with the delegate answering true it follows the
		// input to -60.
		for (int i = 0; i < 30; ++i)
			physics->Function2_ApplyMoveAttempt(NVec3(-1, 0, 0), false, true, false, 1.0f / 60.0f, false);
		EXPECT_FLOAT_EQ(body.Body->Game_Curr.Velocity.x, preserve ? -60.0f : 60.0f)
		    << (preserve ? "the delegate lets the input steer" : "the take-off input is kept");
		EXPECT_FLOAT_EQ(body.Body->Game_Curr.Velocity.y, -100.0f) << "the vertical speed stays";
	}
}

TEST_F(PhysicsStepTest, InertiaBankReadsBetweenTaps)
{
	NPhysicsComponent physics(EEnforcement_None);
	physics.InitRefInertia(1.0f, 16.0f, 5);
	ASSERT_EQ(physics.ReferenceInertia.Count, 6u);
	// Each tap gets its own value, index + 0.5, so the x of a result tells which taps it was read
	// from and in what mix.
	for (uint32_t i = 0; i < physics.ReferenceInertia.Count; ++i)
		physics.ReferenceInertia.Data[i].MoveAttempt = NVec3(static_cast<float>(i) + 0.5f, 0.0f, 0.0f);
	const NVec3 move(0.0f, 3.0f, 0.0f);
	struct Case
	{
		float friction;
		float expectedX;
	};
	// The expected values fit taps at frictions 0, 1, 2, 4, 8 and 16 with straight-line reading
	// between them: 3 is halfway from 2 to 4, so x is halfway from 2.5 to 3.5; 1.5 is halfway from
	// 1 to 2 and gives 2. Friction 20 is past the last tap and reads it just as 16 does, 5.5.
	const Case cases[] = {{3.0f, 3.0f}, {20.0f, 5.5f}, {16.0f, 5.5f}, {0.0f, 0.5f}, {1.5f, 2.0f}};
	for (const Case& c : cases)
	{
		const NVec3 result = physics.GetInertialMoveAttempt(c.friction, move);
		EXPECT_FLOAT_EQ(result.x, c.expectedX) << "friction " << c.friction;
		EXPECT_FLOAT_EQ(result.y, 3.0f) << "the vertical part is added, friction " << c.friction;
	}
	physics.KillInertia();
	EXPECT_EQ(physics.GetInertialMoveAttempt(20.0f, NVec3()).x, 0.0f);
	// A count of 0 leaves the bank with the zero-friction tap alone. It holds no input, so
	// friction 5 gives x 0 and the lateral 1 passed in does not reach the result.
	physics.InitRefInertia(0.0f, 0.0f, 0);
	EXPECT_EQ(physics.GetInertialMoveAttempt(5.0f, NVec3(1.0f, 0.0f, 0.0f)).x, 0.0f) << "only the zero tap";
}

TEST_F(PhysicsStepTest, CollisionResponseFollowsStandingAndJumping)
{
	PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f}));
	NPhysicsComponent* physics = body.Physics;
	NCollisionInterface* primitive = body.Entity->GetComponent<NCollisionComponent>()->GetActivePrimitive();
	ASSERT_NE(primitive, nullptr);
	physics->GroundNormal = NVec3(0.0f, -1.0f, 0.0f);
	struct Case
	{
		const char* what;
		bool grounded, sliding;
		NVec3 move;
		bool pressed, held;
		CollisionResponse expected;
	};
	// On the ground a fresh jump press redirects even without movement, while a held jump does so
	// only together with movement. Both flags are rewritten for each case because one body serves
	// them all.
	const Case cases[] = {
	    {"standing still", true, false, NVec3(), false, false, CollisionResponse_Stop},
	    {"standing, jump held only", true, false, NVec3(), false, true, CollisionResponse_Stop},
	    {"pressing jump", true, false, NVec3(), true, true, CollisionResponse_Redirect},
	    {"moving with jump held", true, false, NVec3(1, 0, 0), false, true, CollisionResponse_Redirect},
	    {"moving", true, false, NVec3(1, 0, 0), false, false, CollisionResponse_Slide},
	    {"sliding in the air", false, true, NVec3(1, 0, 0), false, false, CollisionResponse_Redirect},
	};
	for (const Case& c : cases)
	{
		physics->bGrounded = c.grounded;
		physics->bSliding = c.sliding;
		physics->Function2_ApplyMoveAttempt(c.move, c.pressed, c.held, false, 1.0f / 60.0f, false);
		EXPECT_EQ(primitive->GetCollisionResponseType(), c.expected) << c.what;
	}
}

TEST_F(PhysicsStepTest, TerminalVelocityLimitsTheFallOnly)
{
	PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f}));
	NPhysicsComponent* physics = body.Physics;
	const float limit = physics->TERMINAL_VELOCITY;
	ASSERT_GT(limit, 0.0f);
	NVec3& velocity = body.Body->Game_Curr.Velocity;

	velocity = NVec3(30.0f, 2.0f * limit, 0.0f);
	physics->Function6_ApplyTerminalVelocity();
	EXPECT_NEAR(velocity.y, limit, 1e-3f);
	EXPECT_EQ(velocity.x, 30.0f);

	// With both flags set the limit drops to a fifth, so a fall at twice the limit comes out at
	// 0.2 of it.
	physics->bWallHugging = true;
	physics->bCanWallJump = true;
	velocity = NVec3(30.0f, 2.0f * limit, 0.0f);
	physics->Function6_ApplyTerminalVelocity();
	EXPECT_NEAR(velocity.y, 0.2f * limit, 1e-3f) << "slow wall slide";

	// The wall flags are still on here, so neither the normal nor the reduced limit may touch a
	// rise, even at three times the limit.
	velocity = NVec3(0.0f, -3.0f * limit, 0.0f);
	physics->Function6_ApplyTerminalVelocity();
	EXPECT_EQ(velocity.y, -3.0f * limit) << "rising is never limited";
}

TEST_F(PhysicsStepTest, WallGripHoldsTheAttemptForAFewSteps)
{
	NPhysicsComponent physics(EEnforcement_None);
	physics.bWallHugging = true;
	physics.bCanWallJump = true;
	// The normal points away from the wall, so the wall is on the +x side and a lateral attempt of
	// +1 pushes into it.
	physics.WallHugNormal = NVec3(-1.0f, 0.0f, 0.0f);
	float lateral = 1.0f;
	physics.UpdateMoveAttemptForWallSliding(lateral, 1.0f / 60.0f);
	EXPECT_EQ(physics.WallGripTimer, 0.15f) << "pushing into the wall renews the grip";
	float held = 0.0f;
	int steps = 0;
	// The cap of 20 steps ends the loop if the grip does not run out; held would then be about
	// 0.33 and fail the check below. At 60 steps a second, 0.15 s is 9 steps, and the tolerance
	// allows one more or less.
	for (; steps < 20; ++steps)
	{
		float attempt = 0.0f;
		physics.UpdateMoveAttemptForWallSliding(attempt, 1.0f / 60.0f);
		if (attempt == 0.0f)
			break;
		held += 1.0f / 60.0f;
		EXPECT_EQ(attempt, 1.0f) << "pressed into the wall, step " << steps;
	}
	EXPECT_NEAR(held, 0.15f, 1.0f / 60.0f + 1e-4f) << "the grip lasts 0.15 s";
}

TEST_F(PhysicsStepTest, GraceTimersIgnoreUnknownKindsAndRestAtMinusOne)
{
	NPhysicsComponent physics(EEnforcement_None);
	// Neither 4 nor -1 names a timer, so both calls must write nothing and leave the rest value of
	// -1 everywhere.
	physics.SetGracePeriod(4, 3.0f);
	physics.SetGracePeriod(-1, 3.0f);
	for (float timer : physics.GracePeriods)
		EXPECT_EQ(timer, -1.0f);
	physics.SetGracePeriod(GP_JumpBuffer, 0.05f);
	// A timer runs on below zero, 0.05 - 0.1 = -0.05, so a short time since its expiry stays
	// readable. The 5 s tick would reach -5.05 and is stopped at -1.
	physics.Function7_TickGracePeriods(0.1f);
	EXPECT_EQ(physics.GracePeriods[GP_JumpBuffer], -0.05f);
	physics.Function7_TickGracePeriods(5.0f);
	EXPECT_EQ(physics.GracePeriods[GP_JumpBuffer], -1.0f);
}

TEST_F(PhysicsStepTest, BasingVetoWhenTheBaseRisesFaster)
{
	NDefFileNode basing = Node("Basing", {{"Role", "both"}});
	PhysicsBody platform(NVec3(0, 10, 0), PhysicsBlock(60.0f, {32.0f}), {basing});
	PhysicsBody mover(NVec3(0, 7, 0), PhysicsBlock(60.0f, {32.0f}), {basing});
	NBasingComponent* platformBasing = platform.Entity->GetComponent<NBasingComponent>();
	NBasingComponent* moverBasing = mover.Entity->GetComponent<NBasingComponent>();
	const NCollisionResult contact;
	struct Case
	{
		float platformRise, moverRise;
		bool allowed;
	};
	// A refusal needs a mover that is itself rising and a base that rises faster: 50 under 30 is
	// refused, but 50 under a mover falling at 30 is allowed, since that one is landing.
	const Case cases[] = {{50.0f, 30.0f, false}, {30.0f, 50.0f, true}, {0.0f, 30.0f, true}, {50.0f, -30.0f, true}};
	for (const Case& c : cases)
	{
		// Rising is along WorldUp, so toward negative y.
		platform.Body->Game_Curr.Velocity = NVec3(0.0f, -c.platformRise, 0.0f);
		mover.Body->Game_Curr.Velocity = NVec3(0.0f, -c.moverRise, 0.0f);
		EXPECT_EQ(platform.Physics->AllowBasingCollision(moverBasing, platformBasing, contact), c.allowed)
		    << c.platformRise << " under " << c.moverRise;
	}
	EXPECT_TRUE(platform.Physics->AllowBasingCollision(moverBasing, moverBasing, contact))
	    << "another entity's basing component";
}

TEST_F(PhysicsStepTest, StandingEntitiesTreatSteepContactsAsWalls)
{
	NPhysicsComponent physics(EEnforcement_None);
	physics.bOldGrounded = true;
	const float angle = 70.0f * 3.14159265f / 180.0f;
	NCollisionResult slope;
	// At 70 degrees the normal is about (0.94, -0.34). While bOldGrounded is set, its vertical
	// part is dropped and the rest brought to length 1, which gives (1, 0).
	slope.Normal = NVec3(std::sin(angle), -std::cos(angle), 0.0f);
	physics.OverrideCollisionResult(slope);
	EXPECT_NEAR(slope.Normal.x, 1.0f, 1e-5f);
	EXPECT_NEAR(slope.Normal.y, 0.0f, 1e-5f);

	NCollisionResult mirrored;
	mirrored.Normal = NVec3(-std::sin(angle), -std::cos(angle), 0.0f);
	physics.OverrideCollisionResult(mirrored);
	EXPECT_NEAR(mirrored.Normal.x, -1.0f, 1e-5f) << "same lateral side";

	NCollisionResult floor;
	floor.Normal = NVec3(std::sin(0.5f), -std::cos(0.5f), 0.0f);
	const NVec3 before = floor.Normal;
	physics.OverrideCollisionResult(floor);
	EXPECT_EQ(floor.Normal.x, before.x) << "walkable ground is left alone";

	NCollisionResult ceiling;
	// This normal has no lateral part, so there is no side to turn it to; flattening it would
	// leave a zero vector.
	ceiling.Normal = NVec3(0.0f, 1.0f, 0.0f);
	physics.OverrideCollisionResult(ceiling);
	EXPECT_EQ(ceiling.Normal.y, 1.0f) << "straight down keeps its normal";

	physics.bOldGrounded = false;
	NCollisionResult airborne;
	airborne.Normal = NVec3(std::sin(angle), -std::cos(angle), 0.0f);
	physics.OverrideCollisionResult(airborne);
	EXPECT_NEAR(airborne.Normal.y, -std::cos(angle), 1e-6f) << "an airborne entity keeps the slope";
}

TEST_F(PhysicsStepTest, NonSentientResponses)
{
	PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f}));
	NPhysicsComponent* physics = body.Physics;
	NCollisionInterface* primitive = body.Entity->GetComponent<NCollisionComponent>()->GetActivePrimitive();
	struct Case
	{
		int remaining;
		float threshold, speed;
		CollisionResponse expected;
	};
	// A positive count bounces even at rest, and zero stops the body even at speed 10. A negative
	// count leaves the choice to the threshold: speed 6 against 5 bounces, 4 stops, and 0 against
	// 0 bounces, so reaching the threshold is enough.
	const Case cases[] = {{2, 0.0f, 0.0f, CollisionResponse_Bounce},
	                      {0, 0.0f, 10.0f, CollisionResponse_Stop},
	                      {-1, 0.0f, 0.0f, CollisionResponse_Bounce},
	                      {-1, 5.0f, 6.0f, CollisionResponse_Bounce},
	                      {-1, 5.0f, 4.0f, CollisionResponse_Stop}};
	for (const Case& c : cases)
	{
		physics->BouncesRemaining = c.remaining;
		physics->BounceThreshold = c.threshold;
		body.Body->Game_Curr.Velocity = NVec3(c.speed, 0.0f, 0.0f);
		physics->Function2_NonSentient();
		EXPECT_EQ(primitive->GetCollisionResponseType(), c.expected)
		    << c.remaining << " " << c.threshold << " " << c.speed;
	}
}

} // namespace
