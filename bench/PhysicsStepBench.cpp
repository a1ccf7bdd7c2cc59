// One fixed step of a room: 100 walking and jumping bodies (box, spatial, physics) among a few
// hundred static tile boxes, each body's step functions called in the owners' order.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRoom.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

namespace
{
using namespace benchroom;

void BM_PhysicsStepOfARoom(benchmark::State& state)
{
	const NVec3 oldUp = NPhysicsGlobals::WorldUp;
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
	StepClock clock;
	NPhysicsClock::Installed = &clock;

	std::vector<std::unique_ptr<NEntity>> tiles;
	// A floor of 150 tiles, a ceiling row of 100 platforms and 50 wall tiles at both ends.
	for (int i = 0; i < 150; ++i)
		tiles.push_back(BoxEntity(NVec3(static_cast<float>(i) * 2.0f, 40.0f, 0.0f), NVec3(1, 1, 1), true, false));
	for (int i = 0; i < 100; ++i)
		tiles.push_back(BoxEntity(NVec3(static_cast<float>(i) * 3.0f, 0.0f, 0.0f), NVec3(1, 1, 1), true, false));
	for (int i = 0; i < 50; ++i)
	{
		const float x = i % 2 == 0 ? -2.0f : 300.0f;
		tiles.push_back(
		    BoxEntity(NVec3(x, 40.0f - static_cast<float>(i / 2) * 2.0f, 0.0f), NVec3(1, 1, 1), true, false));
	}
	std::vector<std::unique_ptr<NEntity>> bodies;
	std::vector<NPhysicsComponent*> physics;
	for (int i = 0; i < 100; ++i)
	{
		bodies.push_back(
		    BoxEntity(NVec3(4.0f + static_cast<float>(i) * 2.9f, 36.0f, 0.0f), NVec3(0.5f, 1.0f, 0.5f), false, true));
		physics.push_back(bodies.back()->GetComponent<NPhysicsComponent>());
		physics.back()->MaxJumps = 2;
		physics.back()->PostLoad(NHandle(), false);
	}

	const float dt = 1.0f / 60.0f;
	int64_t step = 0;
	for (auto _ : state)
	{
		clock.Time += dt;
		for (size_t i = 0; i < physics.size(); ++i)
		{
			NPhysicsComponent* body = physics[i];
			// Each body walks back and forth and jumps now and then, on its own phase.
			const int64_t phase = step + static_cast<int64_t>(i) * 7;
			const NVec3 move((phase / 90) % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f);
			const bool pressed = phase % 50 == 0;
			const bool held = phase % 50 < 15;
			body->Function1_GravityUpkeep(held);
			body->Function2_ApplyMoveAttempt(move, pressed, held, false, dt, false);
			body->Function3_PrepareIntegration(move, pressed, false);
		}
		for (NPhysicsComponent* body : physics)
		{
			body->Function4_CommitUpkeep(dt);
			body->Function5_Integrate(dt);
			body->Function6_ApplyTerminalVelocity();
			body->Function7_TickGracePeriods(dt);
		}
		++step;
	}

	bodies.clear();
	tiles.clear();
	NPhysicsClock::Installed = nullptr;
	NPhysicsGlobals::WorldUp = oldUp;
}

} // namespace

BENCHMARK(BM_PhysicsStepOfARoom)->Unit(benchmark::kMicrosecond);
