// Elevators, elevator callers and the four movers on entities in a real collision space.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "objects/CrouchComponent.h"
#include "WorldObjectsSupport.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "components/NRNGComponent.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "objects/ElevatorCallerComponent.h"
#include "objects/ElevatorComponent.h"
#include "objects/FlyingComponent.h"
#include "objects/HomingComponent.h"
#include "objects/RadialComponent.h"
#include "objects/SineWaveComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NSpatialComponent.h"

namespace
{
using entitytest::ActionLog;
using entitytest::Node;
using entitytest::With;
using physicstest::BlockerBox;
using physicstest::BuildEntity;
using physicstest::MoverBox;
using physicstest::Spatial;
using physicstest::SpatialBlock;
using worldobjects::Give;
using worldobjects::Saved;
using worldobjects::WorldObjectsTest;

// One sixtieth of a second: passed to direct ticks and used as the wave's expected time after one
// default Step().
constexpr float Dt = 1.0f / 60.0f;

// ---- Elevators ----

class ElevatorTest : public WorldObjectsTest
{
protected:
	// The factory's list is static and outlives the test. The test's own unique_ptrs have
	// destroyed the entities by now, so the stored pointers serve only as keys and must not be
	// dereferenced. One test takes an entry out itself, so remove is also called for a key that is
	// already gone.
	void TearDown() override
	{
		for (NEntity* entity : Registered)
			NEntityFactory::AllEntities.remove(entity);
		Registered.clear();
		WorldObjectsTest::TearDown();
	}

	// A platform 32 x 8 (half extents 16 x 4) at (100, 100) with a basing component; T is its component.
	template <class T> std::unique_ptr<NEntity> Platform(T*& component, const NVec3& at = NVec3(100.0f, 100.0f, 0.0f))
	{
		// The parent role lets riders base themselves on the platform. Callers are built from an
		// Elevator node as well; T alone picks the class.
		std::unique_ptr<NEntity> entity =
		    MoverBox(at, NVec3(16.0f, 4.0f, 1.0f), {Node("Basing", {{"Role", "parent"}})});
		component = Give<T>(entity, Node("Elevator"));
		component->PostLoad(NHandle(), false);
		return entity;
	}
	// A rider of half width w at x on platform, with a crouch posture unless posture is negative.
	std::unique_ptr<NEntity> Rider(const std::unique_ptr<NEntity>& platform, float x, float w, int32_t posture)
	{
		// At y 90 with half height 6 the underside is at 96, which is the top of a platform
		// centred at 100 with half height 4.
		std::unique_ptr<NEntity> rider =
		    MoverBox(NVec3(x, 90.0f, 0.0f), NVec3(w, 6.0f, 1.0f), {Node("Basing", {{"Role", "child"}})});
		// In these tests posture 2 votes up, 1 votes down, and 0 is a crouch component without
		// intent.
		if (posture >= 0)
			Give<CrouchComponent>(rider, Node("Crouch"))->Posture = posture;
		Resolve<NBasingComponent>(rider.get())->TryBaseOn(platform->GetHandle());
		// Checks the setup itself: a rider that failed to base would make the vote tests give
		// answers for the wrong reason.
		EXPECT_EQ(Resolve<NBasingComponent>(rider.get())->Base, platform.get());
		return rider;
	}
	// Registers entity in the factory's list of live entities, with tags.
	void Register(const std::unique_ptr<NEntity>& entity, std::initializer_list<const char*> tags)
	{
		NTagComponent* tagged = Give<NTagComponent>(entity, Node("Tag"));
		for (const char* tag : tags)
			tagged->Tags.push(NHashedString(tag, false));
		// The value comes first and the key second: the map is keyed by entity address, which is
		// what GetKey() returns in the search below.
		NEntityFactory::AllEntities.insert(0xffffffffu, entity.get());
		Registered.push_back(entity.get());
	}

	std::vector<NEntity*> Registered;
};

// Reaching a limit already counts as out: 87 - 4 = 83 fails, 88 - 4 = 84 passes. The direction
// points back towards the platform. It is 0 for a rider within bounds and also for one over both
// limits (100 - 17 = 83 and 100 + 17 = 117), so the direction alone does not tell these two apart.
TEST_F(ElevatorTest, TheBoundsTestIsStrictOnAPlatformWidenedByOne)
{
	ElevatorComponent* elevator = nullptr;
	std::unique_ptr<NEntity> platform = Platform(elevator);
	// P = 100, W = 16: the limits are 83 and 117.
	const struct
	{
		float X;
		float HalfWidth;
		bool Within;
		float Direction;
	} cases[] = {
	    {87.0f, 4.0f, false, 1.0f},   // R - w = P - W - 1: out on the left
	    {88.0f, 4.0f, true, 0.0f},    // just inside
	    {112.0f, 4.0f, true, 0.0f},   // just inside on the right
	    {113.0f, 4.0f, false, -1.0f}, // R + w = P + W + 1: out on the right
	    {100.0f, 17.0f, false, 0.0f}, // two units wider than the box: over both limits
	    {60.0f, 4.0f, false, 1.0f},
	};
	for (const auto& c : cases)
	{
		// Not based on the platform: the bounds test works from positions and half widths alone.
		std::unique_ptr<NEntity> rider = MoverBox(NVec3(c.X, 90.0f, 0.0f), NVec3(c.HalfWidth, 6.0f, 1.0f));
		// 99 is not a possible answer, so an out parameter left unwritten shows up as a failure.
		float direction = 99.0f;
		EXPECT_EQ(elevator->IsEntityWithinBounds(rider.get(), direction), c.Within) << c.X << " " << c.HalfWidth;
		EXPECT_EQ(direction, c.Direction) << c.X << " " << c.HalfWidth;
	}
}

TEST_F(ElevatorTest, OnlyRidersGetAWalkSuggestionAndOneOverhangingBothEdgesGetsZero)
{
	ElevatorComponent* elevator = nullptr;
	std::unique_ptr<NEntity> platform = Platform(elevator);
	std::unique_ptr<NEntity> wide = Rider(platform, 100.0f, 17.0f, 2);
	// 84 - 4 = 80 lies beyond the left limit of 83, so the suggestion is to walk right.
	std::unique_ptr<NEntity> half = Rider(platform, 84.0f, 4.0f, 2);
	std::unique_ptr<NEntity> stranger = MoverBox(NVec3(60.0f, 90.0f, 0.0f), NVec3(4.0f, 6.0f, 1.0f));
	float direction = 99.0f;
	EXPECT_TRUE(elevator->NeedsWalkSuggestion(wide.get(), direction));
	EXPECT_EQ(direction, 0.0f);
	EXPECT_TRUE(elevator->NeedsWalkSuggestion(half.get(), direction));
	EXPECT_EQ(direction, 1.0f);
	EXPECT_FALSE(elevator->NeedsWalkSuggestion(stranger.get(), direction));
	// Written as 0 for an entity that is not a rider, although the bounds test alone gives 1 at
	// the same x of 60.
	EXPECT_EQ(direction, 0.0f);
	// The wide rider never votes: the platform keeps its velocity.
	Spatial(platform)->Game_Curr.Velocity = NVec3(0.0f, 5.0f, 0.0f);
	// Leaves the wide rider as the only one aboard for the step.
	half.reset();
	Step();
	EXPECT_EQ(Spatial(platform)->Game_Curr.Velocity.y, 5.0f);
}

// Each rider within bounds adds 96 downwards for posture 1 or 96 upwards for posture 2, so two up
// give -192 and one of each cancels to 0. Posture 0 counts as aboard and brings the platform to a
// stop. With nobody counted the velocity is not written at all.
TEST_F(ElevatorTest, TheVoteOfTheRidersWithinBoundsSetsTheVelocity)
{
	// A start value other than 0 tells a vote that sums to 0 from no vote: the first writes 0, the
	// second leaves 7.
	const NVec3 kept(0.0f, 7.0f, 0.0f);
	const struct
	{
		const char* Name;
		std::vector<int32_t> Postures; // -1: no crouch component
		std::vector<float> Xs;
		NVec3 Velocity;
	} cases[] = {
	    {"up and down", {1, 2}, {100.0f, 104.0f}, NVec3(0.0f, 0.0f, 0.0f)},
	    {"one within without intent stops it", {0}, {100.0f}, NVec3(0.0f, 0.0f, 0.0f)},
	    {"none within keeps it", {2}, {84.0f}, kept},
	    {"two up", {2, 2}, {96.0f, 104.0f}, NVec3(0.0f, -192.0f, 0.0f)},
	    {"one down", {1}, {100.0f}, NVec3(0.0f, 96.0f, 0.0f)},
	    {"no crouch component: no vote, not aboard", {-1}, {100.0f}, kept},
	};
	for (const auto& c : cases)
	{
		// Platform and riders are built anew for each case, so no vote or velocity carries over.
		ElevatorComponent* elevator = nullptr;
		std::unique_ptr<NEntity> platform = Platform(elevator);
		std::vector<std::unique_ptr<NEntity>> riders;
		for (size_t i = 0; i < c.Postures.size(); ++i)
			riders.push_back(Rider(platform, c.Xs[i], 4.0f, c.Postures[i]));
		Spatial(platform)->Game_Curr.Velocity = kept;
		// Ticked directly instead of through Step(), so that the tick group can be chosen.
		elevator->Tick_CalcUpdate(Dt, ETickGroup_Render);
		EXPECT_EQ(Spatial(platform)->Game_Curr.Velocity.y, kept.y) << c.Name << ": the render pass votes not";
		elevator->Tick_CalcUpdate(Dt, ETickGroup_GameFixed);
		const NVec3 v = Spatial(platform)->Game_Curr.Velocity;
		EXPECT_FLOAT_EQ(v.x, c.Velocity.x) << c.Name;
		EXPECT_FLOAT_EQ(v.y, c.Velocity.y) << c.Name;
		EXPECT_FLOAT_EQ(v.z, c.Velocity.z) << c.Name;
	}
}

TEST_F(ElevatorTest, AMoveStoppedByABlockerSnapsThePlatformAndItsRidersToWholeUnits)
{
	ElevatorComponent* elevator = nullptr;
	std::unique_ptr<NEntity> platform = Platform(elevator, NVec3(100.3f, 100.0f, 0.0f));
	std::unique_ptr<NEntity> ceiling = BlockerBox(NVec3(100.0f, 40.0f, 0.0f), NVec3(40.0f, 8.0f, 1.0f));
	// The x of 100.25 differs from the platform's 100.3 on purpose, so that a shared shift and a
	// separate snap give different results.
	std::unique_ptr<NEntity> rider = Rider(platform, 100.25f, 4.0f, 2);
	// Free move: no snapping.
	Spatial(platform)->DoSweptMove(NVec3(100.3f, 100.0f, 0.0f), NVec3(100.3f, 90.4f, 0.0f));
	EXPECT_FLOAT_EQ(Spatial(platform)->Game_Curr.Position.x, 100.3f);
	EXPECT_FLOAT_EQ(Spatial(platform)->Game_Curr.Position.y, 90.4f);
	// Into the ceiling (its underside at 48): the stop is snapped, and the rider moves by the same amount.
	const NVec3 riderBefore = Spatial(rider)->Game_Curr.Position;
	// The goal of 40 lies past the underside, so the sweep is cut short and counts as stopped.
	Spatial(platform)->DoSweptMove(NVec3(100.3f, 90.4f, 0.0f), NVec3(100.3f, 40.0f, 0.0f));
	const NVec3 p = Spatial(platform)->Game_Curr.Position;
	EXPECT_EQ(p.x, std::floor(p.x));
	EXPECT_EQ(p.y, std::floor(p.y));
	// The snap covers x too, although only the movement along y was blocked: 100.3 becomes 100.
	EXPECT_EQ(p.x, 100.0f);
	const NVec3 riderAfter = Spatial(rider)->Game_Curr.Position;
	// The rider takes over the platform's shift, 100 - 100.3 = -0.3. A snap of its own would have
	// been -0.25, from 100.25 to 100, and would fail the tolerance.
	EXPECT_NEAR(riderAfter.x - riderBefore.x, -0.3f, 1e-4f);
}

TEST_F(ElevatorTest, TheCallerDrivesTheFirstLiveTaggedElevatorAndKeepsItUntilItDies)
{
	ElevatorCallerComponent* caller = nullptr;
	std::unique_ptr<NEntity> callerPlatform = Platform(caller, NVec3(300.0f, 100.0f, 0.0f));
	// The caller stands in the searched list with the very tags it looks for, so the search may
	// meet the caller itself and has to pass over it.
	Register(callerPlatform, {"Lift1", "Lift2"});

	// Candidates: tagged without an elevator, a dead elevator, two live elevators, and an elevator
	// carrying only the caller's second tag.
	std::unique_ptr<NEntity> plain = MoverBox(NVec3(500.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	Register(plain, {"Lift1"});
	// Only a sink for Platform's out parameter; each later call overwrites it.
	ElevatorComponent* e = nullptr;
	std::unique_ptr<NEntity> dead = Platform(e, NVec3(600.0f, 100.0f, 0.0f));
	Register(dead, {"Lift1"});
	NDeleteComponent* deletion = Give<NDeleteComponent>(dead, Node("Delete", {{"Deletable", "true"}}));
	// The entity stays allocated and listed after this, so the search has to notice the deletion
	// itself.
	deletion->TryDelete(true);
	std::unique_ptr<NEntity> first = Platform(e, NVec3(700.0f, 100.0f, 0.0f));
	// The shared tag comes second here; a search that read only a candidate's first tag would miss
	// this elevator.
	Register(first, {"Other", "Lift1"});
	std::unique_ptr<NEntity> second = Platform(e, NVec3(800.0f, 100.0f, 0.0f));
	Register(second, {"Lift1"});
	std::unique_ptr<NEntity> secondTagOnly = Platform(e, NVec3(900.0f, 100.0f, 0.0f));
	// Whatever its address, this one must not win over an elevator that matches the caller's first
	// tag.
	Register(secondTagOnly, {"Lift2"});

	// The expected one: the first of the two live elevators in the map's order (by address).
	NEntity* expected = nullptr;
	// Addresses differ from run to run, so the test reads which live elevator comes first from the
	// map instead of assuming build order.
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
	{
		if (it.GetKey() == first.get() || it.GetKey() == second.get())
		{
			expected = it.GetKey();
			break;
		}
	}
	ASSERT_NE(expected, nullptr);
	NEntity* other = expected == first.get() ? second.get() : first.get();
	EXPECT_EQ(caller->GetElevator().Get(), expected);

	// The caller's rider votes up: the elevator moves, the caller stays.
	std::unique_ptr<NEntity> rider = Rider(callerPlatform, 300.0f, 4.0f, 2);
	Step();
	EXPECT_FLOAT_EQ(Resolve<NSpatialComponent>(expected)->Game_Curr.Velocity.y, -96.0f);
	EXPECT_FLOAT_EQ(Spatial(callerPlatform)->Game_Curr.Velocity.y, 0.0f);

	// Cached: losing its tags changes nothing while it lives.
	Resolve<NTagComponent>(expected)->Tags.clear();
	EXPECT_EQ(caller->GetElevator().Get(), expected);
	// Once it is gone the search runs again.
	NEntityFactory::AllEntities.remove(expected);
	// Destroyed for real, and only after the raw pointer has left the list, so that the cached
	// handle goes empty and the new search cannot meet a dangling entry.
	if (expected == first.get())
		first.reset();
	else
		second.reset();
	// The other elevator still carries Lift1 and is now the only live one that does.
	EXPECT_EQ(caller->GetElevator().Get(), other);
}

TEST_F(ElevatorTest, ACallerWithoutTagsOrMatchesFindsNothing)
{
	ElevatorCallerComponent* caller = nullptr;
	std::unique_ptr<NEntity> callerPlatform = Platform(caller, NVec3(300.0f, 100.0f, 0.0f));
	// First stage: the caller has no tag component at all yet.
	EXPECT_EQ(caller->GetElevator().Get(), nullptr);
	// The caller is now the only entity registered here with this tag, so finding nothing also
	// shows that it does not pick itself.
	Register(callerPlatform, {"Nowhere"});
	std::unique_ptr<NEntity> rider = Rider(callerPlatform, 300.0f, 4.0f, 2);
	Step();
	EXPECT_EQ(caller->GetElevator().Get(), nullptr);
	// The up vote has no elevator to go to, and it does not fall back to the caller's own
	// platform.
	EXPECT_FLOAT_EQ(Spatial(callerPlatform)->Game_Curr.Velocity.y, 0.0f);
}

// ---- Movers ----

class MoverTest : public WorldObjectsTest
{
protected:
	void SetUp() override
	{
		WorldObjectsTest::SetUp();
		// The player stands 100 to the right of the bodies most tests build at x 100; the chase
		// test counts on that distance.
		Player = BuildEntity({SpatialBlock(NVec3(200.0f, 100.0f, 0.0f))});
		Game.Player = Player.get();
	}
	void TearDown() override
	{
		// The game holds a raw pointer, so it is cleared before the entity behind it is destroyed.
		Game.Player = nullptr;
		Player.reset();
		WorldObjectsTest::TearDown();
	}
	// An entity at position with spatial, facing and random components.
	static std::unique_ptr<NEntity> Body(const NVec3& position, const char* facing = "right")
	{
		std::unique_ptr<NEntity> entity = BuildEntity({SpatialBlock(position)});
		// Facing and randoms go on first, so that a mover's PostLoad, which the test runs later,
		// finds them in place.
		Give<NFacingComponent>(entity, Node("Facing", {{"Facing", facing}}));
		Give<NRNGComponent>(entity, Node("RNG"));
		return entity;
	}
	// A reference into the live state, so a test moves the player by plain assignment.
	NSpatialState& PlayerState() { return Spatial(Player)->Game_Curr; }

	std::unique_ptr<NEntity> Player;
};

TEST_F(MoverTest, AFlyerBobsOnTheClosedFormWithAPhaseFromItsStream)
{
	// Set before PostLoad because the start offset depends on the time: 12 * sin(phase + 3 * 0.5).
	Game.GameTime = 0.5f;
	std::unique_ptr<NEntity> flyer = Body(NVec3(100.0f, 100.0f, 0.0f));
	FlyingComponent* flying = Give<FlyingComponent>(flyer, Node("Flying", {{"RNG", "Wings"}}));
	flying->PostLoad(NHandle(), false);
	EXPECT_FALSE(flying->bNeedsPhaseShiftInit);
	// A second, unused random component yields the same first number for the stream name Wings,
	// which makes the drawn phase predictable.
	NRNGComponent twin(EEnforcement_None);
	// Scales the draw to a full turn in radians.
	const float phase = twin.GetFloat_1Exc(NHashedString("Wings", false)) * 6.2831855f;
	EXPECT_EQ(flying->PhaseShift, phase);
	EXPECT_FLOAT_EQ(Spatial(flyer)->Game_Curr.Position.y,
	                100.0f + static_cast<float>(12.0 * std::sin(static_cast<double>(phase) + 3.0 * 0.5)));
	// Ninety steps of a sixtieth cover 1.5 seconds. The expected values are the derivatives of 12
	// * sin(3t + phase): 12 * 3 = 36 for the velocity and 36 * 3 = 108 for the acceleration, which
	// points against the offset.
	for (int i = 0; i < 90; ++i)
	{
		Step();
		const double t = Game.GameTime;
		const NSpatialState& s = Spatial(flyer)->Game_Curr;
		// Compared exactly: the formula is evaluated in double and narrowed once. A component that
		// added up small steps, or did its arithmetic in float, could drift away from it.
		ASSERT_EQ(s.Velocity.y, static_cast<float>(36.0 * std::cos(3.0 * t + phase))) << i;
		ASSERT_EQ(s.Acceleration.y, static_cast<float>(-108.0 * std::sin(3.0 * t + phase))) << i;
	}
}

TEST_F(MoverTest, AFlyerChasesThePlayerKeepsItsChoiceWithinMinDistAndCapsItsSpeed)
{
	std::unique_ptr<NEntity> flyer = Body(NVec3(100.0f, 100.0f, 0.0f));
	FlyingComponent* flying = Give<FlyingComponent>(flyer, Node("Flying"));
	flying->PostLoad(NHandle(), false);
	NSpatialState& s = Spatial(flyer)->Game_Curr;
	Step();
	EXPECT_EQ(s.Acceleration.x, 128.0f) << "the player is 100 to the right";
	PlayerState().Position.x = 60.0f; // 40 to the left: within MinDist
	Step();
	EXPECT_EQ(s.Acceleration.x, 128.0f) << "keeps its last choice";
	// About 49 to the left, which is beyond MinDist, so this time the choice flips.
	PlayerState().Position.x = 51.0f;
	Step();
	EXPECT_EQ(s.Acceleration.x, -128.0f);
	// Put past the cap by hand; the step cuts the size to 128 and keeps the sign.
	s.Velocity.x = -300.0f;
	Step();
	EXPECT_EQ(s.Velocity.x, -128.0f);
	s.Velocity.x = 20.0f;
	Step();
	// Below the cap the value comes back exactly as set, even with an acceleration of -128 in
	// place, so a Step() here does not add acceleration to velocity.
	EXPECT_EQ(s.Velocity.x, 20.0f);
}

TEST_F(MoverTest, AFlyerFacesItsTravelAndRunsOnSetFacingOnlyOnAChange)
{
	std::unique_ptr<NEntity> flyer = Body(NVec3(100.0f, 100.0f, 0.0f), "right");
	FlyingComponent* flying =
	    Give<FlyingComponent>(flyer, With(Node("Flying"), {entitytest::RecordingEvent("OnSetFacing")}));
	flying->PostLoad(NHandle(), false);
	NFacingComponent* facing = Resolve<NFacingComponent>(flyer.get());
	// The body starts out facing right and a velocity of 0 counts as leftwards, so the very first
	// step turns it and runs the event once.
	Step(); // velocity 0: left
	EXPECT_EQ(facing->Facing, NFacingComponent::Facing_Left);
	// The log keeps growing through the test: 1 after this turn, still 1 after a step without a
	// turn, 2 after the turn back.
	EXPECT_EQ(ActionLog::Texts().size(), 1u);
	Spatial(flyer)->Game_Curr.Velocity.x = -5.0f;
	Step();
	EXPECT_EQ(ActionLog::Texts().size(), 1u) << "no change, no event";
	Spatial(flyer)->Game_Curr.Velocity.x = 5.0f;
	Step();
	EXPECT_EQ(facing->Facing, NFacingComponent::Facing_Right);
	EXPECT_EQ(ActionLog::Texts().size(), 2u);
}

TEST_F(MoverTest, ASavedFlyerIsNotRePhasedAndASecondInitOffsetsAgain)
{
	Game.GameTime = 0.25f;
	NDefFileNode saved;
	float phase = 0.0f;
	{
		std::unique_ptr<NEntity> flyer = Body(NVec3(100.0f, 100.0f, 0.0f));
		FlyingComponent* flying = Give<FlyingComponent>(flyer, Node("Flying", {{"RNG", "Wings"}}));
		flying->PostLoad(NHandle(), false);
		phase = flying->PhaseShift;
		// Taken after PostLoad, so the block holds the phase that was drawn.
		saved = Saved(flying);
	}
	// Placed at the plain height of 100 again, so a repeated offset would show as a different y.
	std::unique_ptr<NEntity> rebuilt = Body(NVec3(100.0f, 100.0f, 0.0f));
	FlyingComponent* flying = Give<FlyingComponent>(rebuilt, Node("Flying", {{"RNG", "Wings"}}));
	// The order matters: saved data go on after the definition and before PostLoad, which has to
	// find the phase settled already or it would draw a new one.
	flying->ApplyDefinitionData(saved, worldobjects::NoStrings(), true);
	flying->PostLoad(NHandle(), true);
	EXPECT_NEAR(flying->PhaseShift, phase, 1e-5f) << "the saved phase, as its text keeps it";
	EXPECT_EQ(Spatial(rebuilt)->Game_Curr.Position.y, 100.0f) << "no second offset";
	// The rebuilt entity's stream starts again: the call draws the same phase and offsets once more.
	flying->DoPhaseShiftInit();
	// Exact this time, because the phase is drawn again and not read back from text.
	EXPECT_EQ(flying->PhaseShift, phase);
	EXPECT_FLOAT_EQ(Spatial(rebuilt)->Game_Curr.Position.y,
	                100.0f + static_cast<float>(12.0 * std::sin(static_cast<double>(phase) + 3.0 * 0.25)));
}

TEST_F(MoverTest, AnInactiveFlyerKeepsItsMotionAndOneWithoutRandomsKeepsItsPhase)
{
	// Built without Body(), so it has neither facing nor randoms. The init still counts as done,
	// with no phase drawn and no offset applied.
	std::unique_ptr<NEntity> flyer = BuildEntity({SpatialBlock(NVec3(100.0f, 100.0f, 0.0f))});
	FlyingComponent* flying = Give<FlyingComponent>(flyer, Node("Flying"));
	flying->PostLoad(NHandle(), false);
	EXPECT_FALSE(flying->bNeedsPhaseShiftInit);
	EXPECT_EQ(flying->PhaseShift, 0.0f);
	EXPECT_EQ(Spatial(flyer)->Game_Curr.Position.y, 100.0f);
	// Switched off after loading; the step then has to leave alone the values that an active flyer
	// would overwrite.
	flying->bActive = false;
	Spatial(flyer)->Game_Curr.Velocity = NVec3(3.0f, 4.0f, 0.0f);
	Spatial(flyer)->Game_Curr.Acceleration = NVec3(1.0f, 2.0f, 0.0f);
	Step();
	EXPECT_EQ(Spatial(flyer)->Game_Curr.Velocity.x, 3.0f);
	EXPECT_EQ(Spatial(flyer)->Game_Curr.Velocity.y, 4.0f);
	EXPECT_EQ(Spatial(flyer)->Game_Curr.Acceleration.y, 2.0f);
}

// Each case starts at speed 100 to the left. An expected vector of length 100 therefore shows a
// turn without loss of speed, and the zero vector a full stop.
TEST_F(MoverTest, HomingTurnsTheVelocityKeepingTheSpeed)
{
	const struct
	{
		const char* Name;
		float Speed;
		NVec3 Target;
		NVec3 Expected;
	} cases[] = {
	    {"away from the target, default rate: turned in one step", 10000.0f, NVec3(200.0f, 100.0f, 0.0f),
	     NVec3(100.0f, 0.0f, 0.0f)},
	    {"Speed 0 never turns", 0.0f, NVec3(200.0f, 100.0f, 0.0f), NVec3(-100.0f, 0.0f, 0.0f)},
	    {"on the target with a = 1: stops", 10000.0f, NVec3(100.0f, 100.0f, 0.0f), NVec3()},
	    {"on the target with a < 1: keeps", 30.0f, NVec3(100.0f, 100.0f, 0.0f), NVec3(-100.0f, 0.0f, 0.0f)},
	    {"straight above", 10000.0f, NVec3(100.0f, 0.0f, 0.0f), NVec3(0.0f, -100.0f, 0.0f)},
	};
	for (const auto& c : cases)
	{
		std::unique_ptr<NEntity> target = BuildEntity({SpatialBlock(c.Target)});
		std::unique_ptr<NEntity> homer = Body(NVec3(100.0f, 100.0f, 0.0f));
		HomingComponent* homing = Give<HomingComponent>(homer, Node("Homing"));
		// Written to the fields directly, which leaves definition parsing to the next test.
		homing->Speed = c.Speed;
		// The handle does not keep the target alive, so the entity has to outlast the step.
		homing->TargetHandle = target->GetHandle();
		Spatial(homer)->Game_Curr.Velocity = NVec3(-100.0f, 0.0f, 0.0f);
		Step();
		const NVec3 v = Spatial(homer)->Game_Curr.Velocity;
		EXPECT_NEAR(v.x, c.Expected.x, 1e-3f) << c.Name;
		EXPECT_NEAR(v.y, c.Expected.y, 1e-3f) << c.Name;
		EXPECT_EQ(v.z, 0.0f) << c.Name;
	}
}

TEST_F(MoverTest, HomingOnSelfFromTheDefinitionAndAGoneTargetSteersNothing)
{
	std::unique_ptr<NEntity> homer = Body(NVec3(100.0f, 100.0f, 0.0f));
	HomingComponent* homing = Give<HomingComponent>(homer, Node("Homing", {{"Target", "Self"}, {"Speed", "5"}}));
	EXPECT_EQ(homing->TargetHandle.Get(), homer.get());
	EXPECT_EQ(homing->Speed, 5.0f);
	std::unique_ptr<NEntity> target = BuildEntity({SpatialBlock(NVec3(0.0f, 0.0f, 0.0f))});
	homing->TargetHandle = target->GetHandle();
	// The target dies while the handle still names it; the step has to treat the handle as empty
	// and leave the velocity as it was.
	target.reset();
	Spatial(homer)->Game_Curr.Velocity = NVec3(-100.0f, 0.0f, 0.0f);
	Step();
	EXPECT_EQ(Spatial(homer)->Game_Curr.Velocity.x, -100.0f);
}

TEST_F(MoverTest, TheRadiusEasesInOverAFifthOfASecond)
{
	std::unique_ptr<NEntity> orbiter = Body(NVec3(100.0f, 100.0f, 0.0f));
	RadialComponent* radial = Give<RadialComponent>(orbiter, Node("Radial", {{"Grow", "100"}, {"InitRadius", "10"}}));
	radial->PostLoad(NHandle(), false);
	// Stops the test when no centre was taken, since each later check measures from the centre at
	// x 100.
	ASSERT_TRUE(radial->bHasCenter);
	EXPECT_EQ(Spatial(orbiter)->Game_Curr.Position.x, 100.0f) << "radius 0 at t = 0";
	Step(0.1f);
	EXPECT_NEAR(Spatial(orbiter)->Game_Curr.Position.x, 100.0f + 0.5f * (100.0f * 0.1f + 10.0f), 1e-4f);
	Step(0.1f);
	EXPECT_NEAR(Spatial(orbiter)->Game_Curr.Position.x, 100.0f + 30.0f, 1e-3f);
	Step(0.1f);
	EXPECT_NEAR(Spatial(orbiter)->Game_Curr.Position.x, 100.0f + 40.0f, 1e-3f);
}

TEST_F(MoverTest, PhaseAQuarterStartsBelowTheCentreAndAFacingChangeMirrorsX)
{
	std::unique_ptr<NEntity> orbiter = Body(NVec3(100.0f, 100.0f, 0.0f), "right");
	RadialComponent* radial =
	    Give<RadialComponent>(orbiter, Node("Radial", {{"InitRadius", "20"}, {"Phase", "0.25"}, {"Spin", "0"}}));
	radial->PostLoad(NHandle(), false);
	// A quarter of a second is past the ease-in, so the full radius of 20 applies. With Spin 0 the
	// angle comes from Phase alone: 0.25 of a turn puts the offset entirely on y.
	Step(0.25f);
	EXPECT_NEAR(Spatial(orbiter)->Game_Curr.Position.x, 100.0f, 1e-3f);
	EXPECT_NEAR(Spatial(orbiter)->Game_Curr.Position.y, 120.0f, 1e-3f) << "below the centre (y grows down)";
	radial->Phase = 0.0f;
	Step();
	EXPECT_NEAR(Spatial(orbiter)->Game_Curr.Position.x, 120.0f, 1e-3f);
	// Changed after loading, so the step has to read the facing afresh: 100 + 20 becomes 100 - 20.
	Resolve<NFacingComponent>(orbiter.get())->Facing = NFacingComponent::Facing_Left;
	Step();
	EXPECT_NEAR(Spatial(orbiter)->Game_Curr.Position.x, 80.0f, 1e-3f);
}

TEST_F(MoverTest, ARadialMoverBuiltAtTheOriginWaitsForAPlace)
{
	std::unique_ptr<NEntity> orbiter = Body(NVec3(0.0f, 0.0f, 0.0f));
	RadialComponent* radial = Give<RadialComponent>(orbiter, Node("Radial", {{"InitRadius", "20"}}));
	// A position at the origin counts as not placed yet, so loading takes no centre from it.
	radial->PostLoad(NHandle(), false);
	Step();
	EXPECT_FALSE(radial->bHasCenter);
	EXPECT_EQ(Spatial(orbiter)->Game_Curr.Position.x, 0.0f);
	Spatial(orbiter)->Game_Curr.Position = NVec3(50.0f, 60.0f, 0.0f);
	// One step takes the centre from the new position and applies the full radius, because 0.3
	// seconds outlast the ease-in: 50 + 20 = 70.
	Step(0.3f);
	ASSERT_TRUE(radial->bHasCenter);
	EXPECT_EQ(radial->Center.x, 50.0f);
	EXPECT_NEAR(Spatial(orbiter)->Game_Curr.Position.x, 70.0f, 1e-3f) << "ElapsedTime kept counting";
}

TEST_F(MoverTest, TheSineWaveDefaultsGiveAmplitude40AndAWaveOfOneAndAHalfSeconds)
{
	std::unique_ptr<NEntity> weaver = Body(NVec3(100.0f, 100.0f, 0.0f));
	SineWaveComponent* wave = Give<SineWaveComponent>(weaver, Node("SineWave"));
	EXPECT_EQ(wave->Amplitude(), 40.0f);
	// A wave of 1.5 seconds means about 4.19 radians per second.
	EXPECT_NEAR(6.2831855f / wave->AngularSpeed(), 1.5f, 1e-5f);
	EXPECT_EQ(wave->GetPriority(), -50);
	wave->PostLoad(NHandle(), false);
	EXPECT_EQ(wave->WaveTime, 0.0f);
	Step();
	// Held in double: the checks below take the derivatives of 40 * sin(omega * t) at t = Dt,
	// narrow them once and compare for equality.
	const double omega = wave->AngularSpeed();
	// A reference, so the check after the second Step() reads the new velocity.
	const NSpatialState& s = Spatial(weaver)->Game_Curr;
	EXPECT_EQ(s.Velocity.x, 64.0f);
	EXPECT_EQ(s.Velocity.y, static_cast<float>(40.0 * omega * std::cos(omega * static_cast<double>(Dt))));
	EXPECT_EQ(s.Acceleration.y, static_cast<float>(-40.0 * omega * omega * std::sin(omega * static_cast<double>(Dt))));
	Resolve<NFacingComponent>(weaver.get())->Facing = NFacingComponent::Facing_Left;
	Step();
	EXPECT_EQ(s.Velocity.x, -64.0f);
}

TEST_F(MoverTest, APlacedWeaverStartsAtItsPhaseAndAZeroWaveLengthStandsStill)
{
	std::unique_ptr<NEntity> weaver = Body(NVec3(100.0f, 100.0f, 0.0f));
	SineWaveComponent* wave = Give<SineWaveComponent>(weaver, Node("SineWave", {{"WavePhase", "0.25"}}));
	wave->PostLoad(NHandle(), false);
	// The phase is a share of the wave: 0.25 * 1.5 = 0.375 seconds.
	EXPECT_NEAR(wave->WaveTime, 0.375f, 1e-6f);
	EXPECT_EQ(Spatial(weaver)->Game_Curr.Position.x, 100.0f) << "a placed weaver keeps its place";

	std::unique_ptr<NEntity> still = Body(NVec3(100.0f, 100.0f, 0.0f));
	SineWaveComponent* flat =
	    Give<SineWaveComponent>(still, Node("SineWave", {{"WaveFreq", "0"}, {"WavePhase", "0.5"}}));
	flat->PostLoad(NHandle(), false);
	// 0.5 of a wave of length 0 leaves the time at 0; the vertical motion below has to come out as
	// 0, not as the result of a division by 0.
	EXPECT_EQ(flat->WaveTime, 0.0f);
	Step();
	EXPECT_EQ(Spatial(still)->Game_Curr.Velocity.y, 0.0f);
	EXPECT_EQ(Spatial(still)->Game_Curr.Acceleration.y, 0.0f);
}

TEST_F(MoverTest, StunFreezesTheWeaverAndItsWave)
{
	std::unique_ptr<NEntity> weaver = Body(NVec3(100.0f, 100.0f, 0.0f));
	NHealthComponent* health = Give<NHealthComponent>(weaver, Node("Health"));
	SineWaveComponent* wave = Give<SineWaveComponent>(weaver, Node("SineWave"));
	wave->PostLoad(NHandle(), false);
	Step();
	const float time = wave->WaveTime;
	// One second outlasts the step, so the weaver is stunned for all of it.
	health->RemStunTime = 1.0f;
	Step();
	// Exact equality: the wave time stands still instead of slowing down, so the wave goes on from
	// where it stopped.
	EXPECT_EQ(wave->WaveTime, time);
	const NSpatialState& s = Spatial(weaver)->Game_Curr;
	EXPECT_EQ(s.Velocity.x, 0.0f);
	EXPECT_EQ(s.Velocity.y, 0.0f);
	EXPECT_EQ(s.Acceleration.y, 0.0f);
	health->RemStunTime = 0.0f;
	Step();
	EXPECT_GT(wave->WaveTime, time);
}

// Tests weavers that were spawned, not placed: PostLoad gets the handle of a builder with a spawn
// component, and the weaver then picks its own start at a room edge.
class SpawnTest : public MoverTest
{
protected:
	// A spawner with a random component whose stream is "Waves".
	void SetUp() override
	{
		MoverTest::SetUp();
		Spawner = BuildEntity({SpatialBlock(NVec3(10.0f, 10.0f, 0.0f))});
		Give<NRNGComponent>(Spawner, Node("RNG"));
		// The stream name sits on the spawn component, while the numbers come from the spawner's
		// random component, which is new for each test.
		Give<NSpawnComponent>(Spawner, Node("Spawn"))->RNG = NHashedString("Waves", false);
	}
	void TearDown() override
	{
		Spawner.reset();
		MoverTest::TearDown();
	}
	std::unique_ptr<NEntity> Spawn(const NDefFileNode& block)
	{
		// Starts at the origin, so a start position seen later was set by PostLoad.
		std::unique_ptr<NEntity> weaver = Body(NVec3(0.0f, 0.0f, 0.0f));
		Give<SineWaveComponent>(weaver, block)->PostLoad(Spawner->GetHandle(), false);
		return weaver;
	}

	std::unique_ptr<NEntity> Spawner;
};

TEST_F(SpawnTest, ASpawnDrawsSideTimeAndHeightFromTheSpawnersStreamInThatOrder)
{
	// Without a player the side is a free draw; the next test shows how a player near an edge
	// decides it.
	Game.Player = nullptr;
	std::unique_ptr<NEntity> weaver = Spawn(Node("SineWave"));
	NRNGComponent twin(EEnforcement_None);
	const NHashedString stream("Waves", false);
	// Each draw advances the same stream, so these three have to stay in this order; swapping two
	// of them changes the expected values.
	const bool side = twin.GetInt(2, 0, stream) != 0;
	const float time = twin.GetFloat_1Exc(stream) * 6.2831855f;
	const float u = twin.GetFloat_1Inc(stream);
	SineWaveComponent* wave = Resolve<SineWaveComponent>(weaver.get());
	EXPECT_EQ(wave->WaveTime, time);
	// No world: the one-cell room, 256 x 208. The start lies 16 outside, A = 40 inside top and bottom.
	EXPECT_EQ(wave->StartPos.x, side ? 256.0f + 16.0f : -16.0f);
	// The range runs from 40 to 208 - 40 = 168: a u of 0 gives 40, 0.5 gives 104 and 1 gives 168.
	EXPECT_FLOAT_EQ(wave->StartPos.y, 40.0f + u * (168.0f - 40.0f));
	const NSpatialState& s = Spatial(weaver)->Game_Curr;
	EXPECT_EQ(s.Position.x, wave->StartPos.x);
	EXPECT_EQ(s.Velocity.x, side ? -64.0f : 64.0f) << "the zero step set the motion at once";
	// If the previous position stayed at the origin, the weaver would seem to have crossed the
	// room in a single step.
	EXPECT_EQ(Spatial(weaver)->Game_Prev.Position.x, wave->StartPos.x) << "history reset";
}

TEST_F(SpawnTest, APlayerNearAnEdgeSendsSpawnsInFromTheOtherOne)
{
	// A free draw would hit all eight expected sides only once in 256 tries, so the repeats show
	// that the player's place decides.
	for (int i = 0; i < 4; ++i)
	{
		PlayerState().Position.x = 30.0f;
		std::unique_ptr<NEntity> fromRight = Spawn(Node("SineWave"));
		EXPECT_EQ(Resolve<SineWaveComponent>(fromRight.get())->StartPos.x, 272.0f);
		EXPECT_EQ(Resolve<NFacingComponent>(fromRight.get())->Facing, NFacingComponent::Facing_Left);
		// 230 is 26 short of the right edge at 256, so the spawn comes from the left, at 0 - 16.
		PlayerState().Position.x = 230.0f;
		std::unique_ptr<NEntity> fromLeft = Spawn(Node("SineWave"));
		EXPECT_EQ(Resolve<SineWaveComponent>(fromLeft.get())->StartPos.x, -16.0f);
		EXPECT_EQ(Resolve<NFacingComponent>(fromLeft.get())->Facing, NFacingComponent::Facing_Right);
	}
}

TEST_F(SpawnTest, NearThePlayersHeightWithRangeZeroStartsAtItPlusTheOffset)
{
	// Halfway across a room 256 wide, so neither edge is near.
	PlayerState().Position = NVec3(128.0f, 100.0f, 0.0f);
	std::unique_ptr<NEntity> weaver =
	    Spawn(Node("SineWave", {{"StartNearPlayerY", "true"}, {"NearPlayerYRange", "0"}, {"NearPlayerYOffset", "5"}}));
	// 100 + 5 = 105 lies inside the range of 40 to 168 and stays as it is.
	EXPECT_FLOAT_EQ(Resolve<SineWaveComponent>(weaver.get())->StartPos.y, 105.0f);
	// Near the top the window turns over (lo = B.top + A = 40 above hi = 10): the start lies between.
	PlayerState().Position.y = 10.0f;
	std::unique_ptr<NEntity> high =
	    Spawn(Node("SineWave", {{"StartNearPlayerY", "true"}, {"NearPlayerYRange", "0"}, {"NearPlayerYOffset", "0"}}));
	// Only the bounds are checked, because the value between them depends on how far the first
	// spawn moved the stream on.
	EXPECT_GE(Resolve<SineWaveComponent>(high.get())->StartPos.y, 10.0f);
	EXPECT_LE(Resolve<SineWaveComponent>(high.get())->StartPos.y, 40.0f);
}

} // namespace
