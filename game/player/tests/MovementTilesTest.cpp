// Climbing, swimming and crawling over painted tile rooms with the real tile collision.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "player/TavrinEntity.h"
#include "TileRoomSupport.h"
#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"
#include "components/NCameraComponent.h"
#include "components/NHealthComponent.h"
#include "data/NFileIO.h"
#include "entity/NSerialResource.h"
#include "objects/TeleportComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/Cam2DComponent.h"
#include "player/ClimbComponent.h"
#include "player/CrawlComponent.h"
#include "player/SwimComponent.h"
#include "world/TavrinPhysMats.h"
#include "world/WorldComponent.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"
#include "render/NCamera.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{
using namespace tiletest;

// A painted room (0, 0) that is the game's current room, with the game's world entity.
class MovementRoomTest : public TileRoomTest
{
protected:
	// The base fixture must run first, since the game's pointers are then aimed at its World.
	// Location is owned by WorldEntity, so the pointer kept here is for reaching the component,
	// not for deleting it.
	void SetUp() override
	{
		TileRoomTest::SetUp();
		Location = WorldEntity.AddComponent<WorldComponent>();
		Location->CurLoc.Room = NPoint(0, 0);
		Game.World = &World;
		Game.Component = Location;
	}

	NSpatialComponent* Spatial(NEntity& entity) { return entity.GetComponent<NSpatialComponent>(); }

	// Declared before Host because Host is constructed from it; members are destroyed in reverse
	// order, so Host goes first.
	FakeWorldHost Game;
	FakePlayerHost Host{Game};
	NEntity WorldEntity{EEnforcement_None};
	WorldComponent* Location = nullptr;
};

// ---- Climbing ----

// A ladder column (column 15, rows 10 to 17: x 120 to 128, y 80 to 144) standing on a floor (row 18).
class ClimbTest : public MovementRoomTest
{
protected:
	// Everything is painted before Tiles() is called, and the climber is built last. Tiles are 8
	// units wide, so the floor's top is at y 144, and the climber's start at y 140 with a half
	// height of 4 puts its feet exactly on it, 80 units to the left of the ladder.
	void SetUp() override
	{
		MovementRoomTest::SetUp();
		for (int row = 10; row <= 17; ++row)
			SetType(15, row, TT_Ladder);
		Paint(18, {"################################"});
		Tiles();
		Climber = physicstest::BuildEntity(
		    {physicstest::SpatialBlock(NVec3(40, 140, 0)),
		     physicstest::CollisionBlock({},
		                                 {physicstest::BoxPrimitive("Body", NVec3(3, 4, 1), {{"Default", "True"}})}),
		     physicstest::PhysicsBlock(60.0f, {32.0f}, 0.3f)});
		NAnimComponent* anim = Climber->AddComponent<NAnimComponent>();
		// Every sequence names the body: one naming none would switch the collision off.
		for (const char* name : {"Idle", "Climb"})
		{
			NAnimSequence* sequence = new NAnimSequence(anim, NHashedString(name));
			sequence->Primitive = NHashedString("Body");
			anim->Sequences.push(sequence);
		}
		Climb = Climber->AddComponent<ClimbComponent>();
	}
	// Destroys the climber while the base fixture's state still exists. Left to its destructor,
	// the unique_ptr would release it only after TearDown has returned.
	void TearDown() override
	{
		Climber.reset();
		MovementRoomTest::TearDown();
	}
	// Writes the current position and velocity directly, without a sweep, so a test can put the
	// body in mid-air or on the ladder at will. A call without a velocity also stops the body,
	// which the cases that reuse one climber depend on.
	void Place(const NVec3& at, const NVec3& velocity = NVec3())
	{
		Spatial(*Climber)->Game_Curr.Position = at;
		Spatial(*Climber)->Game_Curr.Velocity = velocity;
	}
	float X() { return Spatial(*Climber)->Game_Curr.Position.x; }

	std::unique_ptr<NEntity> Climber;
	ClimbComponent* Climb = nullptr;
};

// Checks TryMount at three heights. The flag decides which cells count: with false the box itself
// must touch a ladder cell, with true the row under the feet is enough.
TEST_F(ClimbTest, MountingNeedsALadderCellAndMountingDownLooksOnlyBelowTheFeet)
{
	Place(NVec3(40, 140, 0));
	EXPECT_FALSE(Climb->TryMount(false)) << "no ladder cell";
	EXPECT_FALSE(Climb->IsClimbing()) << "no Climb started";

	// The box's rows are 8 and 9; the ladder's top row is 10.
	Place(NVec3(124, 75, 0));
	EXPECT_FALSE(Climb->TryMount(false)) << "standing on top: no ladder in the box";
	EXPECT_FALSE(Climb->IsClimbing());
	// The feet are at 75 + 4 = 79, in row 9, so the row below them is 10, the ladder's first. The
	// same position was refused a moment ago with the flag false.
	EXPECT_TRUE(Climb->TryMount(true)) << "down: the row below the feet is ladder";
	EXPECT_TRUE(Climb->IsClimbing());
	Climb->Dismount();
	EXPECT_FALSE(Climb->IsClimbing());

	// The box now spans y 96 to 104, well inside the ladder's 80 to 144.
	Place(NVec3(124, 100, 0));
	EXPECT_TRUE(Climb->TryMount(false)) << "on the ladder";
	EXPECT_FALSE(Climb->IsAtTopOfLadder()) << "the ladder goes on above";
	// The feet at 81 reach into row 10 while the head at 73 is in row 9, which holds no ladder.
	// That is the top: ladder at the feet and none above.
	Place(NVec3(124, 77, 0));
	EXPECT_TRUE(Climb->IsAtTopOfLadder()) << "the ladder ends at the feet";
}

// GuessLadderPos picks an x from the columns the box's two sides touch. The expected values are
// written as column times 8 plus an offset, to show which column each one starts from.
TEST_F(ClimbTest, TheLadderPositionFollowsTheColumnsThatHoldLadderCells)
{
	struct Case
	{
		const char* Name;
		float X;
		float Expected;
	};
	// At x 129 the box spans 126 to 132, columns 15 and 16, with ladder on the left: 128 - 8 =
	// 120. At x 119 it spans 116 to 122, columns 14 and 15, with ladder on the right: 112 + 16 =
	// 128. Without any ladder, 45 / 8 = 5.6 and 44 / 8 = 5.5 both round to 6, giving 48.
	const Case cases[] = {
	    {"ladder in the left column only", 129.0f, 8.0f * 16 - 8},
	    {"ladder in the right column only", 119.0f, 8.0f * 14 + 16},
	    {"both columns the ladder's", 123.5f, 120.0f},
	    {"neither: the nearest multiple of 8", 45.0f, 48.0f},
	    {"halfway goes up", 44.0f, 48.0f},
	};
	for (const Case& c : cases)
	{
		Place(NVec3(c.X, 100, 0));
		EXPECT_FLOAT_EQ(Climb->GuessLadderPos(false).x, c.Expected) << c.Name;
		// The height is passed through unchanged; the guess corrects x alone.
		EXPECT_FLOAT_EQ(Climb->GuessLadderPos(false).y, 100.0f) << c.Name;
	}
}

// Upkeep moves x towards the ladder position by the fraction 10 * dt, held between 0 and 1. From
// 123 to 128 is 5 units, so dt 0.05 gives 123 + 5 * 0.5 = 125.5, while dt 0.5 stops at 128 instead
// of overshooting.
TEST_F(ClimbTest, UpkeepCentresByTenTimesDtOnlyWhenMovingAlongTheLadder)
{
	// Forty degrees in radians. The velocity built from it keeps the speed of 20 used by the other
	// moving cases, about (12.9, -15.3), so that case differs from them in direction and not in
	// speed.
	const float rad40 = 40.0f * 0.017453292f;
	struct Case
	{
		const char* Name;
		float Dt;
		NVec3 Velocity;
		float Expected;
	};
	// From x 123 the target is 128 (the ladder is the right column only).
	const Case cases[] = {
	    {"dt 0.05: half", 0.05f, NVec3(0, -20, 0), 125.5f},
	    {"dt 0.1: all", 0.1f, NVec3(0, -20, 0), 128.0f},
	    {"dt 0.5: all", 0.5f, NVec3(0, 20, 0), 128.0f},
	    {"dt 0: none", 0.0f, NVec3(0, -20, 0), 123.0f},
	    {"dt below 0: none", -0.1f, NVec3(0, -20, 0), 123.0f},
	    {"40 degrees off the ladder", 0.1f, NVec3(20 * std::sin(rad40), -20 * std::cos(rad40), 0), 123.0f},
	    {"standing still", 0.1f, NVec3(), 123.0f},
	};
	for (const Case& c : cases)
	{
		// Each round starts again from x 123, because the round before may have centred the
		// climber. The climb itself carries over, so from the second round on TryMount is called
		// on a climber that is already mounted and must still succeed.
		Place(NVec3(123, 100, 0), c.Velocity);
		ASSERT_TRUE(Climb->TryMount(false)) << c.Name;
		Climb->Upkeep(c.Dt);
		EXPECT_NEAR(X(), c.Expected, 1e-4f) << c.Name;
		EXPECT_TRUE(Climb->IsClimbing()) << c.Name;
	}
}

// Two things are checked after leaving the ladder upwards: the climb ends in every case, and the
// stored inertia is zeroed only when air friction is present and no greater than 0.001. A negative
// friction also passes that limit, and a value of 0 without the flag does not count.
TEST_F(ClimbTest, PastTheTopItDismountsAndKillsInertiaOnlyWithAirFrictionOfAtMostAThousandth)
{
	NPhysicsComponent* physics = Climber->GetComponent<NPhysicsComponent>();
	struct Case
	{
		const char* Name;
		bool HasAirFriction;
		float AirFriction;
		bool Killed;
	};
	const Case cases[] = {
	    {"air friction 0.0005", true, 0.0005f, true},
	    {"air friction -0.001", true, -0.001f, true},
	    {"air friction 0.01", true, 0.01f, false},
	    {"no air friction", false, 0.0f, false},
	};
	for (const Case& c : cases)
	{
		Place(NVec3(124, 100, 0));
		ASSERT_TRUE(Climb->TryMount(false)) << c.Name;
		physics->MyConstants.bHasAirFriction = c.HasAirFriction;
		physics->MyConstants.AirFriction = c.AirFriction;
		// The list is emptied first so that the entry pushed below is Data[0] in each round,
		// whatever the previous round left. Its x of 1 makes a later zero the work of Upkeep.
		physics->ReferenceInertia.clear();
		NReferenceInertia tap;
		tap.MoveAttempt = NVec3(1, 0, 0);
		physics->ReferenceInertia.push(tap);
		// Above the ladder's top, moving up: no cell of the box is ladder.
		Place(NVec3(124, 70, 0), NVec3(0, -30, 0));
		// The box spans y 66 to 74 here, rows 8 and 9, above the ladder's first row 10. The climb
		// was started lower down, as TryMount would refuse at this height.
		Climb->Upkeep(1.0f / 60.0f);
		EXPECT_FALSE(Climb->IsClimbing()) << c.Name;
		// Killing the inertia means setting the entry's movement to zero and not removing the
		// entry, so Data[0] can be read in both outcomes.
		EXPECT_EQ(physics->ReferenceInertia.Data[0].MoveAttempt.x == 0.0f, c.Killed) << c.Name;
	}
}

// Covers the calls on an entity that has nothing but the climb component, then takes one
// requirement at a time away from a climber that could otherwise mount.
TEST_F(ClimbTest, WithoutItsCompanionsOrTheWorldMountingRefusesWithoutHarm)
{
	NEntity bare(EEnforcement_None);
	ClimbComponent* lone = bare.AddComponent<ClimbComponent>();
	EXPECT_FALSE(lone->TryMount(true));
	lone->Dismount();
	lone->Upkeep(0.1f);
	EXPECT_FALSE(lone->IsAtTopOfLadder());

	// This position lies on the ladder and mounts in the tests above, so each refusal below comes
	// from the one thing taken away. The component and the world are each put back before the next
	// is removed.
	Place(NVec3(124, 100, 0));
	Game.Component = nullptr;
	EXPECT_FALSE(Climb->TryMount(false)) << "no WorldComponent";
	Game.Component = Location;
	Game.World = nullptr;
	EXPECT_FALSE(Climb->TryMount(false)) << "no world";
	Game.World = &World;
	// With a default name that matches no primitive the collision component has no active box, and
	// without a box there are no cells to look up.
	Climber->GetComponent<NCollisionComponent>()->DefaultPrimitiveName = NHashedString("Nothing");
	EXPECT_FALSE(Climb->TryMount(false)) << "no active primitive";
}

// ---- Swimming ----

int gToxicHits = 0;
// Kept at file level, like the hit counter, because the damage hook is a plain function pointer
// and cannot carry a fixture. Both outlive a test, so SwimTest::SetUp resets them.
NHandle gToxicCauser;
// Stands in the health component's damage hook and counts the hits of type "Toxic", remembering
// the last causer. It returns the amount unchanged, so counting does not alter the damage.
float CountToxic(NEntity*, NHandle causer, float amount, bool, NHashedString type)
{
	if (type == NHashedString("Toxic"))
	{
		++gToxicHits;
		gToxicCauser = causer;
	}
	return amount;
}

// A swimmer with FootSpeed 80 and JumpTime 0.5, a health component whose hits are counted, in a room
// with a water pool (row 20, x 0 to 64) and a toxic pool (row 20, x 128 to 192).
class SwimTest : public MovementRoomTest
{
protected:
	// Row 20 covers y 160 to 168, and the swimmer starts at (200, 100), above the row and to the
	// right of both pools. A test that wants water must move the swimmer or call the swim setters
	// itself.
	void SetUp() override
	{
		MovementRoomTest::SetUp();
		Paint(20, {"~~~~~~~~........TTTTTTTT"});
		Swimmer = physicstest::BuildEntity(
		    {physicstest::SpatialBlock(NVec3(200, 100, 0)),
		     physicstest::CollisionBlock({},
		                                 {physicstest::BoxPrimitive("Body", NVec3(3, 4, 1), {{"Default", "True"}})}),
		     physicstest::PhysicsBlock(80.0f, {32.0f}, 0.5f)});
		NHealthComponent* health = Swimmer->AddComponent<NHealthComponent>();
		health->Health = health->MaxHealth = 100.0f;
		health->dOverrideDamage.Functions.push(&CountToxic);
		Swim = Swimmer->AddComponent<SwimComponent>();
		gToxicHits = 0;
		gToxicCauser = NHandle();
	}
	void TearDown() override
	{
		Swimmer.reset();
		MovementRoomTest::TearDown();
	}
	NPhysicsComponent* Physics() { return Swimmer->GetComponent<NPhysicsComponent>(); }
	// Counts the exact text the fake game recorded for one sound file, so entering (splash.nm2)
	// and leaving (splashup.nm2) are told apart.
	int Splashes(const char* file) { return Game.Count(std::string("PlayTune ") + file + " SplashAudio 2"); }

	std::unique_ptr<NEntity> Swimmer;
	SwimComponent* Swim = nullptr;
};

TEST_F(SwimTest, WaterHalvesTheFootSpeedDoublesTheJumpTimeAndKeepsTheFallsProportion)
{
	// Read before entering, because the water changes TERMINAL_VELOCITY. It sets the fall to half
	// the dry limit here and serves at the end to check that the limit has come back.
	const float dryTerminal = Physics()->TERMINAL_VELOCITY;
	ASSERT_GT(dryTerminal, 0.0f);
	Spatial(*Swimmer)->Game_Curr.Velocity.y = dryTerminal * 0.5f;
	Swim->SetSwimmingLineDef(true, false, true, true);
	EXPECT_TRUE(Swim->bSwimming);
	EXPECT_FLOAT_EQ(Physics()->MyConstants.FootSpeed, 40.0f);
	EXPECT_FLOAT_EQ(Physics()->MyConstants.JumpTime, 1.0f);
	// The fall is compared with the limit as it is now. A body falling at half the dry limit must
	// fall at half the water's limit, so its velocity is rescaled and not merely clamped.
	EXPECT_NEAR(Spatial(*Swimmer)->Game_Curr.Velocity.y, Physics()->TERMINAL_VELOCITY * 0.5f, 1e-3f)
	    << "half the water's terminal velocity";
	EXPECT_EQ(Splashes("splash.nm2"), 1);

	Swim->SetSwimmingLineDef(false, false, true, false);
	EXPECT_FALSE(Swim->bSwimming);
	EXPECT_FLOAT_EQ(Physics()->MyConstants.FootSpeed, 80.0f) << "dry again";
	EXPECT_FLOAT_EQ(Physics()->MyConstants.JumpTime, 0.5f);
	EXPECT_FLOAT_EQ(Physics()->TERMINAL_VELOCITY, dryTerminal);
	EXPECT_EQ(Splashes("splashup.nm2"), 1);
}

// The region and the line def are two separate sources, and the entity swims while either says so.
// A splash needs a change of the combined state, and it comes from the line def alone, which is
// why both counts stay at 0 throughout.
TEST_F(SwimTest, TheTwoSourcesSwimTogetherAndOnlyAChangeSplashes)
{
	Swim->SetSwimmingRegion(true, false);
	EXPECT_TRUE(Swim->bSwimming) << "the region alone";
	EXPECT_EQ(Splashes("splash.nm2"), 0) << "a region never splashes";
	Swim->SetSwimmingLineDef(true, false, true, true);
	EXPECT_EQ(Splashes("splash.nm2"), 0) << "entering water inside a region: no change, no splash";
	Swim->SetSwimmingLineDef(false, false, true, false);
	EXPECT_TRUE(Swim->bSwimming) << "leaving by the exit inside a region: still swimming";
	EXPECT_EQ(Splashes("splashup.nm2"), 0);
	Swim->SetSwimmingRegion(false, true);
	EXPECT_FALSE(Swim->bSwimming);
	EXPECT_FALSE(Swim->bRegionToxic) << "a toxic region without water is not toxic";

	// Reset leaves both the flag and the halved foot speed in place. The dry state takes effect
	// with the SetSwimming(false, false) that follows.
	Swim->SetSwimmingRegion(true, false);
	Swim->Reset();
	EXPECT_TRUE(Swim->bSwimming) << "Reset alone ends nothing";
	EXPECT_FLOAT_EQ(Physics()->MyConstants.FootSpeed, 40.0f);
	Swim->SetSwimming(false, false);
	EXPECT_FALSE(Swim->bSwimming) << "the next update does";
}

// InitUnderwater sets the line def source from the tile at the swimmer's place. The cases share
// one swimmer, so a dry case after a wet one also shows that the earlier swimming and toxic flags
// are cleared.
TEST_F(SwimTest, TheTileUnderTheEntityGivesTheLineDefSource)
{
	struct Case
	{
		const char* Name;
		NVec3 At;
		bool Swimming;
		bool Toxic;
	};
	// Row 20 begins at y 160. With the middle at 158 the feet are at 162, inside it; at 155.9 they
	// are at 159.9, still in row 19. For x -3, -3 / 8 = -0.375 truncates to column 0, which is
	// water, where rounding down would give column -1.
	const Case cases[] = {
	    {"water", NVec3(30, 164, 0), true, false},
	    {"toxic water", NVec3(150, 164, 0), true, true},
	    {"dry", NVec3(100, 164, 0), false, false},
	    {"a cell truncated toward zero (x -3 reads column 0)", NVec3(-3, 164, 0), true, false},
	    // The box's feet (4 below its middle) decide: a pool shallower than the body still holds them.
	    {"only the feet in the water", NVec3(30, 158, 0), true, false},
	    {"only the feet in toxic water", NVec3(150, 158, 0), true, true},
	    {"the feet just above the surface", NVec3(30, 155.9f, 0), false, false},
	};
	for (const Case& c : cases)
	{
		Spatial(*Swimmer)->Game_Curr.Position = c.At;
		Swim->InitUnderwater();
		EXPECT_EQ(Swim->bSwimming, c.Swimming) << c.Name;
		EXPECT_EQ(Swim->bLineDefToxic, c.Toxic) << c.Name;
	}
	EXPECT_EQ(Game.Count("PlayTune splash.nm2 SplashAudio 2"), 0) << "a room load never splashes";
}

// The second argument of Tick_CommitUpdate tells the kind of tick: 2 is a fixed step and 4 a
// rendered frame. One hit on entering plus two fixed steps makes 3, and the count must then hold.
TEST_F(SwimTest, ToxicWaterHurtsOncePerFixedStepFromTheWorldEntity)
{
	Swim->SetSwimmingLineDef(true, true, false, true);
	EXPECT_EQ(gToxicHits, 1) << "entering gives one hit";
	EXPECT_EQ(gToxicCauser.Get(), &WorldEntity);
	Swim->Tick_CommitUpdate(1.0f / 60.0f, 2);
	Swim->Tick_CommitUpdate(1.0f / 60.0f, 2);
	EXPECT_EQ(gToxicHits, 3) << "one per fixed step";
	Swim->Tick_CommitUpdate(0.0f, 2);
	Swim->Tick_CommitUpdate(1.0f / 60.0f, 4);
	EXPECT_EQ(gToxicHits, 3) << "none with dt 0 or in a rendered frame";
	// The swimmer stays in the water and only the toxic flag drops. Neither that change nor the
	// fixed step after it may add a hit.
	Swim->SetSwimmingLineDef(true, false, false, true);
	Swim->Tick_CommitUpdate(1.0f / 60.0f, 2);
	EXPECT_EQ(gToxicHits, 3) << "clean water";
}

TEST_F(SwimTest, WithoutItsCompanionsNothingIsTouched)
{
	NEntity bare(EEnforcement_None);
	SwimComponent* lone = bare.AddComponent<SwimComponent>();
	// The component has no physics to rescale and no position to read a tile from. InitUnderwater
	// therefore leaves the line def set here as it is, and the swimming flag stays true.
	lone->SetSwimmingLineDef(true, true, true, true);
	lone->InitUnderwater();
	lone->Tick_CommitUpdate(0.1f, 2);
	EXPECT_TRUE(lone->bSwimming) << "the state still follows its sources";
	Game.World = nullptr;
	// This point is in the water pool and would start a swim if the world were there to read the
	// tile from.
	Spatial(*Swimmer)->Game_Curr.Position = NVec3(30, 164, 0);
	Swim->InitUnderwater();
	EXPECT_FALSE(Swim->bSwimming) << "no world: no tile read";
}

// ---- Crawling ----

constexpr float CrawlStep = 1.0f / 64.0f;

// A floating block of 4 x 2 tiles (x 96 to 128, y 80 to 96) and a crawler with a square box of half
// extents (4, 4), no physics: the base entity runs the crawl steps.
class CrawlTest : public MovementRoomTest
{
protected:
	void SetUp() override
	{
		MovementRoomTest::SetUp();
		Paint(10, {"####", "####"}, 12);
	}
	// Calls Tiles() before building the entity, so a test that adds walls or floors of its own
	// must paint them before asking for a crawler. The caller owns the result.
	std::unique_ptr<NEntity> Crawler(const NVec3& at, const NVec3& half = NVec3(4, 4, 1))
	{
		Tiles();
		std::unique_ptr<NEntity> entity(new TavrinEntity(EEnforcement_None));
		physicstest::ApplyBlocks(
		    entity.get(),
		    {physicstest::SpatialBlock(at),
		     physicstest::CollisionBlock({}, {physicstest::BoxPrimitive("Body", half, {{"Default", "True"}})})});
		// Crawling is turned off before PostLoad, so that each test decides itself when to start,
		// through StartCrawling or by setting the fields.
		entity->AddComponent<CrawlComponent>()->bCrawling = false;
		entity->GetComponent<CrawlComponent>()->PostLoad(NHandle(), false);
		return entity;
	}
	// Runs one fixed step in its fixed order: the clock moves first, then the calculating tick,
	// then the committing one. The cast holds because Crawler builds a TavrinEntity; a plain
	// NEntity must not be passed.
	void Step(NEntity& entity)
	{
		Clock.Time += CrawlStep;
		Clock.Step = CrawlStep;
		TavrinEntity& actor = static_cast<TavrinEntity&>(entity);
		actor.Tick_CalcUpdate(CrawlStep, 2);
		actor.Tick_CommitUpdate(CrawlStep, 2);
	}
	// Fills in nothing but the surface, so the reaction to such a contact is decided by the
	// surface and the crawler's own state.
	static NCollisionResult Contact(const NHashedString& surface)
	{
		NCollisionResult result;
		result.Feature.Surface = surface;
		return result;
	}
};

// The crawler drops onto the top at y 80 - 4 = 76. Its middle goes round a path 40 by 24 units,
// about 128 long; at half a unit a step, the 400 steps cover some 200 units, enough to come past
// the start again.
TEST_F(CrawlTest, AClockwiseCrawlerGoesRoundTheBlockAndPassesItsStartAgain)
{
	std::unique_ptr<NEntity> entity = Crawler(NVec3(112, 70, 0));
	CrawlComponent* crawl = entity->GetComponent<CrawlComponent>();
	crawl->StartCrawling(false, true);
	ASSERT_TRUE(crawl->bCrawling);
	ASSERT_EQ(crawl->MySide, ECrawlSide_Up);
	const NVec3 start = Spatial(*entity)->Game_Curr.Position;
	EXPECT_NEAR(start.y, 76.0f, 0.05f) << "snapped onto the block's top";

	std::vector<int> sides{crawl->MySide};
	float closest = 1e9f;
	for (int i = 0; i < 400; ++i)
	{
		Step(*entity);
		ASSERT_TRUE(crawl->bCrawling) << "step " << i;
		// Only changes of side are recorded, so the list reads as the order of faces visited and
		// not as one entry per step.
		if (crawl->MySide != sides.back())
			sides.push_back(crawl->MySide);
		// Distance is measured from the fifth entry on, when the crawler is back on top. Measuring
		// from the beginning would find the start itself and prove nothing.
		if (sides.size() == 5)
		{
			const NVec3 p = Spatial(*entity)->Game_Curr.Position;
			closest = std::fmin(closest, std::hypot(p.x - start.x, p.y - start.y));
		}
	}
	const std::vector<int> expected{ECrawlSide_Up, ECrawlSide_Right, ECrawlSide_Down, ECrawlSide_Left, ECrawlSide_Up};
	// This stops the test if a side is missing, because begin() + 5 below would run past the end
	// of a shorter list.
	ASSERT_GE(sides.size(), 5u);
	EXPECT_EQ(std::vector<int>(sides.begin(), sides.begin() + 5), expected);
	EXPECT_LE(closest, 0.5f) << "passes its start within one step";
}

// The wall is column 20, x 160 to 168, standing on a floor whose top is at y 160. The crawler's
// front begins at x 144, so it has 16 units to go before the wall turns it.
TEST_F(CrawlTest, AWallAheadTurnsItInwardToLeft)
{
	Paint(20, {"################################"});
	for (int row = 14; row < 20; ++row)
		SetType(20, row, TT_Solid);
	std::unique_ptr<NEntity> entity = Crawler(NVec3(140, 150, 0));
	CrawlComponent* crawl = entity->GetComponent<CrawlComponent>();
	crawl->StartCrawling(true, false);
	ASSERT_TRUE(crawl->bCrawling);
	// Ends at the first change of side; the limit of 200 steps keeps a crawler that never turns
	// from looping for ever.
	for (int i = 0; i < 200 && crawl->MySide == ECrawlSide_Up; ++i)
		Step(*entity);
	EXPECT_EQ(crawl->MySide, ECrawlSide_Left) << "on the wall's left side";
	EXPECT_TRUE(crawl->bCrawling);
}

// Covers a search that fails and one that succeeds on the last side tried. A failed search must
// leave the crawler where it was, with the side back at Up.
TEST_F(CrawlTest, FindingASideTriesUpRightDownLeftAndSnapsOn)
{
	std::unique_ptr<NEntity> alone = Crawler(NVec3(40, 40, 0));
	CrawlComponent* crawl = alone->GetComponent<CrawlComponent>();
	crawl->StartCrawling(false, true);
	EXPECT_FALSE(crawl->bCrawling) << "next to nothing";
	EXPECT_EQ(crawl->MySide, ECrawlSide_Up);
	EXPECT_NEAR(Spatial(*alone)->Game_Curr.Position.x, 40.0f, 1e-4f) << "put back";

	// Mid-air beside the block's left face, nothing below, above or to the left.
	std::unique_ptr<NEntity> beside = Crawler(NVec3(88, 88, 0));
	crawl = beside->GetComponent<CrawlComponent>();
	// The box's right edge is at 92 and the block's left face at 96. Up, Right and Down find
	// nothing to hold, and Left closes the gap of 4, putting the middle at 92.
	crawl->StartCrawling(false, true);
	EXPECT_TRUE(crawl->bCrawling);
	EXPECT_EQ(crawl->MySide, ECrawlSide_Left);
	EXPECT_NEAR(Spatial(*beside)->Game_Curr.Position.x, 92.0f, 0.05f) << "snapped against the wall";
}

TEST_F(CrawlTest, ContactsTurnInwardOrReverseBySurfaceAndNotRightAfterStarting)
{
	std::unique_ptr<NEntity> entity = Crawler(NVec3(112, 70, 0));
	CrawlComponent* crawl = entity->GetComponent<CrawlComponent>();
	crawl->StartCrawling(false, true);
	ASSERT_TRUE(crawl->bCrawling);
	// StartCrawling holds inner turns back until the next PrepareMove, so a contact right after
	// the start, even with a solid surface, changes nothing.
	crawl->DoCollision(Contact(PM_XTT_Solid));
	EXPECT_EQ(crawl->MySide, ECrawlSide_Up) << "no inner turn before the next PrepareMove";

	struct Case
	{
		const char* Name;
		NHashedString Surface;
		bool Reverses;
		bool Turns;
	};
	const Case cases[] = {
	    {"Solid", PM_XTT_Solid, false, true},         {"Ice", PM_XTT_Ice, false, true},
	    {"Hard", PM_XTT_Hard, false, true},           {"NoClimb", PM_XTT_NoClimb, true, false},
	    {"VoidSolid", PM_XTT_VoidSolid, true, false}, {"Water", PM_XTT_Water, false, false},
	};
	for (const Case& c : cases)
	{
		// Side, direction and crawling are all set again in each round, since the contact before
		// may have changed any of them.
		crawl->bCrawling = true;
		crawl->MySide = ECrawlSide_Up;
		crawl->MyDirection = ECrawlDirection_Clockwise;
		// Lifts the hold on inner turns left by StartCrawling or by the previous round. The side
		// is set once more afterwards, in case PrepareMove itself turned the crawler.
		crawl->PrepareMove(CrawlStep);
		crawl->MySide = ECrawlSide_Up;
		Spatial(*entity)->Game_Curr.Velocity = NVec3(32, 0, 0);
		crawl->DoCollision(Contact(c.Surface));
		EXPECT_EQ(crawl->MyDirection, c.Reverses ? 1 : 0) << c.Name;
		if (c.Reverses)
		{
			EXPECT_FLOAT_EQ(Spatial(*entity)->Game_Curr.Velocity.x, -32.0f) << c.Name;
		}
		// No wall really stands at the contact, so a turn can show as a new side or as the end of
		// the crawl. Either counts as having turned.
		EXPECT_EQ(crawl->MySide != ECrawlSide_Up || !crawl->bCrawling, c.Turns) << c.Name;
	}
}

// The shift is the difference of the half extents, 6 - 3 = 3, forwards and away from the floor.
// The middle goes from (40, 40) to (43, 37), where a box of 3 by 6 has the same front edge at 46
// and the same bottom at 43. For a square the difference is 0.
TEST_F(CrawlTest, AnInnerTurnShiftsALongBoxButNotASquareOne)
{
	struct Case
	{
		const char* Name;
		NVec3 Half;
		NVec3 Shift;
	};
	// Clockwise on top, moving +x: the inner turn goes up (-y).
	const Case cases[] = {{"square", NVec3(4, 4, 1), NVec3(0, 0, 0)}, {"6 x 3", NVec3(6, 3, 1), NVec3(3, -3, 0)}};
	for (const Case& c : cases)
	{
		std::unique_ptr<NEntity> entity = Crawler(NVec3(40, 40, 0), c.Half);
		CrawlComponent* crawl = entity->GetComponent<CrawlComponent>();
		crawl->bCrawling = true;
		crawl->MySide = ECrawlSide_Up;
		Spatial(*entity)->Game_Curr.Velocity = NVec3(32, 0, 0);
		crawl->DoInnerTurn();
		const NVec3 p = Spatial(*entity)->Game_Curr.Position;
		EXPECT_NEAR(p.x, 40.0f + c.Shift.x, 1e-4f) << c.Name;
		EXPECT_NEAR(p.y, 40.0f + c.Shift.y, 1e-4f) << c.Name;
	}
}

TEST_F(CrawlTest, AHardAttachedCrawlerStaysAndTheFourFieldsRoundTrip)
{
	std::unique_ptr<NEntity> entity = Crawler(NVec3(112, 70, 0));
	CrawlComponent* crawl = entity->GetComponent<CrawlComponent>();
	crawl->StartCrawling(false, true);
	// The carrier has no components and does not move, so any change in x over the ten steps would
	// be the crawler's own doing.
	NEntity carrier(EEnforcement_None);
	NBasingComponent* basing = entity->AddComponent<NBasingComponent>();
	basing->Base = &carrier;
	basing->bHardAttached = true;
	const NVec3 before = Spatial(*entity)->Game_Curr.Position;
	for (int i = 0; i < 10; ++i)
		Step(*entity);
	EXPECT_NEAR(Spatial(*entity)->Game_Curr.Position.x, before.x, 1e-4f) << "the carrier moves it, not itself";
	// The carrier is declared after the entity and so is destroyed before it; the pointer is
	// cleared so that it does not outlive its target.
	basing->Base = nullptr;

	crawl->bCrawling = false;
	crawl->MySide = ECrawlSide_Down;
	crawl->MyDirection = ECrawlDirection_Counterclockwise;
	crawl->bSuppressInnerTurnsThisTick = true;
	NDefFileNode saved;
	NUtilVector<NString> none;
	crawl->CollateSerialData(saved, none);
	// A new component without an entity takes the data, so the values checked below can have come
	// from the saved block alone.
	CrawlComponent loaded(EEnforcement_None);
	loaded.ApplyDefinitionData(saved, none, true);
	EXPECT_FALSE(loaded.bCrawling);
	EXPECT_EQ(loaded.MySide, ECrawlSide_Down);
	EXPECT_EQ(loaded.MyDirection, ECrawlDirection_Counterclockwise);
	EXPECT_TRUE(loaded.bSuppressInnerTurnsThisTick);

	struct Case
	{
		const char* Text;
		int Direction;
	};
	// The order matters. The second entry sets 1 whatever its case, and the unknown word then has
	// to leave that 1 standing.
	const Case cases[] = {{"Clockwise", 0}, {"COUNTERCLOCKWISE", 1}, {"widdershins", 1}};
	for (const Case& c : cases)
	{
		NDefFileNode block;
		block.SetKeyValue(NHashedString("Direction"), c.Text);
		loaded.ApplyDefinitionData(block, none, false);
		EXPECT_EQ(loaded.MyDirection, c.Direction) << c.Text << " (an unknown word leaves it)";
	}
}

// ---- Damaged saves ----

// The saved blocks of the follow camera, the crawler and the teleport table, in a save file damaged in
// every way the table of damaged copies knows, restored onto a crawler by the block: each copy either
// is refused or loads, and the crawler then crawls and its camera follows without harm.
TEST_F(CrawlTest, DamagedSavesOfTheCameraCrawlAndTeleportBlocksRestoreWithoutHarm)
{
	testsupport::TempDataHome home;
	// The store is a singleton that may hold data from an earlier test, so it is dropped here to
	// start empty, and again at the end so that damaged sets do not reach later tests.
	NSerialResource::DestroyInstance();
	NSerialResource& store = *NSerialResource::GetInstance();
	{
		NSerialDataPackage package;
		NEntity source(EEnforcement_None);
		Cam2DComponent* camera = source.AddComponent<Cam2DComponent>();
		camera->bExtendedCamera = true;
		camera->CameraExtents = NVec3(16, 24, 0);
		camera->ExtendedExtents = NVec2(40, 12);
		CrawlComponent* crawl = source.AddComponent<CrawlComponent>();
		crawl->MySide = ECrawlSide_Right;
		TeleportComponent* teleport = source.AddComponent<TeleportComponent>();
		teleport->AddDestination(NHashedString("Yard"), NPoint(2, 1), NHashedString("Door"), true, gNullStr);
		teleport->AddDestination(NHashedString("Docks"), NPoint(-1, 0), gNullStr, false, NHashedString("Back"));
		// Each block is named by its component's own tag, by which the restore finds it. The
		// strings go into the package's shared table, so the same table has to be handed over when
		// the blocks are read.
		for (NSerialComponent* component : std::initializer_list<NSerialComponent*>{camera, crawl, teleport})
		{
			NDefFileNode block;
			block.Name = component->GetSerialDataTag();
			component->CollateSerialData(block, package.Strings);
			package.TopNode.AddChild(block);
		}
		store.SetSerialData(0x80000010u, package, gNullStr);
	}
	const NPlayerProfile slot(NHashedString("slot1", false));
	const NSavedGame game(NHashedString("Game", false));
	ASSERT_TRUE(store.Save(slot, game));
	char path[NFILEIO_PATH_SIZE];
	ASSERT_TRUE(store.FillOutNSDFilename(path, slot, game, false));
	// The undamaged file is kept in memory as the source of every copy, since the file itself is
	// overwritten in each round.
	const std::string bytes = testsupport::ReadFile(path);
	ASSERT_FALSE(bytes.empty());

	NCamera view;
	Game.SpriteCamera = &view;
	Game.WorldCamera = &view;
	int restored = 0;
	for (const testsupport::Mutation& m : testsupport::Mutations(bytes, 5811))
	{
		// Opening with "wb" empties the file first, so a copy shorter than the one before leaves
		// no old bytes behind. It is closed before the load so that all of it has been written.
		FILE* handle = std::fopen(path, "wb");
		ASSERT_NE(handle, nullptr);
		ASSERT_EQ(std::fwrite(m.Bytes.data(), 1, m.Bytes.size(), handle), m.Bytes.size());
		ASSERT_EQ(std::fclose(handle), 0);
		// The result is not checked, because refusing a damaged copy is as acceptable as loading
		// it.
		store.LoadFromDisk(path, nullptr);
		// Walks every set and package that loaded instead of looking one up by its number, because
		// the damage may have changed the keys.
		for (NUtilMapIter<NSerialDataSet, NHashedString> set(store.DataSets); set.IsValid(); set.next())
			for (NUtilMapIter<NSerialDataPackage, unsigned int> it(set.GetValue().Packages); it.IsValid(); it.next())
			{
				const NDefFileNode& top = it.GetValue().TopNode;
				// A new entity for each package keeps the state of one damaged copy out of the
				// next.
				std::unique_ptr<NEntity> entity = Crawler(NVec3(112, 70, 0));
				entity->AddComponent<NCameraComponent>()->SetCamera(&view);
				Cam2DComponent* camera = entity->AddComponent<Cam2DComponent>();
				CrawlComponent* crawl = entity->GetComponent<CrawlComponent>();
				TeleportComponent* teleport = entity->AddComponent<TeleportComponent>();
				camera->ApplyDefinitionData(top.GetChildByName(NHashedString("Cam2D")), it.GetValue().Strings, true);
				crawl->ApplyDefinitionData(top.GetChildByName(NHashedString("Crawl")), it.GetValue().Strings, true);
				teleport->ApplyDefinitionData(top.GetChildByName(NHashedString("Teleport")), it.GetValue().Strings,
				                              true);
				// PostLoad and InitCamera come after the blocks are applied, so they work on the
				// restored values, however odd. The steps then run both components on them.
				crawl->PostLoad(NHandle(), true);
				camera->InitCamera();
				for (int i = 0; i < 8; ++i)
				{
					Step(*entity);
					camera->Update(1.0f / 60.0f);
				}
				static_cast<void>(teleport->GetTargetRoom(NHashedString("Back")));
				++restored;
			}
	}
	// Without this the test would also pass if every copy were refused and the loop body never
	// ran.
	EXPECT_GT(restored, 0) << "some copies still load";
	NSerialResource::DestroyInstance();
}

} // namespace
