// Behaviours in the fixture room with real physics: a test actor hands the AI's wishes to its physics
// component in its commit pass, as the game's base entity will. Walking a distance, walls, leaving the
// ground, dormancy until seen, facing the player and death by a hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NAIComponent.h"
#include "components/NCameraComponent.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "core/NTickable.h"
#include "entity/NLogicCore.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "render/NCamera.h"

using actortest::ActorTestGame;

namespace
{
// The test game with a player and a default camera for the components.
class RoomGame : public ActorTestGame
{
public:
	// Returns a null handle until a test assigns Player, so a query about the player must cope
	// with there being none.
	NHandle GetPlayerHandle() override { return Player; }
	NCamera* GetDefaultCameraForComponents() override { return ViewCamera; }
	NHandle Player;
	// Borrowed, not owned: a test that points this at a camera on its own stack has to clear it
	// before that camera goes.
	NCamera* ViewCamera = nullptr;
};

// A walker of the room: box 8 x 8 on the floor, platformer physics, a facing, health and an AI whose
// behaviour is given.
std::string WalkerDefinition(const std::string& ai, float x = 0.0f)
{
	// The extents are half sizes: a walker at x 0 spans -8 to 8, which is what the wall and camera
	// tests reckon with.
	return "<Class Name=\"TestActor\"/><Spatial><Position><Vector X=\"" + std::to_string(x) +
	       "\" Y=\"84\"/></Position></Spatial><Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" "
	       "Filter=\"1\"><Extents><Vector X=\"8\" Y=\"8\"/></Extents></Primitive></Collision>"
	       "<Physics><Constants FootSpeed=\"60\" JumpTime=\"0.3\" ShortJumpScalar=\"0.5\"><Jump Height=\"32\"/>"
	       "</Constants></Physics><Facing Facing=\"right\"/><Delete/><Allegiance Name=\"Enemy\"/>"
	       "<Health Max=\"1\" Default=\"1\"/>" +
	       ai;
}

class NAIRoomTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// WorldUp is a global shared by every test in the process, so the old value is kept for
		// TearDown. Here up is negative y, so larger y values lie lower in the room. It is set
		// before the room and its actors are built.
		Up = NPhysicsGlobals::WorldUp;
		NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
		// The clock advances by exactly one fixed step at a time, so Game.Step(60) stands for one
		// second of play.
		Game.SetClocks(0.0f, 1.0f / 60.0f);
		Game.SetFixedGameStep(1.0f / 60.0f);
		Game.BuildRoom();
	}
	void TearDown() override { NPhysicsGlobals::WorldUp = Up; }

	// Builds the walker and has it hand its wishes to its physics each fixed step.
	ActorTestGame::TestActor* Walker(const std::string& name, const std::string& aiBlock, float x = 0.0f)
	{
		// The definition is registered under the name with its extension, but Build is given the
		// bare name.
		Game.AddDefinition(name + ".ndd", WalkerDefinition(aiBlock, x));
		auto* actor = Cast<ActorTestGame::TestActor>(Game.Build({name.c_str()}));
		if (actor == nullptr)
			return nullptr;
		NPhysicsComponent* physics = actor->GetComponent<NPhysicsComponent>();
		NAIComponent* ai = actor->GetComponent<NAIComponent>();
		// The callback keeps raw component pointers. That holds because it is stored on the very
		// actor that owns both components.
		actor->OnCommit = [physics, ai](ActorTestGame::TestActor&, float dt, unsigned char mask)
		{
			// An actor's commit pass also runs for the render group. Without this test the physics
			// would be integrated a second time, with the frame's dt.
			if ((mask & ETickGroup_GameFixed) == 0)
				return;
			// Both wishes are read once, before the physics runs, so that all the stages below
			// work on the same values.
			const NVec3 move = ai->GetMoveAttempt();
			const bool jump = ai->GetJumpAttempt();
			// The stages are called in the order of their numbers, once per fixed step. The wish
			// has to be handed over in 2 and 3 before 5 integrates, and the terminal velocity is
			// applied to the result.
			physics->Function1_GravityUpkeep(jump);
			physics->Function2_ApplyMoveAttempt(move, jump, jump, false, dt, false);
			physics->Function3_PrepareIntegration(move, jump, false);
			physics->Function4_CommitUpkeep(dt);
			physics->Function5_Integrate(dt);
			physics->Function6_ApplyTerminalVelocity();
			physics->Function7_TickGracePeriods(dt);
		};
		return actor;
	}

	RoomGame Game;
	NVec3 Up;
};
} // namespace

TEST_F(NAIRoomTest, AWalkOfADistanceEndsInTheStepThatReachesIt)
{
	// An AI without a behaviour set makes no choices of its own, so the only wish is the one the
	// test gives through an action.
	auto* walker = Walker("Strider", "<AI/>");
	ASSERT_NE(walker, nullptr);
	NAIComponent* ai = walker->GetComponent<NAIComponent>();
	NSpatialComponent* spatial = walker->GetComponent<NSpatialComponent>();
	Game.Step(5);
	// Speed 1 is the foot speed, 60 units a second: one unit a step.
	NLogicCore::Action(NString("ai self walk forward 1 16"), walker->GetHandle(), NHandle());
	// Taken after the five settling steps, so that the distance measured is that of the walk
	// alone.
	const float startX = spatial->GetPosition().x;
	// Sixteen units at one unit a step need about 16 steps. The bound of 120 only keeps the loop
	// from running forever if the wish is never cleared.
	int steps = 0;
	while (ai->GetMoveAttempt().x != 0.0f && steps < 120)
	{
		Game.Step();
		++steps;
	}
	ASSERT_LT(steps, 120) << "the wish was cleared";
	// A distance of -1 means that no distance is being counted any more.
	EXPECT_FLOAT_EQ(ai->MoveAttemptDist, -1.0f);
	// The travel counted in a commit is the step integrated before it: the wish ends once the entity has
	// gone 16 units, give or take a step's travel.
	EXPECT_GE(spatial->GetPosition().x - startX, 15.0f);
	EXPECT_LE(spatial->GetPosition().x - startX, 18.0f);
}

TEST_F(NAIRoomTest, AWallRaisesOnHitWallWithTheWallAndNeverEndsTheWalk)
{
	// Starting at x 180, the walker's right side is at 188. It can move about 12 units until its
	// centre is at 192 and its side at 200, where the wall stops it.
	auto* walker = Walker("Bumper",
	                      "<AI><Event Name=\"OnHitWall\"><Action Text=\"rec bumped\"/>"
	                      "<Query Text=\"hastag other RoomWall\"><True><Action Text=\"rec a wall\"/></True></Query>"
	                      "</Event></AI>",
	                      180.0f);
	ASSERT_NE(walker, nullptr);
	NAIComponent* ai = walker->GetComponent<NAIComponent>();
	Game.Step(5);
	// The distance asked for is far more than the room allows, so the walk can't end by being
	// completed.
	NLogicCore::Action(NString("ai self walk forward 1 100"), walker->GetHandle(), NHandle());
	Game.Step(60);
	// The event may be raised in many steps while the walker keeps pushing, so the log is searched
	// for at least one line of each kind, not for an exact count.
	const std::vector<std::string>& log = ActorTestGame::Log();
	int bumps = 0;
	bool bWall = false;
	for (const std::string& line : log)
	{
		bumps += line == "bumped" ? 1 : 0;
		bWall = bWall || line == "a wall";
	}
	EXPECT_GT(bumps, 0) << "the wall was hit";
	EXPECT_TRUE(bWall) << "other is the wall";
	// Only real travel is charged: 100 less the 12 or so units to the wall leaves about 88. If the
	// wish were charged by time, 60 steps would have left about 40.
	EXPECT_GT(ai->MoveAttemptDist, 85.0f) << "no travel against the wall: the wish stays";
	EXPECT_GT(ai->GetMoveAttempt().x, 0.0f);
	EXPECT_LE(walker->GetComponent<NSpatialComponent>()->GetPosition().x, 192.0f + 0.1f);
}

TEST_F(NAIRoomTest, LeavingTheGroundDropsTheJumpWish)
{
	auto* walker = Walker("Hopper", "<AI/>");
	ASSERT_NE(walker, nullptr);
	NAIComponent* ai = walker->GetComponent<NAIComponent>();
	Game.Step(5);
	// Checked first, because the test is about the change from grounded to airborne and would
	// prove nothing for a walker still falling.
	ASSERT_TRUE(walker->GetComponent<NPhysicsComponent>()->bGrounded);
	NLogicCore::Action(NString("ai self jump forward 10"), walker->GetHandle(), NHandle());
	// The action sets the wish at once, before any step has run.
	EXPECT_TRUE(ai->GetJumpAttempt());
	Game.Step(3);
	EXPECT_FALSE(ai->GetJumpAttempt()) << "off the ground";
	EXPECT_FALSE(walker->GetComponent<NPhysicsComponent>()->bGrounded);
}

TEST_F(NAIRoomTest, SuppressedUntilTheBoxComesIntoTheCamerasView)
{
	NCamera camera(60.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
	// A view 120 high at an aspect of 4:3 is 160 wide, so it reaches 80 units to each side of the
	// camera: 920 to 1080 at x 1000.
	camera.toggleOrthographic(true, 120.0f);
	camera.setPos(NVec3(1000.0f, 84.0f, 0.0f));
	Game.ViewCamera = &camera;
	// The long wait after the action holds the behaviour in place, so "awake" can be recorded only
	// once in the few steps of this test.
	auto* walker = Walker("Sleeper", "<Anim/><AI SuppressUntilVisible=\"true\"><BehaviorSet><Behavior Weight=\"1\">"
	                                 "<Action Text=\"rec awake\"/><Wait Time=\"100\"/></Behavior></BehaviorSet></AI>");
	ASSERT_NE(walker, nullptr);
	NAIComponent* ai = walker->GetComponent<NAIComponent>();
	Game.Step(3);
	EXPECT_TRUE(ai->SuppressAI()) << "the view (920..1080) is far from the box";
	EXPECT_FALSE(ai->bHasBeenVisible);
	// The view's left edge is now at 85 - 80 = 5, which overlaps the box by only three units.
	// Partial visibility is enough.
	camera.setPos(NVec3(85.0f, 84.0f, 0.0f));
	Game.Step(3);
	EXPECT_TRUE(ai->bHasBeenVisible) << "the view (5..165) reaches the box (-8..8)";
	// No step follows this move: the answer must come from the remembered sighting, not from where
	// the camera is now.
	camera.setPos(NVec3(1000.0f, 84.0f, 0.0f));
	EXPECT_FALSE(ai->SuppressAI()) << "once seen, awake for good";
	int awake = 0;
	for (const std::string& line : ActorTestGame::Log())
		awake += line == "awake" ? 1 : 0;
	EXPECT_EQ(awake, 1);
	// The camera is a local of this test while the game lives on until the fixture is destroyed,
	// so the pointer must not outlast it.
	Game.ViewCamera = nullptr;
}

TEST_F(NAIRoomTest, FacingThePlayerAndADepletingHitKillsTheAI)
{
	auto* walker = Walker("Guard", "<AI/>");
	ASSERT_NE(walker, nullptr);
	NAIComponent* ai = walker->GetComponent<NAIComponent>();
	// The hero stands 50 units to the right of the walker, which its definition makes face right.
	Game.AddDefinition("Hero.ndd", "<Class Name=\"NEntity\"/><Spatial><Position><Vector X=\"50\" Y=\"84\"/>"
	                               "</Position></Spatial><Allegiance Name=\"Player\"/>");
	NEntity* hero = Game.Build({"Hero"});
	const NHandle self = walker->GetHandle();
	EXPECT_FALSE(NLogicCore::Query(NString("facingplayer"), self, NHandle())) << "no player yet";
	Game.Player = hero->GetHandle();
	EXPECT_TRUE(NLogicCore::Query(NString("facingplayer"), self, NHandle()));
	// The field is written directly and no step is run, so the query must read the facing as it is
	// at that moment.
	walker->GetComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Left;
	EXPECT_FALSE(NLogicCore::Query(NString("facingplayer"), self, NHandle()));

	// Five points against a maximum health of 1: a single hit is certain to deplete it.
	DamageInstance hit;
	hit.Instigator = hero->GetHandle();
	hit.Causer = hero->GetHandle();
	hit.Target = self;
	hit.Damage = 5.0f;
	walker->GetComponent<NHealthComponent>()->Damage(hit);
	// Damage reports back through the struct it was given. A refused hit stops the test here
	// instead of looking like a fault of the AI.
	ASSERT_TRUE(hit.bApplied);
	EXPECT_TRUE(ai->bDead) << "the health component stops the AI for good";
	EXPECT_TRUE(ai->SuppressAI());
}
