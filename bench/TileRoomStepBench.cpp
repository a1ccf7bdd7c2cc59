// One fixed step of 100 game actors (TavrinEntity boxes with physics and an AI's wishes) in a room
// full of tiles, through the tile collision, against the same actors over one floor box. Each step is
// run the way the tick manager runs it (every calculate pass, then every commit pass); the first two
// benchmarks time one step an iteration, the third batches of both rooms in turn.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "BenchRoom.h"
#include "player/TavrinEntity.h"
#include "ThreadClock.h"
#include "components/NAIComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsComponent.h"
#include "world/CollisionDynamic.h"
#include "world/TavrinWorld.h"

namespace
{
using namespace benchroom;

constexpr int ActorCount = 100;
constexpr float StepLength = 1.0f / 60.0f;

// What places the tile collision: the room's origin.
class RoomOrigin : public NCollisionInterfaceController
{
public:
	NVec3 GetPosition() const override { return NVec3(); }
	NQuat GetRotation() const override { return NQuat(1.0f, NVec3()); }
	NVec3 GetScale() const override { return NVec3(1.0f, 1.0f, 1.0f); }
	NRTTIBase* GetCollisionOwner() override { return nullptr; }
	void OverrideCollisionResult(NCollisionResult&) override {}
	void OverrideSlideAlphas(float&, float&, bool) override {}
};

// The room: a floor, side walls, five levels of platforms with gaps (solid, ledges and a ladder
// shaft), a pool on the floor and loose blocks under the ceiling. Palette cell (u, 0) has type u.
void PaintRoom(TavrinWorld& world)
{
	PerPaletteDatum palette;
	palette.CollisionRows = 1;
	palette.CollisionColumns = 256;
	palette.CollisionGrid = new uint8_t[256];
	for (int u = 0; u < 256; ++u)
		palette.CollisionGrid[u] = static_cast<uint8_t>(u);
	world.Palettes.push(palette);
	world.CurrentRect = RECT{0, 0, 1, 1};
	TavrinRoom& room = world.Rooms[0][0];
	auto set = [&room](int column, int row, TavrinTileType type) {
		room.Tiles[1][column][row] = TavrinTile{type, 0, TileSource_Plain, 0, 0};
	};
	for (int column = 0; column < RoomColumns; ++column)
	{
		set(column, 24, TT_Solid);
		set(column, 25, TT_Solid);
		if (column % 3 == 0)
			set(column, 1, TT_Solid);
	}
	for (int row = 0; row < 24; ++row)
	{
		set(0, row, TT_Solid);
		set(RoomColumns - 1, row, TT_Solid);
	}
	for (int level = 0; level < 5; ++level)
	{
		const int row = 20 - level * 4;
		for (int column = 1; column < RoomColumns - 1; ++column)
		{
			// Runs of seven with a gap of two, shifted per level; every other level of ledges.
			if ((column + level * 3) % 9 < 7)
				set(column, row, level % 2 == 0 ? TT_Solid : TT_Ledge);
		}
	}
	for (int row = 4; row < 24; ++row)
		set(16, row, TT_Ladder);
	for (int column = 20; column < 27; ++column)
		set(column, 23, TT_Water);
}

// The actors' script: each walks one way and the other for 90 steps at a time and jumps now and
// then, on its own phase.
void Wish(std::vector<NAIComponent*>& ais, int64_t step)
{
	for (size_t i = 0; i < ais.size(); ++i)
	{
		const int64_t phase = step + static_cast<int64_t>(i) * 7;
		ais[i]->MoveAttempt = NVec3((phase / 90) % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f);
		ais[i]->bJumpAttempt = phase % 50 < 10;
	}
}

void RunSteps(std::vector<std::unique_ptr<NEntity>>& actors, std::vector<NAIComponent*>& ais, int64_t& step)
{
	Wish(ais, step);
	for (std::unique_ptr<NEntity>& actor : actors)
		static_cast<TavrinEntity*>(actor.get())->Tick_CalcUpdate(StepLength, 2);
	for (std::unique_ptr<NEntity>& actor : actors)
		static_cast<TavrinEntity*>(actor.get())->Tick_CommitUpdate(StepLength, 2);
	++step;
}

// The actors of one room at the positions place gives, in whatever room is set up, after a second of
// play: the actors have settled and the tile collision has made its lines.
class Actors
{
public:
	template <class Place> Actors(StepClock& clock, Place place) : Clock(clock)
	{
		for (int i = 0; i < ActorCount; ++i)
		{
			List.emplace_back(new TavrinEntity(EEnforcement_None));
			MakeBoxEntity(List.back().get(), place(i), NVec3(3.0f, 4.0f, 1.0f), false, true);
			List.back()->GetComponent<NPhysicsComponent>()->MaxJumps = 2;
			AIs.push_back(List.back()->AddComponent<NAIComponent>());
			// Walkers that keep to their platforms would soon stand still at the hint edges.
			AIs.back()->bIgnoreHintWalls = true;
		}
		for (int i = 0; i < 60; ++i)
			Step();
	}

	void Step()
	{
		Clock.Time += StepLength;
		RunSteps(List, AIs, StepIndex);
	}

private:
	StepClock& Clock;
	std::vector<std::unique_ptr<NEntity>> List;
	std::vector<NAIComponent*> AIs;
	int64_t StepIndex = 0;
};

// What places the tile collision: the room's origin.
RoomOrigin gOrigin;

// The full room: the painted tiles through the tile collision, twenty actors above each level's
// platforms. The tile collision plays room (0, 0) when no world component names a current room.
class FullRoom
{
public:
	explicit FullRoom(StepClock& clock) : Tiles(MakeTiles(World)), Walkers(clock, Place) {}

	Actors& GetActors() { return Walkers; }

private:
	static std::unique_ptr<CollisionDynamic> MakeTiles(TavrinWorld& world)
	{
		PaintRoom(world);
		std::unique_ptr<CollisionDynamic> tiles(new CollisionDynamic(EEnforcement_None));
		tiles->World = &world;
		tiles->SetCollisionFilterType(2);
		tiles->SetController(&gOrigin);
		tiles->dOtherHitMe.Functions.push(&CollisionDynamic::OnHitByOther);
		return tiles;
	}
	static NVec3 Place(int i)
	{
		const int level = i % 5;
		return NVec3(12.0f + static_cast<float>(i / 5) * 11.5f, 155.5f - static_cast<float>(level) * 32.0f, 0.0f);
	}

	TavrinWorld World;
	std::unique_ptr<CollisionDynamic> Tiles;
	Actors Walkers;
};

// The flat floor: one box under the room's width, its top at y 192, the actors side by side on it.
class FlatFloor
{
public:
	explicit FlatFloor(StepClock& clock)
	    : Floor(BoxEntity(NVec3(128.0f, 200.0f, 0.0f), NVec3(128.0f, 8.0f, 1.0f), true, false)),
	      Walkers(clock, [](int i) { return NVec3(12.0f + static_cast<float>(i) * 2.3f, 187.5f, 0.0f); })
	{
	}

	Actors& GetActors() { return Walkers; }

private:
	std::unique_ptr<NEntity> Floor;
	Actors Walkers;
};

void BM_FullRoomStep(benchmark::State& state)
{
	StepClock clock;
	const RoomGlobals globals(clock);
	FullRoom room(clock);
	for (auto _ : state)
		room.GetActors().Step();
}

void BM_FlatFloorStep(benchmark::State& state)
{
	StepClock clock;
	const RoomGlobals globals(clock);
	FlatFloor room(clock);
	for (auto _ : state)
		room.GetActors().Step();
}

// Batches of steps of both rooms in turn (each built, settled and taken down again, since they share
// the collision space), so both see the same load; "full_us" and "flat_us" are the CPU time of one
// step, "ratio" the full room's over the flat floor's.
void BM_FullOverFlatInTurn(benchmark::State& state)
{
	constexpr int BatchSteps = 1200;
	double fullSeconds = 0.0;
	double flatSeconds = 0.0;
	int64_t batches = 0;
	for (auto _ : state)
	{
		StepClock clock;
		const RoomGlobals globals(clock);
		{
			FullRoom room(clock);
			const double start = ThreadSeconds();
			for (int i = 0; i < BatchSteps; ++i)
				room.GetActors().Step();
			fullSeconds += ThreadSeconds() - start;
		}
		{
			FlatFloor room(clock);
			const double start = ThreadSeconds();
			for (int i = 0; i < BatchSteps; ++i)
				room.GetActors().Step();
			flatSeconds += ThreadSeconds() - start;
		}
		++batches;
	}
	const double steps = static_cast<double>(batches) * BatchSteps;
	state.counters["full_us"] = steps > 0.0 ? fullSeconds / steps * 1e6 : 0.0;
	state.counters["flat_us"] = steps > 0.0 ? flatSeconds / steps * 1e6 : 0.0;
	state.counters["ratio"] = flatSeconds > 0.0 ? fullSeconds / flatSeconds : 0.0;
}

} // namespace

BENCHMARK(BM_FullRoomStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatFloorStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullOverFlatInTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
