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
	StepClock clock;
	const RoomGlobals globals(clock);

	std::vector<std::unique_ptr<NEntity>> tiles;
	AddTileRoom(tiles, true);
	std::vector<std::unique_ptr<NEntity>> bodies;
	std::vector<NPhysicsComponent*> physics;
	for (int i = 0; i < 100; ++i)
	{
		bodies.push_back(RoomBody(i));
		physics.push_back(bodies.back()->GetComponent<NPhysicsComponent>());
		physics.back()->MaxJumps = 2;
		physics.back()->PostLoad(NHandle(), false);
	}

	const float dt = 1.0f / 60.0f;
	int64_t step = 0;
	for (auto _ : state)
	{
		clock.Time += dt;
		// Each body walks back and forth and jumps now and then, on its own phase.
		WalkAndJump(physics, step, dt);
		CommitBodies(physics, dt);
		++step;
	}

	bodies.clear();
	tiles.clear();
}

} // namespace

BENCHMARK(BM_PhysicsStepOfARoom)->Unit(benchmark::kMicrosecond);
