// The game's entity-creation table and the event lock's way to the tile world.
#include <gtest/gtest.h>

#include <memory>

#include "app/TavrinGame.h"
#include "core/NEntity.h"
#include "player/EventLockComponent.h"
#include "tables/TavrinTables.h"

// Creates entities by class name through the game's creation callback and checks their class and
// base classes with IsA; an unknown name gives null. The last test changes a lock's count and
// watches the world's rebuild flag, which is raised only when the count leaves or reaches zero.
TEST(TavrinEntityTable, MakesTheGamesActorByClassNameInAnyCase)
{
	for (const char* name : {"TavrinEntity", "tavrinentity"})
	{
		// The caller owns the new entity, so the smart pointer frees it at the end of each pass.
		std::unique_ptr<NEntity> made(TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString(name)));
		ASSERT_NE(made, nullptr) << name;
		EXPECT_TRUE(made->IsA(NHashedString("TavrinEntity"))) << name;
		EXPECT_TRUE(made->IsA(NHashedString("NActorEntity"))) << name << ": an actor of the engine";
	}
	EXPECT_EQ(TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString("NoSuchActor")), nullptr)
	    << "a class the table has no row for";
}

TEST(TavrinEntityTable, MakesBothKindsOfPlayer)
{
	for (const char* name : {"Player", "MapPlayer"})
	{
		std::unique_ptr<NEntity> made(TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString(name)));
		ASSERT_NE(made, nullptr) << name;
		EXPECT_TRUE(made->IsA(NHashedString(name))) << name;
		EXPECT_TRUE(made->IsA(NHashedString("PlayerBase"))) << name;
	}
}

TEST(TavrinEventLockHook, ALockStartingOrEndingAsksTheWorldForARebuild)
{
	TavrinGame game;
	EventLockComponent lock(EEnforcement_None);
	EXPECT_FALSE(game.world.RebuildRequested);
	lock.SetLocked(true);
	EXPECT_TRUE(game.world.RebuildRequested) << "0 to 1: locked";
	// Cleared by hand, so that a flag raised later can only come from the calls that follow.
	game.world.RebuildRequested = false;
	lock.SetLocked(true);
	lock.SetLocked(false);
	EXPECT_FALSE(game.world.RebuildRequested) << "1 to 2 and back: still locked, nothing to rebuild";
	lock.SetLocked(false);
	EXPECT_TRUE(game.world.RebuildRequested) << "1 to 0: unlocked";
}
