// What a spawner's adoption adds to building a child: 100 children built by a spawner (build, then
// adopt: countdown, follower, handler, placement at one of four tagged spots ranked by the sort, the
// spread from its stream, grounding, tracking, "OnSpawned") against the same 100 built with
// BuildEntity alone, in one run of the actor test game. Each iteration builds and then destroys them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "ActorTestGame.h"
#include "components/NEntityFactory.h"
#include "components/NSpawnComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionResult.h"

using actortest::ActorTestGame;

namespace
{
void BM_SpawnerAdoptsAHundredChildren(benchmark::State& state)
{
	const NVec3 oldUp = NPhysicsGlobals::WorldUp;
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
	double spawnSeconds = 0.0;
	double buildSeconds = 0.0;
	int64_t rounds = 0;
	{
		ActorTestGame game;
		game.BuildRoom();
		for (const char* spot : {"CritterSpotA", "CritterSpotB", "CritterSpotC", "CritterSpotD"})
			(void)game.Build({spot});
		NEntity* spawner = game.Build({"CritterSpawner"});
		NSpawnComponent* spawn = spawner->GetComponent<NSpawnComponent>();
		spawn->MaxSpawn = 1000;
		spawn->MaxEver = 0;
		NUtilVector<NHashedString> definitions;
		definitions.push(NHashedString("RoamingCritter.ndd", false));
		std::vector<NEntity*> children;
		for (auto _ : state)
		{
			const auto spawnStart = std::chrono::steady_clock::now();
			for (int i = 0; i < 100; ++i)
				children.push_back(spawn->DoAutonomousSpawn());
			const auto spawnEnd = std::chrono::steady_clock::now();
			for (NEntity* child : children)
			{
				game.DynamicEntities.eraseElement(child);
				NEntityFactory::DestroyEntity(child);
			}
			children.clear();
			spawn->SpawnedChildren.clear();
			spawn->UnsavedChildren.clear();

			const auto buildStart = std::chrono::steady_clock::now();
			for (int i = 0; i < 100; ++i)
				children.push_back(NEntityFactory::BuildEntity<NEntity>(definitions, NHandle(), 0xFFFFFFFFu));
			const auto buildEnd = std::chrono::steady_clock::now();
			for (NEntity* child : children)
				NEntityFactory::DestroyEntity(child);
			children.clear();

			spawnSeconds += std::chrono::duration<double>(spawnEnd - spawnStart).count();
			buildSeconds += std::chrono::duration<double>(buildEnd - buildStart).count();
			++rounds;
		}
	}
	state.counters["spawn_us"] = benchmark::Counter(spawnSeconds * 1e6 / static_cast<double>(rounds));
	state.counters["build_us"] = benchmark::Counter(buildSeconds * 1e6 / static_cast<double>(rounds));
	state.counters["spawn_over_build"] = benchmark::Counter(buildSeconds > 0.0 ? spawnSeconds / buildSeconds : 0.0);
	NPhysicsGlobals::WorldUp = oldUp;
}
} // namespace

BENCHMARK(BM_SpawnerAdoptsAHundredChildren)->Unit(benchmark::kMillisecond);
