// The AI ticks of a room's 100 actors against the room's whole fixed step (AI and physics), taken in
// the same run: each iteration is one fixed step, and the AI part is timed inside it. Each actor runs a
// patrol of logic lines ("ai self walk forward 1", a wait, "ai self turn") chosen from two weighted
// behaviours by a draw from its own stream, and its wishes drive its physics.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "components/NAIComponent.h"
#include "components/NDefaultVocabulary.h"
#include "components/NFacingComponent.h"
#include "components/NRNGComponent.h"
#include "BenchRoom.h"
#include "core/NEntity.h"
#include "core/NTickable.h"
#include "data/NDefFileNode.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

namespace
{
using namespace benchroom;

// The patrol: two weighted behaviours of logic lines and waits.
NDefFileNode PatrolBlock()
{
	NDefFileNode ai = Block("AI", {{"RNG", "ai"}});
	NDefFileNode set = Block("BehaviorSet");
	NDefFileNode walk = Block("Behavior", {{"Name", "Walk"}, {"Weight", "3"}});
	walk.AddChild(Block("Action", {{"Text", "ai self walk forward 1"}}));
	walk.AddChild(Block("Wait", {{"Time", "0.5"}}));
	walk.AddChild(Block("Action", {{"Text", "ai self turn"}}));
	walk.AddChild(Block("Wait", {{"Time", "0.25"}}));
	NDefFileNode rest = Block("Behavior", {{"Name", "Rest"}, {"Weight", "1"}});
	rest.AddChild(Block("Action", {{"Text", "ai self stop"}}));
	rest.AddChild(Block("Wait", {{"Time", "0.3"}}));
	set.AddChild(walk);
	set.AddChild(rest);
	ai.AddChild(set);
	return ai;
}

void BM_AITicksOfARoomStep(benchmark::State& state)
{
	StepClock clock;
	const RoomGlobals globals(clock);
	InstallDefaultVocabulary();

	std::vector<std::unique_ptr<NEntity>> tiles;
	AddTileRoom(tiles, false);
	const NUtilVector<NString> noTemplates;
	const NDefFileNode patrol = PatrolBlock();
	std::vector<std::unique_ptr<NEntity>> bodies;
	std::vector<NPhysicsComponent*> physics;
	std::vector<NAIComponent*> ais;
	for (int i = 0; i < 100; ++i)
	{
		bodies.push_back(RoomBody(i));
		NEntity* body = bodies.back().get();
		NFacingComponent* facing = body->AddComponent<NFacingComponent>();
		facing->Facing = i % 2 == 0 ? NFacingComponent::Facing_Right : NFacingComponent::Facing_Left;
		NRNGComponent* random = body->AddComponent<NRNGComponent>();
		random->SeedRNG(NHashedString("ai"), RandomSeed_Fixed, static_cast<unsigned int>(i + 1));
		NAIComponent* ai = body->AddComponent<NAIComponent>();
		ai->ApplyDefinitionData(patrol, noTemplates, false);
		physics.push_back(body->GetComponent<NPhysicsComponent>());
		physics.back()->PostLoad(NHandle(), false);
		ai->PostLoad(NHandle(), false);
		ais.push_back(ai);
	}

	const float dt = 1.0f / 60.0f;
	int64_t step = 0;
	double aiSeconds = 0.0;
	double stepSeconds = 0.0;
	for (auto _ : state)
	{
		const auto stepStart = std::chrono::steady_clock::now();
		clock.Time += dt;
		// The AI ticks first (priority -50): behaviours, then the wishes go to the physics.
		const auto aiStart = std::chrono::steady_clock::now();
		for (NAIComponent* ai : ais)
			ai->Tick_CalcUpdate(dt, ETickGroup_GameFixed);
		const auto aiEnd = std::chrono::steady_clock::now();
		for (size_t i = 0; i < physics.size(); ++i)
		{
			NPhysicsComponent* body = physics[i];
			const NVec3 move = ais[i]->GetMoveAttempt();
			const bool jump = ais[i]->GetJumpAttempt();
			body->Function1_GravityUpkeep(jump);
			body->Function2_ApplyMoveAttempt(move, jump, jump, false, dt, false);
			body->Function3_PrepareIntegration(move, jump, false);
		}
		const auto commitStart = std::chrono::steady_clock::now();
		for (NAIComponent* ai : ais)
			ai->Tick_CommitUpdate(dt, ETickGroup_GameFixed);
		const auto commitEnd = std::chrono::steady_clock::now();
		CommitBodies(physics, dt);
		const auto stepEnd = std::chrono::steady_clock::now();
		aiSeconds += std::chrono::duration<double>(aiEnd - aiStart).count() +
		             std::chrono::duration<double>(commitEnd - commitStart).count();
		stepSeconds += std::chrono::duration<double>(stepEnd - stepStart).count();
		++step;
	}
	state.counters["ai_us"] = benchmark::Counter(aiSeconds * 1e6 / static_cast<double>(step));
	state.counters["step_us"] = benchmark::Counter(stepSeconds * 1e6 / static_cast<double>(step));
	state.counters["ai_share"] = benchmark::Counter(stepSeconds > 0.0 ? aiSeconds / stepSeconds : 0.0);

	bodies.clear();
	tiles.clear();
	RemoveDefaultVocabulary();
}

} // namespace

BENCHMARK(BM_AITicksOfARoomStep)->Unit(benchmark::kMicrosecond);
