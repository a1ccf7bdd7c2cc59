// The map commit of the world component, its save block, the dynamic entity records and the tile
// world's destruction, crumbling and revival, over recording steps and a fake clock.
#include "entity/NSerialResource.h"
#include "core/NEntity.h"
#include "core/NMersenne.h"
#include "world/DynEntRecComponent.h"
#include "world/EventLockComponent.h"
#include "world/TavrinWorld.h"
#include "world/tests/FakeWorldOnlyHost.h"
#include "world/tests/RoomRecordsBlocks.h"
#include "world/WorldComponent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The game's fake for the commit: a session of City and Wilderness starting at room (2, 1), and maps of
// rooms (0..2, 0..1); the attempt HintPlacedAt (1-based; -1 never) places the hinted prefab.
class CommitFake : public FakeWorldOnlyHost
{
public:
	void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		FakeWorldOnlyHost::ProcGenSession(session, stats, hints);
		if (!bPlanSession)
			return;
		session.clear();
		for (const char* name : {"City", "Wilderness"})
		{
			ProcGenDetails d;
			d.mapName = NHashedString(name, false);
			d.music[PlanMusic_Main] = NString(name);
			d.startRoomX = 2;
			d.startRoomY = 1;
			session.push(d);
		}
	}
	void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		FakeWorldOnlyHost::ProcGenMap(record, stats, hints);
		++Attempts;
		if (hints != nullptr && Attempts == HintPlacedAt)
		{
			hints->placed = true;
			record.startRoomX = 5;
		}
		for (int x = 0; x < 3; ++x)
			for (int y = 0; y < 2; ++y)
				World->Rooms[x][y];
	}

	bool bPlanSession = true;
	int HintPlacedAt = -1;
	int Attempts = 0;
};

class WorldCommitTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Game.emplace();
		Game->World = &World;
		Game->Component = &Component;
	}
	void TearDown() override
	{
		Game.reset();
		NSerialResource::DestroyInstance();
	}
	// The commit's steps the game was asked for, in order.
	std::vector<std::string>& Calls() { return Game->Calls; }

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
	std::optional<CommitFake> Game;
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
	const std::vector<std::string> want = {"ClearDynamicEntities", "SelectCampaign XP_Tavrin Prefabs.xdd",
	                                       "ProcGenSession",       "LoadMap City",
	                                       "ProcGenMap City",      "CompileRoom 2,1 early"};
	EXPECT_EQ(Calls(), want);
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
	Calls().clear();
	Component.NextLoc.Checkpoint = NHandle(1234);
	EXPECT_FALSE(Component.CommitPending("x", Flags()));
	EXPECT_TRUE(Calls().empty());
	EXPECT_EQ(Component.CurLoc.Checkpoint, NHandle(1234));

	// Unchanged with a new session only: planned and generated, not compiled.
	Calls().clear();
	EXPECT_FALSE(Component.CommitPending("x", Flags(false, false, true)));
	EXPECT_EQ(Calls(), (std::vector<std::string>{"ProcGenSession", "LoadMap City", "ProcGenMap City"}));

	// Regenerate: destroyed, generated, compiled.
	Calls().clear();
	LoadFlags regen;
	regen.bRegenerate = true;
	EXPECT_TRUE(Component.CommitPending("x", regen));
	EXPECT_EQ(Calls(),
	          (std::vector<std::string>{"ClearDynamicEntities", "LoadMap City", "ProcGenMap City", "CompileRoom 0,0"}));

	// Another room: destroyed and compiled with the early flag, no generation.
	Calls().clear();
	Component.NextLoc.Room = NPoint(1, 0);
	EXPECT_TRUE(Component.CommitPending("Transition", Flags(true)));
	EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearDynamicEntities", "CompileRoom 1,0 early"}));
}

// A room change takes the room's creatures and the locks they held: every lock goes in one step, a count
// below 0 as well (it would swallow the lock of the next room's first creature), and the world is asked
// for a rebuild only when the room was held. A release of one lock at a time ends at 0 too, with the
// same rebuild, so only its cost tells it apart: the room change is timed in processor seconds, which a
// machine loaded past its cores leaves nearly as they are.
TEST_F(WorldCommitTest, ARoomChangeReleasesEveryLockInOneStep)
{
	// A room change here takes well under a millisecond, and a tenth of a second leaves the sanitizer
	// build and the 32-bit build's emulator their margin; the int's most released one lock at a time
	// takes more than a second in the native build and a quarter of a minute in the sanitizer build.
	constexpr double Bound = 0.1;
	NEntity* owner = new NEntity(EEnforcement_None);
	WorldComponent* live = owner->AddComponent<WorldComponent>();
	EventLockComponent* lock = owner->AddComponent<EventLockComponent>();
	Game->Component = live;
	live->NextLoc.Campaign = NHashedString("XP", false);
	live->CommitPending("QuickStart", Flags(false, false, true));
	const struct
	{
		const char* Name;
		int Counter;
		bool Rebuild;
	} cases[] = {
	    {"one lock", 1, true},  {"the int's most", std::numeric_limits<int>::max(), true},   {"none", 0, false},
	    {"below 0", -1, false}, {"the int's least", std::numeric_limits<int>::min(), false},
	};
	int x = 0;
	for (const auto& c : cases)
	{
		lock->LockCounter = c.Counter;
		World.RebuildRequested = false;
		x = (x + 1) % 3;
		live->NextLoc.Room = NPoint(x, 0);
		const std::clock_t start = std::clock();
		ASSERT_TRUE(live->CommitPending("Transition", Flags(true))) << c.Name;
		const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
		EXPECT_LT(seconds, Bound) << c.Name << ": processor seconds for the room change";
		EXPECT_EQ(lock->LockCounter, 0) << c.Name;
		EXPECT_EQ(World.RebuildRequested, c.Rebuild) << c.Name;
	}
	Game->Component = &Component;
	delete owner;
}

TEST_F(WorldCommitTest, HintsTakeTenAttemptsUnlessPlaced)
{
	for (int placedAt : {-1, 1, 4})
	{
		SetUp();
		Game->HintPlacedAt = placedAt;
		Component.Clear();
		Component.NextLoc.Campaign = NHashedString("XP", false);
		LoadFlags f = Flags(false, true, true);
		f.bUseHints = true;
		Component.CommitPending("QuickStart", f);
		int sessions = 0;
		for (const std::string& c : Calls())
			sessions += c == "ProcGenSession hints";
		const int want = placedAt < 0 ? 10 : placedAt;
		EXPECT_EQ(Game->Attempts, want) << placedAt;
		EXPECT_EQ(sessions, want) << placedAt;
		if (placedAt > 0)
		{
			EXPECT_EQ(Component.CurLoc.Room.x, 5);
		}
	}
}

// A session begun at its first map, then a hinted commit of its second (a quick start into the
// Wilderness with its prefab): every attempt plans the session again and generates the second map, and
// the run stands where the hint placed the prefab.
TEST_F(WorldCommitTest, HintsGenerateTheMapTheCommitAsksForAtEveryAttempt)
{
	Component.NextLoc.Campaign = NHashedString("XP", false);
	Component.CommitPending("QuickStart", Flags(true, true, true));
	ASSERT_EQ(Component.CurLoc.Map, NHashedString("City", false));
	Calls().clear();
	Game->Attempts = 0;
	Game->HintPlacedAt = 3;

	World.SessionMapIndex = 1;
	Component.NextLoc.Map = NHashedString("Wilderness", false);
	LoadFlags onward = Flags(true, true);
	onward.bForceReload = true;
	onward.bUseHints = true;
	EXPECT_TRUE(Component.CommitPending("QuickStart", onward));
	std::vector<std::string> want = {"ClearDynamicEntities", "LoadMap Wilderness"};
	for (int attempt = 0; attempt < 3; ++attempt)
		for (const char* call : {"ProcGenSession hints", "LoadMap Wilderness", "ProcGenMap Wilderness"})
			want.emplace_back(call);
	want.emplace_back("CompileRoom 5,1 early");
	EXPECT_EQ(Calls(), want);
	EXPECT_EQ(World.SessionMapIndex, 1) << "the session stays at its second map";
	EXPECT_EQ(Component.CurLoc.Map, NHashedString("Wilderness", false));
	EXPECT_EQ(Component.CurLoc.Room, NPoint(5, 1)) << "the room where the prefab was placed";
}

TEST_F(WorldCommitTest, AnEmptySessionIsRefusedAndTheRoomStillCompiles)
{
	Game->bPlanSession = false;
	Component.NextLoc.Campaign = NHashedString("XP", false);
	EXPECT_TRUE(Component.CommitPending("CharSelMenu", Flags()));
	EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearDynamicEntities", "SelectCampaign XP", "CompileRoom 0,0"}));
}

TEST_F(WorldCommitTest, PostLoadConsumesTheFlagAndCompilesEarly)
{
	Component.NextLoc.Campaign = NHashedString("XP", false);
	Component.CommitPending("QuickStart", Flags(false, false, true));
	Calls().clear();
	Component.bAddRoomChangeFlagToNextCommit = true;
	Component.PostLoad(NHandle(), false);
	EXPECT_FALSE(Component.bAddRoomChangeFlagToNextCommit);
	EXPECT_TRUE(Calls().empty());

	Component.NextLoc.Room = NPoint(1, 1);
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearDynamicEntities", "CompileRoom 1,1 early"}));

	// Another map with the flag: one generation, at the start room.
	Calls().clear();
	Component.NextLoc.Map = NHashedString("Wilderness", false);
	Component.bAddRoomChangeFlagToNextCommit = true;
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearDynamicEntities", "LoadMap City", "ProcGenMap City",
	                                             "CompileRoom 2,1 early"}));
}

// A save made in the session's second map (the Wilderness) and loaded where the session is at its first
// (a replay's program at the City): the saved session map index picks the map the load regenerates. A
// save without the index (an older one) regenerates the session's current map as before; an index the
// session of two maps cannot hold (negative, or past the ending's 2) is reported and left out; the
// index after the last map (the ending's save) wraps as the session's own does.
TEST_F(WorldCommitTest, TheSavedSessionMapIndexPicksTheMapALoadRegenerates)
{
	Component.NextLoc.Campaign = NHashedString("XP", false);
	Component.CommitPending("QuickStart", Flags(false, false, true));
	World.SessionMapIndex = 1;
	Component.NextLoc.Map = NHashedString("Wilderness", false);
	NDefFileNode saved;
	NUtilVector<NString> strings;
	Component.CollateSerialData(saved, strings);
	EXPECT_STREQ(saved.GetChildByName(NHashedString("EZNode", false))
	                 .GetKeyValue(NHashedString("SessionMapIndex", false))
	                 .getString(),
	             "1");

	const struct
	{
		const char* what;
		const char* index; // nullptr: the key is missing
		const char* map;   // the map generated
		int32_t after;     // the session's index after the load
		const char* error; // the reported index, or nullptr
	} cases[] = {
	    {"the index saved", "1", "Wilderness", 1, nullptr},
	    {"an older save without it", nullptr, "City", 0, nullptr},
	    {"a negative index", "-1", "City", 0, "-1"},
	    {"the largest index", "2147483647", "City", 0, "2147483647"},
	    {"past the ending", "3", "City", 0, "3"},
	    {"after the last map", "2", "City", 2, nullptr},
	};
	for (const auto& c : cases)
	{
		NDefFileNode block;
		NDefFileNode& ez = block.GetChildForOutput(NHashedString("EZNode", false));
		ez.SetKeyValue(NHashedString("NextLoc.Campaign", false), "XP");
		ez.SetKeyValue(NHashedString("NextLoc.Map", false), "Wilderness");
		if (c.index != nullptr)
			ez.SetKeyValue(NHashedString("SessionMapIndex", false), c.index);
		// The program the save is loaded in: its session at the City, and no map left from before.
		World.SessionMapIndex = 0;
		Component.CurLoc.Map = NHashedString();
		Component.bAddRoomChangeFlagToNextCommit = true;
		Calls().clear();
		testsupport::NLogCapture log;
		Component.ApplyDefinitionData(block, strings, true);
		Component.PostLoad(NHandle(), true);
		const std::string map(c.map);
		EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearDynamicEntities", "LoadMap " + map, "ProcGenMap " + map,
		                                             "CompileRoom 2,1 early"}))
		    << c.what;
		EXPECT_STREQ(Component.CurLoc.Map.getString(), c.map) << c.what;
		EXPECT_EQ(World.SessionMapIndex, c.after) << c.what;
		const std::string reported = std::string("Dev Error: the saved session map index ") +
		                             (c.error != nullptr ? c.error : "") + " is not one of the session's 2 maps";
		EXPECT_EQ(log.Text().find(c.error != nullptr ? reported : "Dev Error") != std::string::npos, c.error != nullptr)
		    << c.what << ": " << log.Text();
		// Consumed: a later load without the index leaves the session's index alone.
		EXPECT_FALSE(Component.bHasSavedSessionMapIndex) << c.what;
	}

	// Without a planned session (the title's) the index picks nothing and says nothing: a new session
	// starts at its first map.
	World.SessionDetails.clear();
	World.SessionMapIndex = 0;
	NDefFileNode late;
	late.GetChildForOutput(NHashedString("EZNode", false)).SetKeyValue(NHashedString("SessionMapIndex", false), "2");
	testsupport::NLogCapture log;
	Component.ApplyDefinitionData(late, strings, true);
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(World.SessionMapIndex, 0);
	EXPECT_FALSE(Component.bHasSavedSessionMapIndex);
	EXPECT_EQ(log.Text().find("saved session map index"), std::string::npos) << log.Text();
}

// The commit's fake with a generation stream: each generation notes where the stream stood, draws from
// it and lays out two regions, [0, 1) x [0, 1) and [1, 3) x [0, 1).
class StreamFake : public CommitFake
{
public:
	void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		CommitFake::ProcGenMap(record, stats, hints);
		uint32_t seed = 0;
		int32_t regenerations = 0;
		int32_t index = 0;
		Stream.GetInitializers(seed, regenerations, index);
		MapStreams.push_back(std::to_string(seed) + "/" + std::to_string(regenerations) + "/" + std::to_string(index));
		for (int i = 0; i < 3; ++i)
			Stream.Extract();
		World->GeneratedRegions.clear();
		for (const int32_t x : {0, 1})
		{
			ScrollRegion region;
			region.x0 = x;
			region.x1 = x == 0 ? 1 : 3;
			region.y1 = 1;
			World->GeneratedRegions.push(region);
		}
	}
	NMersenne* GetGenerationStream() override { return &Stream; }

	NMersenne Stream{7u};
	// "seed/regenerations/index" of the stream at each generation, in order.
	std::vector<std::string> MapStreams;
};

// A save carries the stream position its map was generated from and the regions it had spawned. Loaded
// into a torn-down world (the campaign selected anew) it plans the session again, generates the map from
// that position and marks those regions spawned; a save without the position, or with a damaged one (a
// key missing, or a text that is not a whole number of its key's range), loads without planning, the
// map generated from where the stream stands, and a damaged rectangle marks no region; each damaged
// part gets one line.
TEST(WorldCommitStream, ASavedMapStreamPlansAgainAndGeneratesTheSameMap)
{
	TavrinWorld world;
	WorldComponent component(EEnforcement_None);
	StreamFake game;
	game.World = &world;
	game.Component = &component;
	// The run drew before its map: the map's position is not the stream's start.
	for (int i = 0; i < 700; ++i)
		game.Stream.Extract();
	component.NextLoc.Campaign = NHashedString("XP", false);
	component.CommitPending("QuickStart", Flags(false, false, true));
	ASSERT_EQ(game.MapStreams.size(), 1u);
	const std::string generatedAt = game.MapStreams.back();
	ASSERT_NE(generatedAt, "7/0/0");
	world.GeneratedRegions.Data[1].regionFlag = 1;
	NDefFileNode saved;
	NUtilVector<NString> strings;
	component.CollateSerialData(saved, strings);
	const NDefFileNode& savedEZ = saved.GetChildByName(NHashedString("EZNode", false));
	const std::string savedAt = std::string(savedEZ.GetKeyValue(NHashedString("MapStream.Seed", false)).getString()) +
	                            "/" + savedEZ.GetKeyValue(NHashedString("MapStream.Regenerations", false)).getString() +
	                            "/" + savedEZ.GetKeyValue(NHashedString("MapStream.Index", false)).getString();
	EXPECT_EQ(savedAt, generatedAt) << "the position its map was generated from, not where the stream is now";
	const NDefFileNode& region = saved.GetChildByName(NHashedString("SpawnedRegion", false));
	ASSERT_FALSE(region.IsDummy) << "the spawned region is saved";
	EXPECT_EQ(saved.GetChildByName(NHashedString("SpawnedRegion", false), 1).IsDummy, true) << "only that one";
	const std::vector<std::string> planned = {"ClearDynamicEntities", "SelectCampaign XP", "ProcGenSession",
	                                          "LoadMap City",         "ProcGenMap City",   "CompileRoom 2,1 early"};
	const std::vector<std::string> unplanned = {"ClearDynamicEntities", "SelectCampaign XP", "LoadMap City",
	                                            "ProcGenMap City", "CompileRoom 2,1 early"};

	const struct
	{
		const char* what;
		// Seed, regenerations and index as saved (nullptr: the key is missing); "=" keeps the saved text.
		const char* position[3];
		bool replans;
		const char* error; // what the map stream's Dev Error line says, or nullptr for none
		// x0, y0, x1 and y1 of the second "SpawnedRegion" child (nullptr: the key is missing); whole, it is
		// the rectangle of the first region, [0, 1) x [0, 1).
		const char* sides[4];
		const char* damaged; // what the damaged rectangle's Dev Error line says, or nullptr when it is whole
	} cases[] = {
	    {"the position saved", {"=", "=", "="}, true, nullptr, {"0", "0", "1", "1"}, nullptr},
	    {"an older save without it", {nullptr, nullptr, nullptr}, false, nullptr, {"0", "0", "1", "1"}, nullptr},
	    {"the index missing",
	     {"=", "=", nullptr},
	     false,
	     "the saved map stream lacks its index",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"the seed alone",
	     {"=", nullptr, nullptr},
	     false,
	     "the saved map stream lacks its regenerations",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"negative regenerations",
	     {"=", "-1", "="},
	     false,
	     "the saved map stream's regenerations -1 are not from 0 to 1048576",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"regenerations past the limit",
	     {"=", "1048577", "="},
	     false,
	     "the saved map stream's regenerations 1048577 are not from 0",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"an index past the state",
	     {"=", "=", "624"},
	     false,
	     "the saved map stream's index 624 is not from 0 to 623",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"a negative index",
	     {"=", "=", "-5"},
	     false,
	     "the saved map stream's index -5 is not from 0 to 623",
	     {"0", "0", "1", "1"},
	     nullptr},
	    // Each key is read whole: a text that is no number, or a number beyond the int's range, is no position.
	    {"a seed that is no number",
	     {"seven", "=", "="},
	     false,
	     "the saved map stream's seed \"seven\" is not a whole number",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"a seed beyond the int's range",
	     {"4294967303", "=", "="},
	     false,
	     "the saved map stream's seed 4294967303 is not from -2147483648 to 2147483647",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"a seed beyond 64 bits",
	     {"-99999999999999999999999", "=", "="},
	     false,
	     "the saved map stream's seed -99999999999999999999999 is not from -2147483648 to 2147483647",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"regenerations beyond the int's range",
	     {"=", "4294967919", "="},
	     false,
	     "the saved map stream's regenerations 4294967919 are not from 0 to 1048576",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"empty regenerations",
	     {"=", "", "="},
	     false,
	     "the saved map stream's regenerations \"\" are not a whole number",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"an index with text after it",
	     {"=", "=", "12abc"},
	     false,
	     "the saved map stream's index \"12abc\" is not a whole number",
	     {"0", "0", "1", "1"},
	     nullptr},
	    {"a sign alone",
	     {"=", "=", "-"},
	     false,
	     "the saved map stream's index \"-\" is not a whole number",
	     {"0", "0", "1", "1"},
	     nullptr},
	    // A damaged rectangle names no region: the first stays unspawned, and the line says which.
	    {"a rectangle without its last side",
	     {"=", "=", "="},
	     true,
	     nullptr,
	     {"0", "0", "1", nullptr},
	     "the saved spawned region 2 lacks its y1"},
	    {"a side that is no number",
	     {"=", "=", "="},
	     true,
	     nullptr,
	     {"0", "zero", "1", "1"},
	     "the saved spawned region 2's y0 \"zero\" is not a whole number"},
	    {"a side beyond the int's range",
	     {"=", "=", "="},
	     true,
	     nullptr,
	     {"0", "0", "4294967297", "1"},
	     "the saved spawned region 2's x1 4294967297 is not from -2147483648 to 2147483647"},
	    {"a side with text after it",
	     {"=", "=", "="},
	     true,
	     nullptr,
	     {"0", "0", "1", "1 1"},
	     "the saved spawned region 2's y1 \"1 1\" is not a whole number"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		NDefFileNode block;
		NDefFileNode& ez = block.GetChildForOutput(NHashedString("EZNode", false));
		ez.SetKeyValue(NHashedString("NextLoc.Campaign", false), "XP");
		ez.SetKeyValue(NHashedString("NextLoc.Map", false), "City");
		ez.SetKeyValue(NHashedString("NextLoc.Room.x", false), "2");
		ez.SetKeyValue(NHashedString("NextLoc.Room.y", false), "1");
		const char* const keys[] = {"MapStream.Seed", "MapStream.Regenerations", "MapStream.Index"};
		for (int k = 0; k < 3; ++k)
			if (c.position[k] != nullptr)
				ez.SetKeyValue(NHashedString(keys[k], false), std::string(c.position[k]) == "="
				                                                  ? savedEZ.GetKeyValue(NHashedString(keys[k], false))
				                                                  : NString(c.position[k]));
		block.AddChild(region);
		NDefFileNode second;
		second.Name = NHashedString("SpawnedRegion", false);
		NDefFileNode& sides = second.GetChildForOutput(NHashedString("EZNode", false));
		const char* const sideNames[] = {"x0", "y0", "x1", "y1"};
		for (int k = 0; k < 4; ++k)
			if (c.sides[k] != nullptr)
				sides.SetKeyValue(NHashedString(sideNames[k], false), c.sides[k]);
		block.AddChild(second);

		// The reload's tear-down: the world component cleared and the stream built again at its start.
		component.Clear();
		game.Stream = NMersenne(7u);
		game.Calls.clear();
		game.MapStreams.clear();
		testsupport::NLogCapture log;
		component.ApplyDefinitionData(block, strings, true);
		component.PostLoad(NHandle(), true);
		EXPECT_EQ(game.Calls, c.replans ? planned : unplanned);
		ASSERT_EQ(game.MapStreams.size(), 1u);
		EXPECT_EQ(game.MapStreams.back(), c.replans ? generatedAt : "7/0/0") << "where the map was generated from";
		ASSERT_EQ(world.GeneratedRegions.Count, 2u);
		EXPECT_EQ(world.GeneratedRegions.Data[0].regionFlag, c.damaged == nullptr ? 1 : 0)
		    << "the region of the second rectangle";
		EXPECT_EQ(world.GeneratedRegions.Data[1].regionFlag, 1) << "the region saved as spawned";
		EXPECT_FALSE(component.bHasSavedMapStream) << "consumed";
		EXPECT_EQ(component.SavedSpawnedRegions.Count, 0u) << "consumed";
		const std::string said = log.Text();
		EXPECT_EQ(roomrecords::CountOf(said, "Dev Error"),
		          (c.error != nullptr ? 1u : 0u) + (c.damaged != nullptr ? 1u : 0u))
		    << said;
		for (const char* line : {c.error, c.damaged})
		{
			if (line != nullptr)
			{
				EXPECT_NE(said.find(std::string("Dev Error: ") + line), std::string::npos) << said;
			}
		}
	}

	// Loaded without a tear-down (the campaign the same), the session is not planned again: the stream
	// is not at its start, and the session held is the run's own.
	game.Calls.clear();
	component.ApplyDefinitionData(saved, strings, true);
	component.CurLoc.Map = NHashedString("Wilderness", false);
	component.PostLoad(NHandle(), true);
	EXPECT_EQ(std::count(game.Calls.begin(), game.Calls.end(), "ProcGenMap City"), 1) << "the map generated";
	EXPECT_EQ(std::count(game.Calls.begin(), game.Calls.end(), "ProcGenSession"), 0) << "no planning";
}

// The stream fake whose planning draws from the stream, notes where it began and with which generator,
// and gives its records the process's short levels, as the game's planning does.
class PlanFake : public StreamFake
{
public:
	void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		uint32_t seed = 0;
		int32_t regenerations = 0;
		int32_t index = 0;
		Stream.GetInitializers(seed, regenerations, index);
		Plans.push_back(std::to_string(seed) + "/" + std::to_string(regenerations) + "/" + std::to_string(index) +
		                (bCopyGenerator ? " copy" : ""));
		StreamFake::ProcGenSession(session, stats, hints);
		for (uint32_t i = 0; i < session.Count; ++i)
			session.Data[i].shortLevel = bShortLevels;
		Stream.Extract();
	}

	bool bShortLevels = false;
	// "seed/regenerations/index" of the stream at each planning, and " copy" on the copy generator.
	std::vector<std::string> Plans;
};

// A save names, beside its stream position, the generator and short levels its level was made with and
// whether its session was planned at the start of that seed's stream. A reload into a process that
// chose otherwise, its stream of another seed, plans from the start of the saved seed with the saved
// generator and short levels; a session planned anywhere else is reported once. A save without those
// keys reloads as it did: the process's choices, nothing reported.
TEST(WorldCommitStream, ASaveNamesHowItsLevelWasMadeAndAReloadMakesItSo)
{
	const struct
	{
		const char* what;
		bool copy;
		bool shortLevels;
		int drawsBefore; // drawn from the stream before the commit plans
		bool hints;
		const char* sessionFromSeed; // the saved text
	} cases[] = {
	    {"the level generator, at the stream's start", false, false, 0, false, "true"},
	    {"the copy generator, short levels", true, true, 0, false, "true"},
	    {"planned after the stream was drawn from", false, false, 700, false, "false"},
	    {"planned with editor hints", false, false, 0, true, "false"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		TavrinWorld world;
		WorldComponent component(EEnforcement_None);
		PlanFake game;
		game.World = &world;
		game.Component = &component;
		game.HintPlacedAt = 1;
		game.bCopyGenerator = c.copy;
		game.bShortLevels = c.shortLevels;
		for (int i = 0; i < c.drawsBefore; ++i)
			game.Stream.Extract();
		component.NextLoc.Campaign = NHashedString("XP", false);
		LoadFlags flags = Flags(false, false, true);
		flags.bUseHints = c.hints;
		component.CommitPending("QuickStart", flags);
		ASSERT_FALSE(game.MapStreams.empty());
		const std::string generatedAt = game.MapStreams.back();
		NDefFileNode saved;
		NUtilVector<NString> strings;
		component.CollateSerialData(saved, strings);
		const NDefFileNode& ez = saved.GetChildByName(NHashedString("EZNode", false));
		const auto savedText = [&](const char* key)
		{ return std::string(ez.GetKeyValue(NHashedString(key, false)).getString()); };
		EXPECT_EQ(savedText("MapStream.CopyGenerator"), c.copy ? "true" : "false");
		EXPECT_EQ(savedText("MapStream.ShortLevel"), c.shortLevels ? "true" : "false");
		EXPECT_EQ(savedText("MapStream.SessionFromSeed"), c.sessionFromSeed);

		// A new process: the other generator, long levels, and a stream of another seed.
		component.Clear();
		game.Stream = NMersenne(99u);
		game.bCopyGenerator = !c.copy;
		game.bShortLevels = false;
		game.Plans.clear();
		game.MapStreams.clear();
		std::string said;
		{
			testsupport::NLogCapture log;
			component.ApplyDefinitionData(saved, strings, true);
			component.PostLoad(NHandle(), true);
			said = log.Text();
		}
		EXPECT_EQ(game.bCopyGenerator, c.copy) << "the saved generator";
		EXPECT_EQ(game.Plans, std::vector<std::string>{std::string("7/0/0") + (c.copy ? " copy" : "")})
		    << "planned once, at the start of the saved seed";
		ASSERT_EQ(world.SessionDetails.Count, 2u);
		EXPECT_EQ(world.SessionDetails.Data[0].shortLevel, c.shortLevels);
		EXPECT_EQ(world.SessionDetails.Data[1].shortLevel, c.shortLevels);
		ASSERT_EQ(game.MapStreams.size(), 1u);
		EXPECT_EQ(game.MapStreams.back(), generatedAt) << "the map from its saved position";
		const size_t reported = said.find("Dev Error: the saved map \"City\" is of a session not planned at the "
		                                  "start of its stream (seed 0x00000007)");
		EXPECT_EQ(reported != std::string::npos, std::string(c.sessionFromSeed) == "false") << said;
		EXPECT_EQ(said.find("Dev Error", reported == std::string::npos ? 0 : reported + 1), std::string::npos)
		    << "one line at most: " << said;

		// The same save as it was written before those keys: the process's generator and short levels.
		NDefFileNode older = saved;
		NDefFileNode& olderEZ = older.GetChildForOutput(NHashedString("EZNode", false));
		for (const char* key : {"MapStream.CopyGenerator", "MapStream.ShortLevel", "MapStream.SessionFromSeed"})
			olderEZ.KeyValues.remove(NHashedString(key, false));
		component.Clear();
		game.Stream = NMersenne(7u);
		game.bCopyGenerator = !c.copy;
		game.Plans.clear();
		{
			testsupport::NLogCapture log;
			component.ApplyDefinitionData(older, strings, true);
			component.PostLoad(NHandle(), true);
			said = log.Text();
		}
		EXPECT_EQ(game.bCopyGenerator, !c.copy) << "the process's generator";
		EXPECT_EQ(world.SessionDetails.Data[0].shortLevel, false) << "the process's short levels";
		EXPECT_EQ(game.Plans.size(), 1u);
		EXPECT_EQ(said.find("Dev Error"), std::string::npos) << said;
	}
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
		Calls().clear();
		testsupport::NLogCapture log;
		Component.PostLoad(NHandle(), true);
		EXPECT_EQ(Component.CurLoc.Room, NPoint(2, 1)) << what;
		EXPECT_EQ(Component.NextLoc.Room, NPoint(2, 1)) << what;
		EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearDynamicEntities", "CompileRoom 2,1 early"})) << what;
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
	Calls().clear();
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(Component.CurLoc.Room, NPoint(1, 1));
	EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearDynamicEntities", "CompileRoom 1,1 early"}));
	EXPECT_EQ(log.Text().find("Dev Error"), std::string::npos) << log.Text();
}

TEST_F(WorldCommitTest, ACheckpointWaitsUntilTheGamePlacesThePlayerThere)
{
	Component.NextLoc.Checkpoint = NHandle(77);
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(Component.NextLoc.Checkpoint, NHandle(77)) << "no player: the checkpoint waits";
	EXPECT_EQ(Game->Arrivals, std::vector<NHandle>{NHandle(77)}) << "the commit's location's checkpoint";

	// No game to ask: nothing is placed and the checkpoint waits.
	Game.reset();
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(Component.NextLoc.Checkpoint, NHandle(77)) << "no game";
	Game.emplace();
	Game->World = &World;
	Game->Component = &Component;

	// The game has a player: it is placed and the checkpoint is consumed.
	NEntity player(EEnforcement_None);
	Game->Player = &player;
	Component.PostLoad(NHandle(), true);
	EXPECT_EQ(Game->Arrivals, std::vector<NHandle>{NHandle(77)});
	EXPECT_EQ(Component.NextLoc.Checkpoint, NHandle()) << "the checkpoint is consumed";
	Game->Player = nullptr;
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
	ASSERT_EQ(Game->Blocks.size(), 1u);
	EXPECT_EQ(Game->Blocks[0].first.x, 104.0f);
	EXPECT_EQ(Game->Blocks[0].first.y, 56.0f);
	World.DestroyedTiles.clear();
	World.Destroy(NVec2(116, 52), NVec2(0, 0), false);
	EXPECT_TRUE(Destroyed().empty());
	World.Destroy(NVec2(116, 52), NVec2(0, 0), true);
	EXPECT_EQ(Destroyed(), (std::vector<std::pair<int, int>>{{14, 6}}));

	// Update empties the tiles (sub-palette kept), records them, rebuilds once.
	World.Update(0.0f);
	EXPECT_EQ(At(0, 14, 6), (TavrinTile{-1, -1, TileSource_None, 0, 7}));
	EXPECT_TRUE(Component.DestRec(gNullStr) != nullptr);
	EXPECT_EQ(Game->Count("RebuildBackgroundLayer"), 1);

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
	Game->Blocks.clear();
	World.Destroy(NVec2(8, 8), 1.0f, false);
	EXPECT_EQ(Destroyed(), (std::vector<std::pair<int, int>>{
	                           {0, 0}, {0, -2}, {0, -1}, {-2, -2}, {-2, -1}, {-2, 0}, {-2, -2}, {-2, -1}}));
	EXPECT_EQ(Game->Blocks.size(), 5u);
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
	region.reviveTime = 12.0f;
	Put(0, 4, 10, TT_Crumbling);
	Put(-1, 28, 10, TT_Crumbling);
	Game->GameTime = 1.0f;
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
		Game->GameTime += 0.126f;
		World.Update(0.0f);
		EXPECT_EQ(At(0, 4, 10).CellU, u + step);
	}
	Game->GameTime += 0.1f;
	World.Update(0.0f);
	EXPECT_EQ(At(0, 4, 10).CellU, u + 3);
	Game->GameTime += 0.03f;
	World.Update(0.0f);
	EXPECT_EQ(At(0, 4, 10).Source, TileSource_None);
	ASSERT_EQ(World.RevivingTiles.Count, 1u);
	// The tile left of the region waits.
	EXPECT_EQ(World.CrumblingTiles.Count, 1u);

	// No region, no revival; with the region, back after its delay.
	Game->GameTime += 13.0f;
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

	// Loading keeps only GUIDs with a live package, and a room's GUID once: the same block read twice
	// adds nothing the second time.
	NSerialResource::GetInstance()->SetSerialData(0x80010000u, NSerialDataPackage(), gNullStr);
	DynEntRecComponent loaded(EEnforcement_None);
	loaded.ApplyDefinitionData(block, strings, true);
	loaded.ApplyDefinitionData(block, strings, true);
	NUtilVector<DynEntRecord> got;
	loaded.GatherDynamicEntitiesForSpawning(xp, city, NPoint(4, 5), cells, got);
	EXPECT_EQ(got.Count, 1u);
	got.clear();
	loaded.GatherDynamicEntitiesForSpawning(xp, other, NPoint(-2, 0), cells, got);
	EXPECT_EQ(got.Count, 0u);
	NSerialResource::DestroyInstance();
}

// A damaged save names a GUID more than once in a room: the first record stands, each later one is
// dropped with one line naming the save and the GUID, and the room's other records stay. "assign" (the
// definitions' word for a fresh GUID) names no saved entity: neither the 0xa strtoul would read from it
// nor the 0xa00000 atox would make of it becomes a record.
TEST(DynEntRecords, ADamagedSaveKeepsOneRecordAGUIDInARoom)
{
	struct Case
	{
		const char* what;
		std::vector<std::string> guids; // the records in order; record i names "Def<i>.ndd"
		std::vector<std::pair<uint32_t, std::string>> kept;
		size_t errors;                     // "Dev Error: " lines
		std::vector<std::string> reported; // each in the log
	};
	const std::string room = "Dev Error: the save's room records of room (3, 5) of map \"City\" of campaign \"XP\" ";
	std::vector<std::string> copies(64, "c0000000");
	copies.push_back("c0000001");
	const Case cases[] = {
	    {"two records of one GUID",
	     {"c0000000", "c0000001", "c0000000"},
	     {{0xc0000000u, "Def0.ndd"}, {0xc0000001u, "Def1.ndd"}},
	     1,
	     {room + "name GUID c0000000 more than once"}},
	    {"64 copies",
	     copies,
	     {{0xc0000000u, "Def0.ndd"}, {0xc0000001u, "Def64.ndd"}},
	     63,
	     {room + "name GUID c0000000 more than once"}},
	    {"upper-case digits name the same GUID",
	     {"C0000000", "c0000000"},
	     {{0xc0000000u, "Def0.ndd"}},
	     1,
	     {room + "name GUID c0000000 more than once"}},
	    {"the text assign twice",
	     {"assign", "c0000001", "ASSIGN"},
	     {{0xc0000001u, "Def1.ndd"}},
	     2,
	     {room + "name the GUID \"assign\"", room + "name the GUID \"ASSIGN\""}},
	};
	const NHashedString xp("XP", false), city("City", false);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		NSerialResource* store = NSerialResource::GetInstance();
		for (uint32_t guid : {0xc0000000u, 0xc0000001u, 0xau, 0xa00000u})
			store->SetSerialData(guid, NSerialDataPackage(), gNullStr);
		std::vector<NDefFileNode> records;
		for (size_t i = 0; i < c.guids.size(); ++i)
			records.push_back(roomrecords::Record(c.guids[i], "Def" + std::to_string(i) + ".ndd"));
		DynEntRecComponent loaded(EEnforcement_None);
		std::string text;
		{
			testsupport::NLogCapture log;
			loaded.ApplyDefinitionData(roomrecords::Block("XP", "City", {{3, 5, records}}), NUtilVector<NString>(),
			                           true);
			text = log.Text();
		}
		NUtilMap<NPoint, unsigned int> cells;
		NUtilVector<DynEntRecord> got;
		loaded.GatherDynamicEntitiesForSpawning(xp, city, NPoint(3, 5), cells, got);
		std::vector<std::pair<uint32_t, std::string>> kept;
		for (uint32_t i = 0; i < got.Count; ++i)
			kept.emplace_back(got.Data[i].GUID,
			                  got.Data[i].DefFiles.Count == 1 ? got.Data[i].DefFiles.Data[0].getString() : "");
		EXPECT_EQ(kept, c.kept);
		EXPECT_EQ(roomrecords::CountOf(text, "Dev Error: "), c.errors) << text;
		for (const std::string& line : c.reported)
			EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
		NSerialResource::DestroyInstance();
	}
}

// The world's queries answer from the game's live world entity and tile world: the event lock on the
// world entity, the current map and room, the door links, the room bounds and the rooms' edges.
TEST_F(WorldCommitTest, WorldQueriesAnswerFromTheLiveWorld)
{
	NEntity* owner = new NEntity(EEnforcement_None);
	WorldComponent* live = owner->AddComponent<WorldComponent>();
	EventLockComponent* lock = owner->AddComponent<EventLockComponent>();
	Game->Component = live;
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

	EXPECT_EQ(WorldComponent::CurrentRoom(), NPoint(1, 0)) << "the current room is the live component's";
	EXPECT_FALSE(WorldComponent::IsEventLocked()) << "no lock counted";
	lock->SetLocked(true);
	EXPECT_TRUE(WorldComponent::IsEventLocked()) << "the world entity's lock counter is above 0";

	NString map;
	NPoint room;
	ASSERT_TRUE(WorldComponent::CurrentMapAndRoom(map, room));
	EXPECT_STREQ(map.getString(), "City");
	EXPECT_EQ(room, NPoint(1, 0));
	EXPECT_EQ(WorldComponent::WorldDoorLinks(), &World.DoorLinks) << "the map's door links";

	PlayerRoomContext context;
	ASSERT_TRUE(WorldComponent::GetPlayerRoom(context));
	EXPECT_EQ(context.Cell, NPoint(1, 0));
	EXPECT_EQ(context.Left, -256.0f) << "the bounds of a two-cell room";
	EXPECT_EQ(context.Right, 256.0f);
	EXPECT_EQ(context.Bottom, 208.0f);
	EXPECT_TRUE(context.bLocked);
	EdgeTransition edge;
	EXPECT_TRUE(WorldComponent::GetRoomEdge(NPoint(1, 0), 3, edge));
	EXPECT_EQ(edge.TransType, TransitionType_Cut) << "the right edge's own record";
	EXPECT_TRUE(WorldComponent::GetRoomEdge(NPoint(2, 0), 0, edge));
	EXPECT_FALSE(WorldComponent::GetRoomEdge(NPoint(9, 9), 0, edge)) << "no room there";
	EXPECT_FALSE(WorldComponent::GetRoomEdge(NPoint(1, 0), 4, edge)) << "a room has four edges";
	EXPECT_FALSE(World.HasRoom(NPoint(9, 9), RoomSet_Primary)) << "asking adds no room";

	// Before any room is compiled the extents are zero: one cell.
	for (float& e : World.CurrentRegionExtent)
		e = 0.0f;
	ASSERT_TRUE(WorldComponent::GetPlayerRoom(context));
	EXPECT_EQ(context.Right, 256.0f);
	EXPECT_EQ(context.Bottom, 208.0f);

	// Without a world component: room (0, 0), no location, no lock.
	Game->Component = nullptr;
	EXPECT_EQ(WorldComponent::CurrentRoom(), NPoint(0, 0));
	EXPECT_FALSE(WorldComponent::CurrentMapAndRoom(map, room));
	EXPECT_FALSE(WorldComponent::IsEventLocked());
	EXPECT_FALSE(WorldComponent::GetPlayerRoom(context));

	// Without a game: nothing at all.
	Game->Component = live;
	Game.reset();
	EXPECT_EQ(WorldComponent::CurrentRoom(), NPoint(0, 0));
	EXPECT_FALSE(WorldComponent::IsEventLocked());
	EXPECT_FALSE(WorldComponent::GetPlayerRoom(context));
	EXPECT_FALSE(WorldComponent::GetRoomEdge(NPoint(1, 0), 3, edge));
	EXPECT_EQ(WorldComponent::WorldDoorLinks(), nullptr);
	delete owner;
}

} // namespace
