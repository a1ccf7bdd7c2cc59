// Session planning on maps made in memory (their regions and set-piece metadata) and option lists cooked
// into a temporary folder.
#include "procgen/TavrinProcGen.h"
#include "procgen/OpportunityComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/NMersenne.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "world/TavrinWorld.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{

NDefFileNode Node(const char* name, std::vector<std::pair<const char*, std::string>> keys = {},
                  std::vector<NDefFileNode> children = {})
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	for (const auto& [key, value] : keys)
		node.SetKeyValue(NHashedString(key), value.c_str());
	for (const NDefFileNode& child : children)
		node.AddChild(child);
	return node;
}

// One set piece of a test map: its rectangle in prefab positions and its metadata children.
struct Piece
{
	int32_t x0, y0, x1, y1;
	std::vector<NDefFileNode> metadata;
};

NDefFileNode Bosses(const char* child, std::vector<std::pair<std::string, std::string>> names)
{
	std::vector<NDefFileNode> bosses;
	for (const auto& [name, cond] : names)
		bosses.push_back(cond.empty() ? Node("Boss", {{"Name", name}})
		                              : Node("Boss", {{"Name", name}, {"Cond", cond}}));
	return Node(child, {}, bosses);
}

NDefFileNode Narrative(const char* use, const char* narrator)
{
	return Node("Narrative", {{"Use", use}}, {Node("Narrator", {{"Name", narrator}})});
}

// The game as the planner sees it: LoadMap fills the world with the named map's pieces; the stream is
// the test's.
class PlanGame : public FakeWorldHost
{
public:
	bool LoadMap(const NString& map) override
	{
		FakeWorldHost::LoadMap(map);
		if (bLibrary)
			AddLibrary();
		const std::vector<Piece>& pieces = Maps[map.getString()];
		for (uint32_t i = 0; i < pieces.size(); ++i)
		{
			ScrollRegion region;
			region.x0 = pieces[i].x0;
			region.y0 = pieces[i].y0;
			region.x1 = pieces[i].x1;
			region.y1 = pieces[i].y1;
			for (const NDefFileNode& child : pieces[i].metadata)
				region.metadata.AddChild(child);
			const auto has = [&](const char* name)
			{ return !region.metadata.GetChildByName(NHashedString(name)).IsDummy; };
			if (has("BossRoom"))
				World->BossRegions.push(static_cast<int>(i));
			if (has("MiniBossRoom"))
				World->MiniBossRegions.push(static_cast<int>(i));
			if (has("Narrative"))
				World->NarrativeRegions.push(static_cast<int>(i));
			World->MapRegions.push(region);
		}
		return true;
	}
	NMersenne* GetGenerationStream() override { return &Stream; }

	// One single-cell prefab of every layout code the flow layout asks for, in row 20 (below the pieces),
	// so that the planner finds the library complete.
	void AddLibrary()
	{
		static const int bytes[7][2] = {{64, 0}, {2, 1}, {4, 2}, {16, 3}, {1, 5}, {32, 7}, {8, 8}};
		for (uint32_t code = 0; code < 128; ++code)
		{
			if (!TavrinProcGen::IsAskedLayoutCode(code) ||
			    std::find(Removed.begin(), Removed.end(), code) != Removed.end())
				continue;
			TavrinPrefab& prefab = World->Prefabs[static_cast<int>(code)][20];
			for (const auto& [bit, byte] : bytes)
				prefab.Flags[byte] = (code & static_cast<uint32_t>(bit)) != 0 ? 1 : 0;
		}
	}

	std::map<std::string, std::vector<Piece>> Maps;
	NMersenne Stream;
	// Off: the maps load without a library; the codes left out of it.
	bool bLibrary = true;
	std::vector<uint32_t> Removed;
};

class SessionPlan : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		Game.World = &World;
		Cook("XP_Subpalettes.ndd", {Node("Subpalettes", {},
		                                 {Node("Subpalette", {{"Name", "Town"}}), Node("Subpalette", {{"Name", "Ash"}}),
		                                  Node("Subpalette", {{"Name", "Moss"}})})});
		Music({{"Main", {"A", "B"}}, {"Shop", {"S1", "S2"}}, {"Challenge", {"C1", "C2"}}, {"Boss", {"X1", "X2"}}});
		Cook("OpList_Palettes.ndd",
		     {Node("Set", {{"Name", "main"}},
		           {Node("Palette", {{"Fore", "Ash"}}), Node("Palette", {{"Fore", "ash"}, {"Back", "MOSS"}})})});
		for (const char* map : {"City", "Wilderness"})
			Game.Maps[map] = {Piece{0, 0, 5, 3, {Bosses("BossRoom", {{std::string("Boss") + map, ""}})}},
			                  Piece{6, 0, 8, 2, {Bosses("MinibossRoom", {{std::string("Mini") + map, ""}})}},
			                  Piece{0, 4, 2, 6, {Narrative("Intro", "Ivo")}},
			                  Piece{2, 4, 4, 6, {Narrative("Middle", "Mira")}},
			                  Piece{4, 4, 6, 6, {Narrative("Outro", "Otto")}}};
	}
	void TearDown() override
	{
		Game.World = nullptr;
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	void Cook(const std::string& name, std::vector<NDefFileNode> blocks)
	{
		NDefFile def;
		for (const NDefFileNode& block : blocks)
			def.AddChild(block);
		ASSERT_TRUE(def.SaveCooked(Dir.File(name).c_str()));
		NDefMgr::DestroyInstance();
	}
	void Music(std::vector<std::pair<const char*, std::vector<const char*>>> sets)
	{
		std::vector<NDefFileNode> blocks;
		for (const auto& [name, tunes] : sets)
		{
			std::vector<NDefFileNode> children;
			for (const char* tune : tunes)
				children.push_back(Node("Music", {{"Name", tune}}));
			blocks.push_back(Node("Set", {{"Name", name}}, children));
		}
		Cook("OpList_Music.ndd", blocks);
	}
	NUtilVector<ProcGenDetails> Plan(uint32_t seed, ProcGenEditorHints* hints = nullptr)
	{
		Game.Stream.Seed(seed);
		NUtilVector<ProcGenDetails> plan;
		Generator.ProcGenSession(plan, nullptr, hints);
		return plan;
	}

	testsupport::TempDir Dir;
	TavrinWorld World;
	PlanGame Game;
	TavrinProcGen Generator;
};

std::string Text(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

TEST_F(SessionPlan, TwoMapsWithPairsTunesSetPiecesAndHalves)
{
	for (uint32_t seed = 1; seed <= 20; ++seed)
	{
		SCOPED_TRACE(seed);
		const NUtilVector<ProcGenDetails> plan = Plan(seed);
		ASSERT_EQ(plan.Count, 2u);
		EXPECT_TRUE(plan.Data[0].mapName == NHashedString("City"));
		EXPECT_TRUE(plan.Data[0].otherMapName == NHashedString("Wilderness"));
		EXPECT_TRUE(plan.Data[1].isSecondMap);
		// The Fore without Back adds nothing: the one pair is always drawn; names ignore case.
		EXPECT_EQ(plan.Data[0].palettes[0], 1);
		EXPECT_EQ(plan.Data[0].palettes[1], 2);
		// Each map gets one of the two tunes of each kind, never the same.
		for (int kind = 0; kind < 4; ++kind)
		{
			EXPECT_FALSE(plan.Data[0].music[kind] == plan.Data[1].music[kind]) << kind;
			EXPECT_FALSE(plan.Data[0].music[kind].IsEmpty());
		}
		EXPECT_TRUE(plan.Data[0].music[4] == plan.Data[0].music[3]);
		// A boss region 5 wide and 3 high: halves 2 and 1.
		EXPECT_EQ(plan.Data[0].bossRegion, 0);
		EXPECT_EQ(plan.Data[0].bossHalfWidth, 2);
		EXPECT_EQ(plan.Data[0].bossHalfHeight, 1);
		EXPECT_EQ(Text(plan.Data[1].bossFile), "BossWilderness.ndd");
		EXPECT_EQ(Text(plan.Data[0].minibossFile), "MiniCity.ndd");
		EXPECT_EQ(Text(plan.Data[0].narratorFile[2]), "Otto.ndd");
		EXPECT_EQ(plan.Data[0].narratorRegion[1], 3);
	}
	// The same stream state gives the same plan.
	const NUtilVector<ProcGenDetails> a = Plan(99);
	const NUtilVector<ProcGenDetails> b = Plan(99);
	for (int i = 0; i < 2; ++i)
		EXPECT_TRUE(a.Data[i].music[0] == b.Data[i].music[0]);
}

TEST_F(SessionPlan, ACondMinibossServesTheSecondMapOnlyAsTheFirstMapsBoss)
{
	Game.Maps["City"] = {Piece{0, 0, 2, 2, {Bosses("BossRoom", {{"Gorm", ""}, {"Hask", ""}})}},
	                     Piece{2, 0, 4, 2, {Bosses("MiniBossRoom", {{"Gorm", "true"}, {"Lim", ""}})}},
	                     Piece{0, 4, 2, 6, {Narrative("Intro", "Ivo")}}};
	Game.Maps["Wilderness"] = {Piece{0, 0, 2, 2, {Bosses("BossRoom", {{"Pell", ""}, {"Quin", ""}})}},
	                           Piece{2, 0, 4, 2, {Bosses("MinibossRoom", {{"Gorm", "true"}, {"Rook", ""}})}}};
	int condSeen = 0;
	for (uint32_t seed = 1; seed <= 60; ++seed)
	{
		SCOPED_TRACE(seed);
		const NUtilVector<ProcGenDetails> plan = Plan(seed);
		EXPECT_EQ(Text(plan.Data[0].minibossFile), "Lim.ndd");
		if (Text(plan.Data[1].minibossFile) == "Gorm.ndd")
		{
			++condSeen;
			EXPECT_EQ(Text(plan.Data[0].bossFile), "Gorm.ndd");
		}
	}
	EXPECT_GT(condSeen, 0);
	// The Wilderness lacks narrators: its three flags are false, its files empty.
	const NUtilVector<ProcGenDetails> plan = Plan(5);
	EXPECT_FALSE(plan.Data[1].hasFirstNarrator);
	EXPECT_TRUE(plan.Data[1].narratorFile[0].IsEmpty());
	EXPECT_TRUE(plan.Data[0].hasFirstNarrator);
	EXPECT_FALSE(plan.Data[0].hasMiddleNarrator);
}

TEST_F(SessionPlan, IgnoreCountsOnlyForTheHintsRegionAndAnImpossibleAssignmentEnds)
{
	for (const char* map : {"City", "Wilderness"})
		Game.Maps[map][0].metadata.push_back(Node("Ignore"));
	// Without a hint neither map offers a boss: no choice fits, the session is refused (no level could be
	// finished) and the call ends.
	std::string said;
	NUtilVector<ProcGenDetails> none;
	{
		testsupport::NLogCapture log;
		none = Plan(3);
		said = log.Text();
	}
	EXPECT_EQ(none.Count, 0u);
	EXPECT_NE(said.find("Dev Error: Session planning: no choice of bosses and minibosses"), std::string::npos) << said;
	EXPECT_NE(Text(World.GenerationRefusal).find("no boss and miniboss"), std::string::npos);

	// A hint inside the City's boss piece lets that piece count, in both maps (the same rectangle).
	ProcGenEditorHints hints;
	hints.prefabX = 1;
	hints.prefabY = 1;
	const NUtilVector<ProcGenDetails> hinted = Plan(3, &hints);
	EXPECT_EQ(Text(hinted.Data[0].bossFile), "BossCity.ndd");
	EXPECT_EQ(Text(hinted.Data[1].bossFile), "BossWilderness.ndd");
}

TEST_F(SessionPlan, EmptyListsTakeTheDefaultsAndSayWhatIsMissing)
{
	Cook("OpList_Palettes.ndd", {Node("Set", {{"Name", "Nothing"}})});
	Music({{"Main", {"Only"}}});
	std::string said;
	NUtilVector<ProcGenDetails> plan;
	{
		testsupport::NLogCapture log;
		plan = Plan(8);
		said = log.Text();
	}
	EXPECT_EQ(plan.Data[0].palettes[0], 0);
	EXPECT_EQ(plan.Data[0].palettes[11], 0);
	EXPECT_EQ(Text(plan.Data[0].music[0]), "Only");
	EXPECT_TRUE(plan.Data[1].music[0].IsEmpty()) << "one Main tune serves one map";
	EXPECT_TRUE(plan.Data[0].music[1].IsEmpty());
	EXPECT_NE(said.find("Dev Error: Session planning: no Main palette pair"), std::string::npos) << said;
	EXPECT_NE(said.find("no Main tune for the map \"Wilderness\""), std::string::npos) << said;
}

} // namespace

namespace
{

// The shipped copy of a cooked list, damaged.
struct Damage
{
	const char* what;
	std::string (*apply)(const std::string& bytes);
};

const Damage Damages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"header only", [](const std::string& b) { return b.substr(0, 8); }},
    {"cut in half", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
    {"a count made huge",
     [](const std::string& b)
     {
	     std::string d = b;
	     for (size_t i = 8; i < d.size() && i < 24; ++i)
		     d[i] = static_cast<char>(0xFF);
	     return d;
     }},
    {"garbage after it", [](const std::string& b) { return b + std::string(64, '\xEE'); }},
};

TEST_F(SessionPlan, DamagedShippedListsAreReadWithoutHarm)
{
	const char* files[] = {"OpList_Enemies.ndd", "OpList_Palettes.ndd", "OpList_Music.ndd", "OpList_Doors.ndd",
	                       "XP_Subpalettes.ndd"};
	for (const char* file : files)
	{
		const std::string shipped =
		    testsupport::ReadFile(testsupport::BuildPath(std::string("content/Tavrin/") + file));
		ASSERT_FALSE(shipped.empty()) << file << " is written by the build";
		for (const Damage& damage : Damages)
		{
			SCOPED_TRACE(std::string(file) + ": " + damage.what);
			Dir.Write(file, damage.apply(shipped));
			NDefMgr::DestroyInstance();
			NUtilVector<OpStruct> ops;
			OpportunityComponent::ParseOpsList(NDefMgr::GetInstance()->GetDefMapRef(NHashedString(file)), ops);
			for (uint32_t i = 0; i < ops.Count; ++i)
				EXPECT_GE(ops.Data[i].weight, 0.0f);
			NUtilVector<ProcGenDetails> plan = Plan(4);
			ASSERT_EQ(plan.Count, 2u);
			NUtilVector<GenBoard> boards;
			NUtilVector<DoorLink> links;
			NPoint endRoom;
			TavrinProcGen::BuildLevelLayout(plan.Data[0], boards, links, Game.Stream, World, endRoom);
			EXPECT_GT(boards.Count, 0u);
		}
		std::remove(Dir.File(file).c_str());
	}
}

// Libraries that can never fill a level: one that misses layout codes the flow layout asks for is refused
// when it loads, by the planner and by the map's generation alike, each naming the codes once; neither
// draws a board.
TEST_F(SessionPlan, ALibraryMissingLayoutCodesIsRefusedWhenItLoads)
{
	struct Case
	{
		const char* name;
		std::vector<uint32_t> removed;
		const char* codes;
	};
	const Case cases[] = {
	    {"no prefab at all", {}, "layout codes 0, 1, 2, 3, 5,"},
	    {"code 35 removed", {35}, "layout code 35."},
	    {"codes 34, 35 and 51 removed", {34, 35, 51}, "layout codes 34, 35, 51."},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Game.bLibrary = c.removed.size() > 0;
		Game.Removed = c.removed;
		std::string said;
		NUtilVector<ProcGenDetails> plan;
		{
			testsupport::NLogCapture log;
			plan = Plan(4);
			said = log.Text();
		}
		EXPECT_EQ(plan.Count, 0u) << "the session is refused";
		EXPECT_NE(said.find("Dev Error: Map \"City\": its prefab library has no single room of the"), std::string::npos)
		    << said;
		EXPECT_NE(Text(World.GenerationRefusal).find(c.codes), std::string::npos) << Text(World.GenerationRefusal);

		ProcGenDetails city;
		city.mapName = NHashedString("City");
		Game.LoadMap(NString("City"));
		{
			testsupport::NLogCapture log;
			Generator.ProcGenMap(city, nullptr, nullptr);
			said = log.Text();
		}
		EXPECT_EQ(World.GeneratedRegions.Count, 0u);
		EXPECT_EQ(Generator.LastBoardAttempts().Count, 0u);
		EXPECT_NE(Text(World.GenerationRefusal).find(c.codes), std::string::npos) << Text(World.GenerationRefusal);
		const size_t first = said.find("Dev Error: ");
		EXPECT_NE(first, std::string::npos) << said;
		EXPECT_EQ(said.find("Dev Error: ", first + 1), std::string::npos) << "the codes named once: " << said;
		World.Reset();
	}
}

// A complete library whose rooms carry no spawn point: each ordinary board spends its ten attempts and is
// kept without opportunities, each named once; a set-piece board that no prefab fills (the map has no
// set pieces) stops the map with its message.
TEST_F(SessionPlan, ABoardThatNeverValidatesGivesUpAfterItsAttempts)
{
	ProcGenDetails plan;
	plan.mapName = NHashedString("City");
	plan.otherMapName = NHashedString("Wilderness");
	Game.AddLibrary();
	Game.Stream.Seed(21);
	std::string said;
	{
		testsupport::NLogCapture log;
		Generator.ProcGenMap(plan, nullptr, nullptr);
		said = log.Text();
	}
	const NUtilVector<int32_t>& attempts = Generator.LastBoardAttempts();
	ASSERT_GT(attempts.Count, 0u);
	int ordinary = 0;
	for (uint32_t i = 0; i < World.GeneratedRegions.Count; ++i)
	{
		const ScrollRegion& region = World.GeneratedRegions.Data[i];
		EXPECT_EQ(region.opportunities.Count, 0u) << i;
		if (region.kind == RoomIntent_Ordinary)
		{
			++ordinary;
			EXPECT_EQ(attempts.Data[i], 10) << i;
		}
	}
	EXPECT_GT(ordinary, 0);
	EXPECT_NE(said.find("no attempt in 10 holds the spawn points the board needs"), std::string::npos) << said;
	EXPECT_EQ(attempts.Data[attempts.Count - 1], 10) << "the board that stopped the map";
	EXPECT_EQ(attempts.Count, World.GeneratedRegions.Count + 1);
	EXPECT_NE(said.find("no prefab of the library fits layout code"), std::string::npos) << said;
	EXPECT_NE(Text(World.GenerationRefusal).find("The level cannot be generated"), std::string::npos);
	EXPECT_NE(said.find("the option list \"OpList_Enemies.ndd\" holds no templates"), std::string::npos);
}

} // namespace
