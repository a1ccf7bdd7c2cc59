// The tile dressing on small fixtures: canopy shaping and planning, the background rules of each biome,
// the wall rules and the boss edges.
#include "RoomFixture.h"

#include <vector>

#include "core/NMat4.h"
#include "core/NMersenne.h"
#include "core/NPerlin.h"
#include "data/NDefFileNode.h"

namespace
{

using namespace roomfixture;

// Runs the tile dressing one handler at a time on hand-made rooms and compares the tiles it leaves
// on layer 1. A test sets the biome, makes its room, then calls Background or Wall, which look the
// room up in World, so the room must exist first. The handlers write to the room itself, so tiles
// dressed earlier are seen by later calls. Random choices are tested by counting draws or by the
// range of allowed cells, not by exact picks. A last test runs the whole dressing stage on a
// board.
class TileDressing : public RoomWorld
{
protected:
	void SetUp() override
	{
		RoomWorld::SetUp();
		NPerlinParams params;
		// The fixed seed and rotation give each test the same noise, so a tile picked from it is
		// the same on every run.
		params.Seed = 5;
		params.Lacunarity = 1.618034f;
		Noise.SetParams(params);
		Matrix = CreateRotationMatrixZ(1.0166408f);
	}

	// Dresses the background placeholder at (col, row) of room (x, y) of board.
	void Background(const GenBoard& board, int x, int y, int col, int row, int wallWidth = 2, bool left = false,
	                bool right = false)
	{
		TavrinRoom& room = *World.Rooms[x](y);
		TavrinTile copy = room.Tiles[1][col][row];
		// A new generator for each call makes the result independent of how many tiles were
		// dressed before. The copy above is dropped after the call: tests read the result from the
		// room.
		NMersenne rng(1);
		TavrinProcGen::HandleAutoBG(NDefFileNode::GetDummyNode(), board, x, y, 1, col, row, copy, room, left, right,
		                            Noise, Matrix, wallWidth, &rng, Groups);
	}

	// Dresses the wall placeholder at (col, row) of room (x, y) of board; rng's draws are counted.
	void Wall(const GenBoard& board, int x, int y, int col, int row, NMersenne& rng, const char* name = nullptr,
	          bool left = false, bool right = false)
	{
		TavrinRoom& room = *World.Rooms[x](y);
		TavrinTile copy = room.Tiles[1][col][row];
		// Without a name the node carries no "Name" key at all, which is the plain wall case;
		// "Trim" is the name the tests pass.
		NDefFileNode node;
		if (name != nullptr)
			node.SetKeyValue(NHashedString("Name"), name);
		TavrinProcGen::HandleAutoWall(node, board, x, y, 1, col, row, copy, room, left, right, &rng);
	}

	NPerlin2D Noise;
	NMat4 Matrix;
	// Handed to every Background call, but no test fills it: the canopy planning test uses groups
	// of its own, so backgrounds here are dressed with no canopy planned.
	NUtilMap<NUtilSet<NPoint>, NHashedString> Groups;
};

TEST_F(TileDressing, CanopyRunsAreShapedBySlopePeakAndEnds)
{
	struct Case
	{
		std::vector<int32_t> in;
		std::vector<int32_t> out;
	};
	// In the expected runs neighbours differ by at most 2, no single column stands highest, and an
	// end beside a 0 is 0. So 2, 4, 6, 4, 2 loses its peak to a flat 4, and in 2, 0, 6, 4, 2 the
	// first 2 falls to 0 while the last stays, its neighbour being 2.
	const Case cases[] = {
	    {{2, 0, 6, 4, 2}, {0, 0, 2, 2, 2}},
	    {{2, 0, 2}, {0, 0, 0}},
	    {{2, 4, 6, 4, 2}, {2, 4, 4, 4, 2}},
	    {{0, 8, 0}, {0, 0, 0}},
	};
	for (const Case& c : cases)
	{
		NUtilVector<int32_t> depths;
		for (int32_t d : c.in)
			depths.push(d);
		TavrinProcGen::ShapeCanopyRun(depths);
		std::vector<int32_t> got(depths.Data, depths.Data + depths.Count);
		EXPECT_EQ(got, c.out) << "from " << ::testing::PrintToString(c.in);
	}
}

TEST_F(TileDressing, CanopyPlanningSkipsShortRunsAndShapesEvenColumns)
{
	SetBiome("Wilderness");
	GenBoard board = Board(0, 1);
	struct Case
	{
		const char* name;
		int first, last;
		int draws;
	};
	// One draw is expected for each even column of a run that is long enough: 4, 6 and 8 give
	// three. The run 5..7 holds the even column 6 but is too short, so it must not draw even once.
	const Case cases[] = {{"run 5..7 is skipped", 5, 7, 0}, {"run 4..9 shapes 4, 6 and 8", 4, 9, 3}};
	for (const Case& c : cases)
	{
		NUtilSet<NPoint> points;
		for (int x = c.first; x <= c.last; ++x)
			for (int y = 0; y < 26; ++y)
				points.insert(NPoint(x, y));
		NUtilMap<NUtilSet<NPoint>, NHashedString> groups;
		NMersenne rng(11);
		// The twin starts from the same seed and is moved on by the expected number of draws. If
		// the next values then agree, planning took exactly that many; a draw too many or too few
		// would shift everything generated after it.
		NMersenne twin(11);
		TavrinProcGen::PlanAutoBG(board, &rng, points, groups);
		for (int i = 0; i < c.draws; ++i)
			twin.Extract();
		EXPECT_EQ(rng.Extract(), twin.Extract()) << c.name << ": " << c.draws << " draws for the far canopy";
		// The group may be absent, as a skipped run has nothing to plan, so the bounds are checked
		// only where it exists. They are those of the wider run, 4..9: canopy points must not
		// spill past the columns given.
		if (const NUtilSet<NPoint>* far = groups(NHashedString("FarCanopy")))
		{
			for (NUtilSetIter<NPoint> it(*far); it.IsValid(); it.next())
			{
				EXPECT_GE(it.GetKey().x, 4) << c.name;
				EXPECT_LE(it.GetKey().x, 9) << c.name;
			}
		}
	}
	// Another biome plans nothing and draws nothing.
	SetBiome("City");
	NUtilSet<NPoint> points;
	for (int x = 0; x < 32; ++x)
		points.insert(NPoint(x, 0));
	NUtilMap<NUtilSet<NPoint>, NHashedString> groups;
	NMersenne rng(11);
	TavrinProcGen::PlanAutoBG(board, &rng, points, groups);
	EXPECT_EQ(groups.Count, 0u);
	// A new generator of the same seed gives its first value here, so equality means that planning
	// left the sequence untouched.
	EXPECT_EQ(rng.Extract(), NMersenne(11).Extract());
}

// No biome is set here, so the test relies on the one the fixture starts with.
TEST_F(TileDressing, CitySkyFillsTheTopRoomsOfBoardsAtRowZeroOnly)
{
	for (int roomY = 0; roomY <= 1; ++roomY)
	{
		TavrinRoom& room = MakeRoom(0, roomY, Custom(1, 2, 61));
		// Each board is one room high, so its room is the top one in both passes. Only the world
		// row differs, which shows that being at the top of a board is not enough for sky.
		GenBoard board = Board(0, 1, RoomIntent_Ordinary, roomY, roomY + 1);
		for (int row = 0; row <= 3; ++row)
			Background(board, 0, roomY, 12, row);
		if (roomY == 0)
		{
			EXPECT_EQ(room.Tiles[1][12][0], (TavrinTile{0, 0, TileSource_Plain, 3, 51})) << "row 0: the sky of set 3";
			EXPECT_EQ(room.Tiles[1][12][1].Palette, 3);
			EXPECT_EQ(room.Tiles[1][12][1].SubPalette, 51);
			for (int row = 2; row <= 3; ++row)
				EXPECT_EQ(room.Tiles[1][12][row], (TavrinTile{-1, -1, TileSource_Custom, 2, 61}))
				    << "row " << row << " is blank and keeps the placeholder's source";
		}
		else
		{
			for (int row = 0; row <= 3; ++row)
				EXPECT_NE(room.Tiles[1][12][row].Palette, 3) << "no sky at world row 1, row " << row;
		}
	}
}

TEST_F(TileDressing, WildernessWithoutCanopyIsBlankOfSetOneSlot47)
{
	SetBiome("Wilderness");
	TavrinRoom& room = MakeRoom(0, 0, Custom(1, 2, 61));
	Background(Board(0, 1), 0, 0, 7, 9);
	// All five fields are compared: unlike the blank tiles under the City's sky, this one becomes
	// Plain and takes a set and slot of its own instead of keeping the placeholder's.
	EXPECT_EQ(room.Tiles[1][7][9], (TavrinTile{-1, -1, TileSource_Plain, 1, 47}));
}

TEST_F(TileDressing, WallsFollowTheirBiomesRules)
{
	struct Case
	{
		const char* biome;
		const char* name;
		int col, row, roomY;
		bool leftSolid, rightSolid;
		int u, v;
	};
	// The last two cases share column, row and free sides, so only the Trim placeholder and its
	// name move the cell from row 8 to row 13 of the set. Likewise the second and third differ
	// only in the right side, which moves the column from 3 to 4.
	const Case cases[] = {
	    {"Catacombs", "both sides solid, band 2", 5, 0, 0, true, true, 4, 0},
	    {"Catacombs", "both sides solid, band 0", 5, 2, 0, true, true, 3, 0},
	    {"Catacombs", "nothing solid on the right", 5, 2, 0, true, false, 4, 0},
	    {"City", "free-standing", 5, 6, 0, false, false, 2, 6},
	    {"City", "free-standing, odd row", 5, 7, 0, false, false, 2, 8},
	    {"City", "Trim", 5, 7, 0, false, false, 2, 13},
	};
	for (const Case& c : cases)
	{
		SetBiome(c.biome);
		TavrinRoom& room = MakeRoom(0, c.roomY, Empty());
		// The wall and both its neighbours run the full height of the room, so what lies above,
		// below or diagonally is the same for every row tested, and only the sides and the row
		// decide.
		for (int r = 0; r < RoomRows; ++r)
		{
			room.Tiles[1][c.col][r] = Custom(std::string(c.name) == "Trim" ? 4 : 0);
			room.Tiles[1][c.col - 1][r] = c.leftSolid ? Plain(TT_Solid) : Empty();
			room.Tiles[1][c.col + 1][r] = c.rightSolid ? Plain(TT_Solid) : Empty();
		}
		NMersenne rng(1);
		Wall(Board(0, 1), 0, c.roomY, c.col, c.row, rng, std::string(c.name) == "Trim" ? "Trim" : nullptr);
		const TavrinTile& t = room.Tiles[1][c.col][c.row];
		EXPECT_EQ(t.Source, TileSource_Plain) << c.biome << ": " << c.name;
		EXPECT_EQ(t.CellU, c.u) << c.biome << ": " << c.name;
		EXPECT_EQ(t.CellV, c.v) << c.biome << ": " << c.name;
	}
}

TEST_F(TileDressing, WildernessWallsOpenToTheTopDrawAndPutEndPieces)
{
	SetBiome("Wilderness");
	// A wall tile with the cell above free: slot 47, row 1, a drawn column.
	{
		TavrinRoom& room = MakeRoom(0, 0, Empty());
		for (int c = 4; c <= 6; ++c)
			for (int r = 10; r < RoomRows; ++r)
				room.Tiles[1][c][r] = Custom(0);
		NMersenne rng(9);
		Wall(Board(0, 1), 0, 0, 5, 10, rng);
		const TavrinTile& t = room.Tiles[1][5][10];
		EXPECT_EQ(t.SubPalette, 47);
		EXPECT_EQ(t.CellV, 1);
		// The column comes from rng, so the test holds it to the range 2..5 instead of one value.
		EXPECT_GE(t.CellU, 2);
		EXPECT_LE(t.CellU, 5);
	}
	// Free below and to the left: (1, 10); the end piece goes left.
	{
		TavrinRoom& room = MakeRoom(0, 0, Empty());
		room.Tiles[1][5][10] = Custom(0);
		// The solid tile on the right leaves the left as the only free side. The end piece is
		// written into column 4, a cell that was empty: dressing a wall can change a neighbour as
		// well as its own tile.
		room.Tiles[1][6][10] = Plain(TT_Solid);
		NMersenne rng(9);
		Wall(Board(0, 1), 0, 0, 5, 10, rng);
		EXPECT_EQ(room.Tiles[1][5][10].CellU, 1);
		EXPECT_EQ(room.Tiles[1][5][10].CellV, 10);
		EXPECT_EQ(room.Tiles[1][4][10].CellU, 1) << "the end piece on the left";
		EXPECT_EQ(room.Tiles[1][4][10].CellV, 1);
	}
	// Both sides free: the end piece goes left only.
	{
		TavrinRoom& room = MakeRoom(0, 0, Empty());
		room.Tiles[1][5][10] = Custom(0);
		NMersenne rng(9);
		Wall(Board(0, 1), 0, 0, 5, 10, rng);
		EXPECT_EQ(room.Tiles[1][4][10].CellV, 1);
		// An empty tile has cell row -1, so this shows that the right neighbour was not touched.
		EXPECT_EQ(room.Tiles[1][6][10].CellV, -1) << "nothing on the right";
	}
	// Column 0: into column 31 of the room to the left, and nothing without that room.
	for (int withRoom = 0; withRoom < 2; ++withRoom)
	{
		// Rooms of the blocks above and of the previous pass must go, or the pass without a left
		// room could find one. References to the old rooms end here, so the room is made and bound
		// again below.
		World.Rooms.clear();
		TavrinRoom& room = MakeRoom(0, 0, Empty());
		if (withRoom)
			MakeRoom(-1, 0, Empty());
		room.Tiles[1][0][10] = Custom(0);
		NMersenne rng(9);
		// The board spans rooms -1 and 0 in both passes, so the neighbour belongs to the board
		// even when no room has been made there.
		Wall(Board(-1, 1), 0, 0, 0, 10, rng);
		if (withRoom)
		{
			EXPECT_EQ(World.Rooms[-1](0)->Tiles[1][31][10].CellU, 1) << "into the room to the left";
		}
		else
		{
			// Looking the column up by call gives a pointer, null when there is none, so the test
			// sees that dressing did not add column -1 to the world.
			EXPECT_EQ(World.Rooms(-1), nullptr) << "no room is made";
		}
	}
}

TEST_F(TileDressing, BossEdgesPaintTheWallWidthNextToBossBoards)
{
	struct Case
	{
		const char* biome;
		int wallWidth;
	};
	// "Elsewhere" has no background rules of its own, so it shows that the boss edge is painted
	// whatever the biome, while the middle stays as it was.
	const Case cases[] = {{"City", 2}, {"City", 4}, {"Elsewhere", 4}};
	for (const Case& c : cases)
	{
		SetBiome(c.biome);
		TavrinRoom& room = MakeRoom(0, 0, Custom(1, 2, 61));
		const GenBoard board = Board(0, 1, RoomIntent_Boss);
		for (int col = 0; col < RoomColumns; ++col)
			Background(board, 0, 0, col, 12, c.wallWidth, true, true);
		for (int col = 0; col < RoomColumns; ++col)
		{
			// With 32 columns a width of 4 makes columns 0..3 and 28..31 edges, and a width of 2
			// makes 0, 1, 30 and 31. Comparing both ways also catches edge tiles painted too far
			// in.
			const bool edge = col < c.wallWidth || col >= RoomColumns - c.wallWidth;
			const TavrinTile& t = room.Tiles[1][col][12];
			EXPECT_EQ(t.Palette == 10, edge) << c.biome << " width " << c.wallWidth << " col " << col;
			if (edge)
			{
				// The edge alternates two columns of the set by parity: column 30 takes 2 and
				// column 31 takes 3.
				EXPECT_EQ(t.CellU, 2 + col % 2);
			}
			else if (std::string(c.biome) == "Elsewhere")
			{
				EXPECT_EQ(t, Custom(1, 2, 61)) << "another biome keeps the placeholder col " << col;
			}
		}
	}
}

TEST_F(TileDressing, CatacombsBackgroundsFollowTheOcclusionMask)
{
	SetBiome("Catacombs");
	// Solid directly left and directly above: blank.
	TavrinRoom& room = MakeRoom(0, 0, Custom(1, 2, 61));
	room.Tiles[1][9][10] = Plain(TT_Solid);
	room.Tiles[1][10][9] = Plain(TT_Solid);
	Background(Board(0, 1), 0, 0, 10, 10);
	EXPECT_EQ(room.Tiles[1][10][10].CellU, -1);
	EXPECT_EQ(room.Tiles[1][10][10].Source, TileSource_Plain);
	// No occluding neighbour: the noise picks, on a checkerboard of parity.
	MakeRoom(0, 0, Custom(1, 2, 61));
	for (int col = 8; col <= 9; ++col)
	{
		Background(Board(0, 1), 0, 0, col, 12);
		// The room is looked up again, because the reference above was bound before the second
		// MakeRoom replaced the room's contents.
		const TavrinTile& t = World.Rooms[0](0)->Tiles[1][col][12];
		const bool parity = (col + 12) % 2 == 1;
		// Column 8 on row 12 has an even sum, so (9, 0) or (8, 2) may come; column 9 has an odd
		// one, so (9, 1) or (9, 2). Which of the two comes is left to the noise.
		const bool allowed = parity ? (t.CellU == 9 && (t.CellV == 1 || t.CellV == 2))
		                            : ((t.CellU == 9 && t.CellV == 0) || (t.CellU == 8 && t.CellV == 2));
		EXPECT_TRUE(allowed) << "col " << col << ": (" << t.CellU << ", " << t.CellV << ")";
	}
}

TEST_F(TileDressing, BossEdgesOfWallsTakeTwoColumnsUnlessWalledAboveAndBelow)
{
	SetBiome("City");
	TavrinRoom& room = MakeRoom(0, 0, Custom(0));
	NMersenne rng(1);
	// Column 1, an odd row: (1, 3) of set 10 with the slot of the tile above; the cells two above and
	// two below are placeholders (solid), so a wall in the middle keeps its City tile.
	room.Tiles[1][1][9].SubPalette = 44;
	for (int r = 0; r < RoomRows; ++r)
		for (int c = 2; c < RoomColumns; ++c)
			room.Tiles[1][c][r] = Empty();
	for (int r = 9; r <= 11; ++r)
		room.Tiles[1][1][r] = Custom(0);
	// Only rows 9 to 11 of columns 0 and 1 remain as wall. Row 10 then has nothing two cells above
	// or below it, at rows 8 and 12, so it counts as an edge.
	for (int r = 0; r < RoomRows; ++r)
		if (r < 9 || r > 11)
		{
			room.Tiles[1][0][r] = Empty();
			room.Tiles[1][1][r] = Empty();
		}
	// Slot 44 differs from the 59 expected on row 10, so the check below shows that an even row
	// does not take its slot from the tile above.
	room.Tiles[1][1][9].SubPalette = 44;
	Wall(Board(0, 1, RoomIntent_Boss), 0, 0, 1, 10, rng, nullptr, true, true);
	EXPECT_EQ(room.Tiles[1][1][10], (TavrinTile{1, 2, TileSource_Plain, 10, 59})) << "even row";
	// This must follow the call for row 10, whose slot 59 it takes over. Row 9, two above, is
	// still wall but row 13 is empty: wall on one side alone does not stop the edge.
	Wall(Board(0, 1, RoomIntent_Boss), 0, 0, 1, 11, rng, nullptr, true, true);
	EXPECT_EQ(room.Tiles[1][1][11].Palette, 10);
	EXPECT_EQ(room.Tiles[1][1][11].CellV, 3);
	EXPECT_EQ(room.Tiles[1][1][11].SubPalette, 59) << "the slot of the tile above";
	// Column 2 is no edge.
	room.Tiles[1][2][10] = Custom(0);
	Wall(Board(0, 1, RoomIntent_Boss), 0, 0, 2, 10, rng, nullptr, true, true);
	EXPECT_EQ(room.Tiles[1][2][10].Palette, 2);
	// Walled two above and two below: no edge.
	MakeRoom(0, 0, Custom(0));
	// The room is wall throughout, so rows 8 and 12 are both solid, and even column 0 of a boss
	// board keeps set 2 instead of the edge's set 10.
	Wall(Board(0, 1, RoomIntent_Boss), 0, 0, 0, 10, rng, nullptr, true, true);
	EXPECT_EQ(World.Rooms[0](0)->Tiles[1][0][10].Palette, 2);
}

} // namespace

namespace
{

using namespace roomfixture;

// The stage dresses the biome of the plan it is given, whatever map the world's session index points at
// (the tools generate a session's maps in turn and never set it): a room of background placeholders
// dressed under each plan comes out the same whichever map is current, and the two plans differ.
TEST_F(RoomWorld, TheStageDressesThePlansBiomeNotTheCurrentMaps)
{
	// The current map and the plan's map are set apart from each other, while the room, board and
	// seed are the same in every call, so two results can differ only through the biome that was
	// used.
	const auto dressed = [this](const char* current, const char* planned)
	{
		SetBiome(current);
		TavrinRoom& room = MakeRoom(0, 0, Custom(1, 2, 61));
		NUtilVector<GenBoard> boards;
		boards.push(Board(0, 1));
		ProcGenDetails plan;
		plan.mapName = NHashedString(planned);
		NMersenne rng(3);
		TavrinProcGen::DressBoards(plan, boards, rng);
		// The five fields of each tile go into one flat list in a fixed order, so comparing two
		// lists compares the whole layer.
		std::vector<int32_t> words;
		for (int c = 0; c < RoomColumns; ++c)
			for (int r = 0; r < RoomRows; ++r)
			{
				const TavrinTile& t = room.Tiles[1][c][r];
				words.insert(words.end(), {t.CellU, t.CellV, t.Source, t.Palette, t.SubPalette});
			}
		return words;
	};
	const std::vector<int32_t> wilderness = dressed("Wilderness", "Wilderness");
	const std::vector<int32_t> city = dressed("City", "City");
	// Without this difference the two crossed checks below would pass whichever biome the stage
	// used.
	EXPECT_NE(wilderness, city) << "the two biomes dress alike";
	EXPECT_TRUE(dressed("City", "Wilderness") == wilderness) << "the Wilderness's plan with the City current";
	EXPECT_TRUE(dressed("Wilderness", "City") == city) << "the City's plan with the Wilderness current";
}

} // namespace
