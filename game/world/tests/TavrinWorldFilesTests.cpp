// The palette and map readers on files written by the tilepack writer.
#include "world/TavrinWorld.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "TileFixtures.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "support/LogCapture.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"
#include "world/tests/FakeWorldOnlyHost.h"

namespace
{

using tilefixtures::MapText;
using tilefixtures::Pack;

// Each test writes a file into a temporary folder and lets World read it back by name through the
// stream manager, so the managers, the folder and the game's prefix are set anew every time.
class TileFilesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Both managers are process-wide, so instances left by an earlier test go first. The
		// folder has to be added after that, or it would be registered with an instance that is
		// then destroyed.
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		testsupport::ClearShownBoxes();
		// Has to match the prefix the tests pass to WriteInstanceDef; with another one the
		// definitions would not be found and the tag counts would stay at zero.
		Game.CampaignPrefix = NString("CX_");
	}
	void TearDown() override
	{
		// Drops the instance that knows this test's temporary folder, so nothing later in the
		// process looks for files there.
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	// Writes the bytes under name in the source folder and returns the name as the readers take it.
	char* Put(const std::string& name, const std::string& bytes)
	{
		Dir.Write(name, bytes);
		Names.push_back(name);
		// The pointer goes into the stored string, so it stays usable for the rest of the test and
		// the readers get the writable char* they take.
		return Names.back().data();
	}

	testsupport::TempDir Dir;
	// A deque leaves its elements in place when one is pushed at the back; a vector could move
	// them and invalidate pointers Put has already returned.
	std::deque<std::string> Names;
	TavrinWorld World;
	// The game, whose campaign prefix names the instance definitions.
	FakeWorldOnlyHost Game;
};

TEST_F(TileFilesTest, CollisionGridIsColumnByColumnAndASecondFileFreesTheFirst)
{
	PerPaletteDatum datum;
	World.LoadCollisionFile(Put("a.col", Pack("collision 1.0\nsize 4 2\ntypes 1 2 3 4 5 6 7 8\n")), datum);
	ASSERT_EQ(datum.CollisionRows, 4);
	ASSERT_EQ(datum.CollisionColumns, 2);
	// The index is column * rows + row: (0, 3) is entry 3 and holds 4, (1, 0) is entry 4 and holds
	// 5. Read row by row, the same cells would give 7 and 2.
	EXPECT_EQ(datum.GetCollisionType(0, 3), 4);
	EXPECT_EQ(datum.GetCollisionType(1, 0), 5);
	EXPECT_EQ(datum.GetCollisionType(2, 0), 0) << "a column past the grid";

	// The second grid replaces the first (the sanitizer build reports the first if it leaks).
	World.LoadCollisionFile(Put("b.col", Pack("collision 1.0\nsize 2 3\nlegend # 1\nlegend ~ 4\ngrid\n#~.\n..#\n")),
	                        datum);
	EXPECT_EQ(datum.CollisionRows, 2);
	EXPECT_EQ(datum.CollisionColumns, 3);
	// The text draws its grid row by row, so "#~." is row 0 and "..#" is row 1: (1, 0) is '~' with
	// type 4, and (2, 1) is '#' with type 1.
	EXPECT_EQ(datum.GetCollisionType(0, 0), 1);
	EXPECT_EQ(datum.GetCollisionType(1, 0), 4);
	EXPECT_EQ(datum.GetCollisionType(2, 1), 1);
	World.Palettes.push(datum);
	World.ClearMapData();
}

TEST_F(TileFilesTest, AnimatedTilesInFileOrder)
{
	PerPaletteDatum datum;
	// A frame line belongs to the tile line above it, so "Water" gets two frames and "Still" gets
	// none.
	World.LoadAnimationsFile(Put("a.anm", Pack("animations 1.0\n"
	                                           "tile \"Water\" cycle 0.25 random 1\nframe 0 1\nframe 3 3\n"
	                                           "tile \"Still\" cycle 1.5 random 0\n")),
	                         datum);
	ASSERT_EQ(datum.AnimatedTiles.Count, 2u);
	const AnimatedTile& water = datum.AnimatedTiles.Data[0];
	EXPECT_EQ(water.Name, "Water");
	ASSERT_EQ(water.Frames.Count, 2u);
	EXPECT_EQ(water.Frames.Data[1].CellU, 3);
	EXPECT_EQ(water.Frames.Data[0].CellV, 1);
	// 0.25 has an exact binary value, so a plain equality test is enough.
	EXPECT_EQ(water.CycleTime, 0.25f);
	EXPECT_TRUE(water.RandomPhase);
	EXPECT_EQ(datum.AnimatedTiles.Data[1].Frames.Count, 0u) << "a tile without frames is stored";
	EXPECT_FALSE(datum.AnimatedTiles.Data[1].RandomPhase);

	World.LoadAnimationsFile(Put("b.anm", Pack("animations 1.0\n")), datum);
	EXPECT_EQ(datum.AnimatedTiles.Count, 0u) << "a new file replaces the list";
}

TEST_F(TileFilesTest, CustomTilesCarryTheirXMLAsDefinitionNodes)
{
	PerPaletteDatum datum;
	// Metadata comes in three forms here: a quoted string with escaped quotes, a block that runs
	// to END, and none at all. State lines belong to the tile line above them.
	World.LoadCustomsFile(Put("a.cus", Pack("customs 1.0\n"
	                                        "tile \"Door\" meta \"<Replace Visual=\\\"2\\\"/><NoClimb/>\"\n"
	                                        "state \"Shut\" 1 2 meta <<END\n<Ghost Time=\"1\"/>\nEND\n"
	                                        "state \"Open\" 3 4\n"
	                                        "state \"Gone\" 5 6\n"
	                                        "tile \"Plain\"\n"
	                                        "state \"Only\" 7 8\n")),
	                      datum);
	ASSERT_EQ(datum.CustomTiles.Count, 2u);
	const CustomTile& door = datum.CustomTiles.Data[0];
	EXPECT_EQ(door.Name, "Door");
	EXPECT_EQ(door.Definition.GetChildByName(NHashedString("Replace")).GetKeyValue(NHashedString("Visual")), "2");
	// NoClimb has no key to read, so its presence can be told only by the node not being a dummy.
	EXPECT_FALSE(door.Definition.GetChildByName(NHashedString("NoClimb")).IsDummy);
	ASSERT_EQ(door.States.Count, 3u);
	EXPECT_EQ(door.States.Data[0].Name, "Shut");
	EXPECT_EQ(door.States.Data[0].Definition.GetChildByName(NHashedString("Ghost")).GetKeyValue(NHashedString("Time")),
	          "1");
	EXPECT_EQ(door.States.Data[2].CellU, 5);
	EXPECT_EQ(door.States.Data[2].CellV, 6);

	const CustomTile& plain = datum.CustomTiles.Data[1];
	EXPECT_TRUE(plain.Metadata.IsEmpty());
	EXPECT_EQ(plain.Definition.Children.Count, 0u) << "an empty text gives an empty node";
	ASSERT_EQ(plain.States.Count, 1u) << "its states are still read";
	EXPECT_EQ(plain.States.Data[0].CellU, 7);
}

TEST_F(TileFilesTest, MissingFilesLeaveEmptyDataAndNameTheFile)
{
	testsupport::NLogCapture log;
	PerPaletteDatum datum;
	// A leftover entry, so that a count of zero later proves the list was emptied even though the
	// file does not exist.
	datum.AnimatedTiles.push(AnimatedTile());
	char collision[] = "nowhere.col";
	char animations[] = "nowhere.anm";
	char customs[] = "nowhere.cus";
	char map[] = "nowhere.map";
	World.LoadCollisionFile(collision, datum);
	World.LoadAnimationsFile(animations, datum);
	World.LoadCustomsFile(customs, datum);
	// Indexing alone adds the prefab. It gives the reset something to remove, so the zero count
	// below means something.
	World.Prefabs[3][3];
	World.OpenMapFile(map);
	EXPECT_EQ(datum.CollisionGrid, nullptr);
	EXPECT_EQ(datum.AnimatedTiles.Count, 0u);
	EXPECT_EQ(World.Prefabs.Count, 0u) << "the world is reset before the file is looked for";
	const std::string text = log.Text();
	EXPECT_NE(text.find("Dev Error: Collision file \"nowhere.col\""), std::string::npos) << text;
	EXPECT_NE(text.find("Dev Error: Animations file \"nowhere.anm\""), std::string::npos) << text;
	EXPECT_NE(text.find("Dev Error: Customs file \"nowhere.cus\""), std::string::npos) << text;
	EXPECT_NE(text.find("Dev Error: Map file \"nowhere.map\""), std::string::npos) << text;

	// Adds a prefab again; a count of one after both calls shows that neither of them reset the
	// world.
	World.Prefabs[3][3];
	World.OpenMapFile(nullptr);
	char empty[] = "";
	World.OpenMapFile(empty);
	EXPECT_EQ(World.Prefabs.Count, 1u) << "a null or empty path does nothing";
}

TEST_F(TileFilesTest, CollisionSizesBeyondTheFileReadNothing)
{
	PerPaletteDatum datum;
	using testsupport::I32;
	// 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so a size check done in that width would
	// accept this file with its 16 bytes of cells.
	const std::string huge = std::string("\x01\x00", 2) + I32(65536) + I32(65536) + std::string(16, '\x01');
	World.LoadCollisionFile(Put("huge.col", huge), datum);
	EXPECT_EQ(datum.CollisionGrid, nullptr);
	EXPECT_EQ(datum.CollisionRows, 0);
	World.LoadCollisionFile(Put("neg.col", Pack("collision 1.0\nsize -4 2\n")), datum);
	EXPECT_EQ(datum.CollisionGrid, nullptr);
}

// A map at every version the format knows: the fields of each version and the defaults of older ones.
TEST_F(TileFilesTest, MapFilesOfEveryVersionReadBack)
{
	// These tags add two to EnemyTags and one to FlyingTags; the nameless one adds nothing. The
	// next definition adds one to each of the four other counters.
	tilefixtures::WriteInstanceDef(Dir, "CX_", 0x1a, "Enemy Spawn Point", {"Enemy", "Enemy", "Flying", ""});
	tilefixtures::WriteInstanceDef(Dir, "CX_", 0x1b, "Chest Spawn Point",
	                               {"Chest", "NPC", "Hanging", "ChallengeReward"});
	// Has an Enemy tag but is no spawn point, so it must leave EnemyTags at 2. No definition is
	// written for 0x99, whose instance must be kept all the same.
	tilefixtures::WriteInstanceDef(Dir, "CX_", 0x1c, "Door", {"Enemy"});
	tilefixtures::WriteInstanceDef(Dir, "CX_", 0x1d, "Enemy Spawn Point", {});
	// One text serves every version. The five numbers of a legend or cell entry are u, v, source,
	// palette and sub-palette; a "cells" line starts with layer and row.
	const std::string body = "legend # 1 2 0 3 7\n"
	                         "legend ~ 200 5 1 2 254\n"
	                         "prefab 4 -2\n"
	                         "instance 0x1a a \"block a\" b \"\" c \"c\" reserved 0102030405060708\n"
	                         "instance 0x1b\n"
	                         "instance 0x1c\n"
	                         "instance 0x1d\n"
	                         "instance 0x99\n"
	                         "cells 1 0 0,0,0,0,0 1,1,0,1,255 9,9,2,0,0 . . . . . . . . . . . . .\n"
	                         "edge 1 15 pair 1 2 name \"N\" name2 \"M\" pair2 3 4\n"
	                         "edge 0 2 name \"Exit\"\n"
	                         "flags 1 2 3 4 5 6 7 8 9\n"
	                         "tail 200\n"
	                         "prefab 0 0\n"
	                         "grid 0\n"
	                         "#~..............\n" +
	                         std::string(13 * 17, '.') +
	                         "\n"
	                         "region 1 2 3 4 byte 1 color 0x80112233 meta \"<BossRoom/>\"\n"
	                         "region 0 0 1 1\n"
	                         "pair 5 6\n";
	// The "cells" row above uses '.' entries for brevity: expand them into explicit empty cells.
	std::string text = body;
	// Replaces one lone '.' per pass. The character after it is checked, so a dot that is part of
	// a longer word ends the loop instead of being replaced.
	for (size_t at; (at = text.find(" .")) != std::string::npos && text.compare(at, 2, " .") == 0 &&
	                (at + 2 == text.size() || text[at + 2] == ' ' || text[at + 2] == '\n');)
		text.replace(at, 2, " 255,255,3,0,255");
	// The grid rows: 14 lines of 16 characters.
	std::string grid;
	// Starts at 1 because row 0, the one with '#' and '~', already stands in the body; this adds
	// the other 13 rows.
	for (int row = 1; row < 14; ++row)
		grid += std::string(16, '.') + "\n";
	// The body holds 13 * 17 = 221 dots as one run in place of those rows. The 14 dots at the end
	// of row 0 are too few to match, so the search finds only the run.
	const std::string marker = std::string(13 * 17, '.') + "\n";
	text.replace(text.find(marker), marker.size(), grid);

	// Each flag tells whether a file of that version carries the fields; where it is false, the
	// checks below expect the reader's default.
	struct Case
	{
		const char* version;
		bool palette, sub, flags, region, instanceC, extra;
	};
	const Case cases[] = {
	    {"2.0", false, false, false, false, false, false}, {"3.1", false, false, false, true, false, false},
	    {"3.2", true, false, false, true, false, false},   {"3.3", true, false, false, true, false, true},
	    {"3.4", true, false, false, true, true, true},     {"4.3", true, true, false, true, true, true},
	    {"4.4", true, true, false, true, true, true},      {"5.0", true, true, true, true, true, true},
	    {"5.1", true, true, true, true, true, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.version);
		// Makes each version look up its instance definitions afresh instead of using those loaded
		// for the case before.
		NDefMgr::DestroyInstance();
		const std::string name = std::string("v") + c.version + ".map";
		World.OpenMapFile(Put(name, Pack(MapText(c.version, text))));
		ASSERT_EQ(World.Prefabs.Count, 2u);
		// The call form looks a key up without adding it, while indexing adds a missing one, so
		// existence has to be checked before the line below.
		ASSERT_NE(World.Prefabs(4), nullptr);
		const TavrinPrefab& a = World.Prefabs[4][-2];
		ASSERT_EQ(a.Entities.Count, 5u);
		EXPECT_EQ(a.Entities.Data[0], (EntityInstance{0x1a, -1, 0, 0}));
		EXPECT_EQ(a.Entities.Data[4].InstanceID, 0x99);
		EXPECT_EQ(a.EnemyTags, 2) << "two Enemy tags on a spawn point; none on a door; a nameless tag counts nothing";
		EXPECT_EQ(a.FlyingTags, 1);
		EXPECT_EQ(a.ChestTags, 1);
		EXPECT_EQ(a.NPCTags, 1);
		EXPECT_EQ(a.HangingTags, 1);
		EXPECT_EQ(a.ChallengeRewardTags, 1);
		// The sub-palette is read as the stored value plus one, held at 255: 0 gives 1, and both
		// 254 and 255 give 255. Versions without the field give 0.
		EXPECT_EQ(a.Tiles[1][0][0], (TavrinTile{0, 0, 0, 0, c.sub ? 1 : 0}));
		EXPECT_EQ(a.Tiles[1][1][0], (TavrinTile{1, 1, 0, c.palette ? 1 : 0, c.sub ? 255 : 0}));
		EXPECT_EQ(a.Tiles[1][2][0], (TavrinTile{9, 9, 2, 0, c.sub ? 1 : 0}));
		// The empty cell stores 255 for u and v, which read as signed bytes give -1.
		EXPECT_EQ(a.Tiles[1][3][0], (TavrinTile{-1, -1, 3, 0, c.sub ? 255 : 0}));
		EXPECT_EQ(a.Flags[8], c.flags ? 9 : 0);
		EXPECT_EQ(a.Flags[0], c.flags ? 1 : 0);

		const TavrinPrefab& b = World.Prefabs[0][0];
		EXPECT_EQ(b.Tiles[0][0][0], (TavrinTile{1, 2, 0, c.palette ? 3 : 0, c.sub ? 8 : 0})) << "sub-palette 7 reads 8";
		EXPECT_EQ(b.Tiles[0][1][0], (TavrinTile{-56, 5, 1, c.palette ? 2 : 0, c.sub ? 255 : 0}))
		    << "u 200 reads -56; sub-palette 254 reads 255";
		EXPECT_EQ(b.Entities.Count, 0u);

		ASSERT_EQ(World.MapRegions.Count, 2u);
		const ScrollRegion& region = World.MapRegions.Data[0];
		// The file gives a corner and a size, the region keeps two corners: 1 + 3 = 4 for x1 and 2
		// + 4 = 6 for y1.
		EXPECT_EQ(region.x0, 1);
		EXPECT_EQ(region.y0, 2);
		EXPECT_EQ(region.x1, 4);
		EXPECT_EQ(region.y1, 6);
		EXPECT_EQ(region.hasClearColor, c.region ? 1 : 0);
		// The text colour has alpha first, 0x80 then 11 22 33, while NColor8 takes alpha last.
		// Without a stored colour the region gets opaque black.
		EXPECT_EQ(region.clearColor, c.region ? NColor8(0x11, 0x22, 0x33, 0x80) : NColor8(0, 0, 0, 255));
		EXPECT_EQ(region.metadataText, c.region ? "<BossRoom/>" : "");
		// The list is filled from the metadata tags, so a version that stores no metadata has no
		// boss region either.
		EXPECT_EQ(World.BossRegions.Count, c.region ? 1u : 0u);
		EXPECT_EQ(region.reviveTime, 12.0f);
	}
}

TEST_F(TileFilesTest, LargerPrefabsAreCentredAndCroppedWithOneWarning)
{
	// Cell (x, y) of the file holds u = x, v = y on layer 1.
	std::string body = "prefab 0 0\n";
	for (int y = 0; y < 16; ++y)
	{
		body += "cells 1 " + std::to_string(y);
		for (int x = 0; x < 18; ++x)
			body += " " + std::to_string(x) + "," + std::to_string(y) + ",0,0,0";
		body += "\n";
	}
	// A second prefab of the same wrong size, which would bring a second warning if the check were
	// made per prefab.
	body += "prefab 1 0\n";
	World.OpenMapFile(Put("big.map", Pack(MapText("5.1", body, "18 16 3"))));
	const std::vector<testsupport::ShownBox> boxes = testsupport::ShownBoxes();
	ASSERT_EQ(boxes.size(), 1u) << "one warning for the whole file";
	EXPECT_EQ(boxes[0].Message, "Map dimensions mismatch.\nExpected (16, 14), got (18, 16).\nMay not load properly.");
	EXPECT_EQ(boxes[0].Title, "Warning");
	EXPECT_EQ(boxes[0].Style, 2);
	const TavrinPrefab& prefab = World.Prefabs[0][0];
	// The file is larger by two each way, so one column and one row are cut from every side: tile
	// (0, 0) comes from cell (1, 1), and tile (15, 13) from cell (16, 14).
	EXPECT_EQ(prefab.Tiles[1][0][0].CellU, 1);
	EXPECT_EQ(prefab.Tiles[1][0][0].CellV, 1);
	EXPECT_EQ(prefab.Tiles[1][15][13].CellU, 16);
	EXPECT_EQ(prefab.Tiles[1][15][13].CellV, 14);
	EXPECT_EQ(World.Prefabs.Count, 2u) << "reading goes on after the warning";

	// A smaller prefab is centred.
	testsupport::ClearShownBoxes();
	std::string small = "prefab 0 0\ncells 1 0";
	for (int x = 0; x < 14; ++x)
		small += " " + std::to_string(x) + ",0,0,0,0";
	World.OpenMapFile(Put("small.map", Pack(MapText("5.1", small + "\n", "14 12 3"))));
	EXPECT_EQ(testsupport::ShownBoxes().size(), 1u);
	// The offset is now (14 - 16) / 2 = -1, so cell 0 lands in column 1 and cell 13 in column 14,
	// on row 1. Column 0 and row 0 get nothing from the file.
	EXPECT_EQ(World.Prefabs[0][0].Tiles[1][1][1].CellU, 0);
	EXPECT_EQ(World.Prefabs[0][0].Tiles[1][14][1].CellU, 13);
	EXPECT_EQ(World.Prefabs[0][0].Tiles[1][0][0], (TavrinTile{0, 0, 0, 0, 0})) << "cells the file lacks stay zero";
}

TEST_F(TileFilesTest, TheCellBlockIsReadInFileOrderUpToItsLastWholeCell)
{
	// One prefab of a version 5.1 map; cell i of its block (file order: column, row, layer) holds u = i
	// mod 97, v = i / 97 mod 97, source 2, palette 3 and sub-palette 4 (stored as 5). The file ends in the
	// block, partBytes of one more cell after the whole ones.
	struct Case
	{
		const char* what;
		int32_t width, height, layers;
		int64_t cells;
		int partBytes;
	};
	// With three layers a column takes 14 * 3 = 42 cells, so a cut after 100 cells falls 16 cells
	// into the third column.
	const Case cases[] = {
	    {"every cell of four layers (the fourth is not kept)", 16, 14, 4, 16 * 14 * 4, 0},
	    {"cut within a column, a part cell dropped", 16, 14, 3, 100, 3},
	    {"larger and cut: cropped from the centre", 18, 16, 3, 18 * 16 * 3 - 200, 4},
	    {"smaller and whole: centred", 14, 12, 3, 14 * 12 * 3, 0},
	    {"a layer count beyond the file", 16, 14, 0x7fffffff, 10, 0},
	    {"a column beyond the file", 16, 0x7fffffff, 3, 10, 0},
	    {"one layer", 16, 14, 1, 16 * 14, 2},
	};
	for (const Case& c : cases)
	{
		// The header is put together by hand so that its sizes can disagree with the bytes that
		// follow. After the sixteen zero bytes come one prefab, its x and y, and an instance count
		// of zero.
		std::string bytes = testsupport::U8(5) + testsupport::U8(1) + testsupport::I32(c.width) +
		                    testsupport::I32(c.height) + testsupport::I32(c.layers) + std::string(16, '\0') +
		                    testsupport::I32(1) + testsupport::I32(0) + testsupport::I32(0) + testsupport::I32(0);
		// A cell the file lacks stays zero.
		TavrinTile expected[TileLayerCount][PrefabColumns][PrefabRows];
		for (auto& layer : expected)
			for (auto& column : layer)
				for (TavrinTile& tile : column)
					tile = TavrinTile{0, 0, 0, 0, 0};
		for (int64_t i = 0; i < c.cells; ++i)
		{
			// The pair (u, v) repeats only after 97 * 97 = 9409 cells, more than any case has, so
			// a misplaced cell shows. Values below 97 also keep their sign when read as signed
			// bytes.
			const uint8_t u = static_cast<uint8_t>(i % 97);
			const uint8_t v = static_cast<uint8_t>(i / 97 % 97);
			bytes += std::string{char(u), char(v), 2, 3, 4};
			const int64_t layer = i % c.layers;
			// The layer runs fastest, then the row, then the column. With three layers and height
			// 14, cell 100 is layer 1, and 100 / 3 = 33 gives column 2 and row 5. The subtraction
			// crops a larger prefab and shifts a smaller one inwards.
			const int64_t column = i / c.layers / c.height - (c.width - PrefabColumns) / 2;
			const int64_t row = i / c.layers % c.height - (c.height - PrefabRows) / 2;
			// Cells outside the prefab or beyond the kept layers are read but not stored. With the
			// huge height the centring pushes every row below zero, so that case expects only
			// zeros.
			if (layer < TileLayerCount && column >= 0 && column < PrefabColumns && row >= 0 && row < PrefabRows)
				expected[layer][column][row] = TavrinTile{u, v, 2, 3, 5};
		}
		// A cell takes five bytes, so up to four make no whole one. They are not zero, so that
		// storing them by mistake would show against the expected zeros.
		bytes += std::string(static_cast<size_t>(c.partBytes), '\x7f');
		World.OpenMapFile(Put("block.map", bytes));
		ASSERT_TRUE(World.Prefabs(0) != nullptr && World.Prefabs[0](0) != nullptr) << c.what;
		const TavrinPrefab& prefab = World.Prefabs[0][0];
		// Counts mismatches, so a misplaced block gives one failure instead of one for each cell.
		int wrong = 0;
		for (int layer = 0; layer < TileLayerCount; ++layer)
			for (int column = 0; column < PrefabColumns; ++column)
				for (int row = 0; row < PrefabRows; ++row)
					wrong += prefab.Tiles[layer][column][row] == expected[layer][column][row] ? 0 : 1;
		EXPECT_EQ(wrong, 0) << c.what;
	}
}

TEST_F(TileFilesTest, RegionsTagsAndReviveDelays)
{
	const std::string body = "region 0 0 1 1\n"
	                         "region 1 0 1 1 meta \"<Narrative/>\"\n"
	                         "region 2 0 1 1 meta \"<BossRoom/><Crumble Revive=\\\"3.5\\\"/>\"\n"
	                         "region 3 0 1 1 meta \"<BossRoom/><MiniBossRoom/><Crumble/>\"\n"
	                         "region 4 0 1 1 meta \"<unclosed\"\n";
	World.OpenMapFile(Put("r.map", Pack(MapText("5.1", body))));
	// The region with unclosed metadata counts too: text that does not parse costs a region its
	// tags, not its place in the list.
	ASSERT_EQ(World.MapRegions.Count, 5u);
	ASSERT_EQ(World.BossRegions.Count, 2u);
	EXPECT_EQ(World.BossRegions.Data[0], 2) << "indices count every region";
	EXPECT_EQ(World.BossRegions.Data[1], 3);
	// Region 3 has both tags and so stands in both lists; one does not exclude the other.
	ASSERT_EQ(World.MiniBossRegions.Count, 1u);
	EXPECT_EQ(World.MiniBossRegions.Data[0], 3);
	ASSERT_EQ(World.NarrativeRegions.Count, 1u);
	EXPECT_EQ(World.NarrativeRegions.Data[0], 1);
	EXPECT_EQ(World.MapRegions.Data[2].reviveTime, 3.5f);
	EXPECT_EQ(World.MapRegions.Data[3].reviveTime, 12.0f) << "Crumble without Revive";
	EXPECT_EQ(World.MapRegions.Data[0].reviveTime, 12.0f);

	// A second map replaces the first map's lists.
	World.OpenMapFile(Put("r2.map", Pack(MapText("5.1", "region 0 0 1 1 meta \"<Narrative/>\"\n"))));
	EXPECT_EQ(World.MapRegions.Count, 1u);
	EXPECT_EQ(World.BossRegions.Count, 0u);
	EXPECT_EQ(World.NarrativeRegions.Count, 1u);
}

TEST_F(TileFilesTest, InstanceDefinitionNamesStayInTheirBuffer)
{
	// A prefix longer than the name buffer: the name is cut, nothing is read past it, the instance stays.
	Game.CampaignPrefix = NString(std::string(400, 'P').c_str());
	// The full name would be 400 + 20 = 420 characters. No definition exists under the cut name,
	// so the instance is kept with no tags counted.
	World.OpenMapFile(Put("long.map", Pack(MapText("5.1", "prefab 0 0\ninstance 7\n"))));
	ASSERT_EQ(World.Prefabs[0][0].Entities.Count, 1u);
	EXPECT_EQ(World.Prefabs[0][0].Entities.Data[0].InstanceID, 7);
	EXPECT_EQ(World.Prefabs[0][0].EnemyTags, 0);

	// Without a campaign prefix the names have none.
	Game.CampaignPrefix = NString();
	tilefixtures::WriteInstanceDef(Dir, "", 8, "NPC Spawn Point", {"NPC"});
	World.OpenMapFile(Put("plain.map", Pack(MapText("5.1", "prefab 0 0\ninstance 8\n"))));
	EXPECT_EQ(World.Prefabs[0][0].NPCTags, 1);
}

TEST_F(TileFilesTest, AFileThatEndsEarlyKeepsWhatItRead)
{
	const std::string full = Pack(MapText("5.1", "prefab 2 3\ninstance 5\nprefab 4 5\nregion 0 0 1 1\n"));
	// Cut inside the second prefab's cells.
	const size_t cut = full.size() - 4 - 20 - 4 - 300;
	// The first prefab and its instance lie wholly before the cut and the region list lies after
	// it, hence one instance and no regions below.
	World.OpenMapFile(Put("cut.map", full.substr(0, cut)));
	EXPECT_EQ(World.Prefabs[2][3].Entities.Count, 1u);
	EXPECT_TRUE(World.Prefabs(4) != nullptr) << "the prefab being read stays";
	EXPECT_EQ(World.MapRegions.Count, 0u);

	// Huge counts in a short file end at the file's end.
	const std::string header = Pack(MapText("5.1", "")).substr(0, 2 + 12 + 16);
	// A prefab count of 0x7fffffff, position (1, 2), then an instance count of 0x7fffffff with no
	// data after it. The reader has to stop at the end of the file, not at the counts.
	std::string counts = header + std::string("\xff\xff\xff\x7f", 4) +
	                     std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8) + std::string("\xff\xff\xff\x7f", 4);
	World.OpenMapFile(Put("counts.map", counts));
	EXPECT_EQ(World.Prefabs.Count, 1u);
	EXPECT_EQ(World.Prefabs[1][2].Entities.Count, 0u);
}

} // namespace

TEST_F(TileFilesTest, AReloadStartsEveryPrefabFromZeros)
{
	// The first map fills every cell, flag, tag and instance list of two prefabs; the second reuses
	// their storage for a prefab the file cuts short and one it never fills.
	tilefixtures::WriteInstanceDef(Dir, "CX_", 0x1a, "Enemy Spawn Point", {"Enemy", "Chest"});
	std::string first = "legend # 1 2 0 3 7\n";
	for (const char* at : {"prefab 4 5\n", "prefab 2 3\n", "prefab 9 9\n"})
	{
		first += std::string(at) + "instance 0x1a\ninstance 0x1a\nflags 1 2 3 4 5 6 7 8 9\n";
		for (int layer = 0; layer < 3; ++layer)
		{
			first += "grid " + std::to_string(layer) + "\n";
			for (int row = 0; row < 14; ++row)
				first.append(16, '#').append("\n");
		}
	}
	World.OpenMapFile(Put("full.map", Pack(MapText("5.1", first))));
	ASSERT_EQ(World.Prefabs.Count, 3u);
	// Two instances with one Enemy tag each; this proves that the first map left counts behind for
	// the second to clear.
	ASSERT_EQ(World.Prefabs[4][5].EnemyTags, 2);

	const std::string second = Pack(MapText("5.1", "prefab 2 3\nprefab 4 5\nregion 0 0 1 1\n"));
	// Cut inside the second prefab's cells.
	World.OpenMapFile(Put("cut.map", second.substr(0, second.size() - 4 - 20 - 4 - 300)));
	ASSERT_EQ(World.Prefabs.Count, 2u);
	EXPECT_EQ(World.Prefabs(9), nullptr) << "a prefab of the first map only is gone";
	// Both prefabs have y = x + 1, so x alone names (2, 3) and (4, 5).
	for (const int x : {2, 4})
	{
		SCOPED_TRACE(x);
		const TavrinPrefab& prefab = World.Prefabs[x][x + 1];
		EXPECT_EQ(prefab.Entities.Count, 0u);
		EXPECT_EQ(prefab.EnemyTags, 0);
		EXPECT_EQ(prefab.ChestTags, 0);
		EXPECT_EQ(prefab.Flags[0], 0);
		EXPECT_EQ(prefab.Flags[8], 0);
		EXPECT_EQ(prefab.Tiles[1][0][0], (TavrinTile{-1, -1, 3, 0, 255})) << "the file's empty cell";
	}
	// The last cell in file order tells read from unread: the cut prefab keeps its zeros, while
	// the whole one holds the file's empty cell with -1.
	EXPECT_EQ(World.Prefabs[4][5].Tiles[2][15][13], (TavrinTile{0, 0, 0, 0, 0})) << "cells past the cut stay zero";
	EXPECT_EQ(World.Prefabs[2][3].Tiles[2][15][13], (TavrinTile{-1, -1, 3, 0, 255}));
}

TEST_F(TileFilesTest, RegeneratedRoomsStartFromZerosOnKeptStorage)
{
	TavrinRoom& first = World.RoomSlot(1, 2);
	first.Tiles[1][5][5] = TavrinTile{3, 4, 0, 1, 2};
	first.Tiles[2][31][25] = TavrinTile{7, 7, 1, 0, 0};
	first.Entities.push(EntityInstance{9, 10, 11, 12});
	first.Edges[2].bOpen = true;
	const TavrinRoom* second = &World.RoomSlot(1, 3);
	// Asked only after a second room was added, so it also shows that adding a room does not move
	// the ones already there.
	EXPECT_EQ(&World.RoomSlot(1, 2), &first) << "an existing room is answered, not replaced";

	// Both ways of emptying the world have to give the same result, so the second pass repeats the
	// checks with the full reset.
	for (const bool wholeMap : {false, true})
	{
		SCOPED_TRACE(wholeMap ? "Reset" : "ResetForNewProcGen");
		if (wholeMap)
			World.Reset();
		else
			World.ResetForNewProcGen();
		EXPECT_EQ(World.Rooms.Count, 0u);
		EXPECT_FALSE(World.HasRoom(NPoint(1, 2), RoomSet_Primary));
		// A position not used before, so any leftover content would come from reused storage and
		// not from a room that survived.
		TavrinRoom& again = World.RoomSlot(-4, 6);
		EXPECT_EQ(World.Rooms.Count, 1u);
		EXPECT_TRUE(World.HasRoom(NPoint(-4, 6), RoomSet_Primary));
		EXPECT_EQ(again.Tiles[1][5][5], (TavrinTile{0, 0, 0, 0, 0})) << "a new room holds zeros";
		EXPECT_EQ(again.Tiles[2][31][25], (TavrinTile{0, 0, 0, 0, 0}));
		EXPECT_EQ(again.Entities.Count, 0u);
		EXPECT_FALSE(again.Edges[2].bOpen);
		// Either of the two emptied rooms may be handed out, as the order of reuse is not fixed.
		EXPECT_TRUE(&again == &first || &again == second) << "the storage of an emptied room is reused";
		// Fills the room again, so the second pass also has old content to clear.
		again.Tiles[1][5][5] = TavrinTile{3, 4, 0, 1, 2};
		again.Entities.push(EntityInstance{1, 2, 3, 4});
	}
}
