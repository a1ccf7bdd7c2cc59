// One fixed step of a room of 100 game actors carrying the four movers (25 flyers chasing a stand-in
// player, 25 homers, 25 orbiters, 25 sine-wave weavers), against the same 100 actors integrating
// without movers, taken in turn in one run: each iteration steps both rooms and "ratio" is the movers'
// step over the plain one. A step is every mover's calculate pass, then every actor's two passes, as the
// tick manager runs them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchRoom.h"
#include "procgen/tests/FakeWorldHost.h"
#include "components/NFacingComponent.h"
#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "core/NTickable.h"
#include "objects/FlyingComponent.h"
#include "objects/HomingComponent.h"
#include "objects/RadialComponent.h"
#include "objects/SineWaveComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/TavrinEntity.h"

namespace
{
using namespace benchroom;

constexpr int ActorCount = 100;
constexpr float Step = 1.0f / 60.0f;

// 100 actors in a 256 x 208 room, each a small box on its own place; with movers, the i-th carries
// mover i % 4.
struct Room
{
	Room(bool movers, NEntity* target)
	{
		for (int i = 0; i < ActorCount; ++i)
		{
			Actors.emplace_back(new TavrinEntity(EEnforcement_None));
			NEntity* actor = Actors.back().get();
			const NVec3 at(20.0f + static_cast<float>(i % 10) * 22.0f, 20.0f + static_cast<float>(i / 10) * 18.0f,
			               0.0f);
			MakeBoxEntity(actor, at, NVec3(3.0f, 3.0f, 1.0f), false, false);
			actor->AddComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Right;
			actor->AddComponent<NRNGComponent>();
			NSpatialComponent* spatial = actor->GetComponent<NSpatialComponent>();
			spatial->Game_Curr.Velocity = NVec3(i % 2 == 0 ? 20.0f : -20.0f, 10.0f, 0.0f);
			if (!movers)
				continue;
			NSerialComponent* mover = nullptr;
			switch (i % 4)
			{
			case 0:
				mover = actor->AddComponent<FlyingComponent>();
				break;
			case 1:
			{
				HomingComponent* homing = actor->AddComponent<HomingComponent>();
				homing->TargetHandle = target->GetHandle();
				homing->Speed = 3.0f;
				mover = homing;
				break;
			}
			case 2:
			{
				RadialComponent* radial = actor->AddComponent<RadialComponent>();
				radial->InitRadius = 8.0f;
				radial->Spin = 0.5f;
				mover = radial;
				break;
			}
			default:
				mover = actor->AddComponent<SineWaveComponent>();
				break;
			}
			mover->PostLoad(NHandle(), false);
			Movers.push_back(dynamic_cast<NTickableBase*>(mover));
		}
	}

	void RunStep()
	{
		for (NTickableBase* mover : Movers)
			mover->Tick_CalcUpdate(Step, ETickGroup_GameFixed);
		for (std::unique_ptr<NEntity>& actor : Actors)
			static_cast<TavrinEntity*>(actor.get())->Tick_CalcUpdate(Step, ETickGroup_GameFixed);
		for (std::unique_ptr<NEntity>& actor : Actors)
			static_cast<TavrinEntity*>(actor.get())->Tick_CommitUpdate(Step, ETickGroup_GameFixed);
	}

	std::vector<std::unique_ptr<NEntity>> Actors;
	std::vector<NTickableBase*> Movers;
};

void BM_MoversInTurn(benchmark::State& state)
{
	StepClock clock;
	const RoomGlobals globals(clock);
	FakeWorldHost game;
	std::unique_ptr<NEntity> player = BoxEntity(NVec3(128.0f, 104.0f, 0.0f), NVec3(4.0f, 8.0f, 1.0f), false, false);
	game.Player = player.get();
	{
		Room withMovers(true, player.get());
		Room plain(false, player.get());
		using Clock = std::chrono::steady_clock;
		Clock::duration moverTime{}, plainTime{};
		for (auto _ : state)
		{
			clock.Time += Step;
			game.GameTime += Step;
			const Clock::time_point start = Clock::now();
			withMovers.RunStep();
			const Clock::time_point middle = Clock::now();
			plain.RunStep();
			const Clock::time_point end = Clock::now();
			moverTime += middle - start;
			plainTime += end - middle;
		}
		const double iterations = static_cast<double>(state.iterations());
		const double moverMicros = std::chrono::duration<double, std::micro>(moverTime).count() / iterations;
		const double plainMicros = std::chrono::duration<double, std::micro>(plainTime).count() / iterations;
		state.counters["movers_us"] = moverMicros;
		state.counters["plain_us"] = plainMicros;
		state.counters["ratio"] = plainMicros > 0.0 ? moverMicros / plainMicros : 0.0;
	}
	game.Player = nullptr;
}

} // namespace

BENCHMARK(BM_MoversInTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
