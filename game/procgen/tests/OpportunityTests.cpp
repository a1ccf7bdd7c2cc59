// The option lists, the opportunity assignment on a small hand-built world and the palette look-up, with
// definition files cooked into a temporary folder.
#include "procgen/OpportunityComponent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/NMersenne.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "procgen/GenBoard.h"
#include "procgen/TavrinProcGen.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "world/TavrinWorld.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{

NDefFileNode Node(const char* name, std::vector<std::pair<const char*, const char*>> keys = {},
                  std::vector<NDefFileNode> children = {})
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	for (const auto& [key, value] : keys)
		node.SetKeyValue(NHashedString(key), value);
	for (const NDefFileNode& child : children)
		node.AddChild(child);
	return node;
}

NDefFileNode Template(std::vector<std::pair<const char*, const char*>> keys, std::vector<const char*> tags,
                      std::vector<std::pair<const char*, const char*>> option = {})
{
	std::vector<NDefFileNode> children;
	for (const char* tag : tags)
		children.push_back(Node("Spawn", {{"Tag", tag}}));
	if (!option.empty())
		children.push_back(Node("Option", option));
	return Node("Template", keys, children);
}

NDefFileNode List(std::vector<NDefFileNode> templates)
{
	NDefFileNode root;
	root.AddChild(Node("Opportunities", {}, {Node("Opportunity", {}, templates)}));
	return root;
}

TEST(OpportunityLists, TemplatesReadInOrderWithTheirDefaultsRolesAndOptions)
{
	NDefFileNode root;
	for (int list = 0; list < 2; ++list)
		root.AddChild(Node("Opportunities", {},
		                   {Node("Opportunity", {},
		                         {Template({{"Src", list == 0 ? "A" : "C"}}, {}),
		                          Template({{"Src", list == 0 ? "B" : "D.ndd"}, {"Role", "PRIMARY"}}, {"Enemy"})})}));
	NUtilVector<OpStruct> ops;
	OpportunityComponent::ParseOpsList(root, ops);
	ASSERT_EQ(ops.Count, 4u);
	const char* sources[] = {"A.ndd", "B.ndd", "C.ndd", "D.ndd.ndd"};
	for (uint32_t i = 0; i < 4; ++i)
		EXPECT_TRUE(ops.Data[i].src == sources[i]) << i;
	EXPECT_EQ(ops.Data[0].count, 0);
	EXPECT_EQ(ops.Data[0].weight, 1.0f);
	EXPECT_EQ(ops.Data[0].role, ESpawnOpRole_None);
	EXPECT_EQ(ops.Data[0].spawnTags.Count, 0u);
	EXPECT_EQ(ops.Data[1].role, ESpawnOpRole_Primary);
	EXPECT_EQ(ops.Data[1].spawnTags.Count, 1u);

	struct Case
	{
		const char* role;
		const char* limit;
		ESpawnOpRole wantRole;
		int32_t wantLimit;
	} cases[] = {{"any", "-3", ESpawnOpRole_Any, -3},
	             {"Secondary", "2x", ESpawnOpRole_Secondary, 2},
	             {"boss", "none", ESpawnOpRole_None, 0}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.role);
		NUtilVector<OpStruct> one;
		OpportunityComponent::ParseOpsList(
		    List({Node("Template", {{"Src", "E"}, {"Role", c.role}, {"Count", "3"}, {"Weight", "0.5"}},
		               {Node("Spawn", {{"Other", "Enemy"}}), Node("Option", {{"Src", "O"}, {"Limit", c.limit}})})}),
		    one);
		ASSERT_EQ(one.Count, 1u);
		EXPECT_EQ(one.Data[0].role, c.wantRole);
		EXPECT_EQ(one.Data[0].count, 3);
		EXPECT_EQ(one.Data[0].weight, 0.5f);
		EXPECT_EQ(one.Data[0].spawnTags.Count, 0u) << "a Spawn without Tag adds nothing";
		ASSERT_EQ(one.Data[0].options.Count, 1u);
		EXPECT_EQ(one.Data[0].options.Data[0].limit, c.wantLimit);
	}
}

// A world of one board of one room holding spawn points, with their instance files and the templates'
// definitions cooked into a folder the stream manager reads.
class Assignment : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		Game.World = &World;
		Game.CampaignPrefix = NString("XP_");
		for (const char* name : {"Rat.ndd", "Charm.ndd", "Extra.ndd"})
			Cook(name, Node("Tag"));
		Board.x0 = 0;
		Board.y0 = 0;
		Board.x1 = 1;
		Board.y1 = 1;
		// The room's four quarters open into one another (left and right) and not out of the board.
		for (int32_t qy = 0; qy < 2; ++qy)
		{
			Board.cells[0][qy] = LayoutBit_Right;
			Board.cells[1][qy] = LayoutBit_Left;
		}
		Boards.push(Board);
	}
	void TearDown() override
	{
		Game.World = nullptr;
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	void Cook(const std::string& name, const NDefFileNode& block)
	{
		NDefFile def;
		def.AddChild(block);
		ASSERT_TRUE(def.SaveCooked(Dir.File(name).c_str()));
	}
	// A spawn point of template "Op Spawn Point" with the tags, at quarter cell q of room (0, 0).
	void SpawnPoint(int32_t id, int32_t guid, NPoint q, std::vector<const char*> tags)
	{
		NDefFile def;
		def.AddChild(Node("EntInst", {{"Template", "Op Spawn Point"}}));
		std::vector<NDefFileNode> children;
		for (const char* tag : tags)
			children.push_back(Node("Tag", {{"Name", tag}}));
		def.AddChild(Node("Tag", {}, children));
		char name[64];
		std::snprintf(name, sizeof(name), "XP_EntInst_%08x.ndd", static_cast<uint32_t>(id));
		ASSERT_TRUE(def.SaveCooked(Dir.File(name).c_str()));
		EntityInstance instance;
		instance.InstanceID = id;
		instance.GUID = guid;
		instance.QuarterX = q.x;
		instance.QuarterY = q.y;
		World.RoomSlot(0, 0).Entities.push(instance);
	}
	OpStruct Op(int32_t count, ESpawnOpRole role = ESpawnOpRole_None, const char* src = "Rat.ndd")
	{
		OpStruct op;
		op.src = NString(src);
		op.count = count;
		op.role = role;
		op.spawnTags.push(NHashedString("Enemy"));
		return op;
	}
	bool Assign(OpportunityType type, const NUtilVector<OpStruct>& ops, NMersenne& rng)
	{
		return OpportunityComponent::AssignOpportunities(Out, Reserved, &rng, Board, Boards, type, ops, Extras);
	}

	testsupport::TempDir Dir;
	TavrinWorld World;
	FakeWorldHost Game;
	GenBoard Board;
	NUtilVector<GenBoard> Boards;
	NUtilVector<AssignedOpportunity> Out;
	NUtilVector<unsigned int> Reserved;
	NUtilVector<NHashedString> Extras;
};

TEST_F(Assignment, TwoOpportunitiesAndOneFittingPointKeepOneAndNoneFittingFails)
{
	SpawnPoint(1, 0x101, NPoint(0, 0), {"Chest"});
	SpawnPoint(2, 0x102, NPoint(1, 1), {"Flying", "Enemy"});
	NUtilVector<OpStruct> ops;
	ops.push(Op(2));
	NMersenne rng(7);
	EXPECT_TRUE(Assign(OpportunityType_Plain, ops, rng));
	ASSERT_EQ(Out.Count, 1u);
	EXPECT_EQ(Out.Data[0].spawnPoint, 0x102u);
	EXPECT_TRUE(Out.Data[0].defs.Data[0] == NHashedString("Rat.ndd"));
	ASSERT_EQ(Reserved.Count, 1u);

	// The only fitting point is reserved now: one opportunity, no point, false, nothing changed.
	ops.Data[0].count = 1;
	EXPECT_FALSE(Assign(OpportunityType_Plain, ops, rng));
	EXPECT_EQ(Out.Count, 1u);
	EXPECT_EQ(Reserved.Count, 1u);
}

TEST_F(Assignment, CountThreeWithAnOptionOfLimitOneDrawsThreeOptionsAndGivesOneWithExtrasAfterIt)
{
	for (int32_t i = 0; i < 3; ++i)
		SpawnPoint(10 + i, 0x200 + i, NPoint(i % 2, i / 2), {"Enemy"});
	NUtilVector<OpStruct> ops;
	ops.push(Op(3));
	OpOption option;
	option.src = NString("Charm.ndd");
	option.limit = 1;
	ops.Data[0].options.push(option);
	Extras.push(NHashedString("Extra.ndd"));
	NMersenne rng(11);
	NMersenne expected(11);
	ASSERT_TRUE(Assign(OpportunityType_Plain, ops, rng));
	ASSERT_EQ(Out.Count, 3u);
	const uint32_t sizes[] = {3, 2, 2};
	for (uint32_t i = 0; i < 3; ++i)
	{
		ASSERT_EQ(Out.Data[i].defs.Count, sizes[i]) << i;
		EXPECT_TRUE(Out.Data[i].defs.Data[sizes[i] - 1] == NHashedString("Extra.ndd")) << i;
	}
	EXPECT_TRUE(Out.Data[0].defs.Data[1] == NHashedString("Charm.ndd"));
	// The template draw, three option draws and three spawn-point picks (2 left, 1 left... one each).
	for (int i = 0; i < 7; ++i)
		expected.Extract();
	EXPECT_EQ(rng.Extract(), expected.Extract());
}

TEST_F(Assignment, RolesByPhaseAndModeAndTheBoardsOpenEdge)
{
	SpawnPoint(1, 0x301, NPoint(0, 0), {"Enemy"});
	NUtilVector<OpStruct> ops;
	ops.push(Op(1, ESpawnOpRole_Secondary));
	ops.push(Op(1, ESpawnOpRole_None));
	NMersenne rng(3);
	// Phase 1 has only a primary pass: neither template takes part.
	Board.phase = 1;
	EXPECT_TRUE(Assign(OpportunityType_Enemy, ops, rng));
	EXPECT_EQ(Out.Count, 0u);
	// Plain mode draws the template without a role only.
	ops.Data[1].role = ESpawnOpRole_None;
	ops.Data[0].role = ESpawnOpRole_Any;
	EXPECT_TRUE(Assign(OpportunityType_Plain, ops, rng));
	ASSERT_EQ(Out.Count, 1u);
	Out.clear();
	Reserved.clear();

	// The top-left quarter opens through the board's left edge: no enemy stands there, anything else may.
	Board.cells[0][0] = 1;
	Boards.Data[0] = Board;
	NUtilVector<OpStruct> primary;
	primary.push(Op(1, ESpawnOpRole_Primary));
	EXPECT_FALSE(Assign(OpportunityType_Enemy, primary, rng));
	EXPECT_EQ(Out.Count, 0u);
	primary.Data[0].role = ESpawnOpRole_None;
	EXPECT_TRUE(Assign(OpportunityType_Plain, primary, rng));
	EXPECT_EQ(Out.Count, 1u);

	// A pass whose weights add up to nothing is skipped without a draw.
	Out.clear();
	Reserved.clear();
	primary.Data[0].weight = 0.0f;
	NMersenne before = rng;
	EXPECT_TRUE(Assign(OpportunityType_Plain, primary, rng));
	EXPECT_EQ(Out.Count, 0u);
	EXPECT_EQ(rng.Extract(), before.Extract());
}

// A quarter the layout walls in (no opening, climb or door) is a pocket nobody reaches: its spawn points
// are never taken, for a figure as for an enemy, and the draw among the others is unchanged.
TEST_F(Assignment, APointInAWalledInQuarterIsNeverTaken)
{
	SpawnPoint(1, 0x401, NPoint(0, 1), {"Enemy", "NPC"});
	SpawnPoint(2, 0x402, NPoint(1, 1), {"Enemy", "NPC"});
	Board.cells[0][1] = 0;
	Board.cells[1][1] = 0;
	// Phase 1's enemies draw their primary templates only.
	Board.phase = 1;
	Boards.Data[0] = Board;
	const struct
	{
		OpportunityType Type;
		ESpawnOpRole Role;
	} modes[] = {{OpportunityType_Plain, ESpawnOpRole_None}, {OpportunityType_Enemy, ESpawnOpRole_Primary}};
	for (const auto& mode : modes)
	{
		NUtilVector<OpStruct> ops;
		ops.push(Op(1, mode.Role));
		NMersenne rng(5);
		EXPECT_FALSE(Assign(mode.Type, ops, rng)) << "type " << mode.Type << ": both points are walled in";
		EXPECT_EQ(Out.Count, 0u) << "type " << mode.Type;
	}
	// The lower right quarter gets an opening (to its left): its point is the only one taken.
	Board.cells[1][1] = LayoutBit_Left;
	Boards.Data[0] = Board;
	NUtilVector<OpStruct> ops;
	ops.push(Op(2));
	NMersenne rng(5);
	EXPECT_TRUE(Assign(OpportunityType_Plain, ops, rng));
	ASSERT_EQ(Out.Count, 1u);
	EXPECT_EQ(Out.Data[0].spawnPoint, 0x402u);
}

// Each region kind draws from its own option list (or its one figure) and names it when no spawn point
// takes it: with one list at a time holding a template and the level no spawn point, a kind fails exactly
// for its own lists. Lists are in TavrinProcGen::LoadOpLists order.
TEST_F(Assignment, EachRegionKindDrawsFromItsOwnListAndNamesItWhenItFails)
{
	const char* const files[TavrinProcGen::OpListCount] = {
	    "OpList_Treasure.ndd", "OpList_Enemies.ndd",           "OpList_Rewards.ndd",        "OpList_Shops.ndd",
	    "OpList_Inns.ndd",     "OpList_Outposts_Vanguard.ndd", "OpList_Outposts_Seeker.ndd"};
	struct Case
	{
		RoomIntent kind;
		int list;           // the list the kind draws from; -1 for none
		int secondList;     // a second list drawn after the first succeeds; -1 for none
		const char* figure; // the name of the one figure drawn whatever the lists hold
	};
	const Case cases[] = {
	    {RoomIntent_Ordinary, 1, -1, nullptr},      {RoomIntent_FirstNarrator, -1, -1, "NPC"},
	    {RoomIntent_MiddleNarrator, -1, -1, "NPC"}, {RoomIntent_LastNarrator, -1, -1, "NPC"},
	    {RoomIntent_StartOrEnd, -1, -1, nullptr},   {RoomIntent_Shop, 3, -1, nullptr},
	    {RoomIntent_Inn, 4, -1, nullptr},           {RoomIntent_OutpostVanguard, 5, -1, nullptr},
	    {RoomIntent_OutpostSeeker, 6, -1, nullptr}, {RoomIntent_Challenge, 2, 1, nullptr},
	    {RoomIntent_Treasure, 0, -1, nullptr},      {RoomIntent_Miniboss, -1, -1, "Miniboss"},
	    {RoomIntent_Boss, -1, -1, "Boss"},
	};
	// Phase 1 draws the enemies list's primary templates; the other lists draw their templates without a
	// role.
	Board.phase = 1;
	Boards.Data[0] = Board;
	ProcGenDetails plan;
	for (NString& narrator : plan.narratorFile)
		narrator = NString("Narrator.ndd");
	plan.minibossFile = NString("Miniboss.ndd");
	plan.bossFile = NString("Boss.ndd");
	for (const Case& c : cases)
		for (int filled = 0; filled < TavrinProcGen::OpListCount; ++filled)
		{
			NUtilVector<OpStruct> lists[TavrinProcGen::OpListCount];
			lists[filled].push(Op(1, filled == 1 ? ESpawnOpRole_Primary : ESpawnOpRole_None));
			ScrollRegion region;
			region.kind = c.kind;
			NMersenne rng(5);
			const char* listName = "unset";
			const bool ok = TavrinProcGen::PopulateRegion(region, Board, Boards, plan, lists, rng, listName);
			const bool drawsFilled = filled == c.list || filled == c.secondList;
			const char* expected = c.figure != nullptr ? c.figure : drawsFilled ? files[filled] : nullptr;
			const std::string row = "kind " + std::to_string(c.kind) + ", list " + files[filled];
			EXPECT_EQ(ok, expected == nullptr) << row;
			if (expected != nullptr)
			{
				EXPECT_STREQ(listName, expected) << row;
			}
			EXPECT_EQ(region.opportunities.Count, 0u) << row;
		}
}

TEST_F(Assignment, PaletteNamesIgnoreCaseAndPositionZeroAnswersZero)
{
	NDefFileNode subpalettes = Node("Subpalettes", {},
	                                {Node("Subpalette", {{"Name", "Town"}}), Node("Subpalette", {{"Name", "Water"}}),
	                                 Node("Subpalette", {{"Name", "Hue 01 Deep"}})});
	Cook("XP_Subpalettes.ndd", subpalettes);
	EXPECT_EQ(TavrinProcGen::FindPaletteIndexByName(NString("hue 01 DEEP")), 2);
	EXPECT_EQ(TavrinProcGen::FindPaletteIndexByName(NString("Water")), 1);
	EXPECT_EQ(TavrinProcGen::FindPaletteIndexByName(NString("town")), 0);
	EXPECT_EQ(TavrinProcGen::FindPaletteIndexByName(NString("Nowhere")), 0);
}

} // namespace

namespace
{

// Without a proc-gen entity (or its random streams) generation says so and draws from a stream of seed 0.
TEST(GenerationStream, WithoutTheProcGenEntityAStreamOfSeedZeroIsUsedAndNamed)
{
	FakeWorldHost game;
	TavrinProcGen generator;
	std::string said;
	uint32_t first = 0;
	{
		testsupport::NLogCapture log;
		first = generator.GenerationStream().Extract();
		said = log.Text();
	}
	NMersenne zero(0);
	EXPECT_EQ(first, zero.Extract());
	EXPECT_NE(said.find("Dev Error: The proc-gen entity has no random stream \"nondet\""), std::string::npos) << said;
}

} // namespace
