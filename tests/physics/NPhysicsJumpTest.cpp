// Jumping, landing and grounding in fixed steps of 1/60 s against real collision; up is -y.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PhysicsBodySupport.h"
#include "entity/EntityTestSupport.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

using entitytest::Node;
using physicstest::BlockerBox;
using physicstest::BoxPrimitive;
using physicstest::BuildEntity;
using physicstest::CollisionBlock;
using physicstest::PhysicsBlock;
using physicstest::PhysicsBody;
using physicstest::PlatformerTest;
using physicstest::Spatial;
using physicstest::SpatialBlock;

namespace
{

// Drives a body through jumps, landings, wall contacts, ground probes and a ride on a platform.
// Tests of motion call Step repeatedly on the shared Clock and read position, jump count and grace
// timers; tests of a single rule call methods such as Land, HitWall or PostMove directly, with
// contacts and flags set by hand. Settle comes before a ground jump, because those bodies start
// half a unit above their floor. The delegates are given plain functions, which carry no state of
// their own, so calls are recorded in these globals.
std::vector<int> gJumpIndices;
std::vector<bool> gLandEffects;
int gKnockbackKills = 0;

// Stores one entry per call, so the length of the vector also tells how many contacts were
// reported.
void RecordLand(NEntity*, const NCollisionResult&, bool effects)
{
	gLandEffects.push_back(effects);
}

void CountKnockbackKill(NEntity*, const NCollisionResult&)
{
	++gKnockbackKills;
}

// Index 0 stands for the jump from the ground, or one given back within the ledge grace, and 1 for
// the air jump after it.
void RecordJump(NEntity*, int index)
{
	gJumpIndices.push_back(index);
}

class PhysicsJumpTest : public PlatformerTest
{
protected:
	void SetUp() override
	{
		PlatformerTest::SetUp();
		// The globals outlive a test; without this reset, jumps recorded by one test would show up
		// in the next.
		gJumpIndices.clear();
		gLandEffects.clear();
		gKnockbackKills = 0;
	}

	// A floor whose top is at y 10, wide enough for every test.
	std::unique_ptr<NEntity> Floor(float top = 10.0f) { return BlockerBox(NVec3(0, top + 1.0f, 0), NVec3(50, 1, 5)); }

	// Steps with no input until the body stands, and a few more: the step of the landing still
	// integrated under the gravity chosen before it.
	void Settle(PhysicsBody& body)
	{
		// Bounded at 120 steps, 2 seconds, so a body that never lands fails the assertion below
		// and does not hang the run.
		for (int i = 0; i < 120 && !body.Physics->bGrounded; ++i)
			body.Step(Clock, NVec3(), false, false);
		ASSERT_TRUE(body.Physics->bGrounded) << "the body settles on the floor";
		for (int i = 0; i < 5; ++i)
			body.Step(Clock, NVec3(), false, false);
		ASSERT_TRUE(body.Physics->bGrounded) << "the body stays on the floor";
	}

	// The highest point (least y) reached while holding or releasing the jump, and when.
	void Jump(PhysicsBody& body, int heldSteps, float& peakY, float& peakTime)
	{
		const float startTime = Clock.Time;
		peakY = body.Body->Game_Curr.Position.y;
		peakTime = 0.0f;
		// The press lasts one step, the hold heldSteps steps. The 90 steps are 1.5 s, well over
		// the 0.6 s that a full jump of 32 takes up and down, so the body stands again on return
		// and the next call can start from the ground.
		for (int i = 0; i < 90; ++i)
		{
			body.Step(Clock, NVec3(), i == 0, i < heldSteps);
			// Up is -y, so a smaller y is higher. The strict comparison keeps the time of the
			// first step at the top.
			if (body.Body->Game_Curr.Position.y < peakY)
			{
				peakY = body.Body->Game_Curr.Position.y;
				peakTime = Clock.Time - startTime;
			}
		}
	}
};

TEST_F(PhysicsJumpTest, HeldAndReleasedJumpsReachTheirHeights)
{
	std::unique_ptr<NEntity> floor = Floor();
	PhysicsBody body(NVec3(0, 8.5f, 0), PhysicsBlock(60.0f, {32.0f}));
	Settle(body);
	// Heights are measured from the settled position, which leaves the body's half height and any
	// contact gap out of the sum.
	const float groundY = body.Body->Game_Curr.Position.y;
	float peakY = 0.0f;
	float peakTime = 0.0f;
	Jump(body, 90, peakY, peakTime);
	EXPECT_NEAR(groundY - peakY, 32.0f, 0.5f) << "a held jump reaches its full height";
	// A rise of 0.3 s is 18 steps; one and a half steps of tolerance allow for a top that falls
	// between two of them.
	EXPECT_NEAR(peakTime, 0.3f, 1.5f / 60.0f) << "after the rise time";
	EXPECT_TRUE(body.Physics->bGrounded) << "and lands again";

	Jump(body, 1, peakY, peakTime);
	// The take-off step still rises under full gravity and the next one blends in the short one,
	// which at 60 steps a second leaves the peak a little above the short height.
	EXPECT_NEAR(groundY - peakY, 16.0f, 3.0f) << "released at once: about the short height";
}

TEST_F(PhysicsJumpTest, AnAIJumpSettlesOnTheNextStep)
{
	std::unique_ptr<NEntity> floor = Floor();
	PhysicsBody body(NVec3(0, 8.5f, 0), PhysicsBlock(60.0f, {32.0f}));
	Settle(body);
	const float groundY = body.Body->Game_Curr.Position.y;
	// The take-off runs numbered phases by hand in ascending order, with the jump press handed to
	// Function3, so that bReleasedJump can be read before an ordinary step follows.
	body.Physics->Function1_GravityUpkeep(false);
	body.Physics->Function2_ApplyMoveAttempt(NVec3(), true, true, false, 1.0f / 60.0f, false);
	body.Physics->Function3_PrepareIntegration(NVec3(), true, false);
	body.Physics->Function5_Integrate(1.0f / 60.0f);
	EXPECT_FALSE(body.Physics->bReleasedJump);
	body.Step(Clock, NVec3(), false, false);
	// The first ordinary step finds the jump not held and marks it released. That takes the
	// gravity blend to 0, its short-jump end, so the rise stops near 16 and not at 32.
	EXPECT_TRUE(body.Physics->bReleasedJump) << "jump held is never true for an AI body";
	EXPECT_EQ(body.Physics->GravityAlpha, 0.0f);
	float peakY = body.Body->Game_Curr.Position.y;
	for (int i = 0; i < 60; ++i)
	{
		body.Step(Clock, NVec3(), false, false);
		peakY = std::fmin(peakY, body.Body->Game_Curr.Position.y);
	}
	EXPECT_NEAR(groundY - peakY, 16.0f, 3.0f) << "about the short height, as a released jump";
}

TEST_F(PhysicsJumpTest, JumpsAreCountedThroughAGroundJumpAnAirJumpAndTheLanding)
{
	std::unique_ptr<NEntity> floor = Floor();
	PhysicsBody body(NVec3(0, 8.5f, 0), PhysicsBlock(60.0f, {32.0f, 16.0f}));
	// Two heights with two allowed jumps: the ground jump uses 32 and the air jump 16. Both
	// counters are set before the body settles, so the checks start from a full count.
	body.Physics->MaxJumps = 2;
	body.Physics->JumpsRemaining = 2;
	body.Physics->dOnJump.Functions.push(&RecordJump);
	Settle(body);
	ASSERT_EQ(body.Physics->JumpsRemaining, 2);

	body.Step(Clock, NVec3(), true, true);
	EXPECT_EQ(body.Physics->JumpsRemaining, 1) << "the move that leaves the ground spends the ground jump";
	EXPECT_EQ(body.Physics->GracePeriods[GP_LedgeJump], -1.0f) << "no ledge grace after a jump";
	// Ten steps are a sixth of a second, still inside the 0.3 s rise, so the second press comes
	// well off the ground.
	for (int i = 0; i < 10; ++i)
		body.Step(Clock, NVec3(), false, true);
	body.Step(Clock, NVec3(), true, true);
	EXPECT_EQ(body.Physics->JumpsRemaining, 0) << "an air jump";
	// The air jump keeps the gravity of the first height and lowers the take-off speed instead:
	// for 16 it is sqrt(16 / 32), about 0.71, of the speed for 32.
	EXPECT_NEAR(body.Physics->THIS_JUMP_UP, std::sqrt(2.0f * body.Physics->CANON_GRAV_DOWN * 16.0f), 1e-3f);
	body.Step(Clock, NVec3(), true, true);
	EXPECT_EQ(body.Physics->JumpsRemaining, 0) << "no jump left";
	for (int i = 0; i < 180 && !body.Physics->bGrounded; ++i)
		body.Step(Clock, NVec3(), false, false);
	EXPECT_TRUE(body.Physics->bGrounded);
	EXPECT_EQ(body.Physics->JumpsRemaining, 2) << "the landing restores them";
	// Three presses leave two records, so the one with no jump left did not reach the delegate.
	EXPECT_EQ(gJumpIndices, (std::vector<int>{0, 1}));
}

TEST_F(PhysicsJumpTest, LedgeGraceAndBufferedJumps)
{
	// The ledge: the floor the body stands on goes away under it.
	std::unique_ptr<NEntity> ledge = Floor();
	PhysicsBody body(NVec3(0, 8.5f, 0), PhysicsBlock(60.0f, {32.0f}));
	body.Physics->dOnJump.Functions.push(&RecordJump);
	Settle(body);
	// Destroying the floor takes the ground away with no jump pressed, so the body's next step
	// counts as walking off.
	ledge.reset();
	body.Step(Clock, NVec3(), false, false);
	EXPECT_EQ(body.Physics->JumpsRemaining, 0) << "walking off spends the jump";
	EXPECT_GT(body.Physics->GracePeriods[GP_LedgeJump], 0.0f);
	body.Step(Clock, NVec3(), false, false);
	// This is the third step without the floor, about 0.05 s, while the next test presses after
	// 0.15 s and gets no jump. The grace has to end between the two.
	body.Step(Clock, NVec3(), true, true);
	ASSERT_EQ(gJumpIndices, (std::vector<int>{0})) << "within the grace the jump is given back";
	EXPECT_EQ(body.Physics->JumpsRemaining, 0) << "and spent again in the air";
}

TEST_F(PhysicsJumpTest, AJumpPressedTooLateFiresOnALandingWithinTheBuffer)
{
	std::unique_ptr<NEntity> ledge = Floor();
	// Lower ground the body reaches about 0.23 s after leaving the ledge.
	std::unique_ptr<NEntity> ground = Floor(28.0f);
	PhysicsBody body(NVec3(0, 8.5f, 0), PhysicsBlock(60.0f, {32.0f}));
	body.Physics->dOnJump.Functions.push(&RecordJump);
	Settle(body);
	ledge.reset();
	// Nine steps are 0.15 s, past the ledge grace, so the press in the tenth finds no jump to
	// spend and can only be buffered. By then the body has fallen about 10 of the 18 units down to
	// the lower ground.
	for (int i = 0; i < 9; ++i)
		body.Step(Clock, NVec3(), false, false);
	body.Step(Clock, NVec3(), true, true);
	EXPECT_TRUE(gJumpIndices.empty()) << "0.15 s after the ledge: no jump";
	EXPECT_GT(body.Physics->GracePeriods[GP_JumpBuffer], 0.0f) << "the press is buffered";
	int landedAt = -1;
	for (int i = 0; i < 12 && gJumpIndices.empty(); ++i)
	{
		// No press is passed in this loop, so a jump recorded here can come from the buffer alone.
		body.Step(Clock, NVec3(), false, false);
		if (landedAt < 0 && body.Physics->bGrounded)
			landedAt = i;
	}
	ASSERT_GE(landedAt, 0) << "the body lands within the buffer";
	EXPECT_EQ(gJumpIndices, (std::vector<int>{0})) << "the buffered press jumps on the next step";
}

TEST_F(PhysicsJumpTest, ARisingBaseImpartsItsSpeed)
{
	PhysicsBody platform(NVec3(0, 12, 0), Node("Physics"), {Node("Basing", {{"Role", "parent"}, {"Impart", "0.5"}})});
	PhysicsBody body(NVec3(0, 9, 0), PhysicsBlock(60.0f, {32.0f}), {Node("Basing", {{"Role", "child"}})});
	NBasingComponent* basing = body.Entity->GetComponent<NBasingComponent>();
	struct Case
	{
		float platformRise;
		float added;
	};
	// With Impart 0.5 half of the platform's rise is handed on, so 40 adds 20. A sinking platform
	// adds nothing, and the jump keeps its full take-off speed.
	for (const Case& c : {Case{40.0f, 20.0f}, Case{-40.0f, 0.0f}})
	{
		// The jump clears the base, so each case has to base the body anew.
		basing->TryBaseOn(platform.Entity->GetHandle());
		ASSERT_EQ(basing->Base, platform.Entity.get());
		platform.Body->Game_Curr.Velocity = NVec3(0.0f, -c.platformRise, 0.0f);
		body.Physics->DoJump_Outer();
		EXPECT_NEAR(-body.Body->Game_Curr.Velocity.y, body.Physics->THIS_JUMP_UP + c.added, 1e-3f)
		    << "platform rising at " << c.platformRise;
		EXPECT_EQ(basing->Base, nullptr) << "the jump leaves the base";
	}
}

TEST_F(PhysicsJumpTest, SteepContactsSlideAndStraightFallsEndOnTheContact)
{
	PhysicsBody body(NVec3(0, 0, 0), PhysicsBlock(60.0f, {32.0f}));
	NPhysicsComponent* physics = body.Physics;
	physics->bEffectsReady_Slide = true;
	NCollisionResult steep;
	// The x part completes a unit vector: sqrt(1 - 0.3²) = 0.954. Just 0.3 of the normal points
	// up, which is too little for ground.
	steep.RawNormal = NVec3(std::sqrt(1.0f - 0.09f), -0.3f, 0.0f);
	steep.Position = NVec3(1.0f, 2.0f, 0.0f);
	physics->Land(steep);
	EXPECT_TRUE(physics->bSliding);
	EXPECT_FALSE(physics->bGrounded) << "a steep contact never grounds";
	EXPECT_FALSE(physics->bEffectsReady_Slide) << "cleared also without a slide delegate";

	struct Case
	{
		const char* what;
		NVec3 startVelocity;
		bool snapped;
	};
	const Case cases[] = {{"straight fall", NVec3(0.0f, 100.0f, 0.0f), true},
	                      {"diagonal landing", NVec3(10.0f, 100.0f, 0.0f), false}};
	for (const Case& c : cases)
	{
		// Land sets the grounded flag, so without this reset the second case would start as a body
		// already standing.
		physics->bOldGrounded = false;
		physics->bGrounded = false;
		// The kind of fall is told by the velocity at the start of the step. With no sideways
		// speed the body ends exactly on the contact position, (0.125, 4.5); with x 10 it keeps
		// its own (0.25, 4), and so the sideways travel of the step.
		body.Body->Game_Prev.Velocity = c.startVelocity;
		body.Body->Game_Curr.Position = NVec3(0.25f, 4.0f, 0.0f);
		NCollisionResult floor;
		floor.RawNormal = NVec3(0.0f, -1.0f, 0.0f);
		floor.Position = NVec3(0.125f, 4.5f, 0.0f);
		physics->Land(floor);
		EXPECT_TRUE(physics->bGrounded) << c.what;
		EXPECT_FALSE(physics->bSliding) << c.what;
		EXPECT_EQ(body.Body->Game_Curr.Position.y, c.snapped ? 4.5f : 4.0f) << c.what;
		EXPECT_EQ(body.Body->Game_Curr.Position.x, c.snapped ? 0.125f : 0.25f) << c.what;
	}
}

TEST_F(PhysicsJumpTest, HardLandingsPlayEffectsOncePerLeavingTheGround)
{
	PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f}));
	NPhysicsComponent* physics = body.Physics;
	physics->dOnLand.Functions.push(&RecordLand);
	NCollisionResult floor;
	floor.RawNormal = NVec3(0.0f, -1.0f, 0.0f);
	struct Case
	{
		const char* what;
		float fallSpeed;
		bool left;
		std::vector<bool> effects;
	};
	// Effects need both a fall harder than the threshold and a departure since the last landing.
	// The first contact uses up the departure, so the second contact of a hard fall reports false.
	const Case cases[] = {{"a hard fall, two contacts", 300.0f, true, {true, false}},
	                      {"a soft fall", 0.0f, true, {false, false}},
	                      {"a hard fall without leaving the ground", 300.0f, false, {false, false}}};
	for (const Case& c : cases)
	{
		gLandEffects.clear();
		physics->bEffectsReady_Land = c.left;
		// The threshold is an upward speed: a fall of 300 counts as -300, which is below -100,
		// while a speed of 0 is not.
		physics->EFFECTS_THRESHOLD = -100.0f;
		physics->THIS_JUMP_START_TIME = -1.0f;
		physics->bOldGrounded = false;
		// The sideways 5 makes this a diagonal landing, so the body is not moved to the contact
		// position, which this test never fills in.
		body.Body->Game_Prev.Velocity = NVec3(5.0f, c.fallSpeed, 0.0f);
		physics->Land(floor);
		physics->Land(floor);
		EXPECT_EQ(gLandEffects, c.effects) << c.what;
	}
}

TEST_F(PhysicsJumpTest, WallHugsArmWallJumps)
{
	physicstest::FakePhysicsHealthHost health;
	health.Knockback = &CountKnockbackKill;
	PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f}));
	NPhysicsComponent* physics = body.Physics;
	physics->bCanWallJump = true;
	physics->MaxJumps = 2;
	physics->JumpsRemaining = 0;
	physics->InitRefInertia(1.0f, 16.0f, 5);
	// Entry 3 of the bank 0, 1, 2, 4, 8, 16 is the tap with friction 4. Its motion points into the
	// wall, against the normal of -1, so the contact has something to stop.
	physics->ReferenceInertia.Data[3].MoveAttempt = NVec3(1.0f, 0.0f, 0.0f);
	NCollisionResult wall;
	wall.RawNormal = NVec3(-1.0f, 0.0f, 0.0f);
	wall.Normal = wall.RawNormal;

	physics->bGrounded = true;
	physics->HitWall(wall);
	EXPECT_FALSE(physics->bWallHugging) << "standing: no hug";
	EXPECT_EQ(physics->ReferenceInertia.Data[3].MoveAttempt.x, 0.0f) << "standing: the inertia stops";
	EXPECT_EQ(gKnockbackKills, 1);

	physics->bGrounded = false;
	physics->HitWall(wall);
	EXPECT_TRUE(physics->bWallHugging);
	// The count was 0, so the hug hands out a single jump and does not refill to the maximum of 2.
	EXPECT_EQ(physics->JumpsRemaining, 1) << "one spare jump";
	EXPECT_EQ(physics->WallJumpNormal.x, -1.0f);
	EXPECT_GT(physics->GracePeriods[GP_WallJump], 0.0f);

	// Both parts are values that the wall jump must replace and not add to: 30 points into the
	// wall and 50 downwards.
	body.Body->Game_Curr.Velocity = NVec3(30.0f, 50.0f, 0.0f);
	physics->Function3_PrepareIntegration(NVec3(), true, false);
	const NVec3 velocity = body.Body->Game_Curr.Velocity;
	EXPECT_FLOAT_EQ(velocity.x, -60.0f) << "pushed off the wall at the foot speed";
	EXPECT_FLOAT_EQ(velocity.y, -physics->THIS_JUMP_UP);
	EXPECT_EQ(physics->JumpsRemaining, 1) << "refilled for the wall jump, then one spent in the air";
	EXPECT_FLOAT_EQ(physics->WallJumpForceTime, 0.4f);

	// Cleared so that the push is all that Function4 leaves behind. After 0.1 of the 0.4 s, 0.3 /
	// 0.4 = 0.75 of it remains: -60 * 0.75 = -45.
	body.Body->Game_Curr.Velocity = NVec3(0.0f, 0.0f, 0.0f);
	physics->Function4_CommitUpkeep(0.1f);
	EXPECT_NEAR(body.Body->Game_Curr.Velocity.x, -60.0f * 0.75f, 1e-3f) << "the push fades over 0.4 s";
}

TEST_F(PhysicsJumpTest, StickyWalkingProbesForGroundJustBelow)
{
	struct Case
	{
		const char* what;
		float gap;
		bool ignoreThisTick;
		bool grounded;
	};
	// The near gap is half the collision space's own skin width, so it follows that setting
	// instead of repeating a number.
	const float skin = NCollisionSpace::GetInstance()->SkinWidth;
	const Case cases[] = {{"ground within the probe", skin * 0.5f, false, true},
	                      {"ground further below", 1.0f, false, false},
	                      {"a jump skips the probe", skin * 0.5f, true, false}};
	for (const Case& c : cases)
	{
		std::unique_ptr<NEntity> floor = Floor();
		// The floor's top at 10, less the half height of 1 and the gap, gives the centre, so the
		// bottom hangs exactly the gap above the floor.
		PhysicsBody body(NVec3(0, 9.0f - c.gap, 0), PhysicsBlock(60.0f, {32.0f}));
		NPhysicsComponent* physics = body.Physics;
		physics->bStickyWalking = true;
		physics->bIgnoreStickyWalkingThisTick = c.ignoreThisTick;
		// Grounded in the last tick but not in this one is the state the probe acts on. If it
		// finds nothing, the walk-off spends the jump, which is why 0 is expected below.
		physics->bOldGrounded = true;
		physics->bGrounded = false;
		physics->PostMove();
		EXPECT_EQ(physics->bGrounded, c.grounded) << c.what;
		EXPECT_EQ(physics->JumpsRemaining, c.grounded ? 1 : 0) << c.what;
	}
}

TEST_F(PhysicsJumpTest, GroundingProbeFindsGroundBelowOrJustAbove)
{
	struct Case
	{
		const char* what;
		bool floor;
		float bodyBottom;
	};
	// The floor's top is at y 10; the body's bottom is 1 below its centre.
	const Case cases[] = {
	    {"8 below", true, 2.0f}, {"4 above", true, 14.0f}, {"3 above", true, 13.0f}, {"no ground", false, 2.0f}};
	for (const Case& c : cases)
	{
		std::unique_ptr<NEntity> floor = c.floor ? Floor() : nullptr;
		PhysicsBody body(NVec3(5.0f, c.bodyBottom - 1.0f, 0), PhysicsBlock(60.0f, {32.0f}));
		body.Physics->bGrounded = false;
		// Looks 4 units up and 12 down. With the bottom at y 14 the floor's top is exactly 4
		// above, so the limit itself still counts; with the bottom at 2 it is 8 below.
		body.Physics->TryGround(4.0f, 12.0f);
		if (c.floor)
		{
			EXPECT_NEAR(body.Body->Game_Curr.Position.y, 9.0f, 0.05f) << c.what;
			EXPECT_TRUE(body.Physics->bGrounded) << c.what;
			// The previous position moves along, so the placement does not look like travel within
			// the step.
			EXPECT_EQ(body.Body->Game_Prev.Position.y, body.Body->Game_Curr.Position.y) << c.what << ": placed";
		}
		else
		{
			EXPECT_EQ(body.Body->Game_Curr.Position.y, 1.0f) << c.what;
			EXPECT_FALSE(body.Physics->bGrounded) << c.what;
		}
		EXPECT_EQ(body.Body->Game_Curr.Position.x, 5.0f) << c.what;
	}
}

TEST_F(PhysicsJumpTest, PostLoadGroundsOnceUnlessSuppressed)
{
	std::unique_ptr<NEntity> floor = Floor();
	PhysicsBody body(NVec3(0, 5.0f, 0), PhysicsBlock(60.0f, {32.0f}));
	// The centre at 5 puts the bottom at 6, 4 above the floor, so grounding moves the centre to 9.
	// The flag then marks the initial grounding as done, and the save test for the constants
	// carries it across a load.
	body.Physics->PostLoad(NHandle(), false);
	EXPECT_NEAR(body.Body->Game_Curr.Position.y, 9.0f, 0.05f);
	EXPECT_TRUE(body.Physics->bSkipInitialGrounding);

	PhysicsBody suppressed(NVec3(2, 5.0f, 0), PhysicsBlock(60.0f, {32.0f}));
	// Suppressed physics leaves the body where it is, yet the flag is set all the same, so the
	// initial grounding counts as used up.
	suppressed.Physics->bSuppressPhysics = true;
	suppressed.Physics->PostLoad(NHandle(), false);
	EXPECT_EQ(suppressed.Body->Game_Curr.Position.y, 5.0f);
	EXPECT_TRUE(suppressed.Physics->bSkipInitialGrounding);
}

TEST_F(PhysicsJumpTest, JumpAnimationFrames)
{
	PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f}));
	const float up = body.Physics->CANON_JUMP_UP;
	struct Case
	{
		float velocityY;
		int frame;
	};
	// The 8 frames run from the full take-off speed upwards, frame 0, to the same speed downwards,
	// frame 7, with frame 4 at rest. Three times that speed either way stays on the end frame and
	// so inside the index range.
	for (const Case& c : {Case{-up, 0}, Case{0.0f, 4}, Case{up, 7}, Case{3.0f * up, 7}, Case{-3.0f * up, 0}})
	{
		body.Body->Game_Curr.Velocity = NVec3(0.0f, c.velocityY, 0.0f);
		EXPECT_EQ(body.Physics->GetJumpFrameNum(8), c.frame) << "vertical speed " << c.velocityY;
	}
	// The speed is judged as a share of CANON_JUMP_UP, so a zero there, which a set without
	// heights gives, needs its own answer.
	body.Physics->CANON_JUMP_UP = 0.0f;
	EXPECT_EQ(body.Physics->GetJumpFrameNum(8), 0) << "no take-off speed";
}

// A rider standing on a rising platform far from the origin, where a slow-motion step's fall under
// gravity is below the float spacing of its position: it stays on the platform, based on it, however
// short the steps and whichever of the two integrates first.
TEST_F(PhysicsJumpTest, ARiderStaysOnARisingPlatformAtAnyStepLength)
{
	struct Case
	{
		const char* what;
		float dt;
		bool riderFirst;
	};
	// With a gravity of about 711, one step of 1/8000 s falls about 711 / 8000² = 0.000011, while
	// floats near y 149 lie about 0.000015 apart. Gravity alone may then leave the position
	// unchanged and bring no new contact.
	const Case cases[] = {{"steps of 1/60 s", 1.0f / 60.0f, false},
	                      {"steps of a fortieth of that", 1.0f / 2400.0f, false},
	                      {"short steps, the rider integrating first", 1.0f / 2400.0f, true},
	                      {"steps of 1/8000 s", 1.0f / 8000.0f, false},
	                      {"steps of 1/8000 s, the rider integrating first", 1.0f / 8000.0f, true}};
	for (const Case& c : cases)
	{
		// The platform's top at y 150; the body's bottom is 1 below its centre.
		std::unique_ptr<NEntity> platform = BuildEntity(
		    {SpatialBlock(NVec3(0, 154, 0)),
		     CollisionBlock({{"Blocker", "True"}}, {BoxPrimitive("Body", NVec3(16, 4, 5), {{"Default", "True"}})}),
		     Node("Basing", {{"Role", "parent"}})});
		// The platform is built without a physics component, so it keeps the velocity set below
		// and moves by the Integrate calls in the loop.
		NSpatialComponent* lift = Spatial(platform);
		PhysicsBody body(NVec3(0, 148.5f, 0), PhysicsBlock(60.0f, {32.0f}), {Node("Basing", {{"Role", "child"}})});
		NBasingComponent* basing = body.Entity->GetComponent<NBasingComponent>();
		// A failed ASSERT returns from Settle alone; the wrapper ends this test as well.
		ASSERT_NO_FATAL_FAILURE(Settle(body));
		ASSERT_EQ(basing->Base, platform.get()) << c.what << ": landing on it makes a rider";

		lift->Game_Curr.Velocity = NVec3(0.0f, -96.0f, 0.0f);
		// Rounded, because 0.25 / (1 / 60) in floats may come out just under 15 and truncation
		// would lose a step. The counts are 15, 600 and 2000.
		const long steps = std::lround(0.25f / c.dt);
		for (long i = 0; i < steps; ++i)
		{
			// Whichever goes second sees the other already moved. Lagging by one platform step
			// would mean 96 / 2400 = 0.04 with the short steps, still within the 0.05 allowed
			// below, but 1.6 at 1/60 s.
			if (c.riderFirst)
				body.Step(Clock, NVec3(), false, false, c.dt);
			lift->Integrate(c.dt);
			if (!c.riderFirst)
				body.Step(Clock, NVec3(), false, false, c.dt);
			// The half heights are 4 and 1. As y grows downwards, a positive gap means the rider
			// floats and a negative one that it has sunk into the platform.
			const float gap = (lift->Game_Curr.Position.y - 4.0f) - (body.Body->Game_Curr.Position.y + 1.0f);
			ASSERT_NEAR(gap, 0.0f, 0.05f) << c.what << ", step " << i << ": the rider's bottom on the platform's top";
			// Checked in every step, since a rider that lost its base and landed again would pass
			// a check made at the end.
			ASSERT_EQ(basing->Base, platform.get()) << c.what << ", step " << i;
		}
		EXPECT_NEAR(lift->Game_Curr.Position.y, 154.0f - 24.0f, 0.1f) << c.what << ": a quarter second at 96 a second";
	}
}

} // namespace
