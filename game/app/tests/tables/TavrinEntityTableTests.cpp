// The event lock's way to the tile world.
#include <gtest/gtest.h>

#include "app/TavrinGame.h"
#include "core/NEntity.h"
#include "world/EventLockComponent.h"

// Raises one lock's count to 2 and lowers it to 0, expecting a rebuild request only when the count
// leaves or reaches 0.
TEST(TavrinEventLockHook, ALockStartingOrEndingAsksTheWorldForARebuild)
{
	TavrinGame game;
	EventLockComponent lock(EEnforcement_None);
	EXPECT_FALSE(game.world.RebuildRequested);
	lock.SetLocked(true);
	EXPECT_TRUE(game.world.RebuildRequested) << "0 to 1: locked";
	// Cleared by hand so that the next check sees new requests, not the first lock's.
	game.world.RebuildRequested = false;
	lock.SetLocked(true);
	lock.SetLocked(false);
	EXPECT_FALSE(game.world.RebuildRequested) << "1 to 2 and back: still locked, nothing to rebuild";
	lock.SetLocked(false);
	EXPECT_TRUE(game.world.RebuildRequested) << "1 to 0: unlocked";
}
