// One fixed step of 100 wall crawlers circling floating blocks, against 100 game actors walking under
// their physics, and against 100 side-view players walking and jumping by their controls, in the same
// room of tiles through the tile collision. Each iteration is one fixed step of every entity, run the
// way the tick manager runs it (every calculate pass, then every commit pass).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRoom.h"
#include "combat/AttachmentInformantComponent.h"
#include "combat/CombatComponent.h"
#include "combat/EquipmentComponent.h"
#include "components/NAIComponent.h"
#include "components/NControllerComponent.h"
#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "objects/CrouchComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "player/ClimbComponent.h"
#include "player/CrawlComponent.h"
#include "player/Player.h"
#include "player/TavrinEntity.h"
#include "world/CollisionDynamic.h"
#include "world/TavrinWorld.h"

namespace
{
using namespace benchroom;

constexpr int EntityCount = 100;
constexpr float Step = 1.0f / 60.0f;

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

// The room: a floor, side walls, and two rows of five floating blocks of 4 x 2 tiles (columns 2 + 6k,
// rows 6 and 14). Palette cell (u, 0) has type u.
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
	auto set = [&room](int column, int row) {
		room.Tiles[1][column][row] = TavrinTile{TT_Solid, 0, TileSource_Plain, 0, 0};
	};
	for (int column = 0; column < RoomColumns; ++column)
	{
		set(column, 24);
		set(column, 25);
	}
	for (int row = 0; row < 24; ++row)
	{
		set(0, row);
		set(RoomColumns - 1, row);
	}
	for (int block = 0; block < 5; ++block)
		for (int top : {6, 14})
			for (int column = 2 + 6 * block; column < 6 + 6 * block; ++column)
			{
				set(column, top);
				set(column, top + 1);
			}
}

// Where entity i starts: above one of the ten blocks, ten to a block, spread along its top.
NVec3 AboveBlock(int i)
{
	const int block = i % 10;
	const float left = static_cast<float>((2 + 6 * (block / 2)) * 8);
	const float top = static_cast<float>((block % 2 == 0 ? 6 : 14) * 8);
	return NVec3(left + 2.0f + static_cast<float>(i / 10) * 2.8f, top - 6.0f, 0.0f);
}

// A controller that walks one way and the other for 90 steps at a time and presses "Jump" every 45th.
class WalkingController : public NControllerComponent
{
public:
	WalkingController() : NControllerComponent(EEnforcement_None) {}
	NHashedString GetSerialDataTag() override { return NHashedString("WalkingController", false); }
	void CollateSerialData(NDefFileNode&, NUtilVector<NString>&) override {}
	float GetValue(NHashedString, NHashedString control) override
	{
		static const NHashedString right("MoveRight", false);
		static const NHashedString left("MoveLeft", false);
		const bool rightward = (Phase / 90) % 2 == 0;
		return (control == right && rightward) || (control == left && !rightward) ? 1.0f : 0.0f;
	}
	bool IsDownEdge(NHashedString, NHashedString control) override
	{
		static const NHashedString jump("Jump", false);
		return control == jump && Phase % 45 == 0;
	}
	bool IsUpEdge(NHashedString, NHashedString) override { return false; }
	bool IsDown(NHashedString group, NHashedString control) override { return GetValue(group, control) >= 0.5f; }
	bool IsUp(NHashedString group, NHashedString control) override { return !IsDown(group, control); }
	bool IsRepeating(NHashedString group, NHashedString control) override { return IsDownEdge(group, control); }
	int64_t Phase = 0;
};

template <class Entity = TavrinEntity, class Make, class Before>
void RunRoom(benchmark::State& state, Make make, Before before)
{
	StepClock clock;
	const RoomGlobals globals(clock);
	TavrinWorld world;
	PaintRoom(world);
	RoomOrigin origin;
	std::unique_ptr<CollisionDynamic> tiles(new CollisionDynamic(EEnforcement_None));
	tiles->World = &world;
	tiles->SetCollisionFilterType(2);
	tiles->SetController(&origin);
	tiles->dOtherHitMe.Functions.push(&CollisionDynamic::OnHitByOther);
	std::vector<std::unique_ptr<NEntity>> entities;
	for (int i = 0; i < EntityCount; ++i)
	{
		entities.emplace_back(new Entity(EEnforcement_None));
		make(entities.back().get(), i);
	}
	int64_t step = 0;
	auto run = [&]()
	{
		clock.Time += Step;
		before(entities, step++);
		for (std::unique_ptr<NEntity>& entity : entities)
			static_cast<Entity*>(entity.get())->Tick_CalcUpdate(Step, 2);
		for (std::unique_ptr<NEntity>& entity : entities)
			static_cast<Entity*>(entity.get())->Tick_CommitUpdate(Step, 2);
	};
	// A second of play first: every entity has settled and the tile collision has made its lines.
	for (int i = 0; i < 60; ++i)
		run();
	for (auto _ : state)
		run();
	entities.clear();
	tiles.reset();
}

// Crawlers of a 4 x 4 box without physics, clockwise, each snapped onto its block from above.
void BM_CrawlerStep(benchmark::State& state)
{
	RunRoom(
	    state,
	    [](NEntity* entity, int i)
	    {
		    MakeBoxEntity(entity, AboveBlock(i), NVec3(4.0f, 4.0f, 1.0f), false, false);
		    CrawlComponent* crawl = entity->AddComponent<CrawlComponent>();
		    crawl->PostLoad(NHandle(), false);
	    },
	    [](std::vector<std::unique_ptr<NEntity>>&, int64_t) {});
}

// Walkers of a 3 x 4 box with physics, each walking one way and the other for 90 steps at a time.
void BM_WalkerStep(benchmark::State& state)
{
	RunRoom(
	    state,
	    [](NEntity* entity, int i)
	    {
		    MakeBoxEntity(entity, AboveBlock(i), NVec3(3.0f, 4.0f, 1.0f), false, true);
		    entity->AddComponent<NAIComponent>()->bIgnoreHintWalls = true;
	    },
	    [](std::vector<std::unique_ptr<NEntity>>& entities, int64_t step)
	    {
		    for (size_t i = 0; i < entities.size(); ++i)
		    {
			    const int64_t phase = step + static_cast<int64_t>(i) * 7;
			    entities[i]->GetComponent<NAIComponent>()->MoveAttempt =
			        NVec3((phase / 90) % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f);
		    }
	    });
}

// Players of a 3 x 4 box with physics and the components their control step consults (facing, crouch,
// climb, combat, informant, equipment with a sword), walking like the walkers and jumping now and then.
void BM_PlayerStep(benchmark::State& state)
{
	RunRoom<Player>(
	    state,
	    [](NEntity* entity, int i)
	    {
		    MakeBoxEntity(entity, AboveBlock(i), NVec3(3.0f, 4.0f, 1.0f), false, true);
		    WalkingController* controls = new WalkingController();
		    controls->Phase = static_cast<int64_t>(i) * 7;
		    entity->AdoptComponent(controls, NControllerComponent::StaticGetClassName());
		    entity->AddComponent<NFacingComponent>();
		    entity->AddComponent<CrouchComponent>();
		    entity->AddComponent<ClimbComponent>();
		    entity->AddComponent<CombatComponent>();
		    entity->AddComponent<AttachmentInformantComponent>();
		    EquipmentComponent* equipment = entity->AddComponent<EquipmentComponent>();
		    equipment->Locations[NHashedString("Primary", false)].Items.push(NString("Sword"));
	    },
	    [](std::vector<std::unique_ptr<NEntity>>& entities, int64_t)
	    {
		    for (std::unique_ptr<NEntity>& entity : entities)
			    ++static_cast<WalkingController*>(entity->GetComponent<NControllerComponent>())->Phase;
	    });
}

} // namespace

BENCHMARK(BM_CrawlerStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkerStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerStep)->Unit(benchmark::kMicrosecond);
