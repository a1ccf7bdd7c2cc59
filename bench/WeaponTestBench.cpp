// The weapon test per weapon, with 8 and with 64 weapons in the collision space: each weapon is a 16 x 8
// hitbox held against two enemies of its own (so every step keeps its contacts, strikes nothing new and
// releases nothing), its wielder moving, so each step runs both overlap queries and the sweep. The
// space grows with the weapons (three boxes each); the aim is 64 weapons at 1.25x or less the per-weapon
// time of 8.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRoom.h"
#include "combat/CombatComponent.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NSpatialComponent.h"

namespace
{
using namespace benchroom;

constexpr float Step = 1.0f / 64.0f;

struct Armoury
{
	std::vector<std::unique_ptr<NEntity>> Entities;
	std::vector<CombatComponent*> Weapons;

	explicit Armoury(int count)
	{
		for (int i = 0; i < count; ++i)
		{
			// Rows of eight, 64 units apart, so no weapon reaches another's enemies.
			const NVec3 at(64.0f * static_cast<float>(i % 8), 64.0f * static_cast<float>(i / 8), 0.0f);
			std::unique_ptr<NEntity> wielder = BoxEntity(at, NVec3(4, 8, 1), false, false);
			wielder->GetComponent<NSpatialComponent>()->Game_Curr.Velocity = NVec3(30, 0, 0);
			std::unique_ptr<NEntity> blade = BoxEntity(at + NVec3(10, 0, 0), NVec3(8, 4, 1), false, false);
			blade->AddComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Right;
			blade->AddComponent<NAttachmentComponent>();
			blade->AddComponent<NBasingComponent>()->Base = wielder.get();
			CombatComponent* combat = blade->AddComponent<CombatComponent>();
			combat->bIsWeapon = true;
			combat->Damage = 1.0f;
			for (const float dx : {6.0f, 14.0f})
			{
				std::unique_ptr<NEntity> enemy = BoxEntity(at + NVec3(dx, 0, 0), NVec3(4, 4, 1), false, false);
				NHealthComponent* health = enemy->AddComponent<NHealthComponent>();
				health->MaxHealth = 1.0e9f;
				health->Health = 1.0e9f;
				Entities.push_back(std::move(enemy));
			}
			Weapons.push_back(combat);
			Entities.push_back(std::move(wielder));
			Entities.push_back(std::move(blade));
		}
	}
	~Armoury()
	{
		for (CombatComponent* weapon : Weapons)
			static_cast<NEntity*>(weapon->Owner)->GetComponent<NBasingComponent>()->Base = nullptr;
	}
};

void BM_WeaponTest(benchmark::State& state)
{
	StepClock clock;
	RoomGlobals globals(clock);
	Armoury armoury(static_cast<int>(state.range(0)));
	// The first step strikes; the steps measured hold their contacts.
	for (CombatComponent* weapon : armoury.Weapons)
		weapon->Tick_CommitUpdate(Step, ETickGroup_GameFixed);
	for (auto _ : state)
	{
		for (CombatComponent* weapon : armoury.Weapons)
			weapon->Tick_CommitUpdate(Step, ETickGroup_GameFixed);
	}
	// Seconds of one weapon's step.
	state.counters["per_weapon"] =
	    benchmark::Counter(static_cast<double>(armoury.Weapons.size()),
	                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WeaponTest)->Arg(8)->Arg(64);

} // namespace

BENCHMARK_MAIN();
