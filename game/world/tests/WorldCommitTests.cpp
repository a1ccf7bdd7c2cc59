// The map commit of the world component, its save block, the dynamic entity records and the tile
// world's destruction, crumbling and revival, over recording steps and a fake clock.
#include "entity/NSerialResource.h"
#include "core/NEntity.h"
#include "player/EventLockComponent.h"
#include "player/PlayerRoomHooks.h"
#include "world/DynEntRecComponent.h"
#include "world/TeleportHelperComponent.h"
#include "world/TavrinWorld.h"
#include "world/TavrinWorldHooks.h"
#include "world/WorldComponent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> gCalls;
TavrinWorld* gWorld = nullptr;
WorldComponent* gComponent = nullptr;
float gTime = 0.0f;
int gRebuilds = 0;
std::vector<std::pair<NVec2, int>> gBlocks;
int gHintPlacedAt = -1; // the attempt (1-based) whose generation places the hinted prefab; -1 never
int gAttempts = 0;

TavrinWorld* GetWorld()
{
	return gWorld;
}
WorldComponent* GetComponent()
{
	return gComponent;
}
float GetTime()
{
	return gTime;
}
void Rebuild()
{
	++gRebuilds;
}
void Block(const NVec2& p, uint8_t type)
{
	gBlocks.emplace_back(p, type);
}
void Clear()
{
	gCalls.push_back("Clear");
}
void Select(const NString& c)
{
	gCalls.push_back(std::string("SelectCampaign ") + c.getString());
}
bool Load(const NString& m)
{
	gCalls.push_back(std::string("LoadMap ") + m.getString());
	return true;
}
void Session(NUtilVector<ProcGenDetails>& session, ProcGenStats*, ProcGenEditorHints* hints)
{
	gCalls.push_back(hints != nullptr ? "ProcGenSession hints" : "ProcGenSession");
	session.clear();
	for (const char* name : {"City", "Wilderness"})
	{
		ProcGenDetails d;
		d.MapName = NHashedString(name, false);
		d.TuneName = NString(name);
		d.StartRoomX = 2;
		d.StartRoomY = 1;
		session.push(d);
	}
}
void Map(ProcGenDetails& record, ProcGenStats*, ProcGenEditorHints* hints)
{
	gCalls.push_back(std::string("ProcGenMap ") + record.MapName.getString());
	++gAttempts;
	if (hints != nullptr && gAttempts == gHintPlacedAt)
	{
		hints->placed = true;
		record.StartRoomX = 5;
	}
	// A generated map: rooms (0..2, 0..1) of empty tiles.
	for (int x = 0; x < 3; ++x)
		for (int y = 0; y < 2; ++y)
			gWorld->Rooms[x][y];
}
bool Compile(NPoint room, bool early)
{
	gCalls.push_back("CompileRoom " + std::to_string(room.x) + "," + std::to_string(room.y) + (early ? " early" : ""));
	return true;
}

class WorldCommitTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		gCalls.clear();
		gBlocks.clear();
		gTime = 0.0f;
		gRebuilds = 0;
		gAttempts = 0;
		gHintPlacedAt = -1;
		gWorld = &World;
		gComponent = &Component;
		TavrinWorldHooks::GetWorld = GetWorld;
		TavrinWorldHooks::GetWorldComponent = GetComponent;
		TavrinWorldHooks::GetGameTime = GetTime;
		TavrinWorldHooks::RebuildBackgroundLayer = Rebuild;
		TavrinWorldHooks::OnBlockDestroyed = Block;
		WorldComponent::Steps = WorldCommitSteps{Clear, Select, Load, Session, Map, Compile, nullptr};
	}
	void TearDown() override
	{
		WorldComponent::Steps = WorldCommitSteps();
		TavrinWorldHooks::GetWorld = nullptr;
		TavrinWorldHooks::GetWorldComponent = nullptr;
		TavrinWorldHooks::GetGameTime = nullptr;
		TavrinWorldHooks::RebuildBackgroundLayer = nullptr;
		TavrinWorldHooks::OnBlockDestroyed = nullptr;
		gWorld = nullptr;
		gComponent = nullptr;
		NSerialResource::DestroyInstance();
	}

	// A palette whose cell (u, 0) has type u, for u up to 15, and room (0, 0) of empty tiles.
	void MakeTileRoom()
	{
		PerPaletteDatum datum;
		datum.CollisionRows = 1;
		datum.CollisionColumns = 16;
		datum.CollisionGrid = new uint8_t[16]();
		for (int u = 0; u < 16; ++u)
			datum.CollisionGrid[u] = static_cast<uint8_t>(u);
		World.Palettes.push(datum);
		for (int x = -1; x <= 1; ++x)
			for (auto& layer : World.Rooms[x][0].Tiles)
				for (auto& column : layer)
					for (TavrinTile& tile : column)
						tile = TavrinWorld::EmptyTile;
		World.CurrentRect = RECT{0, 0, 1, 1};
	}
	void Put(int rx, int cx, int cy, int type) { World.Rooms[rx][0].Tiles[1][cx][cy] = TavrinTile{type, 0, 0, 0, 7}; }
	const TavrinTile& At(int rx, int cx, int cy) { return World.Rooms[rx][0].Tiles[1][cx][cy]; }
	std::vector<std::pair<int, int>> Destroyed()
	{
		std::vector<std::pair<int, int>> cells;
		for (uint32_t i = 0; i < World.DestroyedTiles.Count; ++i)
			cells.emplace_back(World.DestroyedTiles.Data[i].CellX, World.DestroyedTiles.Data[i].CellY);
		return cells;
	}

	TavrinWorld World;
	WorldComponent Component{EEnforcement_None};
};

LoadFlags Flags(bool early = false, bool roomChange = false, bool newSession = false)
{
	LoadFlags f;
	f.bEarlyBuild = early;
	f.bRoomChange = roomChange;
	f.bNewSession = newSession;
	return f;
}

TEST_F(WorldCommitTest, QuickStartSelectsPlansGeneratesAndCompilesTheStartRoom)
{
	Component.NextLoc.Campaign = NHashedString("XP_Tavrin Prefabs.xdd", false);
	Component.NextLoc.Map = NHashedString("Wilderness", false);
	EXPECT_TRUE(Component.CommitPending("QuickStart", Flags(true, true, true)));
	const std::vector<std::string> want = {"Clear",           "SelectCampaign XP_Tavrin Prefabs.xdd",
	                                       "ProcGenSession",  "LoadMap City",
	                                       "ProcGenMap City", "CompileRoom 2,1 early"};
	EXPECT_EQ(gCalls, want);
	// The session's current map is generated whatever map was asked for.
	EXPECT_EQ(Component.CurLoc.Map, NHashedString("City", false));
	EXPECT_EQ(Component.NextLoc.Map, NHashedString("City", false));
	EXPECT_EQ(Component.NextLoc.Room, NPoint(2, 1));
	EXPECT_STREQ(World.BGMusic.getString(), "City.nm2");
}

TEST_F(WorldCommitTest, CasesByWhatChanged)
{
	Component.NextLoc.Campaign = NHashedString("XP", false);
	Component.CommitPending("QuickStart", Flags(false, false, true));

	// Unchanged, no flags: nothing happens, the checkpoint is taken.
	gCalls.clear();
	Component.NextLoc.Checkpoint = NHandle(1234);
	EXPECT_FALSE(Component.CommitPending("x", Flags()));
	EXPECT_TRUE(gCalls.empty());
	EXPECT_EQ(Component.CurLoc.Checkpoint, NHandle(1234));

	// Unchanged with a new session only: planned and generated, not compiled.
	gCalls.clear();
	EXPECT_FALSE(Component.CommitPending("x", Flags(false, false, true)));
	EXPECT_EQ(gCalls, (std::vector<std::string>{"ProcGenSession", "LoadMap City", "ProcGenMap City"}));

	// Regenerate: destroyed, generated, compiled.
	gCalls.clear();
	LoadFlags regen;
	regen.bRegenerate = true;
	EXPECT_TRUE(Component.CommitPending("x", regen));
	EXPECT_EQ(gCalls, (std::vector<std::string>{"Clear", "LoadMap City", "ProcGenMap City", "CompileRoom 0,0"}));

	// Another room: destroyed and compiled with the early flag, no generation.
	gCalls.clear();
	Component.NextLoc.Room = NPoint(1, 0);
	EXPECT_TRUE(Component.CommitPending("Transition", Flags(true)));
	EXPECT_EQ(gCalls, (std::vector<std::string>{"Clear", "CompileRoom 1,0 early"}));
}

TEST_F(WorldCommitTest, HintsTakeTenAttemptsUnlessPlaced)
{
	for (int placedAt : {-1, 1, 4})
	{
		SetUp();
		gHintPlacedAt = placedAt;
		Component.Clear();
		Component.NextLoc.Campaign = NHashedString("XP", false);
		LoadFlags f = Flags(false, true, true);
		f.bUseHints = true;
		Component.CommitPending("QuickStart", f);
		int sessions = 0;
		for (const std::string& c : gCalls)
			sessions += c == "ProcGenSession hints";
		const int want = placedAt < 0 ? 10 : placedAt;
		EXPECT_EQ(gAttempts, want) << placedAt;
		EXPECT_EQ(sessions, want) << placedAt;
		if (placedAt > 0)
		{
			EXPECT_EQ(Component.CurLoc.Room.x, 5);
		}
	}
}

TEST_F(WorldCommitTest, AnEmptySessionIsRefusedAndTheRoomStillCompiles)
{
	WorldComponent::Steps.ProcGenSession = nullptr;
	Component.NextLoc.Campaign = NHashedString("XP", false);
	EXPECT_TRUE(Component.CommitPending("CharSelMenu", Flags()));
	EXPECT_EQ(gCalls, (std::vector<std::string>{"Clear", "SelectCampaign XP", "CompileRoom 0,0"}));
}

TEST_F(WorldCommitTest, PostLoadConsumesTheFlagAndCompilesEarly)
{
	Component.NextLoc.Campaign = NHashedString("XP", false);
	Component.CommitPending("QuickStart", Flags(false, false, true));
	gCalls.clear();
	Component.bAddRoomChangeFlagToNextCommit = true;
	Component.PostLoad(NHandle(), false);
	EXPECT_FALSE(Component.bAddRoomChangeFlagToNextCommit);
	EXPECT_TRUE(gCalls.empty());

	Component.NextLoc.Room = NPoint(1, 1);
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(gCalls, (std::vector<std::string>{"Clear", "CompileRoom 1,1 early"}));

	// Another map with the flag: one generation, at the start room.
	gCalls.clear();
	Component.NextLoc.Map = NHashedString("Wilderness", false);
	Component.bAddRoomChangeFlagToNextCommit = true;
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(gCalls, (std::vector<std::string>{"Clear", "LoadMap City", "ProcGenMap City", "CompileRoom 2,1 early"}));
}

TEST_F(WorldCommitTest, ASavedRoomOffTheMapResumesAtItsStartRoom)
{
	// City's generated rooms are (0..2, 0..1), its start room (2, 1).
	Component.NextLoc.Campaign = NHashedString("XP", false);
	Component.CommitPending("QuickStart", Flags(false, false, true));
	const int32_t most = std::numeric_limits<int32_t>::max();
	const int32_t least = std::numeric_limits<int32_t>::min();
	for (const NPoint room : {NPoint(most, 0), NPoint(0, most), NPoint(least, least), NPoint(3, 0), NPoint(-1, 1)})
	{
		const std::string what = std::to_string(room.x) + "," + std::to_string(room.y);
		Component.NextLoc.Room = room;
		gCalls.clear();
		testsupport::NLogCapture log;
		Component.PostLoad(NHandle(), true);
		EXPECT_EQ(Component.CurLoc.Room, NPoint(2, 1)) << what;
		EXPECT_EQ(Component.NextLoc.Room, NPoint(2, 1)) << what;
		EXPECT_EQ(gCalls, (std::vector<std::string>{"Clear", "CompileRoom 2,1 early"})) << what;
		EXPECT_NE(log.Text().find("Dev Error: the saved room (" + std::to_string(room.x) + ", " +
		                          std::to_string(room.y) + ") is not on the map \"City\""),
		          std::string::npos)
		    << log.Text();
		// Back to another room, so the next case is a change again.
		Component.NextLoc.Room = NPoint(0, 0);
		Component.PostLoad(NHandle(), true);
	}
	// A room the map holds is kept, without a line.
	testsupport::NLogCapture log;
	Component.NextLoc.Room = NPoint(1, 1);
	gCalls.clear();
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(Component.CurLoc.Room, NPoint(1, 1));
	EXPECT_EQ(gCalls, (std::vector<std::string>{"Clear", "CompileRoom 1,1 early"}));
	EXPECT_EQ(log.Text().find("Dev Error"), std::string::npos) << log.Text();
}

bool gHasPlayer = false;
std::vector<NHandle> gArrivals;
bool Arrive(NHandle checkpoint)
{
	if (!gHasPlayer)
		return false;
	gArrivals.push_back(checkpoint);
	return true;
}

TEST_F(WorldCommitTest, CheckpointArrivalNeedsAPlayer)
{
	WorldComponent::Steps.ArriveAtCheckpoint = Arrive;
	gArrivals.clear();
	gHasPlayer = false;
	Component.NextLoc.Checkpoint = NHandle(77);
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(Component.NextLoc.Checkpoint, NHandle(77));
	gHasPlayer = true;
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(Component.NextLoc.Checkpoint, NHandle());
	ASSERT_EQ(gArrivals.size(), 1u);
	EXPECT_EQ(gArrivals[0], NHandle(77));
}

TEST_F(WorldCommitTest, SaveBlockRoundTripAndMergingReads)
{
	Component.NextLoc.Campaign = NHashedString("XP_Tavrin Prefabs.xdd", false);
	Component.NextLoc.Map = NHashedString("City", false);
	Component.NextLoc.Room = NPoint(-3, 4);
	Component.bAddRoomChangeFlagToNextCommit = true;
	Component.CurLoc.Map = NHashedString("City", false);
	Component.RecordDestructionForCurrentMap(-1, 0, 4, 6);
	Component.RecordDestructionForCurrentMap(0, 2, 30, 24);
	Component.CurLoc.Map = NHashedString("Wilderness", false);
	Component.RecordDestructionForCurrentMap(0, 0, 0, 0);

	NDefFileNode block;
	NUtilVector<NString> strings;
	Component.CollateSerialData(block, strings);
	const NDefFileNode& ez = block.GetChildByName(NHashedString("EZNode", false));
	EXPECT_STREQ(ez.GetKeyValue(NHashedString("NextLoc.Room.x", false)).getString(), "-3");
	EXPECT_STREQ(ez.GetKeyValue(NHashedString("NextLoc.Checkpoint", false)).getString(), "ffffffff");
	EXPECT_STREQ(ez.GetKeyValue(NHashedString("bAddRoomChangeFlagToNextCommit", false)).getString(), "true");
	const NDefFileNode& ry = block.GetChildByName(NHashedString("DestRec", false))
	                             .GetChildByName(NHashedString("City", false))
	                             .GetChildByName(NHashedString("wx_-1", false))
	                             .GetChildByName(NHashedString("wy_0", false))
	                             .GetChildByName(NHashedString("rx_4", false))
	                             .GetChildByName(NHashedString("ry_6", false));
	EXPECT_STREQ(ry.GetKeyValue(NHashedString("Dest", false)).getString(), "true");

	WorldComponent loaded(EEnforcement_None);
	loaded.ApplyDefinitionData(block, strings, true);
	loaded.ApplyDefinitionData(block, strings, true);
	EXPECT_EQ(loaded.NextLoc.Campaign, Component.NextLoc.Campaign);
	EXPECT_EQ(loaded.NextLoc.Room, NPoint(-3, 4));
	EXPECT_TRUE(loaded.bAddRoomChangeFlagToNextCommit);
	NDefFileNode again;
	loaded.CollateSerialData(again, strings);
	NDefFileNode first;
	Component.CollateSerialData(first, strings);
	// Same tree twice: reading twice duplicated nothing.
	ASSERT_EQ(again.Children.Count, first.Children.Count);
	EXPECT_EQ(loaded.DestRec(NHashedString("City", false))->Count, 2);

	// A block without DestRec keeps the records.
	NDefFileNode bare;
	loaded.ApplyDefinitionData(bare, strings, true);
	EXPECT_TRUE(loaded.DestRec.exists(NHashedString("Wilderness", false)));
}

TEST_F(WorldCommitTest, GenerationReplaysOnlyTheCurrentMapsRecords)
{
	Component.CurLoc.Map = NHashedString("City", false);
	Component.RecordDestructionForCurrentMap(1, 0, 3, 5);
	Component.CurLoc.Map = NHashedString("Wilderness", false);
	Component.RecordDestructionForCurrentMap(2, 0, 3, 5);
	Component.NextLoc.Campaign = NHashedString("XP", false);
	Component.CommitPending("QuickStart", Flags(false, false, true));
	EXPECT_EQ(World.Rooms[1][0].Tiles[1][3][5].Source, TileSource_None);
	EXPECT_EQ(World.Rooms[2][0].Tiles[1][3][5].Source, 0);
	// A record outside its room is ignored.
	World.ApplyDestructionRecord(0, 0, 32, 0);
	World.ApplyDestructionRecord(0, 0, 0, -1);
}

TEST_F(WorldCommitTest, DestroyByRectangleAndRadius)
{
	MakeTileRoom();
	// Rooms beside: the region is room (0, 0) alone; away from its edges a zero rectangle at (100, 60)
	// tests block (12, 6).
	for (int x = 12; x <= 13; ++x)
		for (int y = 6; y <= 7; ++y)
			Put(0, x, y, TT_Soft);
	Put(0, 14, 6, TT_Hard);
	World.Destroy(NVec2(100, 60), NVec2(0, 0), false);
	EXPECT_EQ(Destroyed(), (std::vector<std::pair<int, int>>{{12, 6}, {12, 7}, {13, 6}, {13, 7}}));
	ASSERT_EQ(gBlocks.size(), 1u);
	EXPECT_EQ(gBlocks[0].first.x, 104.0f);
	EXPECT_EQ(gBlocks[0].first.y, 56.0f);
	World.DestroyedTiles.clear();
	World.Destroy(NVec2(116, 52), NVec2(0, 0), false);
	EXPECT_TRUE(Destroyed().empty());
	World.Destroy(NVec2(116, 52), NVec2(0, 0), true);
	EXPECT_EQ(Destroyed(), (std::vector<std::pair<int, int>>{{14, 6}}));

	// Update empties the tiles (sub-palette kept), records them, rebuilds once.
	World.Update(0.0f);
	EXPECT_EQ(At(0, 14, 6), (TavrinTile{-1, -1, TileSource_None, 0, 7}));
	EXPECT_TRUE(Component.DestRec(gNullStr) != nullptr);
	EXPECT_EQ(gRebuilds, 1);

	// Not finite: nothing; a radius at the left edge reaches the block beyond.
	World.Destroy(NVec2(8, 8), std::numeric_limits<float>::quiet_NaN(), true);
	World.Destroy(NVec2(8, 8), std::numeric_limits<float>::infinity(), true);
	World.Destroy(NVec2(8, 8), NVec2(std::numeric_limits<float>::infinity(), 0), true);
	EXPECT_TRUE(Destroyed().empty());
	// A radius at the region's top-left corner: the block beyond the left edge, the block above (a cell
	// above the region reads row 0 of the room below) and, through each of them, the diagonal block,
	// examined twice (the last inserted first).
	Put(-1, 30, 0, TT_Soft);
	Put(0, 0, 0, TT_Soft);
	gBlocks.clear();
	World.Destroy(NVec2(8, 8), 1.0f, false);
	EXPECT_EQ(Destroyed(), (std::vector<std::pair<int, int>>{
	                           {0, 0}, {0, -2}, {0, -1}, {-2, -2}, {-2, -1}, {-2, 0}, {-2, -2}, {-2, -1}}));
	EXPECT_EQ(gBlocks.size(), 5u);
	World.DestroyedTiles.clear();
	// A radius far beyond the rooms scans no further than a room past the region.
	World.Destroy(NVec2(8, 8), 1.0e30f, false);
	for (const auto& c : Destroyed())
	{
		EXPECT_GE(c.first, -32);
		EXPECT_LE(c.first, 63);
	}
}

TEST_F(WorldCommitTest, CrumbleStepsVanishesAndComesBack)
{
	MakeTileRoom();
	ScrollRegion region;
	region.ReviveDelay = 12.0f;
	Put(0, 4, 10, TT_Crumbling);
	Put(-1, 28, 10, TT_Crumbling);
	gTime = 1.0f;
	World.Crumble(NVec2(36, 84), NVec2(0, 0));
	World.Crumble(NVec2(36, 84), NVec2(0, 0));
	ASSERT_EQ(World.CrumblingTiles.Count, 1u);
	// Cell -3 tests cells -4 and -3 (room to the left, columns 28 and 29).
	World.Crumble(NVec2(-20, 84), NVec2(0, 0));
	EXPECT_EQ(World.CrumblingTiles.Count, 2u);
	EXPECT_EQ(World.CrumblingTiles.Data[1].CellX, -4);

	const int u = At(0, 4, 10).CellU;
	for (int step = 1; step <= 3; ++step)
	{
		gTime += 0.126f;
		World.Update(0.0f);
		EXPECT_EQ(At(0, 4, 10).CellU, u + step);
	}
	gTime += 0.1f;
	World.Update(0.0f);
	EXPECT_EQ(At(0, 4, 10).CellU, u + 3);
	gTime += 0.03f;
	World.Update(0.0f);
	EXPECT_EQ(At(0, 4, 10).Source, TileSource_None);
	ASSERT_EQ(World.RevivingTiles.Count, 1u);
	// The tile left of the region waits.
	EXPECT_EQ(World.CrumblingTiles.Count, 1u);

	// No region, no revival; with the region, back after its delay.
	gTime += 13.0f;
	World.Update(0.0f);
	EXPECT_EQ(World.RevivingTiles.Count, 1u);
	World.CurrentRegion = &region;
	World.Update(0.0f);
	EXPECT_EQ(At(0, 4, 10), (TavrinTile{TT_Crumbling, 0, 0, 0, 7}));

	// A crumbling tile whose room is gone is dropped.
	World.CurrentRect = RECT{-1, 0, 1, 1};
	World.Rooms.remove(-1);
	World.Update(0.0f);
	EXPECT_EQ(World.CrumblingTiles.Count, 0u);
	World.CurrentRegion = nullptr;
}

TEST(DynEntRecords, AddGatherSaveAndLoad)
{
	DynEntRecComponent rec(EEnforcement_None);
	const NHashedString xp("XP", false), city("City", false), other("Other", false);
	DynEntRecord a;
	a.DefFiles.push(NHashedString("Crate.ndd", false));
	a.GUID = 0x80010000u;
	DynEntRecord dup = a;
	dup.DefFiles.clear();
	rec.AddDynEntRecordForRoom(xp, city, NPoint(3, 5), a);
	rec.AddDynEntRecordForRoom(xp, city, NPoint(3, 5), dup);
	rec.AddDynEntRecordForRoom(xp, city, NPoint(4, 5), dup);

	NUtilMap<NPoint, unsigned int> cells;
	cells[a.GUID] = NPoint(1, 1);
	NUtilVector<DynEntRecord> out;
	out.push(DynEntRecord());
	rec.GatherDynamicEntitiesForSpawning(xp, city, NPoint(3, 5), cells, out);
	ASSERT_EQ(out.Count, 2u);
	EXPECT_EQ(out.Data[1].DefFiles.Count, 1u);
	EXPECT_EQ(*cells(a.GUID), NPoint(6, 10));
	rec.GatherDynamicEntitiesForSpawning(xp, city, NPoint(3, 5), cells, out);
	EXPECT_EQ(out.Count, 2u);

	// Save-only records written once; empty rooms and maps unwritten.
	DynEntRecord once;
	once.GUID = 0x1f;
	once.SaveOnly = true;
	once.DefFiles.push(NHashedString("A.ndd", false));
	rec.AddDynEntRecordForRoom(xp, other, NPoint(-2, 0), once);
	NDefFileNode block;
	NUtilVector<NString> strings;
	rec.CollateSerialData(block, strings);
	ASSERT_EQ(block.Children.Count, 1u);
	const NDefFileNode& campaign = block.Children.Data[0];
	ASSERT_EQ(campaign.Children.Count, 2u);
	bool sawSaveOnly = false;
	for (uint32_t m = 0; m < campaign.Children.Count; ++m)
	{
		const NDefFileNode& room = campaign.Children.Data[m].GetChildByName(NHashedString("Room", false));
		ASSERT_EQ(campaign.Children.Data[m].Children.Count, 1u);
		const NDefFileNode& ent = room.GetChildByName(NHashedString("DynEnt", false));
		if (std::string(ent.GetKeyValue(NHashedString("GUID", false)).getString()) == "0000001f")
		{
			sawSaveOnly = true;
			EXPECT_STREQ(room.GetKeyValue(NHashedString("X", false)).getString(), "-2");
		}
	}
	EXPECT_TRUE(sawSaveOnly);
	NDefFileNode second;
	rec.CollateSerialData(second, strings);
	ASSERT_EQ(second.Children.Count, 1u);
	EXPECT_EQ(second.Children.Data[0].Children.Count, 1u);

	// Loading keeps only GUIDs with a live package, and appends without a duplicate check.
	NSerialResource::GetInstance()->SetSerialData(0x80010000u, NSerialDataPackage(), gNullStr);
	DynEntRecComponent loaded(EEnforcement_None);
	loaded.ApplyDefinitionData(block, strings, true);
	loaded.ApplyDefinitionData(block, strings, true);
	NUtilVector<DynEntRecord> got;
	loaded.GatherDynamicEntitiesForSpawning(xp, city, NPoint(4, 5), cells, got);
	EXPECT_EQ(got.Count, 2u);
	got.clear();
	loaded.GatherDynamicEntitiesForSpawning(xp, other, NPoint(-2, 0), cells, got);
	EXPECT_EQ(got.Count, 0u);
	NSerialResource::DestroyInstance();
}

// The queries the world installs answer from the live world entity and tile world: the event lock on
// the world entity, the current map and room, the door links, the room bounds and the rooms' edges.
TEST_F(WorldCommitTest, InstalledQueriesAnswerFromTheLiveWorld)
{
	NEntity* owner = new NEntity(EEnforcement_None);
	WorldComponent* live = owner->AddComponent<WorldComponent>();
	EventLockComponent* lock = owner->AddComponent<EventLockComponent>();
	gComponent = live;
	live->CurLoc.Map = NHashedString("City", false);
	live->CurLoc.Room = NPoint(1, 0);
	World.Rooms[1][0].Edges[3].TransType = TransitionType_Cut;
	World.Rooms[2][0];
	DoorLink link;
	World.DoorLinks.push(link);
	World.CurrentRegionExtent[0] = 0.0f;
	World.CurrentRegionExtent[1] = 208.0f;
	World.CurrentRegionExtent[2] = -256.0f;
	World.CurrentRegionExtent[3] = 256.0f;
	WorldComponent::InstallWorldQueries();

	EXPECT_EQ(WorldComponent::CurrentRoom(), NPoint(1, 0)) << "the current room is the live component's";
	ASSERT_NE(TavrinWorldHooks::IsEventLocked, nullptr);
	EXPECT_FALSE(TavrinWorldHooks::IsEventLocked()) << "no lock counted";
	lock->SetLocked(true);
	EXPECT_TRUE(TavrinWorldHooks::IsEventLocked()) << "the world entity's lock counter is above 0";

	NString map;
	NPoint room;
	ASSERT_TRUE(TeleportHelperComponent::WorldLocationQuery(map, room));
	EXPECT_STREQ(map.getString(), "City");
	EXPECT_EQ(room, NPoint(1, 0));
	EXPECT_EQ(TeleportHelperComponent::DoorLinksQuery(), &World.DoorLinks) << "the map's door links";

	PlayerRoomContext context;
	ASSERT_TRUE(PlayerRoomHooks::GetContext(context));
	EXPECT_EQ(context.Cell, NPoint(1, 0));
	EXPECT_EQ(context.Left, -256.0f) << "the bounds of a two-cell room";
	EXPECT_EQ(context.Right, 256.0f);
	EXPECT_EQ(context.Bottom, 208.0f);
	EXPECT_TRUE(context.bLocked);
	EdgeTransition edge;
	EXPECT_TRUE(PlayerRoomHooks::GetRoomEdge(NPoint(1, 0), 3, edge));
	EXPECT_EQ(edge.TransType, TransitionType_Cut) << "the right edge's own record";
	EXPECT_TRUE(PlayerRoomHooks::GetRoomEdge(NPoint(2, 0), 0, edge));
	EXPECT_FALSE(PlayerRoomHooks::GetRoomEdge(NPoint(9, 9), 0, edge)) << "no room there";
	EXPECT_FALSE(PlayerRoomHooks::GetRoomEdge(NPoint(1, 0), 4, edge)) << "a room has four edges";
	EXPECT_FALSE(World.HasRoom(NPoint(9, 9), RoomSet_Primary)) << "asking adds no room";

	// Before any room is compiled the extents are zero: one cell.
	for (float& e : World.CurrentRegionExtent)
		e = 0.0f;
	ASSERT_TRUE(PlayerRoomHooks::GetContext(context));
	EXPECT_EQ(context.Right, 256.0f);
	EXPECT_EQ(context.Bottom, 208.0f);

	// Without a world component: room (0, 0), no location, no lock.
	gComponent = nullptr;
	EXPECT_EQ(WorldComponent::CurrentRoom(), NPoint(0, 0));
	EXPECT_FALSE(TeleportHelperComponent::WorldLocationQuery(map, room));
	EXPECT_FALSE(TavrinWorldHooks::IsEventLocked());
	EXPECT_FALSE(PlayerRoomHooks::GetContext(context));

	WorldComponent::RemoveWorldQueries();
	EXPECT_EQ(TavrinWorldHooks::IsEventLocked, nullptr);
	EXPECT_EQ(TeleportHelperComponent::WorldLocationQuery, nullptr);
	EXPECT_EQ(PlayerRoomHooks::GetContext, nullptr);
	delete owner;
}

} // namespace
