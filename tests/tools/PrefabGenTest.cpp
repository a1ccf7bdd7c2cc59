// The prefab generator: its recipe reader (a damaged-file table), its refusals of set pieces, and the
// libraries it writes from the shipped recipes, read back by the tile world's map reader.
#include "prefabgen/PrefabGen.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "procgen/TavrinProcGen.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"
#include "tilepack/TilePackTool.h"
#include "world/TavrinWorld.h"

namespace
{

std::string Recipe(const char* map)
{
	// The name is joined straight onto the folder's closing slash: "City" gives
	// content/game/world/City.prefabs.txt.
	return testsupport::ReadFile(testsupport::SourcePath("content/game/world/") + map + ".prefabs.txt");
}

std::string Base(const char* map)
{
	return testsupport::ReadFile(testsupport::SourcePath("content/game/world/XP_") + map + ".map.txt");
}

// A small valid recipe; cases replace one line of it.
const char* const SmallRecipe = "recipe 1.0\n"
                                "map \"Test\"\n"
                                "legend # 0 0 2 2 58\n"
                                "legend , 1 0 2 2 60\n"
                                "legend H 2 0 0 0 0\n"
                                "wall #\n"
                                "back ,\n"
                                "ladder H\n"
                                "instance 0x10 \"Op Spawn Point\" 40 72 Enemy\n"
                                "instance 0x11 \"Op Spawn Point\" 64 72 Boss\n"
                                "spawn 0x10\n"
                                "variant \"plain\"\n"
                                "put # 4 8 2 2\n";

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
	// Changes the first match and leaves later ones alone. A text that is not found fails the test
	// and comes back unchanged, so an edit to SmallRecipe cannot quietly turn a damaged case into
	// a valid one.
	const size_t at = text.find(from);
	EXPECT_NE(at, std::string::npos) << from;
	if (at != std::string::npos)
		text.replace(at, from.size(), to);
	return text;
}

// A one-room set piece of the given role and codes, every cell empty but for a floor.
std::string Piece(const std::string& role, int width, int height, const int* codes, const char* place)
{
	// The codes run row by row: {10, 9, 7, 7} in a 2 by 2 piece gives (0, 0) = 10, (1, 0) = 9 and
	// 7 to both cells below. The grid spans the whole piece, 16 characters for each cell across
	// and 14 rows for each cell down, with the floor in rows 10 to 13 of every cell. place may be
	// empty or hold several lines, each with its own line end.
	std::string text = "piece " + role + " \"Someone\" " + std::to_string(width) + " " + std::to_string(height) + "\n";
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			text += "code " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(codes[y * width + x]) +
			        "\n";
	text += place;
	text += "grid 1\n";
	for (int row = 0; row < 14 * height; ++row)
		text += std::string(16 * width, row % 14 >= 10 ? '#' : '.') + "\n";
	return text + "end\n";
}

} // namespace

TEST(PrefabRecipeTest, DamagedRecipesAreRefusedWithTheirLine)
{
	struct Case
	{
		const char* name;
		std::string text;
		const char* expected; // part of the message, after "recipe.txt:<line>: "
	};
	const Case cases[] = {
	    {"empty", "", "recipe.txt:1: empty recipe"},
	    {"wrong header", Replace(SmallRecipe, "recipe 1.0", "recipe 2.0"), "recipe.txt:1: expected \"recipe 1.0\""},
	    {"unknown line", std::string(SmallRecipe) + "frobnicate 1\n", "recipe.txt:14: unknown line \"frobnicate\""},
	    {"unclosed quote", Replace(SmallRecipe, "map \"Test\"", "map \"Test"), "recipe.txt:2: unclosed quoted text"},
	    {"legend byte too large", Replace(SmallRecipe, "legend H 2 0 0 0 0", "legend H 2 0 0 0 300"),
	     "recipe.txt:5: bad sub-palette \"300\""},
	    {"legend character twice", Replace(SmallRecipe, "legend H 2", "legend # 2"), "recipe.txt:5: character '#'"},
	    {"role outside the legend", Replace(SmallRecipe, "ladder H", "ladder Z"), "recipe.txt:8: character 'Z'"},
	    {"row out of range", std::string(SmallRecipe) + "floor 10 14\n", "recipe.txt:14: bad row \"14\""},
	    {"reversed range", std::string(SmallRecipe) + "opening 9 4\n", "recipe.txt:14: row: the first is after"},
	    {"huge number", Replace(SmallRecipe, "40 72", "99999999999999999999 72"),
	     "recipe.txt:9: bad x \"99999999999999999999\""},
	    {"instance twice", Replace(SmallRecipe, "0x11", "0x10"), "recipe.txt:10: instance 16 declared twice"},
	    {"undeclared spawn", Replace(SmallRecipe, "spawn 0x10", "spawn 0x99"), "recipe.txt:11: instance 153 is not"},
	    {"put past the cell", Replace(SmallRecipe, "put # 4 8 2 2", "put # 15 8 2 2"), "recipe.txt:13: bad width"},
	    {"put outside a variant", Replace(SmallRecipe, "variant \"plain\"\n", ""), "recipe.txt:12: \"put\" outside"},
	    {"sink past the cell", Replace(SmallRecipe, "put # 4 8 2 2", "sink # 4 12 2 3"), "recipe.txt:13: bad height"},
	    {"sink outside a variant", Replace(Replace(SmallRecipe, "variant \"plain\"\n", ""), "put #", "sink #"),
	     "recipe.txt:12: \"sink\" outside"},
	    {"no variant", Replace(Replace(SmallRecipe, "variant \"plain\"\n", ""), "put # 4 8 2 2\n", ""),
	     "a recipe needs"},
	    {"unknown role", std::string(SmallRecipe) + "piece Dragon \"X\" 2 2\nend\n", "recipe.txt:14: unknown role"},
	    {"piece without end", std::string(SmallRecipe) + "piece BossRoom \"X\" 2 2\n",
	     "recipe.txt:14: piece \"X\" has no"},
	    {"cell without code", std::string(SmallRecipe) + "piece BossRoom \"X\" 2 2\ncode 0 0 10\nend\n",
	     "recipe.txt:16: piece \"X\": cell (1, 0) has no code"},
	    {"code past the piece", std::string(SmallRecipe) + "piece BossRoom \"X\" 2 2\ncode 2 0 10\n",
	     "recipe.txt:15: bad cell x"},
	    {"short grid", std::string(SmallRecipe) + "piece BossRoom \"X\" 2 2\ngrid 1\n....\n",
	     "recipe.txt:16: grid row 0: expected 32 characters"},
	    {"grid runs out", std::string(SmallRecipe) + "piece Intro \"X\" 1 2\ngrid 0\n" + std::string(16, '.') + "\n",
	     "grid row 1: expected 16"},
	    {"grid character outside the legend",
	     std::string(SmallRecipe) + "piece Intro \"X\" 1 1\ngrid 1\n" + std::string(15, '.') + "Z\n",
	     "recipe.txt:16: character 'Z' is not in the legend"},
	};
	for (const Case& c : cases)
	{
		PrefabRecipe recipe;
		std::string error;
		EXPECT_FALSE(ReadPrefabRecipe(c.text, "recipe.txt", recipe, error)) << c.name;
		// Searched for anywhere in the message, because a few cases give a part without its file
		// and line.
		EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
	}
	// The unchanged recipe must be accepted; otherwise the refusals above could come from a fault
	// they all share and not from the damage each one adds.
	PrefabRecipe recipe;
	std::string error;
	EXPECT_TRUE(ReadPrefabRecipe(SmallRecipe, "recipe.txt", recipe, error)) << error;
}

TEST(PrefabRecipeTest, DamagedCopiesOfTheShippedRecipesAreReadOrRefusedWithAReason)
{
	for (const char* map : {"City", "Wilderness"})
	{
		const std::string text = Recipe(map);
		// Without the shipped text the loop below would have no real recipe to damage.
		ASSERT_FALSE(text.empty()) << map;
		for (const testsupport::Mutation& m : testsupport::Mutations(text, 531, 120))
		{
			PrefabRecipe recipe;
			std::string error;
			if (!ReadPrefabRecipe(m.Bytes, "recipe", recipe, error))
			{
				// rfind with position 0 asks whether the message starts with the name given to the
				// reader. An accepted copy needs no more checks: a changed number can still be a
				// valid recipe.
				EXPECT_EQ(error.rfind("recipe:", 0), 0u) << map << ": " << m.What << ": " << error;
			}
		}
	}
}

TEST(PrefabGenTest, SetPiecesThatBreakTheirBoardAreRefusedByNameAndCell)
{
	// Codes in Piece's order, row by row. intro differs from room in its bottom-left cell alone, 6
	// for 7, which clears bit 1; wrong differs in its bottom-right cell, 3 for 7, which clears bit
	// 4. odd is 3 by 2 cells and tall is 2 by 4.
	const int room[] = {10, 9, 7, 7};
	const int intro[] = {10, 9, 6, 7};
	const int wrong[] = {10, 9, 7, 3};
	const int odd[] = {10, 11, 9, 7, 7, 7};
	const int tall[] = {10, 9, 15, 15, 7, 7, 5, 5};
	struct Case
	{
		const char* name;
		std::string piece;
		const char* expected; // empty: accepted
	};
	const char* boss = "place 0 1 0x11\n";
	// A piece needs both its board's codes and the right instances. 0x11 carries the tag Boss, so
	// it satisfies a BossRoom but not a MinibossRoom. An Intro refuses the boss room's 7 at (0,
	// 1), and with the right codes it still needs an instance of the template "Start", here 0x13,
	// beside the spawn point 0x12.
	const Case cases[] = {
	    {"one room", Piece("BossRoom", 2, 2, room, boss), ""},
	    {"a wrong code", Piece("BossRoom", 2, 2, wrong, boss), "piece \"Someone\": cell (1, 1) has code 3"},
	    {"odd width", Piece("BossRoom", 3, 2, odd, boss), "is not whole rooms"},
	    {"a tall narrative", Piece("Middle", 2, 4, tall, boss), "a narrative is two cells high"},
	    {"no boss spawn point", Piece("BossRoom", 2, 2, room, ""), "no spawn point tagged \"Boss\""},
	    {"a miniboss room with a boss", Piece("MinibossRoom", 2, 2, room, boss), "tagged \"Miniboss\""},
	    {"the intro needs its bottom-left closed", Piece("Intro", 2, 2, room, boss), "cell (0, 1) has code 7"},
	    {"the intro needs its start", Piece("Intro", 2, 2, intro, "place 0 1 0x12\n"), "template \"Start\""},
	    {"the intro with its start", Piece("Intro", 2, 2, intro, "place 0 1 0x12\nplace 1 1 0x13\n"), ""},
	};
	for (const Case& c : cases)
	{
		const std::string text = std::string(SmallRecipe) + "instance 0x12 \"Op Spawn Point\" 64 72 NPC\n" +
		                         "instance 0x13 \"Start\" 40 72\n" + c.piece;
		PrefabRecipe recipe;
		std::string error, map;
		// Reading must succeed even for the pieces that are refused: the reader checks the form of
		// the text, and the board's rules are applied later, when PrefabGenMapText builds the map.
		ASSERT_TRUE(ReadPrefabRecipe(text, "recipe.txt", recipe, error)) << c.name << ": " << error;
		const bool ok = PrefabGenMapText(recipe, "map 5.1\n", "recipe.txt", map, error);
		// An empty expected text stands for acceptance, so both sides are true together or false
		// together.
		EXPECT_EQ(ok, c.expected[0] == 0) << c.name << ": " << error;
		if (!ok)
		{
			EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
		}
	}
}

TEST(PrefabGenTest, HandMadeRoomsOutsideAnIgnoredRegionAreRefused)
{
	PrefabRecipe recipe;
	std::string error, map;
	ASSERT_TRUE(ReadPrefabRecipe(SmallRecipe, "recipe.txt", recipe, error)) << error;
	recipe.Base = "base.txt";
	EXPECT_FALSE(PrefabGenMapText(recipe, "map 5.1\nprefab 0 0\nprefab 3 1\nregion 0 0 2 2 meta \"<Ignore/>\"\n",
	                              "recipe.txt", map, error));
	EXPECT_EQ(error, "base.txt:3: prefab (3, 1) lies in no region marked \"Ignore\"");
	EXPECT_TRUE(
	    PrefabGenMapText(recipe, "map 5.1\nprefab 0 0\nregion 0 0 2 2 meta \"<Ignore/>\"\n", "recipe.txt", map, error))
	    << error;
}

// A sunk overlay replaces the wall only: a floored cell gets its pool in the floor's rows (a ladder
// through the floor kept), a cell whose code opens the floor gets none (nothing hangs in the air), and
// a put beside it still fills only air.
TEST(PrefabGenTest, ASinkLetsItsPoolIntoTheFloorOnlyWhereThereIsOne)
{
	// The sink covers columns 3 to 12 of rows 10 and 11, the top two of the four floor rows. The
	// put is a single character at column 3 of row 2, well above the floor.
	const std::string text =
	    Replace(Replace(SmallRecipe, "legend H 2 0 0 0 0\n", "legend H 2 0 0 0 0\nlegend ~ 0 0 1 0 1\n"),
	            "put # 4 8 2 2", "sink ~ 3 10 10 2\nput ~ 3 2 1 1");
	PrefabRecipe recipe;
	std::string error, map;
	ASSERT_TRUE(ReadPrefabRecipe(text, "recipe.txt", recipe, error)) << error;
	ASSERT_TRUE(PrefabGenMapText(recipe, "map 5.1\n", "recipe.txt", map, error)) << error;
	std::istringstream lines(map);
	std::string line;
	std::vector<std::string> main;
	int floored = 0, open = 0;
	while (std::getline(lines, line))
	{
		// The written text is followed prefab by prefab: "grid 1" starts the 14 rows kept in main,
		// and the "flags" line that comes later says how to judge them. If the text ends early
		// main stays short, and the size check below keeps its rows from being indexed.
		if (line == "grid 1")
		{
			main.clear();
			for (int row = 0; row < 14 && std::getline(lines, line); ++row)
				main.push_back(line);
		}
		else if (line.rfind("flags ", 0) == 0 && main.size() == 14)
		{
			const bool openDown = line.back() == '1'; // byte 8: the floor opened
			// The 20 characters the sink may have changed: 10 from each of its two rows, from
			// column 3 on.
			const std::string pool = main[10].substr(3, 10) + main[11].substr(3, 10);
			if (openDown)
			{
				++open;
				EXPECT_EQ(pool.find('~'), std::string::npos) << "a pool over an open floor: " << main[10];
			}
			else
			{
				++floored;
				// A ladder down through the floor keeps its rungs.
				EXPECT_EQ(pool.find_first_not_of("~H"), std::string::npos)
				    << "the floor's top rows: " << main[10] << " / " << main[11];
				// The check above would also pass for rungs alone, so at least one pool character
				// is asked for as well.
				EXPECT_NE(pool.find('~'), std::string::npos) << main[10];
				EXPECT_EQ(main[12].find('~'), std::string::npos) << "below the pool the floor stays";
			}
			// Two equal truths: the spot holds either the put's '~' or the wall's '#'. An air
			// character left there, or anything else, makes the sides differ.
			EXPECT_EQ(main[2][3] == '~', main[2][3] != '#') << "the put fills air only: " << main[2];
			// Emptied so that a later "flags" line without a grid of its own is not judged by this
			// prefab's rows.
			main.clear();
		}
	}
	// Both kinds of cell must have turned up; with none of a kind, its checks above would pass
	// without having run.
	EXPECT_GT(floored, 0);
	EXPECT_GT(open, 0);
}

TEST(PrefabGenTest, TheLayoutCodesAreTheSixtyTheFlowLayoutSamples)
{
	int count = 0;
	// Seven bits give 128 codes. The count agrees with the refusals below if they are the whole
	// rule: bits 1 and 2 free (4 ways), 4 and 16 not together (3 ways), 8 with neither 32 nor 64
	// (5 ways), and 4 * 3 * 5 = 60.
	for (unsigned code = 0; code < 128; ++code)
		count += PrefabGenCoversCode(code) ? 1 : 0;
	EXPECT_EQ(count, 60);
	EXPECT_TRUE(PrefabGenCoversCode(0));
	EXPECT_TRUE(PrefabGenCoversCode(1 | 2 | 16 | 32 | 64));
	EXPECT_FALSE(PrefabGenCoversCode(4 | 16));
	EXPECT_FALSE(PrefabGenCoversCode(8 | 32));
	EXPECT_FALSE(PrefabGenCoversCode(8 | 64));
}

// The shipped recipes, written and read back by the tile world's map reader with their instance
// definitions: every code has at least two single-cell prefabs outside every region, each set piece's
// cells carry its board's codes, and the spawn counters match the instances the recipe places.
class ShippedLibraryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Both managers are shared by the whole process. They are dropped before the test, so that
		// nothing loaded earlier answers for this library, and the new stream manager is pointed
		// at the test's own folder.
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	}
	void TearDown() override
	{
		// TearDown runs before the fixture's members are destroyed, so the managers are gone
		// before Dir is.
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	testsupport::TempDir Dir;
};

TEST_F(ShippedLibraryTest, EveryCodeHasTwoPrefabsAndEveryPieceItsBoardsCodes)
{
	for (const char* name : {"City", "Wilderness"})
	{
		SCOPED_TRACE(name);
		// The way of the data: the recipe and the base map become map text, the text is packed
		// into bytes, and the bytes are written to Dir and opened by the world. The instance
		// definitions must be in Dir before the map is opened, because the reader looks them up.
		PrefabRecipe recipe;
		std::string error, text, bytes, again;
		ASSERT_TRUE(ReadPrefabRecipe(Recipe(name), "recipe", recipe, error)) << error;
		ASSERT_TRUE(PrefabGenMapText(recipe, Base(name), "recipe", text, error)) << error;
		ASSERT_TRUE(TilePackText(text, "written", "", bytes, error)) << error;
		ASSERT_TRUE(PrefabGenMapText(recipe, Base(name), "recipe", again, error)) << error;
		EXPECT_EQ(text, again) << "same recipe, same text";
		// No game services here: the reader looks the definitions up without a campaign prefix.
		recipe.Prefix = "";
		ASSERT_TRUE(PrefabGenWriteInstances(recipe, Dir.Path(), error)) << error;
		Dir.Write("library.map", bytes);
		TavrinWorld world;
		char file[] = "library.map";
		world.OpenMapFile(file);

		// Prefabs outside every region, counted by layout code.
		std::map<unsigned, int> singles;
		int enemyTags = 0, spawnInstances = 0;
		// The outer map is keyed by column and the inner one by row, which is why a prefab is
		// reached as Prefabs[x][y] further down.
		for (NUtilMapIter<NUtilMap<TavrinPrefab, int>, int> column(world.Prefabs); column.IsValid(); column.next())
			for (NUtilMapIter<TavrinPrefab, int> cell(column.GetValue()); cell.IsValid(); cell.next())
			{
				const TavrinPrefab& prefab = cell.GetValue();
				bool inRegion = false;
				for (uint32_t r = 0; r < world.MapRegions.Count; ++r)
				{
					const ScrollRegion& region = world.MapRegions.Data[r];
					// A region holds its first column and row but not x1 and y1: one from 0 to 2
					// covers cells 0 and 1.
					inRegion = inRegion || (column.GetKey() >= region.x0 && column.GetKey() < region.x1 &&
					                        cell.GetKey() >= region.y0 && cell.GetKey() < region.y1);
				}
				if (!inRegion)
					++singles[TavrinProcGen::PrefabLayoutCode(prefab.Flags)];
				// Summed over all prefabs, those in regions included, as are the instances counted
				// below; leaving regions out of one sum alone would break the comparison.
				enemyTags += prefab.EnemyTags;
				// The conditional takes the whole chain of comparisons, so an entity adds one when
				// its id is any of the four.
				for (uint32_t k = 0; k < prefab.Entities.Count; ++k)
					spawnInstances += prefab.Entities.Data[k].InstanceID == 0x100 ||
					                          prefab.Entities.Data[k].InstanceID == 0x101 ||
					                          prefab.Entities.Data[k].InstanceID == 0x200 ||
					                          prefab.Entities.Data[k].InstanceID == 0x201
					                      ? 1
					                      : 0;
			}
		for (unsigned code = 0; code < 128; ++code)
		{
			// operator[] adds a zero for a covered code that has no prefab, which then fails the
			// check. The other codes are asked with count, which adds nothing: a prefab with such
			// a code may stand only inside a region.
			if (PrefabGenCoversCode(code))
				EXPECT_GE(singles[code], 2) << "code " << code;
			else
				EXPECT_EQ(singles.count(code), 0u) << "code " << code;
		}
		EXPECT_GT(spawnInstances, 0);
		EXPECT_EQ(enemyTags, spawnInstances) << "every floored cell's spawn points are counted";

		// The set pieces: one region each after the hand-made ones, one room, the board's codes.
		ASSERT_EQ(world.BossRegions.Count, 1u);
		ASSERT_EQ(world.MiniBossRegions.Count, 1u);
		ASSERT_EQ(world.NarrativeRegions.Count, 3u);
		// These lists hold indices into MapRegions, not regions. The ASSERTs on their counts come
		// first because the elements are read without a further check.
		const int pieces[] = {world.BossRegions.Data[0], world.MiniBossRegions.Data[0], world.NarrativeRegions.Data[0],
		                      world.NarrativeRegions.Data[1], world.NarrativeRegions.Data[2]};
		for (int index : pieces)
		{
			const ScrollRegion& region = world.MapRegions.Data[index];
			ASSERT_EQ(region.x1 - region.x0, 2);
			ASSERT_EQ(region.y1 - region.y0, 2);
			// A missing child comes back as a dummy node, so a region without "Narrative" is taken
			// as no intro and keeps the common codes.
			const bool intro =
			    !region.metadata.GetChildByName(NHashedString("Narrative")).IsDummy &&
			    region.metadata.GetChildByName(NHashedString("Narrative")).GetKeyValue(NHashedString("Use")) == "Intro";
			// Indexed column first, unlike the arrays given to Piece: {10, 7} is the left column
			// from top to bottom and {9, 7} the right one. Only the intro's bottom-left cell
			// differs.
			const unsigned expected[2][2] = {{10, intro ? 6u : 7u}, {9, 7}};
			for (int dx = 0; dx < 2; ++dx)
				for (int dy = 0; dy < 2; ++dy)
					EXPECT_EQ(TavrinProcGen::PrefabLayoutCode(world.Prefabs[region.x0 + dx][region.y0 + dy].Flags),
					          expected[dx][dy])
					    << "region " << index << " cell " << dx << ", " << dy;
		}
	}
}

// The game builds an instance from its definition alone: an object's definition carries its template's
// blocks and its own place; a spawn point keeps its tags as the level's readers find them; a template
// without a source leaves the instance as it was.
TEST_F(ShippedLibraryTest, AnObjectsInstanceDefinitionHoldsItsTemplateAndItsOwnPlace)
{
	PrefabRecipe recipe;
	std::string error;
	ASSERT_TRUE(ReadPrefabRecipe(Recipe("City"), "recipe", recipe, error)) << error;
	recipe.Prefix = "";
	// The added folder is where the templates' definitions are found; the blocks checked below are
	// copied from there.
	ASSERT_TRUE(PrefabGenWriteInstances(recipe, Dir.Path(), error, testsupport::SourcePath("content/game/defs")))
	    << error;
	NDefMgr* defs = NDefMgr::GetInstance();
	// The return type is written out so that the lambda hands back a reference; a deduced type
	// would copy the node.
	const auto block = [&](const char* file, const char* name) -> const NDefFileNode&
	{ return defs->GetDefMapRef(NHashedString(file, false)).GetChildByName(NHashedString(name)); };
	const auto position = [&](const char* file)
	{
		const NDefFileNode& spatial = block(file, "Spatial");
		// Index 1 asks for a second "Position". It must be missing: the instance's own place has
		// to replace the template's and not stand beside it, where a reader might take either.
		EXPECT_TRUE(spatial.GetChildByName(NHashedString("Position"), 1).IsDummy) << file << ": one position";
		const NDefFileNode& v =
		    spatial.GetChildByName(NHashedString("Position")).GetChildByName(NHashedString("Vector"));
		return std::to_string(v.GetKeyValue(NHashedString("X")).GetInt()) + " " +
		       std::to_string(v.GetKeyValue(NHashedString("Y")).GetInt());
	};
	// The instance's z: its template's depth, which draws it behind the player (0) or level with it.
	const auto depth = [&](const char* file)
	{
		return block(file, "Spatial")
		    .GetChildByName(NHashedString("Position"))
		    .GetChildByName(NHashedString("Vector"))
		    .GetKeyValue(NHashedString("Z"))
		    .GetInt();
	};

	// The elevator (0x109 "Elevator" 24 58): the template's class, box, mover and tag.
	const char* elevator = "EntInst_00000109.ndd";
	// The file name holds the id as eight hex digits, 0x109 as 00000109. The definition still
	// names its template although it also carries the template's blocks.
	EXPECT_EQ(block(elevator, "EntInst").GetKeyValue(NHashedString("Template")), "Elevator");
	EXPECT_EQ(block(elevator, "Class").GetKeyValue(NHashedString("Name")), "TavrinEntity");
	EXPECT_FALSE(block(elevator, "Collision").IsDummy);
	EXPECT_FALSE(block(elevator, "Elevator").IsDummy);
	EXPECT_FALSE(block(elevator, "Sprite").IsDummy);
	EXPECT_EQ(block(elevator, "Tag").GetChildByName(NHashedString("Tag")).GetKeyValue(NHashedString("Name")), "Lift1");
	EXPECT_EQ(position(elevator), "24 58");
	EXPECT_FALSE(block("EntInst_00000107.ndd", "Secret").IsDummy);
	EXPECT_EQ(position("EntInst_00000107.ndd"), "96 72");
	// The secret is walked through: it stands behind the player, as its template does; the elevator the
	// player rides keeps its template's depth 0.
	EXPECT_EQ(depth("EntInst_00000107.ndd"), 1) << "the secret's instance is drawn behind the player";
	EXPECT_EQ(depth(elevator), 0) << "the elevator's instance keeps its template's depth";

	// A spawn point (0x100): its own blocks and tags only, the first "Tag" block holding the tags.
	const char* point = "EntInst_00000100.ndd";
	EXPECT_EQ(block(point, "Tag").GetChildByName(NHashedString("Tag")).GetKeyValue(NHashedString("Name")), "Enemy");
	// No camera may have been added to the spawn point, whose template has no source to copy from.
	EXPECT_TRUE(block(point, "Camera").IsDummy);
	EXPECT_EQ(position(point), "40 72");
	EXPECT_EQ(depth(point), 0) << "a spawn point has no template: its instance stands at depth 0";

	// The door proxy (0x102): its template's class and proxy block, built early, at its own place.
	const char* proxy = "EntInst_00000102.ndd";
	EXPECT_EQ(block(proxy, "EntInst").GetKeyValue(NHashedString("Template")), "DoorProxy");
	EXPECT_FALSE(block(proxy, "DoorProxy").IsDummy);
	EXPECT_EQ(block(proxy, "Class").GetKeyValue(NHashedString("Name")), "TavrinEntity");
	// The door it builds is 32 tall and centred on it: it stands on the floor, whose top is at y 80.
	EXPECT_EQ(position(proxy), "64 64");
}

TEST(PrefabGenTest, TheCommandLineHelpsAndRefusesWithTheRecipesLine)
{
	// The count passed to PrefabGenMain includes the program's name. It returns 0 for help, 2 when
	// the arguments are missing and 1 when the recipe is refused, here for a "wall" line without
	// its character. recipe and out are named strings because the argument array keeps only
	// pointers into them.
	const char* help[] = {"prefabgen", "--help"};
	EXPECT_EQ(PrefabGenMain(2, help), 0);
	const char* none[] = {"prefabgen"};
	EXPECT_EQ(PrefabGenMain(1, none), 2);
	testsupport::TempDir dir;
	dir.Write("bad.prefabs.txt", "recipe 1.0\nwall\n");
	const std::string recipe = dir.File("bad.prefabs.txt");
	const std::string out = dir.File("out.map");
	const char* bad[] = {"prefabgen", recipe.c_str(), out.c_str()};
	EXPECT_EQ(PrefabGenMain(3, bad), 1);
}
