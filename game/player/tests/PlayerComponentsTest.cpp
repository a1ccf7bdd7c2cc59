// The player's event lock and the flying mover's switch: their counts, flags and saved values.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "objects/FlyingComponent.h"
#include "player/EventLockComponent.h"
#include "player/Player.h"
#include "world/TavrinWorld.h"
#include "world/tests/FakeGameServices.h"

namespace
{
// The component's saved block, applied to a fresh component as a load does.
template <class T> void SaveAndLoad(T& from, T& to)
{
	NDefFileNode block;
	NUtilVector<NString> strings;
	from.CollateSerialData(block, strings);
	to.ApplyDefinitionData(block, strings, true);
}

// A lock that crosses between 0 and 1 asks the game's tile world for a rebuild.
class EventLockTest : public ::testing::Test
{
protected:
	void SetUp() override { Game.World = &World; }
	// Whether a rebuild was asked for since the last call.
	bool TakeRebuild()
	{
		const bool asked = World.RebuildRequested;
		World.RebuildRequested = false;
		return asked;
	}

	TavrinWorld World;
	FakeGameServices Game;
};

TEST_F(EventLockTest, LocksAndUnlocksAreCountedNotNested)
{
	EventLockComponent lock(EEnforcement_None);
	EXPECT_EQ(lock.LockCounter, 0);
	EXPECT_FALSE(lock.IsLocked());
	lock.IncrementLockCounter();
	EXPECT_TRUE(TakeRebuild()) << "the room became locked";
	lock.SetLocked(true);
	lock.DecrementLockCounter();
	EXPECT_EQ(lock.LockCounter, 1) << "two locks, one unlock";
	EXPECT_TRUE(lock.IsLocked());
	EXPECT_FALSE(TakeRebuild()) << "no crossing between 0 and 1";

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
	saved.LockCounter = 2;
	EventLockComponent loaded(EEnforcement_None);
	SaveAndLoad(saved, loaded);
	EXPECT_EQ(loaded.LockCounter, 2);
	EXPECT_TRUE(loaded.IsLocked());
	EXPECT_EQ(loaded.GetSerialDataTag(), NHashedString("EventLock"));

	EventLockComponent untouched(EEnforcement_None);
	untouched.LockCounter = 3;
	untouched.ApplyDefinitionData(NDefFileNode(), NUtilVector<NString>(), false);
	EXPECT_EQ(untouched.LockCounter, 3) << "a block without the key keeps the counter";
}

TEST(FlyingComponentTest, ActiveUntilItsSavedSwitchSaysOtherwise)
{
	FlyingComponent flyer(EEnforcement_None);
	EXPECT_TRUE(flyer.bActive) << "flies by default";
	EXPECT_EQ(flyer.GetSerialDataTag(), NHashedString("Flying"));
	flyer.bActive = false;
	FlyingComponent loaded(EEnforcement_None);
	SaveAndLoad(flyer, loaded);
	EXPECT_FALSE(loaded.bActive);
}

TEST(PlayerClassTest, ThePlayerAnswersToItsClassName)
{
	std::unique_ptr<NEntity> player(new Player(EEnforcement_None));
	EXPECT_TRUE(player->IsA(NHashedString("Player")));
	EXPECT_TRUE(player->IsA(NHashedString("NActorEntity")));
	std::unique_ptr<NEntity> other(new NEntity(EEnforcement_None));
	EXPECT_FALSE(other->IsA(NHashedString("Player")));
}
} // namespace
