// Prefab room choice on small libraries: candidates that fit the board, metadata tests, fresh before
// used, the placed tiles and instances, the shape counts and the spawn-point check.
#include "RoomFixture.h"

#include <set>

#include "core/NMersenne.h"
#include "data/NDefFile.h"

namespace
{

using namespace roomfixture;

// The text may hold several top-level elements, such as a TopRowOnly followed by a BottomRowOnly,
// so the returned node acts as the root that holds them. The length passed leaves out the
// terminating zero.
NDefFileNode Metadata(const char* xml)
{
	NDefFileNode node;
	NDefFile::BuildFromXMLText(node, xml, static_cast<int>(std::strlen(xml)));
	return node;
}

// Tests stock the library with AddPrefab and AddRegion, let Build fill a board from it, then
// recognise what landed where by the ids that QuarterId reads back. The library has to be complete
// before Build, which indexes it at the start of each call.
class PrefabChoice : public RoomWorld
{
protected:
	// A prefab cell of code whose every tile carries id in its first word, with count instances.
	void AddPrefab(int x, int y, unsigned code, int id, int count = 0)
	{
		// Adding to the same cell twice overwrites its tiles and flags but appends to its
		// instances. Tag counts are not touched here; tests that need them set them afterwards.
		TavrinPrefab& prefab = World.Prefabs[x][y];
		for (int layer = 0; layer < TileLayerCount; ++layer)
			for (int c = 0; c < PrefabColumns; ++c)
				for (int r = 0; r < PrefabRows; ++r)
					prefab.Tiles[layer][c][r] = TavrinTile{id, 0, TileSource_Plain, 0, 0};
		// Each entry is the layout code bit that its flag byte stands for: code 1 sets Flags[5]
		// alone, code 2 sets Flags[1]. Bytes 4 and 6 have no bit and stay 0 whatever the code.
		const int bits[9] = {64, 2, 4, 16, 0, 1, 0, 32, 8};
		for (int b = 0; b < 9; ++b)
			prefab.Flags[b] = bits[b] != 0 && (code & static_cast<unsigned>(bits[b])) ? 1 : 0;
		// Ids run from 0x40, so the third instance is 0x42. The -1 is a placeholder: a placed
		// instance is expected to carry a GUID made from its position.
		for (int k = 0; k < count; ++k)
			prefab.Entities.push(EntityInstance{0x40 + k, -1, 0, 0});
	}

	// x1 and y1 are exclusive: (10, 0, 12, 1) covers the two cells (10, 0) and (11, 0). The
	// metadata is stored both as text and parsed, and the two must agree.
	void AddRegion(int x0, int y0, int x1, int y1, const char* xml)
	{
		ScrollRegion region;
		region.x0 = x0;
		region.y0 = y0;
		region.x1 = x1;
		region.y1 = y1;
		region.metadataText = NString(xml);
		region.metadata = Metadata(xml);
		World.MapRegions.push(region);
	}

	// Builds board (with the given stats) into the world by generator (else the fixture's); returns the
	// prefabs placed.
	NUtilVector<const TavrinPrefab*> Build(const GenBoard& board, uint32_t seed, ProcGenStats* stats = nullptr,
	                                       NUtilMap<int, PartialLayout>* choices = nullptr,
	                                       TavrinProcGen* generator = nullptr)
	{
		// Indexed anew on every call, so prefabs added since the last Build are candidates too.
		NUtilMap<NUtilVector<NPoint>, unsigned int> index;
		TavrinProcGen::BuildPrefabIndex(index);
		// The board is alone in its list, so it has no neighbouring boards here.
		NUtilVector<GenBoard> boards;
		boards.push(board);
		NUtilMap<int, PartialLayout> local;
		NUtilVector<const TavrinPrefab*> prefabs;
		NMersenne rng(seed);
		(generator != nullptr ? *generator : Generator)
		    .BuildBoard(board, Plan, &rng, boards, stats, nullptr, index, choices ? *choices : local, prefabs);
		// The list holds pointers, not copies, so the prefabs must outlive it.
		return prefabs;
	}

	// The id its prefab gave the top-left tile of quarter cell (qx, qy).
	int QuarterId(int qx, int qy)
	{
		// A room is two quarters each way, a quarter 16 by 12 tiles: quarter (3, 1) is tile (16,
		// 12) of room (1, 0). Layer 1 serves as well as another, since AddPrefab fills them all.
		// Coordinates must not be negative, because the division rounds toward zero. A room not
		// built answers -1.
		const TavrinRoom* room = World.Rooms[qx / 2](qy / 2);
		return room != nullptr ? room->Tiles[1][(qx % 2) * 16][(qy % 2) * 12].CellU : -1;
	}

	ProcGenDetails Plan;
	// Remembers the code its last attempt could not fill, and ValidateBoard depends on that, so
	// the order of Build and ValidateBoard calls on one generator matters.
	TavrinProcGen Generator;
};

TEST_F(PrefabChoice, ATwoCellRegionNearTheEdgeFitsOneCellFurtherIn)
{
	// Cell 100 needs 101 on its right. On this board, two quarters wide, that leaves only column 0
	// for 100.
	AddPrefab(10, 0, 0, 100);
	AddPrefab(11, 0, 0, 101);
	AddRegion(10, 0, 12, 1, "");
	// A single cell that can stand where the region does not fit or is not drawn.
	AddPrefab(0, 5, 0, 7);
	// Without this flag the test would also pass if the region were never drawn under any seed.
	bool regionPlaced = false;
	for (uint32_t seed = 1; seed <= 40; ++seed)
	{
		Build(Board(0, 1), seed);
		for (int qy = 0; qy < 2; ++qy)
		{
			EXPECT_NE(QuarterId(1, qy), 100) << "seed " << seed << ": its sibling would lie outside the board";
			if (QuarterId(0, qy) == 100)
			{
				EXPECT_EQ(QuarterId(1, qy), 101) << "seed " << seed << ": the region lands whole";
				regionPlaced = true;
			}
		}
	}
	EXPECT_TRUE(regionPlaced) << "in the left half the region fits";
}

TEST_F(PrefabChoice, MetadataTestsByIntentAndTag)
{
	NUtilVector<GenBoard> boards;
	// Room 1 lies directly to the right of the other board, whose last room is 0 because its end
	// is exclusive.
	GenBoard branch = Board(1, 2);
	branch.flags = GenBoardFlag_BranchRoom;
	// Rooms -1 and 0, so quarter columns -2 to 1: the cases cover negative coordinates as well.
	GenBoard wide = Board(-1, 1);
	wide.cells[-2][0] = 1; // the left quarter of the left room opens to the left
	wide.cells[1][0] = 2;  // the right quarter of the right room opens to the right
	boards.push(wide);
	boards.push(branch);
	struct Case
	{
		const char* name;
		int intent;
		const char* xml;
		// A quarter cell. Row -1 is the lower half of room row -1, though -1 % 2 is -1 in C++, so
		// a parity test that looks for 1 would take it for an upper half.
		NPoint target;
		bool passes;
	};
	// The two row tags together must fail in both halves: row 0 breaks BottomRowOnly and row 1
	// breaks TopRowOnly.
	const Case cases[] = {
	    {"a boss board takes a boss room", RoomIntent_Boss, "<BossRoom/>", NPoint(0, 0), true},
	    {"a boss board refuses a narrative", RoomIntent_Boss, "<Narrative/>", NPoint(0, 0), false},
	    {"an ordinary board refuses a boss room", RoomIntent_Ordinary, "<BossRoom/>", NPoint(0, 0), false},
	    {"a miniboss board refuses a boss room", RoomIntent_Miniboss, "<BossRoom/>", NPoint(0, 0), false},
	    {"\"MiniBossRoom\" is \"MinibossRoom\"", RoomIntent_Boss, "<MiniBossRoom/>", NPoint(0, 0), false},
	    {"a narrator board takes a narrative", RoomIntent_FirstNarrator, "<Narrative/>", NPoint(0, 0), true},
	    {"Ignore without a hint", RoomIntent_Ordinary, "<Ignore/>", NPoint(0, 0), false},
	    {"FrontSideOnly on a path board", RoomIntent_Ordinary, "<FrontSideOnly/>", NPoint(0, 0), true},
	    {"BackSideOnly on a path board", RoomIntent_Ordinary, "<BackSideOnly/>", NPoint(0, 0), false},
	    {"TopRowOnly in a top half", RoomIntent_Ordinary, "<TopRowOnly/>", NPoint(0, 0), true},
	    {"TopRowOnly in a bottom half", RoomIntent_Ordinary, "<TopRowOnly/>", NPoint(0, -1), false},
	    {"TopRowOnly and BottomRowOnly", RoomIntent_Ordinary, "<TopRowOnly/><BottomRowOnly/>", NPoint(0, 0), false},
	    {"TopRowOnly and BottomRowOnly below", RoomIntent_Ordinary, "<TopRowOnly/><BottomRowOnly/>", NPoint(0, 1),
	     false},
	    {"BranchOnly beside a branch room", RoomIntent_Ordinary, "<BranchOnly/>", NPoint(1, 0), true},
	    {"BranchOnly \"Right\" acts as right", RoomIntent_Ordinary, "<BranchOnly Side=\"Right\"/>", NPoint(1, 0), true},
	    {"BranchOnly \"LEFT\" refuses the right", RoomIntent_Ordinary, "<BranchOnly Side=\"LEFT\"/>", NPoint(1, 0),
	     false},
	    {"BranchOnly beside no branch room", RoomIntent_Ordinary, "<BranchOnly/>", NPoint(-2, 0), false},
	    {"BranchOnly in the left half of the right room", RoomIntent_Ordinary, "<BranchOnly/>", NPoint(0, 0), false},
	};
	for (const Case& c : cases)
	{
		GenBoard board = wide;
		board.intent = static_cast<RoomIntent>(c.intent);
		// The list's copy must carry the same intent as the board passed in. Slot 0 is the wide
		// board, pushed first; the branch room stays in slot 1.
		boards.Data[0] = board;
		NMersenne rng(1);
		const NDefFileNode metadata = Metadata(c.xml);
		// The hints argument is null, so no library cell is hinted and "Ignore" has to refuse.
		EXPECT_EQ(TavrinProcGen::MetadataPassed(board, Plan, nullptr, nullptr, boards, &rng, c.target, NPoint(0, 0),
		                                        metadata),
		          c.passes)
		    << c.name;
	}
}

TEST_F(PrefabChoice, ACandidateAlreadyPlacedIsDrawnOnlyWhenNoFreshOneIsLeft)
{
	AddPrefab(0, 4, 0, 1);
	AddPrefab(1, 4, 0, 2);
	AddPrefab(2, 4, 0, 3);
	for (uint32_t seed = 1; seed <= 40; ++seed)
	{
		const NUtilVector<const TavrinPrefab*> prefabs = Build(Board(0, 1), seed);
		// All four quarters must be filled before the ids are compared, or an unfilled one could
		// pass for a further id.
		ASSERT_EQ(prefabs.Count, 4u);
		std::set<int> ids;
		for (int qx = 0; qx < 2; ++qx)
			for (int qy = 0; qy < 2; ++qy)
				ids.insert(QuarterId(qx, qy));
		// Three cells for four quarters force exactly one repeat; a repeat drawn too early would
		// leave only two ids or one.
		EXPECT_EQ(ids.size(), 3u) << "seed " << seed << ": every cell of the library before any repeats";
	}
}

TEST_F(PrefabChoice, PlacedInstancesCarryTheirQuarterAndGuid)
{
	AddPrefab(0, 4, 0, 1, 3);
	// Room (2, 4) covers quarters (4, 8) to (5, 9), so the quarter looked for below is its lower
	// right one.
	Build(Board(2, 3, RoomIntent_Ordinary, 4, 5), 3);
	const TavrinRoom* room = World.Rooms[2](4);
	ASSERT_NE(room, nullptr);
	bool found = false;
	for (uint32_t i = 0; i < room->Entities.Count; ++i)
	{
		const EntityInstance& e = room->Entities.Data[i];
		// The one library cell has to fill all four quarters, so id 0x42 alone does not tell which
		// copy this is.
		if (e.QuarterX == 5 && e.QuarterY == 9 && e.InstanceID == 0x42)
		{
			// Index in the prefab, quarter column and quarter row, packed as 0x00020509. The
			// leading 2 is the instance's index (0x42 - 0x40), not the room's column, which
			// happens to be 2 as well.
			EXPECT_EQ(static_cast<uint32_t>(e.GUID), (2u << 16) | (5u << 8) | 9u);
			found = true;
		}
	}
	EXPECT_TRUE(found) << "instance 2 of the cell placed at quarter (5, 9)";
}

TEST_F(PrefabChoice, ShapesAreCountedOnlyWithStatisticsAndAtMostTwoWide)
{
	AddPrefab(0, 4, 0, 1);
	AddPrefab(10, 0, 0, 100);
	AddPrefab(11, 0, 0, 101);
	AddPrefab(12, 0, 0, 102);
	AddRegion(10, 0, 13, 1, "");
	for (uint32_t seed = 1; seed <= 30; ++seed)
	{
		NUtilMap<int, PartialLayout> choices;
		// Leaves the map empty, so the counts of the second build start from nothing.
		Build(Board(0, 2), seed, nullptr, &choices);
		EXPECT_EQ(choices.Count, 0u) << "no statistics, no counts";
		ProcGenStats stats;
		const NUtilVector<const TavrinPrefab*> prefabs = Build(Board(0, 2), seed, &stats, &choices);
		int counted = 0;
		// The map's first template argument is its value: a count for each shape. The sum is the
		// number of shapes counted.
		for (NUtilMapIter<int, PartialLayout> it(choices); it.IsValid(); it.next())
			counted += it.GetValue();
		int wide = 0;
		for (uint32_t i = 0; i < prefabs.Count; ++i)
			wide += prefabs.Data[i]->Tiles[1][0][0].CellU >= 100 ? 1 : 0;
		// Only ids of 100 and up belong to the region. If it lands once among the eight quarters,
		// three prefabs are wide and five single cells must be counted.
		EXPECT_EQ(counted, static_cast<int>(prefabs.Count) - wide)
		    << "seed " << seed << ": the 3-wide region is not counted";
	}
}

// The failed attempt stays its generator's: another generator's good attempt in between changes nothing.
TEST_F(PrefabChoice, ACellWithoutCandidatesFailsTheAttemptAndNamesItsCode)
{
	// The board's quarters ask for code 0 and this cell has code 1, so there is no candidate.
	AddPrefab(0, 4, 1, 1, 1);
	World.Prefabs[0][4].EnemyTags = 1;
	const NUtilVector<const TavrinPrefab*> prefabs = Build(Board(0, 1), 1);
	// 0 is the missing code itself, not a sign of success; -1 means that nothing was missing.
	EXPECT_EQ(Generator.LastMissingCode(), 0);
	NUtilVector<const TavrinPrefab*> copy = prefabs;
	EXPECT_FALSE(Generator.ValidateBoard(Board(0, 1, RoomIntent_StartOrEnd), copy));

	// A cell of code 0 gives the second generator the candidate that the first one lacked.
	AddPrefab(1, 4, 0, 2, 1);
	World.Prefabs[1][4].EnemyTags = 1;
	TavrinProcGen other;
	NUtilVector<const TavrinPrefab*> filled = Build(Board(0, 1), 1, nullptr, nullptr, &other);
	EXPECT_EQ(other.LastMissingCode(), -1) << "the other generator filled its board";
	// (A start board asks for no spawn points; the board's cells are walled in, code 0.)
	EXPECT_TRUE(other.ValidateBoard(Board(0, 1, RoomIntent_StartOrEnd), filled));
	EXPECT_EQ(Generator.LastMissingCode(), 0) << "the first generator's failure is still its own";
	EXPECT_FALSE(Generator.ValidateBoard(Board(0, 1, RoomIntent_StartOrEnd), copy));
}

TEST_F(PrefabChoice, ValidationAsksForTheSpawnPointsOfTheIntent)
{
	struct Case
	{
		int intent;
		int enemy, hanging, npc, chest, reward;
		// The cell has no opening, climb or door (layout code 0): nobody reaches its spawn points.
		bool walledIn;
		bool valid;
	};
	// Hanging points satisfy an ordinary board, a challenge needs an enemy as well as the reward,
	// and a boss needs nothing. The walled-in shop, ordinary and treasure rows carry tags that
	// would do in an open cell, so the walls alone refuse them.
	const Case cases[] = {
	    {RoomIntent_Ordinary, 0, 0, 0, 0, 0, false, false},     {RoomIntent_Ordinary, 0, 1, 0, 0, 0, false, true},
	    {RoomIntent_Shop, 1, 0, 0, 0, 0, false, false},         {RoomIntent_Inn, 0, 0, 1, 0, 0, false, true},
	    {RoomIntent_OutpostSeeker, 0, 0, 1, 0, 0, false, true}, {RoomIntent_Challenge, 0, 0, 0, 0, 1, false, false},
	    {RoomIntent_Challenge, 1, 0, 0, 0, 1, false, true},     {RoomIntent_Treasure, 1, 0, 0, 0, 0, false, false},
	    {RoomIntent_Treasure, 0, 0, 0, 1, 0, false, true},      {RoomIntent_Boss, 0, 0, 0, 0, 0, false, true},
	    {RoomIntent_Shop, 0, 0, 1, 0, 0, true, false},          {RoomIntent_Ordinary, 1, 0, 0, 0, 0, true, false},
	    {RoomIntent_Treasure, 0, 0, 0, 1, 0, true, false},      {RoomIntent_Boss, 0, 0, 0, 0, 0, true, true},
	};
	// ValidateBoard refuses whatever follows a failed attempt, so the generator must fill a board
	// before the cases can show the effect of the tags.
	AddPrefab(0, 4, 0, 1);
	Build(Board(0, 1), 1); // a successful attempt: nothing missing
	for (const Case& c : cases)
	{
		NUtilVector<const TavrinPrefab*> prefabs;
		TavrinPrefab prefab;
		// Open to the right (flag byte 1: layout code 2) unless walled in.
		prefab.Flags[1] = c.walledIn ? 0 : 1;
		prefab.EnemyTags = c.enemy;
		prefab.HangingTags = c.hanging;
		prefab.NPCTags = c.npc;
		prefab.ChestTags = c.chest;
		prefab.ChallengeRewardTags = c.reward;
		// Stores the address of this iteration's local, so the list is made anew for each case
		// too.
		prefabs.push(&prefab);
		EXPECT_EQ(Generator.ValidateBoard(Board(0, 1, c.intent), prefabs), c.valid)
		    << "intent " << c.intent << (c.walledIn ? ", walled in" : "");
	}
}

TEST_F(PrefabChoice, TheHintIsSetWhereItsCellLandsAndReleasedWhenThatBoardIsRebuilt)
{
	AddPrefab(0, 4, 0, 1);
	NUtilMap<NUtilVector<NPoint>, unsigned int> index;
	TavrinProcGen::BuildPrefabIndex(index);
	ProcGenEditorHints hints;
	hints.prefabX = 0;
	hints.prefabY = 4;
	hints.triesLeft = 10;
	// Hints and index are captured by reference: the hint's state carries over from one call to
	// the next, and a rebuilt index is seen.
	const auto build = [&](const GenBoard& board)
	{
		NUtilVector<GenBoard> boards;
		boards.push(board);
		NUtilMap<int, PartialLayout> choices;
		NUtilVector<const TavrinPrefab*> prefabs;
		NMersenne rng(2);
		Generator.BuildBoard(board, Plan, &rng, boards, nullptr, &hints, index, choices, prefabs);
	};
	build(Board(3, 4));
	EXPECT_TRUE(hints.placed);
	// Counted in rooms, not quarters: the board's room column is 3, while its quarters begin at
	// column 6.
	EXPECT_EQ(hints.boardX, 3);
	EXPECT_EQ(hints.boardY, 0);
	// The hinted cell is the whole library, so it fills this board too, and still the hint must
	// not move.
	build(Board(6, 7));
	EXPECT_TRUE(hints.placed);
	EXPECT_EQ(hints.boardX, 3) << "another board leaves the hint where it was placed";
	// The board that holds it is rebuilt from a library without the hinted cell: released.
	World.Prefabs.clear();
	AddPrefab(1, 4, 0, 2);
	// The old index was made from the library just cleared and would still offer cell (0, 4).
	index.clear();
	TavrinProcGen::BuildPrefabIndex(index);
	build(Board(3, 4));
	EXPECT_FALSE(hints.placed);

	// "Ignore" passes only for the hinted cell's own region.
	AddRegion(0, 4, 1, 5, "<Ignore/>");
	// Both one-cell regions carry the same tag, so only the library cell passed in can tell the
	// two calls apart.
	AddRegion(1, 4, 2, 5, "<Ignore/>");
	NUtilVector<GenBoard> boards;
	boards.push(Board(0, 1));
	NMersenne rng(1);
	const NDefFileNode ignore = Metadata("<Ignore/>");
	EXPECT_TRUE(TavrinProcGen::MetadataPassed(Board(0, 1), Plan, nullptr, &hints, boards, &rng, NPoint(0, 0),
	                                          NPoint(0, 4), ignore));
	// Same board, target and metadata as above; cell (1, 4) differs from the hinted (0, 4), and
	// that alone refuses it.
	EXPECT_FALSE(TavrinProcGen::MetadataPassed(Board(0, 1), Plan, nullptr, &hints, boards, &rng, NPoint(0, 0),
	                                           NPoint(1, 4), ignore));
}

} // namespace
