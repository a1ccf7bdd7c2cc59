// The game's entity-creation table.
#include <gtest/gtest.h>

#include <memory>

#include "core/NEntity.h"
#include "tables/TavrinTables.h"

TEST(TavrinEntityTable, MakesTheGamesActorByClassNameInAnyCase)
{
	for (const char* name : {"TavrinEntity", "tavrinentity"})
	{
		std::unique_ptr<NEntity> made(TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString(name)));
		ASSERT_NE(made, nullptr) << name;
		EXPECT_TRUE(made->IsA(NHashedString("TavrinEntity"))) << name;
		EXPECT_TRUE(made->IsA(NHashedString("NActorEntity"))) << name << ": an actor of the engine";
	}
	EXPECT_EQ(TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString("Player")), nullptr)
	    << "a class the table has no row for";
}
