// Spawners and lifetimes in the actor test game: the countdown and both limits, the "spawn" verb,
// tagged spawn points with the most-recently-used list, placement of a box on the floor, the spread
// drawn from the spawner's stream, the saved children; the lifetime's countdown, flicker and save.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NAnimComponent.h"
#include "components/NCameraComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NLifetimeComponent.h"
#include "components/NRNGComponent.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "core/NEntity.h"
#include "core/NMersenne.h"
#include "core/NTickable.h"
#include "data/NDefFileNode.h"
#include "entity/NLogicCore.h"
#include "physics/NCollisionResult.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"
#include "render/NCamera.h"

using actortest::ActorTestGame;
using Lines = std::vector<std::string>;

namespace
{
// The test game with a player the spawner can face its children toward.
class SpawnGame : public ActorTestGame
{
public:
	// Player stays a null handle until a test sets it, which gives the tests a game without a
	// player as well.
	NHandle GetPlayerHandle() override { return Player; }
	NHandle Player;
};

// Walks the recorded log and remembers the number of the last "step n" line. A line equal to text
// adds that number, so "step 4" followed by "spawned" gives {4}. Two matches in one step give the
// number twice, and a match before the first step counts as step 0.
std::vector<int> StepsWith(const std::string& text)
{
	std::vector<int> steps;
	int step = 0;
	for (const std::string& line : ActorTestGame::Log())
	{
		if (line.rfind("step ", 0) == 0)
			step = std::stoi(line.substr(5));
		else if (line == text)
			steps.push_back(step);
	}
	return steps;
}

// Reads the stream's position without drawing from it, so the difference between two readings is
// the number of draws made between them. The entity must have an RNG component.
int32_t StreamIndex(NEntity* entity, const char* name)
{
	uint32_t seed = 0;
	int32_t sets = 0;
	int32_t index = 0;
	entity->GetComponent<NRNGComponent>()
	    ->GetMersenneTwister(NHashedString(name, false))
	    ->GetInitializers(seed, sets, index);
	return index;
}

class NSpawnComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A step lasts half a second, so the times in the definitions turn into steps by doubling:
		// 2 seconds are four steps.
		Game.SetClocks(0.0f, 0.5f);
		Game.SetFixedGameStep(0.5f);
		// Kid has no GUID block, so its instances are tracked in UnsavedChildren. The Delete block
		// lets a test remove one in the regular way.
		Game.AddDefinition("Kid.ndd", "<Class Name=\"NEntity\"/><Spatial/><Delete/>");
	}
	SpawnGame Game;
};
} // namespace

TEST_F(NSpawnComponentTest, TheCountdownSpawnsUpToMaxSpawnAndResumesWhenAChildGoes)
{
	Game.AddDefinition("Nest.ndd", "<Class Name=\"NEntity\"/><Delete/><Spawn Template=\"Kid\" Autonomous=\"true\" "
	                               "FirstSpawn=\"2\" NextSpawn=\"1\" MaxSpawn=\"3\"><Event Name=\"OnSpawned\">"
	                               "<Action Text=\"rec spawned\"/></Event></Spawn>");
	NEntity* nest = Game.Build({"Nest"});
	NSpawnComponent* spawn = nest->GetComponent<NSpawnComponent>();
	ASSERT_NE(spawn, nullptr);
	EXPECT_EQ(spawn->Template, NString("Kid.ndd"));
	Game.Step(10);
	// FirstSpawn of 2 s is reached in step 4, and NextSpawn of 1 s adds two steps each time: 6 and
	// 8. Step 10 would be next, but three children already reach MaxSpawn.
	EXPECT_EQ(StepsWith("spawned"), (std::vector<int>{4, 6, 8}));
	ASSERT_EQ(spawn->TrackedCount(), 3);
	EXPECT_FALSE(spawn->CanSpawn(1));

	// One child deleted for good: the game destroys it at the end of the step, which tells the spawner.
	NEntity* first = Cast<NEntity>(spawn->UnsavedChildren.Data[0].Get());
	ASSERT_NE(first, nullptr);
	first->GetComponent<NDeleteComponent>()->TryDelete(true);
	Game.Step();
	// Step 11 removes the child, which brings the count from 3 to 2 and opens a place.
	EXPECT_EQ(spawn->TrackedCount(), 2);
	Game.Step(2);
	// The countdown runs again after the removal in step 11, so its full second ends in step 13.
	EXPECT_EQ(StepsWith("spawned"), (std::vector<int>{4, 6, 8, 13}));
	EXPECT_EQ(spawn->NumEver, 4) << "NumEver never falls";
}

TEST_F(NSpawnComponentTest, MaxEverStopsTheCountAndTheVerbSpawnsPastEveryLimit)
{
	Game.AddDefinition("Pair.ndd", "<Class Name=\"NEntity\"/><Delete/><Spawn Template=\"Kid\" Autonomous=\"true\" "
	                               "FirstSpawn=\"0.5\" NextSpawn=\"0.5\" MaxSpawn=\"5\" MaxEver=\"2\"/>");
	NSpawnComponent* pair = Game.Build({"Pair"})->GetComponent<NSpawnComponent>();
	// The two spawns fall in steps 1 and 2. Four more steps follow in which a countdown still
	// running would have moved away from 0.5. MaxSpawn is 5, so the stop comes from MaxEver.
	Game.Step(6);
	EXPECT_EQ(pair->NumEver, 2);
	EXPECT_FLOAT_EQ(pair->SpawnCountdown, 0.5f) << "the tick stopped counting";
	EXPECT_FALSE(pair->CanSpawn(1));

	Game.AddDefinition("Idle.ndd", "<Class Name=\"NEntity\"/><Spawn Template=\"Kid\" Active=\"false\" "
	                               "NextSpawn=\"7\" MaxSpawn=\"0\"/>");
	NEntity* idle = Game.Build({"Idle"});
	NSpawnComponent* spawn = idle->GetComponent<NSpawnComponent>();
	// The verb bypasses both Active and MaxSpawn, but the child is still counted and tracked, and
	// the countdown is set to NextSpawn as after a timed spawn.
	NLogicCore::Action(NString("spawn self"), idle->GetHandle(), NHandle());
	EXPECT_EQ(spawn->NumEver, 1) << "built on an inactive spawner at its limit";
	EXPECT_FLOAT_EQ(spawn->SpawnCountdown, 7.0f);
	EXPECT_EQ(spawn->TrackedCount(), 1);
	spawn->Template = NString();
	EXPECT_EQ(spawn->DoAutonomousSpawn(), nullptr) << "no template: nothing";
}

TEST_F(NSpawnComponentTest, TaggedPointsAreUsedOnceEachThenTheFirstAgain)
{
	// WorldUp is a global shared with other tests, so its value is kept here and put back on the
	// last line.
	const NVec3 up = NPhysicsGlobals::WorldUp;
	// With up at -1, y grows downward: a smaller y is higher, and the floor's top at 92 lies below
	// the points at 84.
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
	Game.BuildRoom();
	for (int x : {-150, -50, 50, 150})
	{
		// Adding 200 keeps the minus sign out of the file names: -150 becomes Spot50 and 150
		// becomes Spot350.
		const std::string name = "Spot" + std::to_string(x + 200) + ".ndd";
		Game.AddDefinition(name, "<Class Name=\"NEntity\"/><Spatial><Position><Vector X=\"" + std::to_string(x) +
		                             "\" Y=\"84\"/></Position></Spatial><Tag><Tag Name=\"Spot\"/></Tag>");
		ASSERT_NE(Game.Build({name.c_str()}), nullptr);
	}
	// A 32-unit-tall box with platformer physics: lifted by 8 from the point, then grounded.
	Game.AddDefinition("Tall.ndd",
	                   "<Class Name=\"NEntity\"/><Spatial/><Delete/><Facing Facing=\"left\"/><Collision><Primitive "
	                   "Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\"><Extents><Vector X=\"8\" Y=\"16\"/>"
	                   "</Extents></Primitive></Collision><Physics/>");
	// MRU is one less than the number of points. With the last three points barred, one of the
	// four is left, so the fifth spawn must return to the first point whatever the stream yields.
	Game.AddDefinition("Spawner.ndd", "<Class Name=\"NEntity\"/><Spatial/><RNG><Rand Name=\"sp\" Seed=\"9\"/></RNG>"
	                                  "<Spawn Template=\"Tall\" Tag=\"Spot\" MRU=\"3\" RNG=\"sp\" Radius=\"0\" "
	                                  "MaxSpawn=\"9\"/>");
	NEntity* spawner = Game.Build({"Spawner"});
	NSpawnComponent* spawn = spawner->GetComponent<NSpawnComponent>();
	ASSERT_EQ(spawn->MRU.Count, 3u);
	NEntity* player = Game.Build({"Walker"});
	// The player stands at x = 0, between the two left and the two right points, so the children
	// have to face both ways.
	player->GetComponent<NSpatialComponent>()->Game_Curr.Position.x = 0.0f;
	Game.Player = player->GetHandle();

	std::vector<float> xs;
	for (int i = 0; i < 5; ++i)
	{
		const int32_t before = StreamIndex(spawner, "sp");
		NEntity* child = spawn->DoAutonomousSpawn();
		ASSERT_NE(child, nullptr);
		// Radius is 0 and no velocity range is given, yet all four values are drawn. The number of
		// draws per spawn therefore does not depend on these settings, and the later values of the
		// stream keep their places.
		EXPECT_EQ(StreamIndex(spawner, "sp"), before + 4) << "two draws for the place, two for the velocity";
		const NSpatialComponent* spatial = child->GetComponent<NSpatialComponent>();
		xs.push_back(spatial->GetPosition().x);
		// The box is centred on its position and 16 high on each side: 84 - 8 = 76, and 76 + 16 =
		// 92 is the floor.
		EXPECT_NEAR(spatial->GetPosition().y, 76.0f, 0.05f) << "standing on the floor, whose top is at 92";
		// The template itself faces left, so the children at -150 and -50 show that the spawner
		// turned them.
		const int32_t expected =
		    spatial->GetPosition().x <= 0.0f ? NFacingComponent::Facing_Right : NFacingComponent::Facing_Left;
		EXPECT_EQ(child->GetComponent<NFacingComponent>()->Facing, expected) << "faces the player";
	}
	// Four distinct values in the first four spawns mean that no point was repeated while another
	// was still unused.
	EXPECT_EQ(std::set<float>(xs.begin(), xs.begin() + 4).size(), 4u) << "each point once";
	for (float x : xs)
		EXPECT_TRUE(x == -150.0f || x == -50.0f || x == 50.0f || x == 150.0f) << "radius 0 is exact: " << x;
	EXPECT_EQ(xs[4], xs[0]) << "then the first again";
	NPhysicsGlobals::WorldUp = up;
}

TEST_F(NSpawnComponentTest, TheVelocityIsMirroredThenSpread)
{
	Game.AddDefinition("Gun.ndd", "<Class Name=\"NEntity\"/><Facing Facing=\"left\"/>"
	                              "<Spawn VelX=\"100\" VelY=\"0\"/>");
	NEntity* gun = Game.Build({"Gun"});
	NSpawnComponent* spawn = gun->GetComponent<NSpawnComponent>();
	// This is the condition for mirroring: the gun faces away from its source direction, so VelX =
	// 100 comes out as -100.
	ASSERT_TRUE(gun->GetComponent<NFacingComponent>()->FacingOppositeSource());
	EXPECT_FLOAT_EQ(spawn->GetSpawnVelocity().x, -100.0f) << "no stream: no spread";

	Game.AddDefinition("Spray.ndd", "<Class Name=\"NEntity\"/><Facing Facing=\"left\"/><RNG><Rand Name=\"v\" "
	                                "Seed=\"3\"/></RNG><Spawn VelX=\"100\" VelXRange=\"40\" RNG=\"v\"/>");
	NEntity* spray = Game.Build({"Spray"});
	// A second generator with the stream's seed of 3 replays the spawner's draws. It must stay in
	// step with them: two per call, the first for x and the second for y.
	NMersenne reference(3u);
	for (int i = 0; i < 50; ++i)
	{
		const float u1 = reference.GetRand_1Inc();
		(void)reference.GetRand_1Inc();
		const NVec2 v = spray->GetComponent<NSpawnComponent>()->GetSpawnVelocity();
		// The spread is added after the mirroring and is centred on it: a draw of 0 gives -120,
		// 0.75 gives -90 and 1 gives -80.
		EXPECT_FLOAT_EQ(v.x, -100.0f + 40.0f * (u1 - 0.5f));
		EXPECT_GE(v.x, -120.0f);
		EXPECT_LE(v.x, -80.0f);
		EXPECT_FLOAT_EQ(v.y, -200.0f) << "VelY's default, no spread";
	}
}

TEST_F(NSpawnComponentTest, OnlySavedChildrenAreWrittenAndADamagedCountIsBounded)
{
	Game.AddDefinition("Keeper.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"5A\"/><Spawn Template=\"Kid\"/>");
	Game.AddDefinition("Named.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"assign\"/><Spatial/><Delete/>");
	NEntity* keeper = Game.Build({"Keeper"});
	NSpawnComponent* spawn = keeper->GetComponent<NSpawnComponent>();
	// Adopted children count like spawned ones: two adopted here and one spawned below make
	// NumEver 3. The GUID component decides which of the two lists a child goes to.
	spawn->AcquireChild(Game.Build({"Named"}));
	spawn->AcquireChild(Game.Build({"Named"}));
	(void)spawn->DoAutonomousSpawn();
	EXPECT_EQ(spawn->SpawnedChildren.Count, 2u);
	EXPECT_EQ(spawn->UnsavedChildren.Count, 1u) << "no GUID component";
	NDefFileNode block;
	NUtilVector<NString> strings;
	spawn->CollateSerialData(block, strings);
	EXPECT_EQ(ActorTestGame::EZValue(block, "NumSpawnedHandles"), "2");
	// Entries are numbered from 0, so two children fill [0] and [1], and [2] must be missing.
	EXPECT_NE(ActorTestGame::EZValue(block, "SpawnedHandles[1]"), "");
	EXPECT_EQ(ActorTestGame::EZValue(block, "SpawnedHandles[2]"), "");
	EXPECT_EQ(ActorTestGame::EZValue(block, "NumEver"), "3");

	struct Case
	{
		const char* count;
		// The huge count ends at 5 entries although two handles were saved: the bound comes from
		// the keys in the block, not from the number of valid handles. A negative count gives an
		// empty list.
		uint32_t expected;
	};
	// A count of two thousand million must not size the list: at most one entry per key present.
	const Case cases[] = {{"2000000000", 5u}, {"2", 2u}, {"0", 0u}, {"-4", 0u}};
	for (const Case& c : cases)
	{
		NEntity fresh(EEnforcement_None);
		NSpawnComponent* restored = fresh.AddComponent<NSpawnComponent>();
		// Each case works on its own copy of the block, so a changed count does not carry over to
		// the next one.
		NDefFileNode saved = block;
		NDefFileNode& ez = saved.GetChildForOutput(NHashedString("EZNode"));
		ez.SetKeyValue(NHashedString("NumSpawnedHandles"), c.count);
		restored->ApplyDefinitionData(saved, strings, true);
		EXPECT_EQ(restored->SpawnedChildren.Count, c.expected) << c.count;
		EXPECT_EQ(restored->NumEver, 3) << c.count;
	}
}

TEST(NLifetimeComponent, ZeroDeletesInTheFirstStepAndWithoutADeleterNeverGoes)
{
	ActorTestGame game;
	game.SetClocks(0.0f, 0.25f);
	game.SetFixedGameStep(0.25f);
	game.AddDefinition("Spark.ndd", "<Class Name=\"NEntity\"/><Delete><Event Name=\"OnDeleted\"><Action "
	                                "Text=\"rec spark gone\"/></Event></Delete><Lifetime Lifetime=\"0\"/>");
	game.AddDefinition("Ghost.ndd", "<Class Name=\"NEntity\"/><Lifetime Lifetime=\"0.5\"/>");
	NEntity* spark = game.Build({"Spark"});
	NEntity* ghost = game.Build({"Ghost"});
	ASSERT_NE(spark, nullptr);
	NLifetimeComponent* lifetime = ghost->GetComponent<NLifetimeComponent>();
	// Rendered-frame ticks never count down.
	lifetime->Tick_CalcUpdate(5.0f, ETickGroup_Render);
	EXPECT_FLOAT_EQ(lifetime->LifetimeRemaining, 0.5f);
	// Four steps of 0.25 s take a whole second from the ghost's 0.5, which leaves -0.5. The spark,
	// with nothing left from the start, goes in step 1.
	game.Step(4);
	EXPECT_EQ(StepsWith("spark gone"), (std::vector<int>{1}));
	EXPECT_FLOAT_EQ(lifetime->LifetimeRemaining, -0.5f) << "no delete component: it keeps counting";
}

TEST(NLifetimeComponent, TheFlickerFollowsTheTableSineWithTheStaggerFromRand)
{
	// The component takes its stagger from std::rand when it is made. The test seeds, draws the
	// same number first and seeds again, so no other std::rand call may come between the second
	// std::srand and AddComponent. The factors scale the number to one turn, 0 to 2 pi.
	std::srand(7);
	const float stagger = static_cast<float>(std::rand()) * 4.656613e-10f * 6.2831855f;
	std::srand(7);
	NEntity entity(EEnforcement_None);
	NLifetimeComponent* lifetime = entity.AddComponent<NLifetimeComponent>();
	EXPECT_FLOAT_EQ(lifetime->FlickerStagger, stagger);
	struct Case
	{
		float remaining;
		float rate; // 0: steady
	};
	// "Fast" is tested before "Slow"; a remaining time equal to a threshold is not below it.
	const Case cases[] = {{5.0f, 0.0f},       {3.0f, 0.0f},       {2.0f, 62.831856f},
	                      {1.0f, 62.831856f}, {0.5f, 125.66371f}, {-4.0f, 125.66371f}};
	// The rows bracket the default thresholds: 3.0 is steady and 2.0 is slow, while 1.0 is still
	// slow and 0.5 is fast. The slow rate of 62.83 rad/s is ten flickers a second and the fast one
	// twenty.
	for (const Case& c : cases)
	{
		lifetime->LifetimeRemaining = c.remaining;
		// The samples cover 0.3 s, which is three full periods of the slow flicker and six of the
		// fast one, so both the shown and the hidden halves are met.
		for (float t = 0.0f; t < 0.3f; t += 0.0125f)
		{
			// A sine of exactly 0 counts as shown, so the comparison must stay >= and not become
			// >.
			const bool expected = c.rate == 0.0f || NLifetimeComponent::TableSine(stagger + c.rate * t) >= 0.0f;
			EXPECT_EQ(lifetime->FlickerVisibleAt(t), expected) << c.remaining << " at " << t;
		}
	}
	lifetime->FastFlickerTime = 4.0f;
	// 3.5 is above the slow threshold of 3 but below the raised fast one of 4. The expected result
	// uses the fast rate, so the slow band is not needed as a step before it.
	lifetime->LifetimeRemaining = 3.5f;
	// With "Fast" above "Slow", the fast band starts at once.
	EXPECT_EQ(lifetime->FlickerVisibleAt(0.01f), NLifetimeComponent::TableSine(stagger + 125.66371f * 0.01f) >= 0.0f);

	// The table sine: a quarter turn is 1; negative angles wrap; NaN and huge angles read within the table.
	EXPECT_FLOAT_EQ(NLifetimeComponent::TableSine(1.5707964f), 1.0f);
	EXPECT_NEAR(NLifetimeComponent::TableSine(-1.5707964f), -1.0f, 1e-5f);
	EXPECT_NEAR(NLifetimeComponent::TableSine(-0.1f), -std::sin(0.1f), 1e-3f);
	EXPECT_EQ(NLifetimeComponent::TableSine(std::numeric_limits<float>::quiet_NaN()), 0.0f);
	EXPECT_EQ(NLifetimeComponent::TableSine(std::numeric_limits<float>::infinity()), 0.0f);
	// The angle is about 62.8 million radians, or ten million turns. The exact sine has no meaning
	// at float precision there, so just the range is checked.
	const float late = NLifetimeComponent::TableSine(125.66371f * 500000.0f);
	EXPECT_TRUE(late >= -1.0f && late <= 1.0f) << "past the int range of the index";
}

TEST(NLifetimeComponent, ASaveResumesTheTimeLeftAndThePhase)
{
	ActorTestGame game;
	game.AddDefinition("Ember.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"6C\"/><Render/><Lifetime Lifetime=\"9\" "
	                                "Slow=\"4\" Fast=\"2\"/>");
	NEntity* ember = game.Build({"Ember"});
	NLifetimeComponent* lifetime = ember->GetComponent<NLifetimeComponent>();
	// Both values are set to something the definition could not give by itself: it would start
	// again at 9 seconds, with a stagger drawn anew.
	lifetime->LifetimeRemaining = 2.5f;
	lifetime->FlickerStagger = 1.25f;
	NEntityFactory::SaveEntity(ember);
	// The first entity must be gone before the rebuild, so that the second one takes its state
	// from the save.
	game.DestroyAllEntities();
	NEntity* again = game.Build({"Ember"});
	NLifetimeComponent* resumed = again->GetComponent<NLifetimeComponent>();
	EXPECT_FLOAT_EQ(resumed->LifetimeRemaining, 2.5f);
	EXPECT_FLOAT_EQ(resumed->FlickerStagger, 1.25f);
	EXPECT_FLOAT_EQ(resumed->SlowFlickerTime, 4.0f) << "thresholds from the definition";

	// A damaged phase still reads inside the table, and the rendered frame sets the visibility (the
	// entity has no renderables: the recorded visibility shows it).
	NRenderableComponent* render = again->GetComponent<NRenderableComponent>();
	resumed->FlickerStagger = -1.0e9f;
	resumed->Tick_CommitUpdate(0.0f, ETickGroup_Render);
	// The visibility is cleared between the ticks, so the true checked below can come from the NaN
	// tick alone. With 2.5 s left, below Slow and above Fast, the flicker is active.
	render->bPreservedVis = false;
	resumed->FlickerStagger = std::numeric_limits<float>::quiet_NaN();
	resumed->Tick_CommitUpdate(0.0f, ETickGroup_Render);
	EXPECT_TRUE(render->bPreservedVis) << "NaN reads 0: shown";
	// Fixed-step ticks never touch the visibility.
	render->bPreservedVis = false;
	resumed->Tick_CommitUpdate(0.25f, ETickGroup_GameFixed);
	EXPECT_FALSE(render->bPreservedVis);
}

TEST(NSpawnTrap, AThrownAttachmentSpawnNamedByATrapIsAdopted)
{
	ActorTestGame game;
	game.BuildRoom();
	struct Case
	{
		const char* trap;
		int32_t adopted;
	};
	// The trap holds the name of the thrown attachment's definition, extension included. The
	// second case runs the same throw with another name and must leave the spawner untouched.
	for (const Case& c : {Case{"AnimPebble.ndd", 1}, Case{"SomethingElse", 0}})
	{
		NEntity* attacker = game.Build({"AnimAttacker"});
		ASSERT_NE(attacker, nullptr);
		// The spawner gets no template and is added after the build, so a child it tracks can have
		// come through the trap alone.
		NSpawnComponent* spawn = attacker->AddComponent<NSpawnComponent>();
		spawn->TrapNames.push(NHashedString(c.trap, false));
		spawn->NextSpawn = 3.0f;
		NAnimComponent* anim = attacker->GetComponent<NAnimComponent>();
		// The query supplies the velocity that turns the attachment into a thrown entity. The
		// animation is then advanced by hand, as the test takes no game steps.
		anim->AttachmentVelocityQuery.Functions.push([](NEntity*, NHashedString, NEntity*)
		                                             { return NVec3(100, 0, 0); });
		anim->Play(NHashedString("Throw"), true);
		anim->DoAnimUpdate(0.5f);
		anim->DoAnimUpdate(1.0f);
		anim->DoAnimUpdate(1.0f);
		EXPECT_EQ(spawn->NumEver, c.adopted) << c.trap;
		EXPECT_EQ(spawn->TrackedCount(), c.adopted) << c.trap;
		if (c.adopted == 1)
		{
			NEntity* pebble = Cast<NEntity>(spawn->UnsavedChildren.Data[0].Get());
			ASSERT_NE(pebble, nullptr);
			EXPECT_TRUE(pebble->GetComponent<NTagComponent>()->HasTag(NHashedString("AnimPebble")));
			EXPECT_FLOAT_EQ(spawn->SpawnCountdown, 3.0f) << "adoption sets the countdown";
		}
	}
}

TEST_F(NSpawnComponentTest, OnlyTheEnemyEventLockIsHandedToAChildWithGUIDAndAI)
{
	Game.AddDefinition("XK_Champion.ndd", "<Tag><Tag Name=\"Champion\"/></Tag>");
	Game.AddDefinition("Summoner.ndd", "<Class Name=\"NEntity\"/><Spawn Template=\"AnimEnemy\"/>");
	Game.AddDefinition("Plain.ndd", "<Class Name=\"NEntity\"/><Spawn Template=\"Kid\"/>");
	struct Case
	{
		const char* spawner;
		// Number of definition files the child was built from: 2 is the template plus the event
		// lock, 1 is the template alone.
		uint32_t childFiles;
	};
	// The lock reaches an enemy (GUID and AI blocks) only; the champion template is never passed on.
	for (const Case& c : {Case{"Summoner", 2u}, Case{"Plain", 1u}})
	{
		// The spawner carries both extra templates in both cases, so what the child receives
		// depends on the child's own template.
		NEntity* spawner = Game.Build({c.spawner, "XK_Champion", "XK_Event Lock Enemy"});
		ASSERT_NE(spawner, nullptr) << c.spawner;
		NEntity* child = spawner->GetComponent<NSpawnComponent>()->DoAutonomousSpawn();
		ASSERT_NE(child, nullptr) << c.spawner;
		EXPECT_EQ(child->DefFiles.Count, c.childFiles) << c.spawner;
		const NTagComponent* tags = child->GetComponent<NTagComponent>();
		// The tag shows that the lock was really applied and not just listed. Kid has no Tag
		// block, so its component may be null, which counts as not having the tag.
		EXPECT_EQ(tags != nullptr && tags->HasTag(NHashedString("EventLocked")), c.childFiles == 2u) << c.spawner;
		EXPECT_FALSE(tags != nullptr && tags->HasTag(NHashedString("Champion"))) << c.spawner;
	}
}

TEST_F(NSpawnComponentTest, LocationScoresLeaveOutMissingTermsAndNeverTruncateUndefined)
{
	Game.AddDefinition("Spot.ndd", "<Class Name=\"NEntity\"/><Spatial><Position><Vector X=\"500\" Y=\"84\"/>"
	                               "</Position></Spatial>");
	NEntity* spot = Game.Build({"Spot"});
	const NHandle at = spot->GetHandle();
	SpawnRules rules;
	EXPECT_EQ(NSpawnComponent::ScoreSpawnLocation(at, rules), 0) << "no player, no camera: no terms";
	EXPECT_EQ(NSpawnComponent::ScoreSpawnLocation(NHandle(), rules), 0) << "no location";

	Game.AddDefinition("Hero.ndd", "<Class Name=\"NEntity\"/><Spatial/><Facing Facing=\"right\"/><Camera/>");
	NEntity* hero = Game.Build({"Hero"});
	Game.Player = hero->GetHandle();
	// The 500 units between hero and location are subtracted, and a hero who looks toward the
	// location adds 128, so the score is -372.
	EXPECT_EQ(NSpawnComponent::ScoreSpawnLocation(at, rules), -500 + 128) << "distance and facing, no camera";
	NCamera camera(60.0f, 1.0f, 1.0f, 100.0f);
	hero->GetComponent<NCameraComponent>()->SetCamera(&camera);
	// The camera term adds 10000 for a location out of view: 10000 - 500 + 128 = 9628.
	EXPECT_EQ(NSpawnComponent::ScoreSpawnLocation(at, rules), 10000 - 500 + 128) << "far from the camera";

	struct Case
	{
		float onscreen;
		int32_t expected;
	};
	// Converting a NaN or an out-of-range float to int is undefined in C++, so the score is
	// bounded first: NaN becomes 0, and values too large either way become the int32_t limits.
	const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
	                      {1.0e20f, std::numeric_limits<int32_t>::max()},
	                      {-1.0e20f, std::numeric_limits<int32_t>::min()},
	                      {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()}};
	for (const Case& c : cases)
	{
		rules.OnscreenWeight = c.onscreen;
		EXPECT_EQ(NSpawnComponent::ScoreSpawnLocation(at, rules), c.expected) << c.onscreen;
	}
	// The camera is a local of this test while the hero belongs to the game, which lives longer.
	// The pointer is taken back before the camera is destroyed.
	hero->GetComponent<NCameraComponent>()->SetCamera(nullptr);
}
