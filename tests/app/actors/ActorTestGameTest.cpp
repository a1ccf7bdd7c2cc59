// The shared actor test game: the fixture room built through the factory, the "rec" verb, and one
// ordered log of steps, ticks and logic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "data/NConfigFile.h"
#include "entity/NLogicCore.h"
#include "physics/NCollisionComponent.h"
#include "physics/NSpatialComponent.h"

using actortest::ActorTestGame;

TEST(ActorTestGame, TheRoomIsBuiltFromTheCookedFixtures)
{
	ActorTestGame game;
	game.BuildRoom();
	ASSERT_EQ(game.Room.size(), 3u);
	for (NEntity* piece : game.Room)
	{
		ASSERT_NE(piece, nullptr);
		EXPECT_NE(piece->GetComponent<NCollisionComponent>(), nullptr) << "every piece is a collision box";
		EXPECT_NE(piece->GetComponent<NSpatialComponent>(), nullptr);
	}
	EXPECT_EQ(game.Room[0]->GetComponent<NSpatialComponent>()->Game_Curr.Position.y, 100.0f);
	EXPECT_EQ(game.DynamicEntities.Count, 3u) << "the room's pieces are dynamic entities";
	// AllEntities is the factory's own list rather than the game's, so the count of 3 also needs
	// it to hold no entity from an earlier test.
	EXPECT_EQ(NEntityFactory::AllEntities.Count, 3u);
}

TEST(ActorTestGame, StepsTicksAndLogicShareOneOrderedLog)
{
	ActorTestGame game;
	// The clock starts at 2.0 and one step adds the fixed 0.5, which gives the GameTime of 2.5
	// checked below.
	game.SetClocks(2.0f, 0.5f);
	game.SetFixedGameStep(0.5f);
	bool bFixed = false;
	float step = 0.0f;
	game.GetEffFixedGameDeltaTime(bFixed, step);
	EXPECT_TRUE(bFixed);
	EXPECT_EQ(step, 0.5f);

	auto* actor = Cast<ActorTestGame::TestActor>(game.Build({"Walker"}));
	ASSERT_NE(actor, nullptr) << "the \"Class\" block selects the test actor";
	actor->Name = "walker";
	actor->bLogTicks = true;
	// This runs at once rather than being queued for the step, so its line comes first in the log.
	NLogicCore::Action("rec before the step", actor->GetHandle(), NHandle());
	game.Step();
	EXPECT_EQ(game.GameTime, 2.5f);
	// The whole log is compared, so an extra tick, a missing pass or a swapped order fails here.
	// The calc pass of the actor comes before its commit pass, and both follow the line of the
	// step itself.
	EXPECT_EQ(ActorTestGame::Log(),
	          (std::vector<std::string>{"before the step", "step 1", "walker calc 2", "walker commit 2"}));
}

TEST(ActorTestGame, TheConfigurationCanBeRegisteredWithoutADevice)
{
	ActorTestGame game;
	game.RegisterConfigVars();
	ConfigVariable* shake =
	    NConfigFile::GetInstance()->Access(NHashedString("Accessibility", false), NHashedString("ScreenShake", false));
	ASSERT_NE(shake, nullptr);
	EXPECT_EQ(shake->Value.Float, 1.0f);
}
