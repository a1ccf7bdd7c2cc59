// The overworld map player over a recording fake of the game and a live world: the grid step, its
// facing, the input delay, walls, the room exit on arrival, the controls it reads, the menus and sequences that
// stop it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"
#include "components/NControllerComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "player/MapPlayer.h"
#include "player/OverworldComponent.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{
// A power of two, so sums of steps are exact. A grid step of 16 units takes 0.25 s, which is 16 of
// these steps at one unit each.
constexpr float Step = 1.0f / 64.0f;
const char* Facings[] = {"North", "South", "East", "West"};

// A controller whose "Overworld" values the test sets.
class SetController : public NControllerComponent
{
public:
	SetController() : NControllerComponent(EEnforcement_None) {}
	NHashedString GetSerialDataTag() override { return NHashedString("SetController", false); }
	void CollateSerialData(NDefFileNode&, NUtilVector<NString>&) override {}
	// Answers for the "Overworld" group alone, by finding the control's place in Names and
	// returning the value at the same place in Values. Any other group or control reads as 0, the
	// same as not being pressed.
	float GetValue(NHashedString group, NHashedString control) override
	{
		if (group != NHashedString("Overworld"))
			return 0.0f;
		for (int i = 0; i < 4; ++i)
			if (control == NHashedString(Names[i]))
				return Values[i];
		return 0.0f;
	}
	bool IsDownEdge(NHashedString, NHashedString) override { return false; }
	bool IsUpEdge(NHashedString, NHashedString) override { return false; }
	bool IsDown(NHashedString, NHashedString) override { return false; }
	bool IsUp(NHashedString, NHashedString) override { return false; }
	bool IsRepeating(NHashedString, NHashedString) override { return false; }

	// The order fixes the meaning of the indices in Values: 0 is east, 1 west, 2 south and 3
	// north. Tests set the values by index.
	const char* Names[4] = {"MoveEast", "MoveWest", "MoveSouth", "MoveNorth"};
	float Values[4] = {};
};

class Overworld : public physicstest::PhysicsTest
{
protected:
	// Builds the world, then the player, then its animations. The first two extents bound y (0 to
	// 208) and the last two x (0 to 256), so the room holds 13 rows of 16 grid columns, with grid
	// points at 8, 24, 40 and so on.
	void SetUp() override
	{
		physicstest::PhysicsTest::SetUp();
		WorldOwner = new NEntity(EEnforcement_None);
		Component = WorldOwner->AddComponent<WorldComponent>();
		Game.World = &World;
		Game.Component = Component;
		World.CurrentRegionExtent[0] = 0.0f;
		World.CurrentRegionExtent[1] = 208.0f;
		World.CurrentRegionExtent[2] = 0.0f;
		World.CurrentRegionExtent[3] = 256.0f;
		// A default edge is stored for the current room (3, 2), the one the exit cases walk out
		// of.
		World.Rooms[3][2].Edges[0] = EdgeTransition();
		Component->CurLoc.Room = NPoint(3, 2);

		Body = new MapPlayer(EEnforcement_None);
		physicstest::ApplyBlocks(
		    Body, {physicstest::SpatialBlock(NVec3(8.0f, 8.0f, 0.0f)),
		           physicstest::CollisionBlock(
		               {}, {physicstest::BoxPrimitive("Body", NVec3(4.0f, 4.0f, 1.0f), {{"Default", "True"}})})});
		Spatial = Body->GetComponent<NSpatialComponent>();
		// The body is the game's player: the room changes are its own.
		Game.Player = Body;
		Walker = Body->AddComponent<OverworldComponent>();
		Anim = Body->AddComponent<NAnimComponent>();
		// The first sequence plays whenever nothing else does.
		Anim->Sequences.push(new NAnimSequence(Anim, NHashedString("Idle")));
		for (const char* name : Facings)
		{
			// One looping sequence per direction, named as in Facings. Looping keeps the last
			// facing playing after the step is over, so Facing() can still read it.
			NAnimSequence* sequence = new NAnimSequence(Anim, NHashedString(name));
			sequence->Loop = true;
			sequence->Duration = 1.0f;
			// A sequence naming no primitive would leave the player without collision.
			sequence->Primitive = NHashedString("Body");
			Anim->Sequences.push(sequence);
		}
	}
	// Body and WorldOwner are raw pointers owned by the fixture. They are deleted before the
	// collision space is destroyed, so the player's collision never outlives the space.
	void TearDown() override
	{
		delete Body;
		delete WorldOwner;
		NCollisionSpace::DestroyInstance();
		physicstest::PhysicsTest::TearDown();
	}
	// Moves the body but leaves the walker's state and delay alone; a test that breaks off a step
	// has to set State back to 0 itself.
	void Place(float x, float y)
	{
		Spatial->Game_Curr.Position = NVec3(x, y, 0.0f);
		Spatial->Init();
	}
	NVec2 Position() const { return NVec2(Spatial->Game_Curr.Position.x, Spatial->Game_Curr.Position.y); }
	// Past the input delay.
	void SkipDelay() { Walker->InputDelay = 0.0f; }
	// Steps with input until the player is idle again (at most two seconds).
	void WalkOneStep(NVec2 input)
	{
		// The direction is given once, and the calls after it carry no input, because a step under
		// way finishes by itself. With an empty input this just completes a step already begun.
		Walker->HandleOverworldMovement(Step, input);
		for (int i = 0; i < 128 && Walker->State == 1; ++i)
			Walker->HandleOverworldMovement(Step, NVec2());
	}
	// Joins the names of all facings that are playing, so two at once would give a word that
	// matches no expected facing, and none gives an empty string.
	std::string Facing()
	{
		std::string playing;
		for (const char* name : Facings)
			if (Anim->IsPlayingSequence(NHashedString(name), false))
				playing += name;
		return playing;
	}

	FakeWorldHost Game;
	FakePlayerHost Host{Game};
	TavrinWorld World;
	NEntity* WorldOwner = nullptr;
	WorldComponent* Component = nullptr;
	MapPlayer* Body = nullptr;
	NSpatialComponent* Spatial = nullptr;
	OverworldComponent* Walker = nullptr;
	NAnimComponent* Anim = nullptr;
};

// Grid points lie at 8 plus multiples of 16. From (13, 100) going east the next x is 24, and y is
// pulled to the nearest row, 104. When both axes are equally strong the vertical one wins, so (1,
// 1) goes south.
TEST_F(Overworld, AStepGoesToTheNearestGridPointTheInputPointsAt)
{
	const struct
	{
		const char* Name;
		NVec2 From, Input, Target;
		const char* Facing;
	} cases[] = {
	    {"diagonal down goes south", NVec2(40.0f, 40.0f), NVec2(1.0f, 1.0f), NVec2(40.0f, 56.0f), "South"},
	    {"diagonal up goes north", NVec2(40.0f, 40.0f), NVec2(-1.0f, -1.0f), NVec2(40.0f, 24.0f), "North"},
	    {"west", NVec2(40.0f, 40.0f), NVec2(-0.3f, 0.1f), NVec2(24.0f, 40.0f), "West"},
	    {"off the grid snaps", NVec2(13.0f, 100.0f), NVec2(1.0f, 0.0f), NVec2(24.0f, 104.0f), "East"},
	};
	for (const auto& c : cases)
	{
		Place(c.From.x, c.From.y);
		Walker->State = 0;
		SkipDelay();
		Walker->HandleOverworldMovement(Step, c.Input);
		EXPECT_EQ(Walker->State, 1) << c.Name;
		EXPECT_FLOAT_EQ(Walker->StepTarget.x, c.Target.x) << c.Name;
		EXPECT_FLOAT_EQ(Walker->StepTarget.y, c.Target.y) << c.Name;
		EXPECT_EQ(Facing(), c.Facing) << c.Name;
		// The first bit of the step happens in the same call.
		EXPECT_NE(Position().x + Position().y, c.From.x + c.From.y) << c.Name;
		// Finishes the step begun above without new input and must end exactly on the target,
		// without rounding left over.
		WalkOneStep(NVec2());
		EXPECT_FLOAT_EQ(Position().x, c.Target.x) << c.Name;
		EXPECT_FLOAT_EQ(Position().y, c.Target.y) << c.Name;
	}
	// No input: nothing.
	Place(40.0f, 40.0f);
	Walker->HandleOverworldMovement(Step, NVec2());
	EXPECT_EQ(Walker->State, 0);
}

// Holding a direction from the start, without SkipDelay, shows both the initial delay and the
// walking speed.
TEST_F(Overworld, HeldInputIsIgnoredAtFirstThenWalksSixtyFourUnitsASecond)
{
	Place(40.0f, 40.0f);
	int ignored = 0;
	// The counter includes the call that starts the step, hence the minus 1 in the check. The
	// limit of 64 calls ends the loop if no step ever starts.
	while (Walker->State == 0 && ignored < 64)
	{
		Walker->HandleOverworldMovement(Step, NVec2(1.0f, 0.0f));
		++ignored;
	}
	// 0.2 s of 1/64 s steps: 13 steps ignored (12.8, and the delay is tested before it falls).
	EXPECT_EQ(ignored - 1, 13) << "steps before the first move";
	// One second more with the direction held: four whole steps of 16 units, no pause between them.
	for (int i = 0; i < 63; ++i)
		Walker->HandleOverworldMovement(Step, NVec2(1.0f, 0.0f));
	// The starting call and these 63 make 64 calls, one second, so 64 units. The allowance of 16 *
	// (1/64) / 0.25 is one unit, the length of a single call's movement.
	EXPECT_NEAR(Position().x, 40.0f + 64.0f, 16.0f * Step / 0.25f + 1e-3f);
	for (int i = 0; i < 64 && Walker->State == 1; ++i)
		Walker->HandleOverworldMovement(Step, NVec2());
	const float x = Position().x;
	EXPECT_FLOAT_EQ(std::fmod(x - 8.0f, 16.0f), 0.0f) << "ends on a grid point, at " << x;
}

// The wall covers x 16 to 24 and the player's left edge is at 36, a gap of 12. A step west needs
// 16 and would end 4 units inside the wall, so it is refused as a whole and not shortened.
TEST_F(Overworld, AWallTurnsThePlayerWithoutAStep)
{
	std::unique_ptr<NEntity> wall = physicstest::BlockerBox(NVec3(20.0f, 40.0f, 0.0f), NVec3(4.0f, 8.0f, 1.0f));
	Place(40.0f, 40.0f);
	SkipDelay();
	Walker->HandleOverworldMovement(Step, NVec2(1.0f, 0.0f));
	EXPECT_EQ(Walker->State, 1) << "east is clear";
	WalkOneStep(NVec2());
	Place(40.0f, 40.0f);
	Walker->HandleOverworldMovement(Step, NVec2(-1.0f, 0.0f));
	EXPECT_EQ(Walker->State, 0) << "the wall 12 units west blocks";
	EXPECT_EQ(Facing(), "West") << "the player faces the wall";
	EXPECT_FLOAT_EQ(Position().x, 40.0f);
}

// Leaving carries the position over into the next room. South: 200 + 16 = 216, past 208, so room y
// goes up by one and y becomes 8. North: 8 - 16 = -8, so room y goes down by one and y becomes
// 200.
TEST_F(Overworld, ArrivingOutsideTheRoomTakesTheExit)
{
	const struct
	{
		const char* Name;
		NVec2 From, Input;
		bool Exits;
		NPoint Loaded;
		NVec2 Placed;
	} cases[] = {
	    {"south out of a one-cell room", NVec2(200.0f, 200.0f), NVec2(0.0f, 1.0f), true, NPoint(3, 3),
	     NVec2(200.0f, 8.0f)},
	    {"east out", NVec2(248.0f, 40.0f), NVec2(1.0f, 0.0f), true, NPoint(4, 2), NVec2(8.0f, 40.0f)},
	    {"north out", NVec2(40.0f, 8.0f), NVec2(0.0f, -1.0f), true, NPoint(3, 1), NVec2(40.0f, 200.0f)},
	    {"inside", NVec2(40.0f, 40.0f), NVec2(0.0f, 1.0f), false, NPoint(0, 0), NVec2(40.0f, 56.0f)},
	};
	for (const auto& c : cases)
	{
		Host.LoadedRooms.clear();
		// Each case starts from the same room, since an exit in the case before may have changed
		// it.
		Component->CurLoc.Room = NPoint(3, 2);
		Place(c.From.x, c.From.y);
		SkipDelay();
		WalkOneStep(c.Input);
		// Stops here on a wrong count, because LoadedRooms[0] is read next.
		ASSERT_EQ(Host.LoadedRooms.size(), c.Exits ? 1u : 0u) << c.Name;
		if (c.Exits)
		{
			EXPECT_EQ(Host.LoadedRooms[0].x, c.Loaded.x) << c.Name;
			EXPECT_EQ(Host.LoadedRooms[0].y, c.Loaded.y) << c.Name;
		}
		EXPECT_FLOAT_EQ(Position().x, c.Placed.x) << c.Name;
		EXPECT_FLOAT_EQ(Position().y, c.Placed.y) << c.Name;
	}
	// A position far beyond any room wraps in one step; one that is not finite takes no exit.
	const float far[] = {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
	                     std::numeric_limits<float>::quiet_NaN()};
	for (float x : far)
	{
		Host.LoadedRooms.clear();
		Place(x, 40.0f);
		// Puts the walker at the very end of a step, so the next call is the arrival and the exit
		// is judged without walking there.
		Walker->State = 1;
		Walker->StepElapsed = Walker->StepTime;
		Walker->HandleOverworldMovement(Step, NVec2());
		EXPECT_EQ(Walker->State, 0) << x;
		EXPECT_EQ(Host.LoadedRooms.size(), std::isfinite(x) ? 1u : 0u) << x;
	}
}

TEST_F(Overworld, TheMapPlayerReadsItsControlsUnlessAMenuIsOpen)
{
	SetController* controls = new SetController();
	// Adopted under the base class's name, not its own, so that it takes the place of the player's
	// controller.
	Body->AdoptComponent(controls, NControllerComponent::StaticGetClassName());
	Place(40.0f, 40.0f);
	SkipDelay();
	// East at full and north at 0.4 also checks that the stronger axis decides: the player ends up
	// facing east.
	controls->Values[0] = 1.0f; // east
	controls->Values[3] = 0.4f; // north
	Host.bMenuOpen = true;
	Body->Tick_CalcUpdate(Step, 2);
	EXPECT_EQ(Walker->State, 0) << "an open menu stops it";
	Host.bMenuOpen = false;
	// The second argument is the kind of tick; with 4 the held direction must not start a step,
	// and the same call with 2 then does.
	Body->Tick_CalcUpdate(Step, 4);
	EXPECT_EQ(Walker->State, 0) << "not a fixed step";
	Body->Tick_CalcUpdate(Step, 2);
	EXPECT_EQ(Walker->State, 1);
	EXPECT_EQ(Facing(), "East");

	// Each wiring keeps one "FrobSweep" point.
	Body->PostDefinition();
	NCollisionComponent* collision = Body->GetComponent<NCollisionComponent>();
	NCollisionInterface* point = collision->GetPrimitiveByName(NHashedString("FrobSweep"));
	ASSERT_NE(point, nullptr);
	EXPECT_EQ(point->GetCollisionFilterType(), 0u);
	// Wiring the player a second time must find the existing point and keep it, so the pointer
	// read before stays the same.
	Body->PostDefinition();
	EXPECT_EQ(collision->GetPrimitiveByName(NHashedString("FrobSweep")), point) << "reused";
}

TEST_F(Overworld, TheMapPlayerStandsStillWhileATransitionIntroOrCardRuns)
{
	SetController* controls = new SetController();
	Body->AdoptComponent(controls, NControllerComponent::StaticGetClassName());
	controls->Values[0] = 1.0f; // east
	for (const char* running : {"Room Transition", "Door Transition", "Instant Transition", "Intro Splash Cinematic",
	                            "Intro Splash Cinematic (PUBLIC_TEST_BUILD)", "Death and Dying", "Game Over Card",
	                            "Level Title Card", "Level Intro", "Level Complete Outro", "Ending Sequence"})
	{
		Place(40.0f, 40.0f);
		// The round before ended with a step just begun, so the state is set back to idle by hand.
		Walker->State = 0;
		SkipDelay();
		Host.RunningSubroutines = {running};
		EXPECT_TRUE(Body->IsIndisposed()) << running;
		Body->Tick_CalcUpdate(Step, 2);
		EXPECT_EQ(Walker->State, 0) << running << ": no step starts";
		Host.RunningSubroutines.clear();
		// The direction was held all along and the delay was cleared before the blocked tick. A
		// step on this very tick shows that the blocked one did not start the delay again.
		Body->Tick_CalcUpdate(Step, 2);
		EXPECT_EQ(Walker->State, 1) << running << ": the first fixed step after it walks";
	}
}

// A floor 8 units under the player's box: the side-view player would be let fall onto it, the map
// player stays on its grid point.
TEST_F(Overworld, LoadingARoomOrALevelLeavesTheMapPlayerOnItsGridPoint)
{
	Body->PostDefinition();
	// Half the player's height (4), the gap (8) and half the floor's thickness (2) give the
	// floor's middle, so its top is 12 below the start.
	const float below = PlayerBase::DefaultStartY + 4.0f + 8.0f + 2.0f;
	std::unique_ptr<NEntity> floor =
	    physicstest::BlockerBox(NVec3(PlayerBase::DefaultStartX, below, 0.0f), NVec3(16.0f, 2.0f, 1.0f));
	// The floor is within the distance given here, and the map player still declines to be
	// grounded.
	EXPECT_FALSE(Body->TryGround(4.0f, 12.0f));
	NUtilVector<NHandle> starts;
	Place(40.0f, 40.0f);
	// The list of starts is empty, so the player is moved from (40, 40) to the default start and
	// must stay at exactly that height.
	Body->OnRoomLoad(starts, gNullStr);
	EXPECT_FLOAT_EQ(Position().x, PlayerBase::DefaultStartX) << "a room load without starts";
	EXPECT_FLOAT_EQ(Position().y, PlayerBase::DefaultStartY) << "not swept down onto the floor";
	Place(PlayerBase::DefaultStartX, PlayerBase::DefaultStartY);
	Body->OnInitialLevelLoad(true, -1.0f, false);
	EXPECT_FLOAT_EQ(Position().x, PlayerBase::DefaultStartX) << "a level's start";
	EXPECT_FLOAT_EQ(Position().y, PlayerBase::DefaultStartY) << "a level's start";
}
} // namespace
