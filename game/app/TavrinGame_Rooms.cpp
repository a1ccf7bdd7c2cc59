// Entity hooks, room compilation and the game's side of the map commit.
#include "app/TavrinGame.h"

#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NAscii.h"
#include "core/NLog.h"
#include "core/NMersenne.h"
#include "physics/NBasingComponent.h"
#include "physics/NSpatialComponent.h"
#include "components/NCameraComponent.h"
#include "player/PlayerBase.h"
#include "player/PlayerRoomHooks.h"
#include "procgen/OpportunityComponent.h"
#include "procgen/TavrinProcGen.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "world/DynWorldEntity.h"
#include "ui/NSubroutineMgr.h"
#include "world/TavrinWorldHooks.h"
#include "world/Transition.h"

#include <cmath>
#include <cstdio>

namespace
{

TavrinGame* gRoomGame = nullptr;

constexpr float RoomWidth = 256.0f;
constexpr float RoomHeight = 208.0f;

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

void ClearDynamicEntitiesStep()
{
	if (gRoomGame != nullptr)
		gRoomGame->ClearDynamicEntities(false);
}
void SelectCampaignStep(const NString& campaign)
{
	if (gRoomGame != nullptr)
		gRoomGame->SelectCampaign(campaign);
}
bool LoadMapStep(const NString& map)
{
	return gRoomGame != nullptr && gRoomGame->LoadMap(map);
}
bool CompileRoomStep(NPoint room, bool earlyPass)
{
	return gRoomGame != nullptr && gRoomGame->CompileRoom(room, earlyPass);
}
bool ArriveAtCheckpointStep(NHandle checkpoint)
{
	if (gRoomGame == nullptr)
		return false;
	NRTTIBase* object = gRoomGame->GetPlayerHandle().Get();
	if (object == nullptr || !object->IsA(NHashedString("PlayerBase", false)))
		return false;
	if (checkpoint.Get() != nullptr)
	{
		NUtilVector<NHandle> starts;
		starts.push(checkpoint);
		static_cast<PlayerBase*>(object)->OnRoomLoad(starts, gNullStr);
	}
	return true;
}

WorldComponent* WorldComponentHook()
{
	return gRoomGame != nullptr ? gRoomGame->GetWorldComponent() : nullptr;
}
float GameTimeHook()
{
	return gRoomGame != nullptr ? gRoomGame->GameTime : 0.0f;
}
void RebuildHook()
{
	if (gRoomGame != nullptr)
		gRoomGame->RebuildBackgroundLayer();
}

// A destroyed block's loot (with no loot component yet, none) and its sparkle.
void BlockDestroyedHook(const NVec2& centre, uint8_t)
{
	if (gRoomGame == nullptr)
		return;
	NUtilVector<NHashedString> defs;
	defs.push(NHashedString(gRoomGame->ResolveSource(NString("Subdued Sparkle.ndd")).getString(), false));
	NEntity* sparkle = NEntityFactory::BuildEntity<NEntity>(defs, NHandle(), NGUIDComponent::NoGUID);
	if (sparkle == nullptr)
		return;
	gRoomGame->DynamicEntities.push(sparkle);
	if (NSpatialComponent* spatial = sparkle->GetComponent<NSpatialComponent>())
	{
		spatial->Game_Curr.Position.x = centre.x;
		spatial->Game_Curr.Position.y = centre.y;
		spatial->Init();
	}
}

bool CurrentRoomQueryHook(NPoint& room)
{
	if (gRoomGame == nullptr || gRoomGame->GetWorldComponent() == nullptr)
		return false;
	room = WorldComponent::CurrentRoom();
	return true;
}

bool SubroutineRunningHook(NHashedString name)
{
	NSubroutineMgr* subroutines = NSubroutineMgr::Instance;
	return subroutines != nullptr && subroutines->IsSubroutineRunning(name);
}

// The player's room change loads the room it enters: the outgoing meshes stay for the scroll, the
// world camera starts where the view is, and the commit builds the room's early entities (the rest
// come when the transition ends).
void LoadRoomHook(NPoint target)
{
	WorldComponent* wc = gRoomGame != nullptr ? gRoomGame->GetWorldComponent() : nullptr;
	if (wc == nullptr)
		return;
	gRoomGame->BeginCycleMeshes();
	if (gRoomGame->worldCamera != nullptr && gRoomGame->spriteCamera != nullptr)
		gRoomGame->worldCamera->setPos(gRoomGame->spriteCamera->Pos);
	wc->NextLoc.Room = target;
	LoadFlags flags;
	flags.bEarlyBuild = true;
	wc->CommitPending(NString("Transition"), flags);
}

void RunRoomTransitionHook(TransitionType type, NPoint scroll, NVec3 shift)
{
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	static const NHashedString name("Room Transition", false);
	subroutines->FinishSubroutine(name);
	subroutines->RunSubroutine(new Transition(type, scroll, shift), name, 0);
}

void ShiftCameraHook(NVec3 delta)
{
	NEntity* player = gRoomGame != nullptr ? gRoomGame->playerEntity : nullptr;
	NCameraComponent* component = player != nullptr ? player->GetComponent<NCameraComponent>() : nullptr;
	NCamera* camera = component != nullptr ? component->GetCamera() : nullptr;
	if (camera == nullptr && gRoomGame != nullptr)
		camera = gRoomGame->spriteCamera;
	if (camera != nullptr)
		camera->setPos(camera->Pos + delta);
}

// A finished transition: the outgoing meshes go and the entered room's remaining entities are built.
void TransitionFinishedHook()
{
	if (gRoomGame == nullptr)
		return;
	gRoomGame->EndCycleMeshes();
	gRoomGame->CreatePendingEntities(false);
}

} // namespace

void TavrinGame::InstallRoomHooks()
{
	gRoomGame = this;
	NEntityFactory::GamePostBuildEntity = &TavrinGame::GamePostBuildEntity;
	NEntityFactory::GamePreDestroyEntity = &TavrinGame::GamePreDestroyEntity;
	NEntityFactory::GameHotLoadEntityData = &TavrinGame::GameHotLoadEntityData;
	WorldComponent::Steps.ClearDynamicEntities = ClearDynamicEntitiesStep;
	WorldComponent::Steps.SelectCampaign = SelectCampaignStep;
	WorldComponent::Steps.LoadMap = LoadMapStep;
	WorldComponent::Steps.ProcGenSession = &TavrinProcGen::ProcGenSession;
	WorldComponent::Steps.ProcGenMap = &TavrinProcGen::ProcGenMap;
	WorldComponent::Steps.CompileRoom = CompileRoomStep;
	WorldComponent::Steps.ArriveAtCheckpoint = ArriveAtCheckpointStep;
	TavrinWorldHooks::GetWorldComponent = WorldComponentHook;
	TavrinWorldHooks::GetGameTime = GameTimeHook;
	TavrinWorldHooks::OnBlockDestroyed = BlockDestroyedHook;
	TavrinWorldHooks::RebuildBackgroundLayer = RebuildHook;
	WorldComponent::InstallWorldQueries();
	CurrentRoomQuery = &CurrentRoomQueryHook;
	PlayerRoomHooks::IsSubroutineRunning = &SubroutineRunningHook;
	PlayerRoomHooks::LoadRoom = &LoadRoomHook;
	PlayerRoomHooks::RunRoomTransition = &RunRoomTransitionHook;
	PlayerRoomHooks::ShiftCamera = &ShiftCameraHook;
	Transition::GatherInputs = &Transition::GatherFromPlayer;
	Transition::OnFinished = &TransitionFinishedHook;
}

void TavrinGame::RemoveRoomHooks()
{
	if (gRoomGame != this)
		return;
	gRoomGame = nullptr;
	NEntityFactory::GamePostBuildEntity = nullptr;
	NEntityFactory::GamePreDestroyEntity = nullptr;
	NEntityFactory::GameHotLoadEntityData = nullptr;
	WorldComponent::Steps = WorldCommitSteps();
	TavrinWorldHooks::GetWorldComponent = nullptr;
	TavrinWorldHooks::GetGameTime = nullptr;
	TavrinWorldHooks::OnBlockDestroyed = nullptr;
	TavrinWorldHooks::RebuildBackgroundLayer = nullptr;
	WorldComponent::RemoveWorldQueries();
	CurrentRoomQuery = nullptr;
	PlayerRoomHooks::IsSubroutineRunning = nullptr;
	PlayerRoomHooks::LoadRoom = nullptr;
	PlayerRoomHooks::RunRoomTransition = nullptr;
	PlayerRoomHooks::ShiftCamera = nullptr;
	Transition::GatherInputs = nullptr;
	Transition::OnFinished = nullptr;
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
	WorldComponent* wc = GetWorldComponent();
	const NPoint current = wc != nullptr ? wc->CurLoc.Room : NPoint();
	NPoint cell;
	if (const NPoint* entry = guidQCells(guid))
		cell = *entry;
	else
		TavrinProcGen::PackQCoords(current, NPoint(0, 0), cell);
	NPoint room, half;
	TavrinProcGen::UnpackQCoords(cell, room, half);
	const float dx =
	    static_cast<float>(static_cast<int64_t>(room.x) - current.x) * RoomWidth + (half.x == 1 ? 128.0f : 0.0f);
	const float dy =
	    static_cast<float>(static_cast<int64_t>(room.y) - current.y) * RoomHeight + (half.y == 1 ? 96.0f : 0.0f);
	return NVec3(dx, dy, 0.0f);
}

void TavrinGame::GamePostBuildEntity(NEntity* entity)
{
	if (gRoomGame == nullptr || entity == nullptr)
		return;
	NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
	NGUIDComponent* guid = entity->GetComponent<NGUIDComponent>();
	if (spatial == nullptr || guid == nullptr || entity->GetComponent<WorldComponent>() != nullptr)
		return;
	spatial->Game_Curr.Position = spatial->Game_Curr.Position + gRoomGame->RoomOffsetOf(guid->GetGUID());
	spatial->Init();
}

void TavrinGame::GamePreDestroyEntity(NEntity* entity, bool saveOnly)
{
	if (gRoomGame == nullptr || entity == nullptr)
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
		WorldComponent* wc = gRoomGame->GetWorldComponent();
		DynEntRecComponent* records = gRoomGame->GetDynEntRecComponent();
		if (wc != nullptr && records != nullptr)
		{
			DynEntRecord record;
			record.DefFiles = entity->DefFiles;
			record.GUID = id;
			record.SaveOnly = saveOnly;
			records->AddDynEntRecordForRoom(wc->CurLoc.Campaign, wc->CurLoc.Map, wc->CurLoc.Room, record);
		}
		gRoomGame->guidQCells.remove(id);
	}
	if (NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>())
	{
		spatial->Game_Curr.Position = spatial->Game_Curr.Position - gRoomGame->RoomOffsetOf(id);
		spatial->Init();
	}
}

void TavrinGame::GameHotLoadEntityData(NEntity*, NSerialDataPackage&) {}

bool TavrinGame::CanEarlyBuildEntity(NUtilVector<NHashedString> const& defs)
{
	if (NEntityFactory::HasTag(defs, Tag("Name")) || NEntityFactory::HasTag(defs, Tag("Tag")))
		if (!NEntityFactory::HasTag(defs, Tag("Sprite")))
			return true;
	return NEntityFactory::HasTag(defs, Tag("EarlyBuild"));
}

bool TavrinGame::IsEligibleForDynEntRec(unsigned int guid)
{
	return (guid & 0xC0000000u) == 0xC0000000u || (guid >= 0x80010000u && guid <= 0xBFFFFFFFu);
}

NPoint TavrinGame::PositionToQCell(NVec3 const& position)
{
	const double qx = std::floor((static_cast<double>(position.x) - world.CurrentRegionExtent[2]) / 128.0);
	const double qy = std::floor((static_cast<double>(position.y) - world.CurrentRegionExtent[0]) / 104.0);
	auto clamp = [](double v)
	{ return static_cast<int32_t>(v < -2147483648.0 ? -2147483648.0 : (v > 2147483647.0 ? 2147483647.0 : v)); };
	return NPoint(std::isfinite(qx) ? clamp(qx) : 0, std::isfinite(qy) ? clamp(qy) : 0);
}

// ---- Room compilation ----

NString TavrinGame::InstanceDefinitionName(NString const& prefix, int32_t instanceID)
{
	// The name stays within its buffer whatever the prefix's length.
	char name[256];
	std::snprintf(name, sizeof(name), "%sEntInst_%08x.ndd", prefix.getString() != nullptr ? prefix.getString() : "",
	              static_cast<uint32_t>(instanceID));
	return NString(name);
}

bool TavrinGame::CompileRoom(NPoint room, bool earlyPass)
{
	if (playerEntity != nullptr)
		if (NBasingComponent* basing = playerEntity->GetComponent<NBasingComponent>())
			basing->TryUnbase(false);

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
	for (uint32_t i = 0; i < world.GeneratedRegions.Count; ++i)
	{
		ScrollRegion& region = world.GeneratedRegions.Data[i];
		if (!(region.Left <= room.x && room.x < region.Right && region.Top <= room.y && room.y < region.Bottom))
			continue;
		if (region.HasColor != 0)
			colour = region.Color;
		const NDefFileNode& bg = region.Definition.GetChildByName(bgMusicTag);
		if (!bg.IsDummy && bg.KeyValues.exists(nameKey))
			music = bg.GetKeyValue(nameKey);
		const NDefFileNode& water = region.Definition.GetChildByName(underwaterTag);
		if (!water.IsDummy)
		{
			underwater = true;
			const char* t = water.GetKeyValue(toxicKey).getString();
			if (water.KeyValues.exists(toxicKey) && t != nullptr && NAsciiEqualNoCase(t, "true"))
				toxic = true;
		}
		view = RECT{region.Left, region.Top, region.Right, region.Bottom};
		viewRegion = &region;
	}
	(void)underwater;
	(void)toxic;
	(void)music;

	if (NRenderer* renderer = NRenderer::Instance)
		if (NRenderPass_Clear* clear =
		        renderer->GetRenderPass<NRenderPass_Clear>(NHashedString("Clear Pass (Game Scene)")))
			clear->Color = colour;

	for (int i = 0; i < 4; ++i)
		world.PreviousRegionExtent[i] = world.CurrentRegionExtent[i];
	world.CurrentRegionExtent[0] = static_cast<float>(static_cast<int64_t>(view.top) - room.y) * RoomHeight;
	world.CurrentRegionExtent[1] =
	    world.CurrentRegionExtent[0] + static_cast<float>(static_cast<int64_t>(view.bottom) - view.top) * RoomHeight;
	world.CurrentRegionExtent[2] = static_cast<float>(static_cast<int64_t>(view.left) - room.x) * RoomWidth;
	world.CurrentRegionExtent[3] =
	    world.CurrentRegionExtent[2] + static_cast<float>(static_cast<int64_t>(view.right) - view.left) * RoomWidth;

	debugStarts.clear();
	world.CurrentRect = view;
	world.CurrentRegion = viewRegion;
	ConstructWorldMeshes(world, world.CurrentRect, NUtilVector<TileLayer>());

	WorldComponent* wc = GetWorldComponent();
	DynEntRecComponent* records = GetDynEntRecComponent();
	for (int64_t x = view.left; x < view.right; ++x)
	{
		for (int64_t y = view.top; y < view.bottom; ++y)
		{
			const NPoint at(static_cast<int32_t>(x), static_cast<int32_t>(y));
			if (!world.HasRoom(at, RoomSet_Primary))
				continue;
			const TavrinRoom& r = world.Rooms[at.x][at.y];
			for (uint32_t i = 0; i < r.Entities.Count; ++i)
			{
				const EntityInstance& inst = r.Entities.Data[i];
				pendingInstances.push(inst);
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
	pendingInstances = keptInstances;
	pendingDynEntRecords = keptRecords;

	ScrollRegion* region = world.CurrentRegion;
	if (earlyPass || region == nullptr || region->bOpportunitiesSpawned)
		return;
	region->bOpportunitiesSpawned = true;
	NMersenne rng(region->RandomSeed);
	NUtilVector<NPoint> excluded;
	NEntity* playerEntityNow = Cast<NEntity>(player.Get());
	if (playerEntityNow != nullptr)
		if (NSpatialComponent* spatial = playerEntityNow->GetComponent<NSpatialComponent>())
		{
			const NVec3 p = spatial->Game_Curr.Position;
			if (p.x * p.x + p.y * p.y > 0.1f)
				excluded.push(PositionToQCell(p));
		}
	OpportunityComponent::TrySpawning(&rng, region->AssignedOpportunities, excluded);
}

void TavrinGame::PrimaryRoomLoad(NString const& mapName, NPoint room, NHashedString entryName, LoadFlags flags)
{
	WorldComponent* wc = GetWorldComponent();
	if (wc == nullptr)
		return;
	wc->NextLoc.Map = NHashedString(mapName.getString(), false);
	wc->NextLoc.Room = room;
	wc->CommitPending(NString("PrimaryRoomLoad"), flags);
	if (PlayerBase* p = Cast<PlayerBase>(playerEntity))
		p->OnRoomLoad(debugStarts, entryName);
}

void TavrinGame::ConstructWorldMeshes(TavrinWorld const& tiles, RECT rect, NUtilVector<TileLayer> const& layers)
{
	if (WorldEntity* w = Cast<WorldEntity>(worldEntity))
		w->ConstructMeshAndCollision(tiles, rect, layers);
	if (dynWorldEntity != nullptr)
		dynWorldEntity->ConstructMeshAndCollision(tiles, rect, layers);
}

void TavrinGame::RebuildBackgroundLayer()
{
	NUtilVector<TileLayer> layers;
	layers.push(1);
	ConstructWorldMeshes(world, world.CurrentRect, layers);
}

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
