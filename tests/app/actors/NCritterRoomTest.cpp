// The fixture room filling itself: the critter spawner places roaming critters at the tagged spots,
// they walk, turn at the walls, flicker and vanish. The log shows each in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NAIComponent.h"
#include "components/NLifetimeComponent.h"
#include "components/NRNGComponent.h"
#include "components/NSpawnComponent.h"
#include "core/NEntity.h"
#include "core/NTickable.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"

using actortest::ActorTestGame;

namespace
{
// Hands the AI's wishes to the physics each fixed step, as the game's base entity will.
void DriveByItsAI(ActorTestGame::TestActor* actor)
{
	NPhysicsComponent* physics = actor->GetComponent<NPhysicsComponent>();
	NAIComponent* ai = actor->GetComponent<NAIComponent>();
	actor->OnCommit = [physics, ai](ActorTestGame::TestActor&, float dt, unsigned char mask)
	{
		if ((mask & ETickGroup_GameFixed) == 0)
			return;
		const NVec3 move = ai->GetMoveAttempt();
		physics->Function1_GravityUpkeep(false);
		physics->Function2_ApplyMoveAttempt(move, false, false, false, dt, false);
		physics->Function3_PrepareIntegration(move, false, false);
		physics->Function4_CommitUpkeep(dt);
		physics->Function5_Integrate(dt);
		physics->Function6_ApplyTerminalVelocity();
		physics->Function7_TickGracePeriods(dt);
	};
}
} // namespace

TEST(NCritterRoom, CrittersAppearAtTheSpotsWalkTurnFlickerAndVanish)
{
	const NVec3 up = NPhysicsGlobals::WorldUp;
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
	{
		ActorTestGame game;
		game.SetClocks(0.0f, 1.0f / 30.0f);
		game.SetFixedGameStep(1.0f / 30.0f);
		game.BuildRoom();
		for (const char* spot : {"CritterSpotA", "CritterSpotB", "CritterSpotC", "CritterSpotD"})
			ASSERT_NE(game.Build({spot}), nullptr) << spot;
		NEntity* spawner = game.Build({"CritterSpawner"});
		ASSERT_NE(spawner, nullptr);
		NSpawnComponent* spawn = spawner->GetComponent<NSpawnComponent>();
		ASSERT_NE(spawn, nullptr);

		std::set<float> spots;
		std::vector<float> visibilitySamples;
		bool bFlickered = false;
		for (int step = 0; step < 30 * 17; ++step)
		{
			game.Step();
			// The rendered frame after the step: the engine time has caught up with the game time.
			game.EngineTime = game.GameTime;
			for (NUtilVector<NHandle>* list : {&spawn->SpawnedChildren, &spawn->UnsavedChildren})
			{
				for (uint32_t i = 0; i < list->Count; ++i)
				{
					auto* critter = Cast<ActorTestGame::TestActor>(list->Data[i].Get());
					if (critter == nullptr)
						continue;
					// A critter not yet driven is new (a new one may reuse a gone one's memory).
					if (!critter->OnCommit)
					{
						DriveByItsAI(critter);
						spots.insert(critter->GetComponent<NSpatialComponent>()->GetPosition().x);
						EXPECT_EQ(critter->GetComponent<NAIComponent>()->GetRNGComponent(),
						          critter->GetComponent<NRNGComponent>());
					}
					// A rendered frame: the flicker of the last seconds.
					NLifetimeComponent* lifetime = critter->GetComponent<NLifetimeComponent>();
					NRenderableComponent* render = critter->GetComponent<NRenderableComponent>();
					lifetime->Tick_CommitUpdate(0.0f, ETickGroup_Render);
					if (!render->bPreservedVis && !bFlickered)
					{
						bFlickered = true;
						ActorTestGame::Record("critter flickers");
					}
				}
			}
		}
		EXPECT_EQ(spawn->NumEver, 4) << "MaxEver";
		EXPECT_EQ(spawn->TrackedCount(), 0) << "every critter expired";
		EXPECT_EQ(spots.size(), 4u) << "each spot used once";
		for (float x : spots)
			EXPECT_TRUE(x == -150.0f || x == -60.0f || x == 60.0f || x == 150.0f) << x;

		// The order of the first appearances: spawned, turned at a wall, flickered, gone.
		const std::vector<std::string>& log = ActorTestGame::Log();
		const auto first = [&log](const char* line)
		{ return std::find(log.begin(), log.end(), std::string(line)) - log.begin(); };
		const auto spawned = first("critter spawned");
		const auto turned = first("critter turned");
		const auto flickers = first("critter flickers");
		const auto gone = first("critter gone");
		ASSERT_LT(gone, static_cast<long>(log.size())) << "a critter vanished";
		EXPECT_LT(spawned, turned);
		EXPECT_LT(turned, flickers);
		EXPECT_LT(flickers, gone);
		EXPECT_EQ(std::count(log.begin(), log.end(), std::string("critter spawned")), 4);
		EXPECT_EQ(std::count(log.begin(), log.end(), std::string("critter gone")), 4);
	}
	NPhysicsGlobals::WorldUp = up;
}
