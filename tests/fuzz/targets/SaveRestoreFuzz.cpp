// A save file restored into a running world: the fuzzed "packages.nsd" is read into the save store,
// the saved world block, room records block, event lock block and physics block reach the world entity
// (its world, room record and event lock components) and a player-like actor (spatial, collision,
// physics) through the entity factory's restore, the world component commits the restored place over a
// generated three-by-two-room map, whose room compilation gathers the room's records, and the actor
// then takes thirty fixed steps over the rooms' tile collision; the records left are written back as
// the next save writes them. A save whose player package holds no physics block but a crawl block
// restores that package instead: the follow camera, crawl and teleport blocks then reach the actor,
// which crawls (its camera following) through the same steps.
//
// The world, its rooms' tiles, the tile collision, the actor's definition and the game's stand-in are
// made once per process; per input only the two entities are built, restored and destroyed, and the
// store emptied, so an input leaves nothing allocated behind (the fuzzer's leak check runs only after
// an input that did).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "core/NStringMgr.h"
#include "core/NTickableManager.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialResource.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NSpatialComponent.h"
#include "components/NCameraComponent.h"
#include "objects/TeleportComponent.h"
#include "player/Cam2DComponent.h"
#include "player/CrawlComponent.h"
#include "player/TavrinEntity.h"
#include "render/NCamera.h"
#include "world/CollisionDynamic.h"
#include "world/DynEntRecComponent.h"
#include "world/EventLockComponent.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{

class FuzzClock : public NPhysicsClock
{
public:
	float GetGameTime() const override { return Time; }
	float GetStepLength() const override { return 1.0f / 60.0f; }
	float GetInterpolationFraction() const override { return 1.0f; }
	float Time = 0.0f;
};

class StillController : public NCollisionInterfaceController
{
public:
	NVec3 GetPosition() const override { return NVec3(); }
	NQuat GetRotation() const override { return NQuat(1.0f, NVec3()); }
	NVec3 GetScale() const override { return NVec3(1.0f, 1.0f, 1.0f); }
	NRTTIBase* GetCollisionOwner() override { return nullptr; }
	void OverrideCollisionResult(NCollisionResult&) override {}
	void OverrideSlideAlphas(float&, float&, bool) override {}
};

TavrinWorld* gWorld = nullptr;

// The components a saved block may ask for.
NDefinedComponent* MakeComponent(NEntity* entity, NHashedString tag)
{
	const NComponentTableRow* rows[] = {&NSpatialComponent::CreationRow, &NCollisionComponent::CreationRow,
	                                    &NPhysicsComponent::CreationRow, &WorldComponent::CreationRow,
	                                    &Cam2DComponent::CreationRow,    &CrawlComponent::CreationRow,
	                                    &TeleportComponent::CreationRow};
	for (const NComponentTableRow* row : rows)
		for (const char* rowTag : row->Tags)
			if (rowTag != nullptr && NHashedString(rowTag, false) == tag)
				return row->Make(entity);
	return nullptr;
}

NDefFileNode Node(const char* name)
{
	NDefFileNode node;
	node.Name = NHashedString(name, false);
	return node;
}

NDefFileNode Vector(float x, float y, float z)
{
	NDefFileNode v = Node("Vector");
	v.SetKeyValue(NHashedString("X", false), x);
	v.SetKeyValue(NHashedString("Y", false), y);
	v.SetKeyValue(NHashedString("Z", false), z);
	return v;
}

// The actor's definition: a 6 x 8 box at the middle of room (0, 0), walking at 60 and jumping 32 high.
std::vector<NDefFileNode> ActorBlocks()
{
	NDefFileNode spatial = Node("Spatial");
	NDefFileNode position = Node("Position");
	position.AddChild(Vector(128.0f, 100.0f, 0.0f));
	spatial.AddChild(position);
	NDefFileNode primitive = Node("Primitive");
	primitive.SetKeyValue(NHashedString("Name", false), "Body");
	primitive.SetKeyValue(NHashedString("Type", false), "Box");
	primitive.SetKeyValue(NHashedString("Default", false), "True");
	NDefFileNode extents = Node("Extents");
	extents.AddChild(Vector(3.0f, 4.0f, 1.0f));
	primitive.AddChild(extents);
	NDefFileNode collision = Node("Collision");
	collision.AddChild(primitive);
	NDefFileNode constants = Node("Constants");
	constants.SetKeyValue(NHashedString("FootSpeed", false), 60.0f);
	constants.SetKeyValue(NHashedString("JumpTime", false), 0.3f);
	constants.SetKeyValue(NHashedString("ShortJumpScalar", false), 0.5f);
	NDefFileNode jump = Node("Jump");
	jump.SetKeyValue(NHashedString("Height", false), 32.0f);
	constants.AddChild(jump);
	NDefFileNode physics = Node("Physics");
	physics.AddChild(constants);
	return {spatial, collision, physics};
}

// The commit's steps: a one-map session starting in room (1, 0), a map of rooms (0..2, 0..1) whose
// bottom rows are floor and whose outer columns are walls, and a room compilation that takes the room
// as the region being played.
void Session(NUtilVector<ProcGenDetails>& session, ProcGenStats*, ProcGenEditorHints*)
{
	session.clear();
	ProcGenDetails details;
	details.mapName = NHashedString("City", false);
	details.startRoomX = 1;
	details.startRoomY = 0;
	session.push(details);
}

void GenerateMap(ProcGenDetails&, ProcGenStats*, ProcGenEditorHints*)
{
	for (int x = 0; x < 3; ++x)
		for (int y = 0; y < 2; ++y)
		{
			TavrinRoom& room = gWorld->RoomSlot(x, y);
			for (auto& layer : room.Tiles)
				for (auto& column : layer)
					for (TavrinTile& tile : column)
						tile = TavrinWorld::EmptyTile;
			for (int c = 0; c < RoomColumns; ++c)
				for (int r = 0; r < RoomRows; ++r)
					if (r >= RoomRows - 2 || (x == 0 && c == 0) || (x == 2 && c == RoomColumns - 1))
						room.Tiles[1][c][r] = TavrinTile{TT_Solid, 0, TileSource_Plain, 0, 0};
		}
}

// The game as the commit sees it: the map is the one laid out above, the generator's steps are the
// two functions above, and a room compilation takes the room as the region being played and gathers
// its records.
class FuzzGame : public FakeWorldHost
{
public:
	bool LoadMap(const NString&) override { return true; }
	void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		Session(session, stats, hints);
	}
	void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		GenerateMap(record, stats, hints);
	}
	bool CompileRoom(NPoint room, bool) override
	{
		World->CurrentRect = RECT{room.x, room.y, room.x + 1, room.y + 1};
		if (Records != nullptr && Component != nullptr)
		{
			NUtilMap<NPoint, unsigned int> cells;
			NUtilVector<DynEntRecord> gathered;
			Records->GatherDynamicEntitiesForSpawning(Component->CurLoc.Campaign, Component->CurLoc.Map, room, cells,
			                                          gathered);
		}
		return true;
	}
	DynEntRecComponent* Records = nullptr;
};

struct Setup
{
	Setup()
	{
		fuzzsupport::UseFolderAsStreamSource();
		NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
		NPhysicsClock::Installed = &Clock;
		NDefinitionApplicator::AddCreationCallback(&MakeComponent);
		gWorld = &World;
		Game.World = &World;
		Game.SpriteCamera = &View;
		Game.WorldCamera = &View;

		// The palette: cell (u, 0) has collision type u.
		PerPaletteDatum palette;
		palette.CollisionRows = 1;
		palette.CollisionColumns = 256;
		palette.CollisionGrid = new uint8_t[256];
		for (int u = 0; u < 256; ++u)
			palette.CollisionGrid[u] = static_cast<uint8_t>(u);
		World.Palettes.push(palette);
		// The session a run started: a restored map change generates its one map again.
		Session(World.SessionDetails, nullptr, nullptr);
		World.CurrentDetails = World.SessionDetails.Data[0];
		GenerateMap(World.CurrentDetails, nullptr, nullptr);
		World.CurrentRect = RECT{1, 0, 2, 1};

		Tiles.reset(new CollisionDynamic(EEnforcement_None));
		Tiles->World = &World;
		Tiles->SetCollisionFilterType(2);
		Tiles->SetController(&Place);
		Tiles->dOtherHitMe.Functions.push(&CollisionDynamic::OnHitByOther);
	}

	FuzzGame Game;
	FakePlayerHost Host{Game};
	NCamera View;

	FuzzClock Clock;
	TavrinWorld World;
	StillController Place;
	std::unique_ptr<CollisionDynamic> Tiles;
	const std::vector<NDefFileNode> Actor = ActorBlocks();
};

// The GUID of the first package of any set that holds a block named tag; NoGUID when none does. The
// package is copied into the live set, where the factory's restore looks.
uint32_t SavedGUIDWith(NSerialResource& store, const char* tag)
{
	const NHashedString name(tag, false);
	for (NUtilMapIter<NSerialDataSet, NHashedString> set(store.DataSets); set.IsValid(); set.next())
		for (NUtilMapIter<NSerialDataPackage, unsigned int> package(set.GetValue().Packages); package.IsValid();
		     package.next())
			if (!package.GetValue().TopNode.GetChildByName(name).IsDummy)
			{
				const uint32_t guid = package.GetKey();
				const NSerialDataPackage copy = package.GetValue();
				store.SetSerialData(guid, copy, gNullStr);
				return guid;
			}
	return NGUIDComponent::NoGUID;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static Setup setup;
	NSerialResource* store = NSerialResource::GetInstance();
	const std::string path = fuzzsupport::WriteInput(data, size, "packages.nsd");
	NVersionComparison comparison;
	store->LoadFromDisk(path.c_str(), &comparison);

	// The world entity: restored, then its world component commits the saved place.
	setup.Game.Calls.clear();
	std::unique_ptr<NEntity> worldEntity(new NEntity(EEnforcement_None));
	worldEntity->AddComponent<NGUIDComponent>()->SetGUID(SavedGUIDWith(*store, "World"));
	setup.Game.Component = static_cast<WorldComponent*>(WorldComponent::CreationRow.Make(worldEntity.get()));
	setup.Game.Records = static_cast<DynEntRecComponent*>(DynEntRecComponent::CreationRow.Make(worldEntity.get()));
	(void)EventLockComponent::CreationRow.Make(worldEntity.get());
	NEntityFactory::PostBuildEntity(worldEntity.get(), NUtilVector<NHashedString>(), NHandle());

	// The actor: built from its definition, restored from the saved physics (and spatial) blocks.
	std::unique_ptr<NEntity> actor(new TavrinEntity(EEnforcement_None));
	uint32_t actorGUID = SavedGUIDWith(*store, "Physics");
	if (actorGUID == NGUIDComponent::NoGUID)
		actorGUID = SavedGUIDWith(*store, "Crawl");
	actor->AddComponent<NGUIDComponent>()->SetGUID(actorGUID);
	actor->AddComponent<NCameraComponent>()->SetCamera(&setup.View);
	const std::vector<NDefFileNode>& blocks = setup.Actor;
	std::vector<NDefinedComponent*> components;
	for (const NDefFileNode& block : blocks)
		components.push_back(MakeComponent(actor.get(), block.Name));
	for (size_t i = 0; i < blocks.size(); ++i)
		if (components[i] != nullptr)
			components[i]->ApplyDefinitionData(blocks[i], NUtilVector<NString>(), false);
	NEntityFactory::PostBuildEntity(actor.get(), NUtilVector<NHashedString>(), NHandle());

	TavrinEntity& entity = static_cast<TavrinEntity&>(*actor);
	const float dt = 1.0f / 60.0f;
	for (int i = 0; i < 30; ++i)
	{
		setup.Clock.Time += dt;
		entity.Tick_CalcUpdate(dt, 2);
		entity.Tick_CommitUpdate(dt, 2);
		if (Cam2DComponent* camera = actor->GetComponent<Cam2DComponent>())
			camera->Update(dt);
	}
	actor.reset();
	NDefFileNode records;
	NUtilVector<NString> strings;
	setup.Game.Records->CollateSerialData(records, strings);
	setup.Game.Records = nullptr;
	setup.Game.Component = nullptr;
	worldEntity.reset();
	NTickableManager::DestroyInstance();
	// The frame's texts, freed as the frame upkeep frees them.
	NStringMgr::GetInstance()->update();
	NSerialResource::DestroyInstance();
	return 0;
}
