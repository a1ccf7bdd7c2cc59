// Entity hooks, room compilation and the game's side of the map commit.
#include "app/TavrinGame.h"

#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NNameComponent.h"
#include "core/NAscii.h"
#include "core/NLog.h"
#include "core/NMersenne.h"
#include "objects/BGMusicComponent.h"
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

// Compiles the rooms around the player into meshes and entities, and keeps entity positions in the
// frame of the current room. CompileRoom settles the region's look, music, water and extents,
// builds the meshes, then queues the rooms' instances and dynamic records for
// CreatePendingEntities, which builds them in an early and a full pass. The guidQCells map ties
// these to the entity hooks: it must hold an entity's cell before the entity is built, because the
// build hook turns that cell into an offset, which the destroy hook takes off again.
// PrimaryRoomLoad commits a location and then tells the player.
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

// The game whose entity hooks run: only the one TavrinGame installs them, and it is the framework's
// object while it lives.
TavrinGame* HookedGame()
{
	return NCore::Instance != nullptr ? static_cast<TavrinGame*>(NCore::Instance) : nullptr;
}

} // namespace

void TavrinGame::InstallRoomHooks()
{
	NEntityFactory::GamePostBuildEntity = &TavrinGame::GamePostBuildEntity;
	NEntityFactory::GamePreDestroyEntity = &TavrinGame::GamePreDestroyEntity;
	NEntityFactory::GameHotLoadEntityData = &TavrinGame::GameHotLoadEntityData;
}

void TavrinGame::RemoveRoomHooks()
{
	// The factory's hooks are shared by the whole process, so they are cleared only while this
	// game's own world host is the installed one. Call this before that host is uninstalled, or
	// the hooks stay set.
	if (WorldHost::Installed() != &worldHost)
		return;
	NEntityFactory::GamePostBuildEntity = nullptr;
	NEntityFactory::GamePreDestroyEntity = nullptr;
	NEntityFactory::GameHotLoadEntityData = nullptr;
}

WorldComponent* TavrinGame::GetWorldComponent()
{
	return worldEntity != nullptr ? worldEntity->GetComponent<WorldComponent>() : nullptr;
}

DynEntRecComponent* TavrinGame::GetDynEntRecComponent()
{
	return worldEntity != nullptr ? worldEntity->GetComponent<DynEntRecComponent>() : nullptr;
}

// ---- Entity hooks ----

NVec3 TavrinGame::RoomOffsetOf(uint32_t guid)
{
	// Gives the distance from the current room's origin to the origin of the entity's quarter
	// cell. A guid without an entry counts as lying in the current room's first quarter, which
	// makes its offset zero.
	WorldComponent* wc = GetWorldComponent();
	const NPoint current = wc != nullptr ? wc->CurLoc.Room : NPoint();
	NPoint cell;
	if (const NPoint* entry = guidQCells(guid))
		cell = *entry;
	else
		PackQCoords(current, NPoint(0, 0), cell);
	NPoint room, half;
	UnpackQCoords(cell, room, half);
	// Widened to 64 bits because the difference of two far-apart room coordinates can overflow 32.
	// With current room (4, 2) and a cell in room (6, 2), half (1, 0), dx is 2 * RoomWidth +
	// QuarterOriginX and dy is 0.
	const float dx = static_cast<float>(static_cast<int64_t>(room.x) - current.x) * RoomWidth +
	                 (half.x == 1 ? static_cast<float>(QuarterOriginX) : 0.0f);
	const float dy = static_cast<float>(static_cast<int64_t>(room.y) - current.y) * RoomHeight +
	                 (half.y == 1 ? static_cast<float>(QuarterOriginY) : 0.0f);
	return NVec3(dx, dy, 0.0f);
}

// Moves a newly built entity from its cell's frame to the current room's. Entities without a
// position or a guid, and the one that carries the WorldComponent, are left where they are.
void TavrinGame::GamePostBuildEntity(NEntity* entity)
{
	TavrinGame* game = HookedGame();
	if (game == nullptr || entity == nullptr)
		return;
	NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
	NGUIDComponent* guid = entity->GetComponent<NGUIDComponent>();
	if (spatial == nullptr || guid == nullptr || entity->GetComponent<WorldComponent>() != nullptr)
		return;
	spatial->Game_Curr.Position = spatial->Game_Curr.Position + game->RoomOffsetOf(guid->GetGUID());
	// The position was written straight into Game_Curr, so Init runs after the write, here and in
	// the destroy hook.
	spatial->Init();
}

void TavrinGame::GamePreDestroyEntity(NEntity* entity, bool saveOnly)
{
	TavrinGame* game = HookedGame();
	if (game == nullptr || entity == nullptr)
		return;
	NGUIDComponent* guid = entity->GetComponent<NGUIDComponent>();
	if (guid == nullptr)
		return;
	// A permanently deleted entity gets no record, so none is added here that could bring it back;
	// it also skips the position change below.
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
			// Filed under the room that is current now, not the one the entity came from, so a
			// creature that wandered is recorded where the player's location is.
			records->AddDynEntRecordForRoom(wc->CurLoc.Campaign, wc->CurLoc.Map, wc->CurLoc.Room, record);
		}
		// Must come before the offset is taken below. With the entry gone, RoomOffsetOf answers
		// zero for a recorded entity, and its position stays relative to the current room, the one
		// its record is filed under. Removed later, the old cell's offset would be subtracted and
		// position and record would disagree.
		game->guidQCells.remove(id);
	}
	if (NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>())
	{
		// Undoes the shift of GamePostBuildEntity for entities that still have a cell. This
		// assumes the current room is the same as at build time, since the offset is measured from
		// it.
		spatial->Game_Curr.Position = spatial->Game_Curr.Position - game->RoomOffsetOf(id);
		spatial->Init();
	}
}

void TavrinGame::GameHotLoadEntityData(NEntity*, NSerialDataPackage&) {}

bool TavrinGame::CanEarlyBuildEntity(NUtilVector<NHashedString> const& defs)
{
	// Named or tagged entities go early only if they have no sprite; "EarlyBuild" overrides that.
	// Name with Sprite waits for the full pass, while Name, Sprite and EarlyBuild together go
	// early.
	if (NEntityFactory::HasTag(defs, Tag("Name")) || NEntityFactory::HasTag(defs, Tag("Tag")))
		if (!NEntityFactory::HasTag(defs, Tag("Sprite")))
			return true;
	return NEntityFactory::HasTag(defs, Tag("EarlyBuild"));
}

bool TavrinGame::IsEligibleForDynEntRec(unsigned int guid)
{
	// Accepts 0xC0000000 and up, and 0x80010000 to 0xBFFFFFFF. So 0x80010000 passes, while
	// 0x80000005 and any guid below 0x80000000 are refused and get no dynamic record.
	return (guid & 0xC0000000u) == 0xC0000000u || (guid >= 0x80010000u && guid <= 0xBFFFFFFFu);
}

NPoint TavrinGame::PositionToQCell(NVec3 const& position)
{
	// Counts quarter cells from the region's left and top edges. Flooring, not truncating, matters
	// left of the edge: half a cell outside gives -0.5 and so cell -1, not 0.
	const double qx = std::floor((static_cast<double>(position.x) - world.CurrentRegionExtent[2]) / QuarterCellWidth);
	const double qy = std::floor((static_cast<double>(position.y) - world.CurrentRegionExtent[0]) / QuarterCellHeight);
	auto clamp = [](double v)
	{ return static_cast<int32_t>(v < -2147483648.0 ? -2147483648.0 : (v > 2147483647.0 ? 2147483647.0 : v)); };
	// Converting an out-of-range double to int32_t is undefined, hence the clamp before the cast;
	// infinite and NaN results become cell 0.
	return NPoint(std::isfinite(qx) ? clamp(qx) : 0, std::isfinite(qy) ? clamp(qy) : 0);
}

// ---- Room compilation ----

NString TavrinGame::InstanceDefinitionName(NString const& prefix, int32_t instanceID)
{
	// The name stays within its buffer whatever the prefix's length.
	char name[256];
	// The id is printed as eight hex digits of its unsigned value: 26 ends in
	// EntInst_0000001a.ndd, and -1 in EntInst_ffffffff.ndd. CreatePendingEntities looks
	// definitions up by this name, so the format must match the files.
	std::snprintf(name, sizeof(name), "%sEntInst_%08x.ndd", prefix.getString() != nullptr ? prefix.getString() : "",
	              static_cast<uint32_t>(instanceID));
	return NString(name);
}

bool TavrinGame::CompileRoom(NPoint room, bool earlyPass)
{
	if (playerEntity != nullptr)
		if (NBasingComponent* basing = playerEntity->GetComponent<NBasingComponent>())
			basing->TryUnbase(false);

	// Starts from the map's defaults set by LoadMap; the regions below override them. Without a
	// matching region the view is the single room.
	NColor8 colour = world.BackColor;
	bool underwater = world.bUnderwater;
	bool toxic = world.bToxic;
	NString music = world.BGMusic;
	// The room after the last one a 32-bit coordinate holds is none: such a room's view is empty.
	const auto after = [](int32_t v) { return v < INT32_MAX ? v + 1 : v; };
	RECT view{room.x, room.y, after(room.x), after(room.y)};
	ScrollRegion* viewRegion = nullptr;
	static const NHashedString bgMusicTag("BGMusic", false), nameKey("Name", false), underwaterTag("Underwater", false),
	    toxicKey("Toxic", false);
	// The loop does not stop at the first match. Where regions overlap, the last one in the list
	// decides the view, and for colour and music the last one that sets them. Water only adds up:
	// a region can switch underwater or toxic on, but cannot switch off what the map or an earlier
	// region set.
	for (uint32_t i = 0; i < world.GeneratedRegions.Count; ++i)
	{
		ScrollRegion& region = world.GeneratedRegions.Data[i];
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
	if (playerEntity != nullptr)
		if (BGMusicComponent* tune = playerEntity->GetComponent<BGMusicComponent>())
			tune->SetBGMusic(music);

	if (NRenderer* renderer = NRenderer::Instance)
		if (NRenderPass_Clear* clear =
		        renderer->GetRenderPass<NRenderPass_Clear>(NHashedString("Clear Pass (Game Scene)")))
			clear->Color = colour;

	if (Player* player = Cast<Player>(playerEntity))
		if (SwimComponent* swim = player->GetComponent<SwimComponent>())
			swim->SetSwimmingRegion(underwater, toxic);

	// Saved before the new extents overwrite them, so both are at hand after the change.
	for (int i = 0; i < 4; ++i)
		world.PreviousRegionExtent[i] = world.CurrentRegionExtent[i];
	// The extents are top, bottom, left, right, measured from the compiled room's origin. For room
	// (5, 3) in a region spanning x 4 to 7 and y 3 to 4, top is 0, bottom RoomHeight, left
	// -RoomWidth and right 2 * RoomWidth.
	world.CurrentRegionExtent[0] = static_cast<float>(static_cast<int64_t>(view.top) - room.y) * RoomHeight;
	world.CurrentRegionExtent[1] =
	    world.CurrentRegionExtent[0] + static_cast<float>(static_cast<int64_t>(view.bottom) - view.top) * RoomHeight;
	world.CurrentRegionExtent[2] = static_cast<float>(static_cast<int64_t>(view.left) - room.x) * RoomWidth;
	world.CurrentRegionExtent[3] =
	    world.CurrentRegionExtent[2] + static_cast<float>(static_cast<int64_t>(view.right) - view.left) * RoomWidth;

	// Emptied before the new entities are created: PrimaryRoomLoad hands this list to the player,
	// which must not be offered the previous room's start points.
	debugStarts.clear();
	world.CurrentRect = view;
	world.CurrentRegion = viewRegion;
	// The swimming state is saved nowhere: the tile under the player in the room now compiled says
	// whether it stands in water, so a player loaded from a save in a pool swims at once, as it swam
	// when it was saved.
	if (Player* player = Cast<Player>(playerEntity))
		if (SwimComponent* swim = player->GetComponent<SwimComponent>())
			swim->InitUnderwater();
	ConstructWorldMeshes(world, world.CurrentRect, NUtilVector<TileLayer>());

	WorldComponent* wc = GetWorldComponent();
	DynEntRecComponent* records = GetDynEntRecComponent();
	for (int64_t x = view.left; x < view.right; ++x)
	{
		for (int64_t y = view.top; y < view.bottom; ++y)
		{
			// The view's right and bottom are exclusive, and rooms missing from the primary set
			// are skipped, so a region may have holes.
			const NPoint at(static_cast<int32_t>(x), static_cast<int32_t>(y));
			if (!world.HasRoom(at, RoomSet_Primary))
				continue;
			const TavrinRoom& r = world.Rooms[at.x][at.y];
			for (uint32_t i = 0; i < r.Entities.Count; ++i)
			{
				const EntityInstance& inst = r.Entities.Data[i];
				pendingInstances.push(inst);
				// Must be stored before the entity is built, as the build hook would otherwise
				// find no cell and leave an entity of a neighbouring room at the current room's
				// origin.
				guidQCells[static_cast<uint32_t>(inst.GUID)] = NPoint(inst.QuarterX, inst.QuarterY);
			}
			if (wc != nullptr && records != nullptr)
				records->GatherDynamicEntitiesForSpawning(wc->CurLoc.Campaign, wc->CurLoc.Map, at, guidQCells,
				                                          pendingDynEntRecords);
		}
	}
	CreatePendingEntities(earlyPass);
	return true;
}

// Builds what is pending and keeps what must wait. With five instances of which two may go early,
// the early pass builds two and keeps three; the next call with earlyPass false builds those three
// and leaves both lists empty.
void TavrinGame::CreatePendingEntities(bool earlyPass)
{
	const NHandle player = GetPlayerHandle();
	NUtilVector<EntityInstance> keptInstances;
	for (uint32_t i = 0; i < pendingInstances.Count; ++i)
	{
		const EntityInstance inst = pendingInstances.Data[i];
		const NString name = InstanceDefinitionName(campaignPrefix, inst.InstanceID);
		NUtilVector<NHashedString> defs;
		defs.push(NHashedString(name.getString(), false));
		if (earlyPass && !CanEarlyBuildEntity(defs))
		{
			keptInstances.push(inst);
			continue;
		}
		// A definition that fails to build gives null and is dropped, not kept for a later pass.
		if (NEntity* built = NEntityFactory::BuildEntity<NEntity>(defs, player, static_cast<uint32_t>(inst.GUID)))
			DynamicEntities.push(built);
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
			DynamicEntities.push(built);
	}
	// Replaced only after both loops, which read the pending lists while they build.
	pendingInstances = keptInstances;
	pendingDynEntRecords = keptRecords;

	ScrollRegion* region = world.CurrentRegion;
	// Opportunities wait for the full pass and are spawned once per region: the flag makes later
	// compilations of the same region return here.
	if (earlyPass || region == nullptr || region->regionFlag != 0)
		return;
	// Set before spawning, so a nested call for this region would not spawn them a second time.
	region->regionFlag = 1;
	// A copy: building the entities may compile nothing, but the region list is the world's.
	const NUtilVector<AssignedOpportunity> opportunities = region->opportunities;
	// The count marks where the new entities begin, which relies on spawned ones being appended to
	// DynamicEntities. If it goes from 12 to 15, three are reported and the loop below logs
	// indices 12 to 14.
	const uint32_t before = DynamicEntities.Count;
	OpportunityComponent::TrySpawning(opportunities);
	NLogf("Region [%d, %d) x [%d, %d) spawned %u of its %u opportunities", region->x0, region->x1, region->y0,
	      region->y1, DynamicEntities.Count - before, opportunities.Count);
	for (uint32_t i = before; i < DynamicEntities.Count; ++i)
		if (const NSpatialComponent* spatial = DynamicEntities.Data[i]->GetComponent<NSpatialComponent>())
		{
			// Named as the hit lines name it, so a log tells which of the region's entities a hit struck.
			const NNameComponent* named = DynamicEntities.Data[i]->GetComponent<NNameComponent>();
			const char* name = named != nullptr ? named->MyName.getString() : nullptr;
			NLogf("  spawned at (%.1f, %.1f): %s", static_cast<double>(spatial->Game_Curr.Position.x),
			      static_cast<double>(spatial->Game_Curr.Position.y), name != nullptr ? name : "?");
		}
}

// Sets the pending map and room, commits them, then places the player by entry name or start
// point. NextLoc's campaign is left as it was. Without a world component nothing happens.
void TavrinGame::PrimaryRoomLoad(NString const& mapName, NPoint room, NHashedString entryName, LoadFlags flags)
{
	WorldComponent* wc = GetWorldComponent();
	if (wc == nullptr)
		return;
	wc->NextLoc.Map = NHashedString(mapName.getString(), false);
	wc->NextLoc.Room = room;
	wc->CommitPending(NString("PrimaryRoomLoad"), flags);
	// The player is looked up only after the commit, because LoadMap may replace playerEntity with
	// one of the other class; debugStarts likewise holds the new room's points only by then.
	if (PlayerBase* p = Cast<PlayerBase>(playerEntity))
		p->OnRoomLoad(debugStarts, entryName);
}

void TavrinGame::ConstructWorldMeshes(TavrinWorld const& tiles, RECT rect, NUtilVector<TileLayer> const& layers)
{
	// Both entities get the same tiles, rectangle and layers, so their meshes and collision cover
	// the same area; either may be absent.
	if (WorldEntity* w = Cast<WorldEntity>(worldEntity))
		w->ConstructMeshAndCollision(tiles, rect, layers);
	if (dynWorldEntity != nullptr)
		dynWorldEntity->ConstructMeshAndCollision(tiles, rect, layers);
}

// Rebuilds layer 1 alone over the rectangle CompileRoom last set, without touching entities or
// extents. Before a first compilation that rectangle has not been set by a room.
void TavrinGame::RebuildBackgroundLayer()
{
	NUtilVector<TileLayer> layers;
	layers.push(1);
	ConstructWorldMeshes(world, world.CurrentRect, layers);
}

// Reaches the same two entities as EndCycleMeshes, so a begun cycle can be ended on both.
void TavrinGame::BeginCycleMeshes()
{
	if (WorldEntity* w = Cast<WorldEntity>(worldEntity))
		w->CycleMeshes();
	if (dynWorldEntity != nullptr)
		dynWorldEntity->CycleMeshes();
}

void TavrinGame::EndCycleMeshes()
{
	if (WorldEntity* w = Cast<WorldEntity>(worldEntity))
		w->EndCycleMeshes();
	if (dynWorldEntity != nullptr)
		dynWorldEntity->EndCycleMeshes();
}
