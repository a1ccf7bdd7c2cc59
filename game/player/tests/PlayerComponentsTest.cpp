// The player's event lock and the flying mover's switch: their counts, flags and saved values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/NAnimComponent.h"
#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "objects/FlyingComponent.h"
#include "player/ClimbComponent.h"
#include "player/Player.h"
#include "world/EventLockComponent.h"
#include "world/TavrinWorld.h"
#include "world/tests/RoomRecordsBlocks.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"
#include "support/LogCapture.h"

namespace
{
// The component's saved block, applied to a fresh component as a load does.
template <class T> void SaveAndLoad(T& from, T& to)
{
	// The block and the string table filled by the save both go to the load, so a component that
	// stores text through the table is read back with the same table.
	NDefFileNode block;
	NUtilVector<NString> strings;
	from.CollateSerialData(block, strings);
	to.ApplyDefinitionData(block, strings, true);
}

// A lock that crosses between 0 and 1 asks the game's tile world for a rebuild.
class EventLockTest : public ::testing::Test
{
protected:
	// The lock reaches the tile world through the game, so World has to be hooked in before a test
	// changes a counter.
	void SetUp() override { Game.World = &World; }
	// Whether a rebuild was asked for since the last call.
	bool TakeRebuild()
	{
		// Reading clears the flag. Without that, the first rebuild would still show at the later
		// checks that expect none.
		const bool asked = World.RebuildRequested;
		World.RebuildRequested = false;
		return asked;
	}

	// Declaration order matters: Game points at World and Host is built from Game, and members are
	// destroyed in reverse, so each one goes before what it refers to.
	TavrinWorld World;
	FakeWorldHost Game;
	FakePlayerHost Host{Game};
};

TEST_F(EventLockTest, LocksAndUnlocksAreCountedNotNested)
{
	EventLockComponent lock(EEnforcement_None);
	EXPECT_EQ(lock.LockCounter, 0);
	EXPECT_FALSE(lock.IsLocked());
	// The counter runs 0 to 1 here, then 2 and back to 1 through the next two calls.
	// SetLocked(true) and IncrementLockCounter each add one, and only the first step crosses
	// between 0 and 1.
	lock.IncrementLockCounter();
	EXPECT_TRUE(TakeRebuild()) << "the room became locked";
	lock.SetLocked(true);
	lock.DecrementLockCounter();
	EXPECT_EQ(lock.LockCounter, 1) << "two locks, one unlock";
	EXPECT_TRUE(lock.IsLocked());
	EXPECT_FALSE(TakeRebuild()) << "no crossing between 0 and 1";

	// From 1 this goes to 0 and asks for a rebuild. The next unlock gives -1 and the lock after it
	// 0 again, and neither asks, because the room is unlocked on both sides of those steps.
	lock.SetLocked(false);
	EXPECT_TRUE(TakeRebuild()) << "the room became unlocked";
	lock.SetLocked(false);
	EXPECT_EQ(lock.LockCounter, -1) << "an unlock at 0 goes below";
	EXPECT_FALSE(lock.IsLocked());
	lock.SetLocked(true);
	EXPECT_EQ(lock.LockCounter, 0);
	EXPECT_FALSE(lock.IsLocked()) << "back to 0 from below: still unlocked";
	EXPECT_FALSE(TakeRebuild()) << "only the crossings between 0 and 1";
}

TEST_F(EventLockTest, ASavedCounterLoadsAsSaved)
{
	EventLockComponent saved(EEnforcement_None);
	// The field is set directly, so the saved value does not depend on how the lock calls count.
	saved.LockCounter = 2;
	EventLockComponent loaded(EEnforcement_None);
	SaveAndLoad(saved, loaded);
	EXPECT_EQ(loaded.LockCounter, 2);
	EXPECT_TRUE(loaded.IsLocked());
	EXPECT_EQ(loaded.GetSerialDataTag(), NHashedString("EventLock"));

	EventLockComponent untouched(EEnforcement_None);
	// A start of 3 differs from the counter's default of 0, so a load that reset the field would
	// show.
	untouched.LockCounter = 3;
	untouched.ApplyDefinitionData(NDefFileNode(), NUtilVector<NString>(), false);
	EXPECT_EQ(untouched.LockCounter, 3) << "a block without the key keeps the counter";
}

// A saved counter is read whole, from 0 to the most locks a room's creatures can hold; any other text is
// a damaged save: one Dev Error line, and the counter is 0 (read as a plain int, "4294967295" was -1,
// which the boss built again from the save raised only to 0, and 2147483647 a count released one lock
// at a time).
TEST_F(EventLockTest, ASavedCounterIsReadWholeFromZeroToTheMostLocksARoomHolds)
{
	const struct
	{
		// Name only labels a failure. Text is the raw value as it stands in the block, and Counter
		// is what the load must leave.
		const char* Name;
		const char* Text;
		int Counter;
		const char* Error; // the Dev Error line, or nullptr for none
	} cases[] = {
	    {"a lock", "1", 1, nullptr},
	    {"none", "0", 0, nullptr},
	    {"blanks around it", " 2 ", 2, nullptr},
	    {"the most", "65536", 65536, nullptr},
	    {"past the most", "65537", 0, "the event lock's LockCounter 65537 is not from 0 to 65536; it counts as 0."},
	    {"the int's most", "2147483647", 0,
	     "the event lock's LockCounter 2147483647 is not from 0 to 65536; it counts as 0."},
	    {"below 0", "-1", 0, "the event lock's LockCounter -1 is not from 0 to 65536; it counts as 0."},
	    {"-1 in 32 bits", "4294967295", 0,
	     "the event lock's LockCounter 4294967295 is not from 0 to 65536; it counts as 0."},
	    {"beyond 64 bits", "99999999999999999999999", 0,
	     "the event lock's LockCounter 99999999999999999999999 is not from 0 to 65536; it counts as 0."},
	    {"text after it", "3x", 0, "the event lock's LockCounter \"3x\" is not a whole number; it counts as 0."},
	    {"no number", "", 0, "the event lock's LockCounter \"\" is not a whole number; it counts as 0."},
	    {"a sign alone", "+", 0, "the event lock's LockCounter \"+\" is not a whole number; it counts as 0."},
	};
	for (const auto& c : cases)
	{
		NDefFileNode block;
		// The text is written by hand under the "EZNode" child, where the load looks for it,
		// because a real save could not produce values such as "3x" or an empty string.
		block.GetChildForOutput(NHashedString("EZNode", false))
		    .SetKeyValue(NHashedString("LockCounter", false), c.Text);
		EventLockComponent loaded(EEnforcement_None);
		// The counter starts at 5, a value no case expects, so a result of 0 proves that the load
		// wrote it and did not merely leave the field alone.
		loaded.LockCounter = 5;
		// The capture has to exist before the load, and a new one for each case keeps an earlier
		// case's error out of the count.
		testsupport::NLogCapture log;
		loaded.ApplyDefinitionData(block, NUtilVector<NString>(), true);
		EXPECT_EQ(loaded.LockCounter, c.Counter) << c.Name;
		const std::string said = log.Text();
		// Counting the lines catches an error reported twice or one reported for a good value. The
		// search below then checks the wording, including the text as it was saved.
		const size_t lines = roomrecords::CountOf(said, "Dev Error");
		EXPECT_EQ(lines, c.Error != nullptr ? 1u : 0u) << c.Name << ": " << said;
		if (c.Error != nullptr)
		{
			EXPECT_NE(said.find(std::string("Dev Error: ") + c.Error), std::string::npos) << c.Name << ": " << said;
		}
	}
}

TEST(FlyingComponentTest, ActiveUntilItsSavedSwitchSaysOtherwise)
{
	FlyingComponent flyer(EEnforcement_None);
	EXPECT_TRUE(flyer.bActive) << "flies by default";
	EXPECT_EQ(flyer.GetSerialDataTag(), NHashedString("Flying"));
	// The switch is saved as false because true is the default: a load that read nothing would
	// pass with true.
	flyer.bActive = false;
	FlyingComponent loaded(EEnforcement_None);
	SaveAndLoad(flyer, loaded);
	EXPECT_FALSE(loaded.bActive);
}

TEST(PlayerClassTest, ThePlayerAnswersToItsClassName)
{
	// The question goes through a base pointer, so the answer must come from the object's real
	// class and from the classes it derives from, not from the pointer's type.
	std::unique_ptr<NEntity> player(new Player(EEnforcement_None));
	EXPECT_TRUE(player->IsA(NHashedString("Player")));
	EXPECT_TRUE(player->IsA(NHashedString("NActorEntity")));
	std::unique_ptr<NEntity> other(new NEntity(EEnforcement_None));
	EXPECT_FALSE(other->IsA(NHashedString("Player")));
}
// A player with the components its animation choice reads, and the sequences it plays.
class PlayerAnimTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Components are added here and not in the tests because the animation choice reads them
		// from Body. The pointers are only shortcuts for setting their state.
		Spatial = Body.AddComponent<NSpatialComponent>();
		Physics = Body.AddComponent<NPhysicsComponent>();
		Facing = Body.AddComponent<NFacingComponent>();
		Anim = Body.AddComponent<NAnimComponent>();
		Body.AddComponent<ClimbComponent>();
		// The names must match those UpdateAnims plays and stops, since Plays finds a sequence by
		// its name alone.
		for (const char* name : {"Idle", "Walk", "Jump", "DownThrust"})
			Anim->Sequences.push(new NAnimSequence(Anim, NHashedString(name)));
	}
	bool Plays(const char* name) { return Anim->IsPlayingSequence(NHashedString(name), false); }

	Player Body{EEnforcement_None};
	NSpatialComponent* Spatial = nullptr;
	NPhysicsComponent* Physics = nullptr;
	NFacingComponent* Facing = nullptr;
	NAnimComponent* Anim = nullptr;
};

TEST_F(PlayerAnimTest, InTheAirItJumpsOnTheGroundItWalksWhileMoving)
{
	Physics->bGrounded = true;
	Spatial->Game_Curr.Velocity = NVec3(80.0f, 0.0f, 0.0f);
	Body.UpdateAnims(0.0f);
	EXPECT_TRUE(Plays("Walk"));
	EXPECT_FALSE(Plays("Jump"));

	// Only the ground flag changes and the velocity stays at 80, so the jump is added to the walk
	// that already plays.
	Physics->bGrounded = false;
	Body.UpdateAnims(0.0f);
	EXPECT_TRUE(Plays("Jump"));
	EXPECT_TRUE(Plays("Walk")) << "leaving the ground keeps the walk";

	// The thrust is started by hand, then the player lands with no velocity. One update has to end
	// all three sequences: the jump and the thrust by landing, the walk by standing still.
	Anim->Play(NHashedString("DownThrust"), false);
	Physics->bGrounded = true;
	Spatial->Game_Curr.Velocity = NVec3();
	Body.UpdateAnims(0.0f);
	EXPECT_FALSE(Plays("Jump"));
	EXPECT_FALSE(Plays("DownThrust")) << "landing ends a down thrust";
	EXPECT_FALSE(Plays("Walk")) << "standing still";
}

TEST_F(PlayerAnimTest, TheMoveTurnsThePlayerUnlessTheAirHoldsItsCourse)
{
	Physics->bGrounded = true;
	struct Case
	{
		// A move of 1 or -1 turns the player, while 0.005 either way is too small to, so a nearly
		// centred stick does not flip the facing.
		float MoveX;
		int32_t Before, After;
	};
	const Case cases[] = {
	    {1.0f, NFacingComponent::Facing_Left, NFacingComponent::Facing_Right},
	    {-1.0f, NFacingComponent::Facing_Right, NFacingComponent::Facing_Left},
	    {0.005f, NFacingComponent::Facing_Left, NFacingComponent::Facing_Left},
	    {-0.005f, NFacingComponent::Facing_Right, NFacingComponent::Facing_Right},
	};
	for (const Case& c : cases)
	{
		Facing->Facing = c.Before;
		Body.TurnToward(c.MoveX);
		EXPECT_EQ(Facing->Facing, c.After) << c.MoveX;
	}
	// In the air with air friction 0 the take-off momentum holds: no turning; with friction it turns.
	Physics->bGrounded = false;
	// The friction switch stays on for both checks and the move is -1 each time. Only the value
	// goes from 0 to 4, so it alone decides that the second call turns.
	Physics->MyConstants.bHasAirFriction = true;
	Physics->MyConstants.AirFriction = 0.0f;
	Facing->Facing = NFacingComponent::Facing_Right;
	Body.TurnToward(-1.0f);
	EXPECT_EQ(Facing->Facing, NFacingComponent::Facing_Right);
	Physics->MyConstants.AirFriction = 4.0f;
	Body.TurnToward(-1.0f);
	EXPECT_EQ(Facing->Facing, NFacingComponent::Facing_Left);
}

} // namespace
