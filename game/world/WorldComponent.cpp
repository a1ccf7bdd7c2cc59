#include "world/WorldComponent.h"

#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "core/NMersenne.h"
#include "world/EventLockComponent.h"
#include "world/TavrinWorld.h"
#include "base/GameHost.h"
#include "world/WholeKey.h"
#include "world/WorldHost.h"

#include <cstdint>
#include <cstdio>

namespace
{

const NHashedString& Key(int which)
{
	static const NHashedString keys[] = {
	    NHashedString("NextLoc.Campaign", false),        NHashedString("NextLoc.Map", false),
	    NHashedString("NextLoc.Room.x", false),          NHashedString("NextLoc.Room.y", false),
	    NHashedString("NextLoc.Checkpoint", false),      NHashedString("bAddRoomChangeFlagToNextCommit", false),
	    NHashedString("SessionMapIndex", false),         NHashedString("MapStream.Seed", false),
	    NHashedString("MapStream.Regenerations", false), NHashedString("MapStream.Index", false),
	};
	return keys[which];
}

// The keys that say how the map of the saved stream position came to be: its generator, its short
// level, and whether its session was planned at the start of the position's seed.
const NHashedString& MakingKey(int which)
{
	static const NHashedString keys[] = {NHashedString("MapStream.CopyGenerator", false),
	                                     NHashedString("MapStream.ShortLevel", false),
	                                     NHashedString("MapStream.SessionFromSeed", false)};
	return keys[which];
}

const NHashedString& SpawnedRegionName()
{
	static const NHashedString name("SpawnedRegion", false);
	return name;
}

// The keys of a "SpawnedRegion" child: its rectangle in rooms.
const NHashedString& RectKey(int which)
{
	static const NHashedString keys[] = {NHashedString("x0", false), NHashedString("y0", false),
	                                     NHashedString("x1", false), NHashedString("y1", false)};
	return keys[which];
}

const NHashedString& DestRecName()
{
	static const NHashedString name("DestRec", false);
	return name;
}

GameHost* Game()
{
	return GameHost::Installed();
}

WorldHost* Host()
{
	return WorldHost::Installed();
}

TavrinWorld* World()
{
	return Game() != nullptr ? Game()->GetWorld() : nullptr;
}

const char* TextOf(const NHashedString& name)
{
	const char* text = name.getString();
	return text != nullptr ? text : "";
}

// The number after a node name's three-letter prefix ("wx_-3" gives -3); nothing after it gives 0.
int NumberAfterPrefix(const NHashedString& name)
{
	const NString text(TextOf(name));
	if (text.GetLength() <= 3)
		return 0;
	return text.Mid(3, static_cast<unsigned>(text.GetLength() - 3)).GetInt();
}

NHashedString NumberedName(const char* prefix, int value)
{
	char buffer[32];
	std::snprintf(buffer, sizeof(buffer), "%s%d", prefix, value);
	return NHashedString(buffer, false);
}

constexpr int HintAttempts = 10;

WorldComponent* LiveComponent()
{
	return Game() != nullptr ? Game()->GetWorldComponent() : nullptr;
}

// The room's creatures went with its dynamic entities, and so do the locks they held on it: the
// creatures of the room compiled next raise their own as they are built. A lock left behind would
// hold a room no creature of it can open, and be counted again by the creature built once more; a
// count below 0 would swallow the next creature's lock.
void ReleaseRoomEventLocks(WorldComponent& wc)
{
	if (EventLockComponent* lock = Resolve<EventLockComponent>(&wc))
		lock->ReleaseAll();
}

} // namespace

bool WorldComponent::IsEventLocked()
{
	WorldComponent* wc = LiveComponent();
	NEntity* owner = wc != nullptr ? Resolve<NEntity>(wc) : nullptr;
	EventLockComponent* lock = owner != nullptr ? owner->GetComponent<EventLockComponent>() : nullptr;
	return lock != nullptr && lock->IsLocked();
}

bool WorldComponent::CurrentMapAndRoom(NString& map, NPoint& room)
{
	WorldComponent* wc = LiveComponent();
	if (wc == nullptr)
		return false;
	map = NString(TextOf(wc->CurLoc.Map));
	room = wc->CurLoc.Room;
	return true;
}

const NUtilVector<DoorLink>* WorldComponent::WorldDoorLinks()
{
	TavrinWorld* world = World();
	return world != nullptr ? &world->DoorLinks : nullptr;
}

bool WorldComponent::GetPlayerRoom(PlayerRoomContext& out)
{
	WorldComponent* wc = LiveComponent();
	TavrinWorld* world = World();
	if (wc == nullptr || world == nullptr)
		return false;
	out = PlayerRoomContext();
	out.Cell = wc->CurLoc.Room;
	const float* extent = world->CurrentRegionExtent;
	// Before the first compilation the extents are all zero: the room is then one cell.
	if (extent[1] > extent[0] && extent[3] > extent[2])
	{
		out.Top = extent[0];
		out.Bottom = extent[1];
		out.Left = extent[2];
		out.Right = extent[3];
	}
	out.bLocked = IsEventLocked();
	return true;
}

bool WorldComponent::GetRoomEdge(NPoint cell, int edge, EdgeTransition& out)
{
	TavrinWorld* world = World();
	if (world == nullptr || edge < 0 || edge > 3)
		return false;
	const NUtilMap<TavrinRoom, int>* column = world->Rooms(cell.x);
	const TavrinRoom* room = column != nullptr ? (*column)(cell.y) : nullptr;
	if (room == nullptr)
		return false;
	out = room->Edges[edge];
	return true;
}

const NComponentTableRow WorldComponent::CreationRow{&NComponentTableRow::Handle<WorldComponent>, {"World"}};

WorldComponent::WorldComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NPoint WorldComponent::CurrentRoom()
{
	WorldComponent* wc = LiveComponent();
	return wc != nullptr ? wc->CurLoc.Room : NPoint(0, 0);
}

void WorldComponent::Clear()
{
	CurLoc = WorldLocation();
	NextLoc = WorldLocation();
	DestRec.clear();
	// The stream position describes the map now gone, and the session's origin a stream now gone.
	bHasMapStream = false;
	PlannedSession = SessionOrigin();
}

bool WorldComponent::CommitPending(const NString&, LoadFlags flags)
{
	const bool campaignChanged = NextLoc.Campaign != CurLoc.Campaign;
	bool reload = false;
	bool generate = false;
	if (campaignChanged || NextLoc.Map != CurLoc.Map)
	{
		reload = true;
		generate = true;
	}
	else if (flags.bForceReload || NextLoc.Room != CurLoc.Room || flags.bRegenerate)
	{
		reload = true;
		generate = flags.bRegenerate;
	}
	else
	{
		CurLoc = NextLoc;
	}

	if (reload)
	{
		if (Game() != nullptr)
			Game()->ClearDynamicEntities();
		ReleaseRoomEventLocks(*this);
		CurLoc = NextLoc;
	}
	if (reload && campaignChanged && Host() != nullptr)
		Host()->SelectCampaign(NString(TextOf(CurLoc.Campaign)));

	TavrinWorld* world = World();
	if (flags.bNewSession)
	{
		if (world != nullptr)
		{
			PlanSession(nullptr);
			world->SessionMapIndex = 0;
		}
		generate = true;
	}
	if (generate)
		Generate(flags, flags.bUseHints);
	if (reload && Host() != nullptr)
		Host()->CompileRoom(CurLoc.Room, flags.bEarlyBuild);
	return reload;
}

bool WorldComponent::GenerateOnce(ProcGenEditorHints* hints, bool roomChange)
{
	TavrinWorld* world = World();
	if (world == nullptr)
		return false;
	const uint32_t count = world->SessionDetails.Count;
	if (count == 0)
	{
		NLogDevErrorf("no session map to generate; the map is left as it is.");
		return false;
	}
	const uint32_t index = static_cast<uint32_t>(world->SessionMapIndex) % count;
	ProcGenDetails& record = world->SessionDetails.Data[index];
	// Where this map's draws begin: saved, it lets a reload draw the same map again.
	const NMersenne* stream = Host() != nullptr ? Host()->GetGenerationStream() : nullptr;
	bHasMapStream = stream != nullptr;
	if (stream != nullptr)
		stream->GetInitializers(MapStream.Seed, MapStream.Regenerations, MapStream.Index);
	bMapCopyGenerator = Host() != nullptr && Host()->UsesCopyGenerator();
	bMapShortLevel = record.shortLevel;
	bMapSessionFromSeed = PlannedSession.bAtSeedStart && PlannedSession.Seed == MapStream.Seed &&
	                      PlannedSession.bCopyGenerator == bMapCopyGenerator;
	if (Host() != nullptr)
		Host()->ProcGenMap(record, nullptr, hints);
	// A refused map is left unfinished: the caller ends the run with the refusal's message.
	if (!world->GenerationRefusal.IsEmpty())
		return false;
	if (roomChange)
	{
		CurLoc.Room = NPoint(record.startRoomX, record.startRoomY);
		NextLoc.Room = CurLoc.Room;
	}
	world->CurrentDetails = record;
	world->BGMusic = record.music[PlanMusic_Main] + ".nm2";
	return true;
}

void WorldComponent::Generate(const LoadFlags& flags, bool planWithHints)
{
	TavrinWorld* world = World();
	if (world == nullptr)
		return;
	const uint32_t count = world->SessionDetails.Count;
	if (count == 0)
	{
		// A session the generator refused has said why already.
		if (world->GenerationRefusal.IsEmpty())
			NLogDevErrorf("no session map to generate; the map is left as it is.");
		return;
	}
	const ProcGenDetails& current = world->SessionDetails.Data[static_cast<uint32_t>(world->SessionMapIndex) % count];
	CurLoc.Map = current.mapName;
	NextLoc.Map = current.mapName;
	world->Reset();
	if (Host() != nullptr)
		Host()->LoadMap(NString(TextOf(CurLoc.Map)));

	ProcGenEditorHints hints;
	ProcGenEditorHints* useHints = nullptr;
	if (planWithHints)
	{
		hints.prefabX = flags.HintX;
		hints.prefabY = flags.HintY;
		hints.triesLeft = HintAttempts;
		hints.placed = false;
		hints.boardX = 0;
		hints.boardY = 0;
		useHints = &hints;
	}

	// Each hinted attempt plans the session again and generates the same map of it: the one the commit
	// asked for (the first map of a new session, or the map a quick start names).
	const int32_t mapIndex = world->SessionMapIndex;
	for (;;)
	{
		world->ResetForNewProcGen();
		if (useHints != nullptr)
		{
			world->SessionMapIndex = mapIndex;
			PlanSession(useHints);
			world->Reset();
			if (Host() != nullptr)
				Host()->LoadMap(NString(TextOf(CurLoc.Map)));
		}
		if (!GenerateOnce(useHints, flags.bRoomChange))
			return;
		if (useHints == nullptr)
			break;
		if (useHints->placed)
		{
			NLogf("Editor hint: prefab (%d, %d) placed in room (%d, %d), try %d", useHints->prefabX, useHints->prefabY,
			      useHints->boardX, useHints->boardY, HintAttempts + 1 - useHints->triesLeft);
			break;
		}
		if (--useHints->triesLeft <= 0)
		{
			NLogDevErrorf("Editor hint: prefab (%d, %d) was not placed in %d tries.", useHints->prefabX,
			              useHints->prefabY, HintAttempts);
			break;
		}
	}
	ApplyDestructionRecordsForCurrentMap();
}

void WorldComponent::PlanSession(ProcGenEditorHints* hints)
{
	TavrinWorld* world = World();
	if (world == nullptr || Host() == nullptr)
		return;
	const NMersenne* stream = Host()->GetGenerationStream();
	int32_t regenerations = 0;
	int32_t index = 0;
	PlannedSession = SessionOrigin();
	if (stream != nullptr)
		stream->GetInitializers(PlannedSession.Seed, regenerations, index);
	// Position (seed, 0, 0) is a stream nothing has drawn from yet: a reload seeds one again. Hints bend
	// the plan, and a reload has none.
	PlannedSession.bAtSeedStart = stream != nullptr && regenerations == 0 && index == 0 && hints == nullptr;
	PlannedSession.bCopyGenerator = Host()->UsesCopyGenerator();
	Host()->ProcGenSession(world->SessionDetails, nullptr, hints);
}

void WorldComponent::PlanSavedSession(const SavedMaking& saved)
{
	TavrinWorld* world = World();
	if (world == nullptr || Host() == nullptr)
		return;
	// The saved level was generated by the generator its run chose (the plain quick start's copy
	// generator, say), which need not be this process's.
	if (saved.bHasCopyGenerator)
		Host()->UseCopyGenerator(saved.bCopyGenerator);
	if (saved.bHasSessionFromSeed && !saved.bSessionFromSeed)
		NLogDevErrorf(
		    "the saved map \"%s\" is of a session not planned at the start of its stream (seed "
		    "0x%08x); planned again from that seed, the session may lay out another level than the saved one.",
		    TextOf(CurLoc.Map), MapStream.Seed);
	// The session was planned at the start of the saved seed's stream. The stream just built starts
	// from the session entity's seed, which a reroll waiting for this campaign selection has changed.
	if (NMersenne* stream = Host()->GetGenerationStream())
		*stream = NMersenne(MapStream.Seed);
	PlanSession(nullptr);
	// Short levels are the process's choice ("--short-levels"), given to every record of a plan.
	if (saved.bHasShortLevel)
		for (uint32_t i = 0; i < world->SessionDetails.Count; ++i)
			world->SessionDetails.Data[i].shortLevel = saved.bShortLevel;
}

void WorldComponent::RestoreSessionMapIndex()
{
	// Without a planned session there is no map to pick: a new session starts at its first map anyway.
	if (bHasSavedSessionMapIndex && World() != nullptr && World()->SessionDetails.Count > 0)
	{
		// From the session's first map to just past its last (a save made at the ending); anything else is
		// a damaged save, which would name a map the session does not hold.
		const int32_t count = static_cast<int32_t>(World()->SessionDetails.Count);
		if (SavedSessionMapIndex >= 0 && SavedSessionMapIndex <= count)
			World()->SessionMapIndex = SavedSessionMapIndex;
		else
			NLogDevErrorf("the saved session map index %d is not one of the session's %d maps; the session's index "
			              "is kept.",
			              SavedSessionMapIndex, count);
	}
	bHasSavedSessionMapIndex = false;
}

void WorldComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	const bool roomChange = bAddRoomChangeFlagToNextCommit;
	bAddRoomChangeFlagToNextCommit = false;
	const bool savedStream = bHasSavedMapStream;
	bHasSavedMapStream = false;
	const SavedMaking making = SavedMapMaking;
	SavedMapMaking = SavedMaking();
	const NUtilVector<RECT> spawned = SavedSpawnedRegions;
	SavedSpawnedRegions.clear();
	const bool campaignChanged = NextLoc.Campaign != CurLoc.Campaign;
	const bool mapChanged = campaignChanged || NextLoc.Map != CurLoc.Map;

	if (!mapChanged && NextLoc.Room == CurLoc.Room)
	{
		RestoreSessionMapIndex();
		CurLoc = NextLoc;
	}
	else
	{
		if (Game() != nullptr)
			Game()->ClearDynamicEntities();
		// After the saved counter was read: the reloaded room's creatures raise their locks again.
		ReleaseRoomEventLocks(*this);
		CurLoc = NextLoc;
		if (campaignChanged && Host() != nullptr)
			Host()->SelectCampaign(NString(TextOf(CurLoc.Campaign)));
		TavrinWorld* world = World();
		// The campaign selection has just built the session entities again from the save: planned again
		// as the run planned it, the session is the one saved (the session list held now may be another
		// run's, or none).
		const bool replay = savedStream && mapChanged && campaignChanged && world != nullptr && Host() != nullptr;
		if (replay)
			PlanSavedSession(making);
		RestoreSessionMapIndex();
		if (mapChanged && world != nullptr && world->SessionDetails.Count == 0)
			NLogDevErrorf("no session map to generate; the map is left as it is.");
		else if (mapChanged && world != nullptr)
		{
			const ProcGenDetails& current =
			    world->SessionDetails.Data[static_cast<uint32_t>(world->SessionMapIndex) % world->SessionDetails.Count];
			CurLoc.Map = current.mapName;
			NextLoc.Map = current.mapName;
			world->Reset();
			if (Host() != nullptr)
				Host()->LoadMap(NString(TextOf(CurLoc.Map)));
			world->ResetForNewProcGen();
			if (replay)
			{
				if (NMersenne* stream = Host()->GetGenerationStream())
					*stream = NMersenne(MapStream.Seed, MapStream.Regenerations, MapStream.Index);
				else
					NLogDevErrorf("the game has no generation stream; the saved map \"%s\" is generated anew.",
					              TextOf(CurLoc.Map));
			}
			if (GenerateOnce(nullptr, roomChange))
			{
				ApplyDestructionRecordsForCurrentMap();
				MarkRegionsSpawned(spawned);
			}
		}
		KeepRoomOnMap();
		if (Host() != nullptr)
			Host()->CompileRoom(CurLoc.Room, true);
	}

	if (Host() != nullptr && Host()->PlacePlayerAtCheckpoint(CurLoc.Checkpoint))
		NextLoc.Checkpoint = NHandle();
}

void WorldComponent::MarkRegionsSpawned(const NUtilVector<RECT>& spawned)
{
	TavrinWorld* world = World();
	if (world == nullptr)
		return;
	// The entities those regions spawned come back from the dynamic-entity records; spawned again they
	// would stand beside them.
	for (uint32_t s = 0; s < spawned.Count; ++s)
	{
		const RECT& rect = spawned.Data[s];
		for (uint32_t i = 0; i < world->GeneratedRegions.Count; ++i)
		{
			ScrollRegion& region = world->GeneratedRegions.Data[i];
			if (region.x0 == rect.left && region.y0 == rect.top && region.x1 == rect.right && region.y1 == rect.bottom)
				region.regionFlag = 1;
		}
	}
}

void WorldComponent::KeepRoomOnMap()
{
	const TavrinWorld* world = World();
	if (world == nullptr || world->HasRoom(CurLoc.Room, RoomSet_Primary))
		return;
	const NPoint start(world->CurrentDetails.startRoomX, world->CurrentDetails.startRoomY);
	NLogDevErrorf("the saved room (%d, %d) is not on the map \"%s\"; play resumes in its start room (%d, %d).",
	              CurLoc.Room.x, CurLoc.Room.y, TextOf(CurLoc.Map), start.x, start.y);
	CurLoc.Room = start;
	NextLoc.Room = start;
}

void WorldComponent::RecordDestructionForCurrentMap(int roomX, int roomY, int tileX, int tileY)
{
	DestRec[CurLoc.Map][roomX][roomY][tileX][tileY] = true;
}

void WorldComponent::ApplyDestructionRecordsForCurrentMap()
{
	TavrinWorld* world = World();
	auto* rooms = DestRec(CurLoc.Map);
	if (world == nullptr || rooms == nullptr)
		return;
	for (NUtilMapIter wx(*rooms); wx.IsValid(); wx.next())
		for (NUtilMapIter wy(wx.GetValue()); wy.IsValid(); wy.next())
			for (NUtilMapIter rx(wy.GetValue()); rx.IsValid(); rx.next())
				for (NUtilMapIter ry(rx.GetValue()); ry.IsValid(); ry.next())
					world->ApplyDestructionRecord(wx.GetKey(), wy.GetKey(), rx.GetKey(), ry.GetKey());
}

void WorldComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
	NHashedString name;
	if (DoEZLoad(block, Key(0), name))
		NextLoc.Campaign = name;
	if (DoEZLoad(block, Key(1), name))
		NextLoc.Map = name;
	int value = 0;
	if (DoEZLoad(block, Key(2), value))
		NextLoc.Room.x = value;
	if (DoEZLoad(block, Key(3), value))
		NextLoc.Room.y = value;
	NHandle checkpoint;
	if (DoEZLoad(block, Key(4), checkpoint))
		NextLoc.Checkpoint = checkpoint;
	bool flag = false;
	if (DoEZLoad(block, Key(5), flag))
		bAddRoomChangeFlagToNextCommit = flag;
	// The session's map the save was made in: without it a load regenerates whichever map the session is
	// at now, under the saved map's name.
	if (DoEZLoad(block, Key(6), value))
	{
		SavedSessionMapIndex = value;
		bHasSavedSessionMapIndex = true;
	}
	// The stream position counts only whole, and so does each of its keys: a part of it, or a text that
	// is not a number of its key's range, would generate some other map. The seed is saved in an int's
	// bits; a damaged count would replay the stream for hours; an index past the state means nothing.
	const WholeKey streamKeys[] = {
	    {"seed", "is", INT32_MIN, INT32_MAX},
	    {"regenerations", "are", 0, NRNGComponent::MaxSavedSets},
	    {"index", "is", 0, NMersenne::StateSize - 1},
	};
	NString streamTexts[3];
	bool hasStreamKey[3];
	for (int k = 0; k < 3; ++k)
		hasStreamKey[k] = DoEZLoad(block, Key(7 + k), streamTexts[k]);
	if (hasStreamKey[0] || hasStreamKey[1] || hasStreamKey[2])
	{
		int32_t position[3] = {};
		bool whole = true;
		for (int k = 0; whole && k < 3; ++k)
			whole = ReadWholeKey(hasStreamKey[k] ? &streamTexts[k] : nullptr, streamKeys[k], "the saved map stream",
			                     "the map is generated anew", position[k]);
		if (whole)
		{
			MapStream.Seed = static_cast<uint32_t>(position[0]);
			MapStream.Regenerations = position[1];
			MapStream.Index = position[2];
			bHasMapStream = true;
			bHasSavedMapStream = true;
		}
	}

	// A rectangle without four whole sides names no region, and the region it stood for spawns again: the
	// line says which child it was.
	uint32_t rectangles = 0;
	for (uint32_t i = 0; i < block.Children.Count; ++i)
	{
		const NDefFileNode& spawned = block.Children.Data[i];
		if (spawned.Name != SpawnedRegionName())
			continue;
		char owner[48];
		std::snprintf(owner, sizeof(owner), "the saved spawned region %u", static_cast<unsigned>(++rectangles));
		RECT rect;
		int32_t* const sides[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
		bool whole = true;
		for (int k = 0; whole && k < 4; ++k)
		{
			NString text;
			const bool has = DoEZLoad(spawned, RectKey(k), text);
			whole = ReadWholeKey(has ? &text : nullptr, WholeKey{TextOf(RectKey(k)), "is", INT32_MIN, INT32_MAX}, owner,
			                     "the rectangle marks no region spawned", *sides[k]);
		}
		if (whole)
			SavedSpawnedRegions.push(rect);
	}

	// How the saved map came to be; read whatever the position's state, used only with a sound one.
	bool making = false;
	if (DoEZLoad(block, MakingKey(0), making))
	{
		SavedMapMaking.bHasCopyGenerator = true;
		SavedMapMaking.bCopyGenerator = making;
	}
	if (DoEZLoad(block, MakingKey(1), making))
	{
		SavedMapMaking.bHasShortLevel = true;
		SavedMapMaking.bShortLevel = making;
	}
	if (DoEZLoad(block, MakingKey(2), making))
	{
		SavedMapMaking.bHasSessionFromSeed = true;
		SavedMapMaking.bSessionFromSeed = making;
	}

	for (uint32_t i = 0; i < block.Children.Count; ++i)
	{
		const NDefFileNode& dest = block.Children.Data[i];
		if (dest.Name != DestRecName())
			continue;
		for (uint32_t im = 0; im < dest.Children.Count; ++im)
		{
			const NDefFileNode& m = dest.Children.Data[im];
			for (uint32_t ia = 0; ia < m.Children.Count; ++ia)
			{
				const NDefFileNode& a = m.Children.Data[ia];
				for (uint32_t ib = 0; ib < a.Children.Count; ++ib)
				{
					const NDefFileNode& b = a.Children.Data[ib];
					for (uint32_t ic = 0; ic < b.Children.Count; ++ic)
					{
						const NDefFileNode& c = b.Children.Data[ic];
						for (uint32_t id = 0; id < c.Children.Count; ++id)
							DestRec[m.Name][NumberAfterPrefix(a.Name)][NumberAfterPrefix(b.Name)]
							       [NumberAfterPrefix(c.Name)][NumberAfterPrefix(c.Children.Data[id].Name)] = true;
					}
				}
			}
		}
	}
}

NHashedString WorldComponent::GetSerialDataTag()
{
	static const NHashedString tag("World", false);
	return tag;
}

void WorldComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, Key(0), NextLoc.Campaign);
	DoEZSave(block, Key(1), NextLoc.Map);
	DoEZSave(block, Key(2), static_cast<int>(NextLoc.Room.x));
	DoEZSave(block, Key(3), static_cast<int>(NextLoc.Room.y));
	DoEZSave(block, Key(4), NextLoc.Checkpoint);
	DoEZSave(block, Key(5), bAddRoomChangeFlagToNextCommit);
	if (const TavrinWorld* world = World())
		DoEZSave(block, Key(6), static_cast<int>(world->SessionMapIndex));
	if (bHasMapStream)
	{
		// The seed in the int's bits: a seed with the top bit set reads negative and back the same.
		DoEZSave(block, Key(7), static_cast<int>(MapStream.Seed));
		DoEZSave(block, Key(8), static_cast<int>(MapStream.Regenerations));
		DoEZSave(block, Key(9), static_cast<int>(MapStream.Index));
		DoEZSave(block, MakingKey(0), bMapCopyGenerator);
		DoEZSave(block, MakingKey(1), bMapShortLevel);
		DoEZSave(block, MakingKey(2), bMapSessionFromSeed);
	}
	if (const TavrinWorld* world = World())
		for (uint32_t i = 0; i < world->GeneratedRegions.Count; ++i)
		{
			const ScrollRegion& region = world->GeneratedRegions.Data[i];
			if (region.regionFlag == 0)
				continue;
			NDefFileNode node;
			node.Name = SpawnedRegionName();
			const int32_t sides[] = {region.x0, region.y0, region.x1, region.y1};
			for (int k = 0; k < 4; ++k)
				DoEZSave(node, RectKey(k), static_cast<int>(sides[k]));
			block.AddChild(node);
		}

	static const NHashedString destKey("Dest", false);
	for (NUtilMapIter m(DestRec); m.IsValid(); m.next())
		for (NUtilMapIter wx(m.GetValue()); wx.IsValid(); wx.next())
			for (NUtilMapIter wy(wx.GetValue()); wy.IsValid(); wy.next())
				for (NUtilMapIter rx(wy.GetValue()); rx.IsValid(); rx.next())
					for (NUtilMapIter ry(rx.GetValue()); ry.IsValid(); ry.next())
					{
						NDefFileNode& node = block.GetChildForOutput(DestRecName())
						                         .GetChildForOutput(NHashedString(TextOf(m.GetKey()), false))
						                         .GetChildForOutput(NumberedName("wx_", wx.GetKey()))
						                         .GetChildForOutput(NumberedName("wy_", wy.GetKey()))
						                         .GetChildForOutput(NumberedName("rx_", rx.GetKey()))
						                         .GetChildForOutput(NumberedName("ry_", ry.GetKey()));
						node.SetKeyValue(destKey, "true");
					}
}
