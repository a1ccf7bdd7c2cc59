// Entity hooks, room compilation and the game's side of the map commit.
#include "app/TavrinRooms.h"

#include "app/TavrinGame.h"

#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NNameComponent.h"
#include "core/NAscii.h"
#include "core/NLog.h"
#include "core/NMersenne.h"
#include "objects/BGMusicComponent.h"
#include "objects/DebugStartComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NSpatialComponent.h"
#include "components/NCameraComponent.h"
#include "player/Player.h"
#include "player/PlayerBase.h"
#include "player/SwimComponent.h"
#include "player/Transition.h"
#include "procgen/OpportunityComponent.h"
#include "procgen/TavrinProcGen.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "world/DynWorldEntity.h"
#include "ui/NSubroutineMgr.h"

#include <cmath>
#include <cstdio>

namespace
{

const NHashedString& Tag(const char* text)
{
	// The few tags asked for; interned once each.
	static NUtilMap<NHashedString, NString> tags;
	NHashedString* found = tags(NString(text));
	if (found == nullptr)
	{
		tags[NString(text)] = NHashedString(text, false);
		found = tags(NString(text));
	}
	return *found;
}

// Why a gathered record is not built: its GUID is one the game keeps outside every room, or an entity
// under it is already among the view's pending ones, a placed instance or a record queued before it;
// null when it is built. The recorder never records a placed instance's GUID or one below its range and
// keeps one record a GUID a room, so only a damaged save gets here.
const char* AlreadyPending(uint32_t guid, const NUtilVector<EntityInstance>& instances,
                           const NUtilVector<DynEntRecord>& records)
{
	if (guid == NGUIDComponent::NoGUID)
		return nullptr;
	// The fixed GUIDs just below the recorder's range are those of the entities that live outside every
	// room (the player, the world, the session entities): each has its saved package, so a record of one
	// would build a second entity under its GUID.
	if (guid >= 0x80000000u && !TavrinRooms::IsEligibleForDynEntRec(guid))
		return "the game keeps outside every room";
	for (uint32_t i = 0; i < instances.Count; ++i)
		if (static_cast<uint32_t>(instances.Data[i].GUID) == guid)
			return "the room already places";
	for (uint32_t i = 0; i < records.Count; ++i)
		if (records.Data[i].GUID == guid)
			return "another record of the view already builds";
	return nullptr;
}

// The game whose entity hooks run: only the one TavrinGame installs them, and it is the framework's
// object while it lives.
TavrinGame* HookedGame()
{
	return NCore::Instance != nullptr ? static_cast<TavrinGame*>(NCore::Instance) : nullptr;
}

} // namespace

void TavrinRooms::InstallRoomHooks()
{
	NEntityFactoryHost::Install(&Game.entityFactoryHost);
}

void TavrinRooms::RemoveRoomHooks()
{
	if (NEntityFactoryHost::Installed() == &Game.entityFactoryHost)
		NEntityFactoryHost::Install(nullptr);
}

// ---- Entity hooks ----

NVec3 TavrinRooms::RoomOffsetOf(uint32_t guid)
{
	WorldComponent* wc = Game.GetWorldComponent();
	const NPoint current = wc != nullptr ? wc->CurLoc.Room : NPoint();
	NPoint cell;
	if (const NPoint* entry = guidQCells(guid))
		cell = *entry;
	else
		PackQCoords(current, NPoint(0, 0), cell);
	NPoint room, half;
	UnpackQCoords(cell, room, half);
	const float dx = static_cast<float>(static_cast<int64_t>(room.x) - current.x) * RoomWidth +
	                 (half.x == 1 ? static_cast<float>(QuarterOriginX) : 0.0f);
	const float dy = static_cast<float>(static_cast<int64_t>(room.y) - current.y) * RoomHeight +
	                 (half.y == 1 ? static_cast<float>(QuarterOriginY) : 0.0f);
	return NVec3(dx, dy, 0.0f);
}

void TavrinRooms::GamePostBuildEntity(NEntity* entity)
{
	TavrinGame* game = HookedGame();
	if (game == nullptr || entity == nullptr)
		return;
	NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
	NGUIDComponent* guid = entity->GetComponent<NGUIDComponent>();
	if (spatial == nullptr || guid == nullptr || entity->GetComponent<WorldComponent>() != nullptr)
		return;
	spatial->Game_Curr.Position = spatial->Game_Curr.Position + game->rooms.RoomOffsetOf(guid->GetGUID());
	spatial->Init();
}

void TavrinRooms::GamePreDestroyEntity(NEntity* entity, bool saveOnly)
{
	TavrinGame* game = HookedGame();
	if (game == nullptr || entity == nullptr)
		return;
	NGUIDComponent* guid = entity->GetComponent<NGUIDComponent>();
	if (guid == nullptr)
		return;
	if (NDeleteComponent* del = entity->GetComponent<NDeleteComponent>())
		if (del->Deleted && del->Permanent)
			return;
	const uint32_t id = guid->GetGUID();
	if (IsEligibleForDynEntRec(id))
	{
		WorldComponent* wc = game->GetWorldComponent();
		DynEntRecComponent* records = game->GetDynEntRecComponent();
		if (wc != nullptr && records != nullptr)
		{
			DynEntRecord record;
			record.DefFiles = entity->DefFiles;
			record.GUID = id;
			record.SaveOnly = saveOnly;
			records->AddDynEntRecordForRoom(wc->CurLoc.Campaign, wc->CurLoc.Map, wc->CurLoc.Room, record);
		}
		game->rooms.guidQCells.remove(id);
	}
	if (NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>())
	{
		spatial->Game_Curr.Position = spatial->Game_Curr.Position - game->rooms.RoomOffsetOf(id);
		spatial->Init();
	}
}

void TavrinRooms::GameHotLoadEntityData(NEntity*, NSerialDataPackage&) {}

bool TavrinRooms::CanEarlyBuildEntity(NUtilVector<NHashedString> const& defs)
{
	if (NEntityFactory::HasTag(defs, Tag("Name")) || NEntityFactory::HasTag(defs, Tag("Tag")))
		if (!NEntityFactory::HasTag(defs, Tag("Sprite")))
			return true;
	return NEntityFactory::HasTag(defs, Tag("EarlyBuild"));
}

bool TavrinRooms::IsEligibleForDynEntRec(unsigned int guid)
{
	return (guid & 0xC0000000u) == 0xC0000000u || (guid >= 0x80010000u && guid <= 0xBFFFFFFFu);
}

NPoint TavrinRooms::PositionToQCell(NVec3 const& position)
{
	const double qx =
	    std::floor((static_cast<double>(position.x) - Game.world.CurrentRegionExtent[2]) / QuarterCellWidth);
	const double qy =
	    std::floor((static_cast<double>(position.y) - Game.world.CurrentRegionExtent[0]) / QuarterCellHeight);
	auto clamp = [](double v)
	{ return static_cast<int32_t>(v < -2147483648.0 ? -2147483648.0 : (v > 2147483647.0 ? 2147483647.0 : v)); };
	return NPoint(std::isfinite(qx) ? clamp(qx) : 0, std::isfinite(qy) ? clamp(qy) : 0);
}

// ---- Room compilation ----

NString TavrinRooms::InstanceDefinitionName(NString const& prefix, int32_t instanceID)
{
	// The name stays within its buffer whatever the prefix's length.
	char name[256];
	std::snprintf(name, sizeof(name), "%sEntInst_%08x.ndd", prefix.getString() != nullptr ? prefix.getString() : "",
	              static_cast<uint32_t>(instanceID));
	return NString(name);
}

bool TavrinRooms::CompileRoom(NPoint room, bool earlyPass)
{
	if (Game.playerEntity != nullptr)
		if (NBasingComponent* basing = Game.playerEntity->GetComponent<NBasingComponent>())
			basing->TryUnbase(false);

	NColor8 colour = Game.world.BackColor;
	bool underwater = Game.world.bUnderwater;
	bool toxic = Game.world.bToxic;
	NString music = Game.world.BGMusic;
	// The room after the last one a 32-bit coordinate holds is none: such a room's view is empty.
	const auto after = [](int32_t v) { return v < INT32_MAX ? v + 1 : v; };
	RECT view{room.x, room.y, after(room.x), after(room.y)};
	ScrollRegion* viewRegion = nullptr;
	static const NHashedString bgMusicTag("BGMusic", false), nameKey("Name", false), underwaterTag("Underwater", false),
	    toxicKey("Toxic", false);
	for (uint32_t i = 0; i < Game.world.GeneratedRegions.Count; ++i)
	{
		ScrollRegion& region = Game.world.GeneratedRegions.Data[i];
		if (!region.Contains(room.x, room.y))
			continue;
		if (region.hasClearColor != 0)
			colour = region.clearColor;
		const NDefFileNode& bg = region.metadata.GetChildByName(bgMusicTag);
		if (!bg.IsDummy && bg.KeyValues.exists(nameKey))
			music = bg.GetKeyValue(nameKey);
		const NDefFileNode& water = region.metadata.GetChildByName(underwaterTag);
		if (!water.IsDummy)
		{
			underwater = true;
			const char* t = water.GetKeyValue(toxicKey).getString();
			if (water.KeyValues.exists(toxicKey) && t != nullptr && NAsciiEqualNoCase(t, "true"))
				toxic = true;
		}
		view = RECT{region.x0, region.y0, region.x1, region.y1};
		viewRegion = &region;
	}
	if (Game.playerEntity != nullptr)
		if (BGMusicComponent* tune = Game.playerEntity->GetComponent<BGMusicComponent>())
			tune->SetBGMusic(music);

	if (NRenderer* renderer = NRenderer::Instance)
		if (NRenderPass_Clear* clear =
		        renderer->GetRenderPass<NRenderPass_Clear>(NHashedString("Clear Pass (Game Scene)")))
			clear->Color = colour;

	if (Player* player = Cast<Player>(Game.playerEntity))
		if (SwimComponent* swim = player->GetComponent<SwimComponent>())
			swim->SetSwimmingRegion(underwater, toxic);

	for (int i = 0; i < 4; ++i)
		Game.world.PreviousRegionExtent[i] = Game.world.CurrentRegionExtent[i];
	Game.world.CurrentRegionExtent[0] = static_cast<float>(static_cast<int64_t>(view.top) - room.y) * RoomHeight;
	Game.world.CurrentRegionExtent[1] = Game.world.CurrentRegionExtent[0] +
	                                    static_cast<float>(static_cast<int64_t>(view.bottom) - view.top) * RoomHeight;
	Game.world.CurrentRegionExtent[2] = static_cast<float>(static_cast<int64_t>(view.left) - room.x) * RoomWidth;
	Game.world.CurrentRegionExtent[3] = Game.world.CurrentRegionExtent[2] +
	                                    static_cast<float>(static_cast<int64_t>(view.right) - view.left) * RoomWidth;

	debugStarts.clear();
	Game.world.CurrentRect = view;
	Game.world.CurrentRegion = viewRegion;
	// The swimming state is saved nowhere: the tile under the player in the room now compiled says
	// whether it stands in water, so a player loaded from a save in a pool swims at once, as it swam
	// when it was saved.
	if (Player* player = Cast<Player>(Game.playerEntity))
		if (SwimComponent* swim = player->GetComponent<SwimComponent>())
			swim->InitUnderwater();
	ConstructWorldMeshes(Game.world, Game.world.CurrentRect, NUtilVector<TileLayer>());

	WorldComponent* wc = Game.GetWorldComponent();
	DynEntRecComponent* records = Game.GetDynEntRecComponent();
	// The view's records with their rooms' quarter cells, queued once every placed instance of the view
	// is known.
	NUtilVector<DynEntRecord> gathered;
	NUtilVector<NPoint> gatheredCells;
	for (int64_t x = view.left; x < view.right; ++x)
	{
		for (int64_t y = view.top; y < view.bottom; ++y)
		{
			const NPoint at(static_cast<int32_t>(x), static_cast<int32_t>(y));
			if (!Game.world.HasRoom(at, RoomSet_Primary))
				continue;
			const TavrinRoom& r = Game.world.Rooms[at.x][at.y];
			for (uint32_t i = 0; i < r.Entities.Count; ++i)
			{
				const EntityInstance& inst = r.Entities.Data[i];
				pendingInstances.push(inst);
				guidQCells[static_cast<uint32_t>(inst.GUID)] = NPoint(inst.QuarterX, inst.QuarterY);
			}
			if (wc != nullptr && records != nullptr)
			{
				NUtilMap<NPoint, unsigned int> cells;
				const uint32_t first = gathered.Count;
				records->GatherDynamicEntitiesForSpawning(wc->CurLoc.Campaign, wc->CurLoc.Map, at, cells, gathered);
				for (uint32_t i = first; i < gathered.Count; ++i)
					gatheredCells.push(*cells(gathered.Data[i].GUID));
			}
		}
	}
	// One entity a GUID: a record under the GUID of an entity the view already builds, or of one the game
	// keeps outside every room, is not built again, and leaves that entity's quarter cell as it is.
	const char* mapName = wc != nullptr ? wc->CurLoc.Map.getString() : nullptr;
	for (uint32_t i = 0; i < gathered.Count; ++i)
	{
		const DynEntRecord& record = gathered.Data[i];
		if (const char* why = AlreadyPending(record.GUID, pendingInstances, pendingDynEntRecords))
		{
			NPoint from, half;
			UnpackQCoords(gatheredCells.Data[i], from, half);
			NLogDevErrorf("the saved room records of room (%d, %d) of map \"%s\" name GUID %08x, which %s; that "
			              "record is not built",
			              from.x, from.y, mapName != nullptr ? mapName : "", record.GUID, why);
			continue;
		}
		pendingDynEntRecords.push(record);
		guidQCells[record.GUID] = gatheredCells.Data[i];
	}
	CreatePendingEntities(earlyPass);
	return true;
}

void TavrinRooms::CreatePendingEntities(bool earlyPass)
{
	const NHandle player = Game.GetPlayerHandle();
	NUtilVector<EntityInstance> keptInstances;
	for (uint32_t i = 0; i < pendingInstances.Count; ++i)
	{
		const EntityInstance inst = pendingInstances.Data[i];
		const NString name = InstanceDefinitionName(Game.campaignPrefix, inst.InstanceID);
		NUtilVector<NHashedString> defs;
		defs.push(NHashedString(name.getString(), false));
		if (earlyPass && !CanEarlyBuildEntity(defs))
		{
			keptInstances.push(inst);
			continue;
		}
		if (NEntity* built = NEntityFactory::BuildEntity<NEntity>(defs, player, static_cast<uint32_t>(inst.GUID)))
			Game.DynamicEntities.push(built);
	}
	NUtilVector<DynEntRecord> keptRecords;
	for (uint32_t i = 0; i < pendingDynEntRecords.Count; ++i)
	{
		const DynEntRecord record = pendingDynEntRecords.Data[i];
		if (earlyPass && !CanEarlyBuildEntity(record.DefFiles))
		{
			keptRecords.push(record);
			continue;
		}
		if (NEntity* built = NEntityFactory::BuildEntity<NEntity>(record.DefFiles, player, record.GUID))
			Game.DynamicEntities.push(built);
	}
	pendingInstances = keptInstances;
	pendingDynEntRecords = keptRecords;

	ScrollRegion* region = Game.world.CurrentRegion;
	if (earlyPass || region == nullptr || region->regionFlag != 0)
		return;
	region->regionFlag = 1;
	// A copy: building the entities may compile nothing, but the region list is the world's.
	const NUtilVector<AssignedOpportunity> opportunities = region->opportunities;
	const uint32_t before = Game.DynamicEntities.Count;
	OpportunityComponent::TrySpawning(opportunities);
	NLogf("Region [%d, %d) x [%d, %d) spawned %u of its %u opportunities", region->x0, region->x1, region->y0,
	      region->y1, Game.DynamicEntities.Count - before, opportunities.Count);
	for (uint32_t i = before; i < Game.DynamicEntities.Count; ++i)
		if (const NSpatialComponent* spatial = Game.DynamicEntities.Data[i]->GetComponent<NSpatialComponent>())
		{
			// Named as the hit lines name it, so a log tells which of the region's entities a hit struck.
			const NNameComponent* named = Game.DynamicEntities.Data[i]->GetComponent<NNameComponent>();
			const char* name = named != nullptr ? named->MyName.getString() : nullptr;
			NLogf("  spawned at (%.1f, %.1f): %s", static_cast<double>(spatial->Game_Curr.Position.x),
			      static_cast<double>(spatial->Game_Curr.Position.y), name != nullptr ? name : "?");
		}
}

void TavrinRooms::PrimaryRoomLoad(NString const& mapName, NPoint room, NHashedString entryName, LoadFlags flags)
{
	WorldComponent* wc = Game.GetWorldComponent();
	if (wc == nullptr)
		return;
	wc->NextLoc.Map = NHashedString(mapName.getString(), false);
	wc->NextLoc.Room = room;
	wc->CommitPending(NString("PrimaryRoomLoad"), flags);
	if (PlayerBase* p = Cast<PlayerBase>(Game.playerEntity))
		p->OnRoomLoad(debugStarts, entryName);
}

void TavrinRooms::ConstructWorldMeshes(TavrinWorld const& tiles, RECT rect, NUtilVector<TileLayer> const& layers)
{
	if (WorldEntity* w = Cast<WorldEntity>(Game.worldEntity))
		w->ConstructMeshAndCollision(tiles, rect, layers);
	if (Game.dynWorldEntity != nullptr)
		Game.dynWorldEntity->ConstructMeshAndCollision(tiles, rect, layers);
}

void TavrinRooms::RebuildBackgroundLayer()
{
	NUtilVector<TileLayer> layers;
	layers.push(1);
	ConstructWorldMeshes(Game.world, Game.world.CurrentRect, layers);
}

void TavrinRooms::BeginCycleMeshes()
{
	if (WorldEntity* w = Cast<WorldEntity>(Game.worldEntity))
		w->CycleMeshes();
	if (Game.dynWorldEntity != nullptr)
		Game.dynWorldEntity->CycleMeshes();
}

void TavrinRooms::EndCycleMeshes()
{
	if (WorldEntity* w = Cast<WorldEntity>(Game.worldEntity))
		w->EndCycleMeshes();
	if (Game.dynWorldEntity != nullptr)
		Game.dynWorldEntity->EndCycleMeshes();
}

// ---- The start points ----

int TavrinRooms::SortDebugStartHandles(NHandle const* a, NHandle const* b, void*)
{
	if (a == nullptr || b == nullptr)
		return 0;
	const DebugStartComponent* first = Resolve<DebugStartComponent>(a->Get());
	const DebugStartComponent* second = Resolve<DebugStartComponent>(b->Get());
	if (first == nullptr || second == nullptr)
		return 0;
	if (first->Priority != second->Priority)
	{
		// Priorities come from definitions: far-apart ones would overflow an int difference.
		const int64_t difference = static_cast<int64_t>(second->Priority) - static_cast<int64_t>(first->Priority);
		if (difference > INT32_MAX)
			return INT32_MAX;
		if (difference < INT32_MIN)
			return INT32_MIN;
		return static_cast<int>(difference);
	}
	NSpatialComponent* left = Resolve<NSpatialComponent>(a->Get());
	NSpatialComponent* right = Resolve<NSpatialComponent>(b->Get());
	if (left == nullptr || right == nullptr)
		return 0;
	// Equal x answers 1 whichever comes first; the engine's sorts stay bounded with such an answer.
	return left->GetPosition().x < right->GetPosition().x ? -1 : 1;
}
