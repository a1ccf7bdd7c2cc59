// The stand-in generator: a session planned from the campaign's maps, and a map laid out prefab cell by
// prefab cell into rooms and one-room scroll regions.
#include "procgen/TavrinProcGen.h"

#include <gtest/gtest.h>

#include "data/NDefFileNode.h"
#include "world/TavrinWorld.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{

// Checks what the generator's static calls leave behind: CopySession turns campaign map nodes into
// session records, and CopyMap turns the world's prefab cells into rooms, one-room regions, a
// start room and layout counts. Neither call is handed a world or a map list, so the fixture hangs
// both on Game first; each fixture test then fills them, makes the call and reads the results
// back. Tile values carry their prefab's id and row, so an expected number tells which prefab
// landed where. The last two tests need no world and check the layout code and the key that
// layouts are counted under.
NDefFileNode MapNode(const char* name, const char* tune)
{
	NDefFileNode map;
	map.Name = NHashedString("Map");
	map.SetKeyValue(NHashedString("Name"), name);
	if (tune != nullptr)
		map.GetChildForOutput(NHashedString("Metadata"))
		    .GetChildForOutput(NHashedString("BGMusic"))
		    .SetKeyValue(NHashedString("Name"), tune);
	return map;
}

// A prefab cell whose every tile of every layer carries id in its first word, with count instances.
TavrinPrefab Prefab(int32_t id, int count)
{
	TavrinPrefab prefab;
	// Prefab(2, n) holds 2000 in its top row and 2013 in row 13. The value does not vary with
	// column or layer.
	for (int layer = 0; layer < TileLayerCount; ++layer)
		for (int column = 0; column < PrefabColumns; ++column)
			for (int row = 0; row < PrefabRows; ++row)
				prefab.Tiles[layer][column][row].CellU = id * 1000 + row;
	for (int k = 0; k < count; ++k)
	{
		EntityInstance instance;
		// IDs start at 0x20 rather than 0, so a copied ID cannot be mistaken for the instance's
		// index.
		instance.InstanceID = 0x20 + k;
		prefab.Entities.push(instance);
	}
	return prefab;
}

// Gives each test a fresh world. Game holds only pointers to the world and to gMaps, so a test may
// fill either after SetUp and the generator still sees it.
class ProcGenStandIn : public ::testing::Test
{
protected:
	void SetUp() override
	{
		world = new TavrinWorld();
		Game.World = world;
		Game.CampaignMaps = &gMaps;
	}
	void TearDown() override
	{
		// Cleared before the delete so that Game never points at a freed world.
		Game.World = nullptr;
		delete world;
	}

	TavrinWorld* world = nullptr;
	// The campaign's maps the game answers.
	NUtilVector<NDefFileNode> gMaps;
	FakeWorldHost Game;
};

TEST_F(ProcGenStandIn, SessionHasOneRecordPerCampaignMapInOrder)
{
	gMaps.push(MapNode("City", "city_theme"));
	gMaps.push(MapNode("Wilderness", nullptr));
	NUtilVector<ProcGenDetails> session;
	// Three old records against two maps: appending would give five, and reusing records without
	// resetting them would leave startRoomX at 7.
	ProcGenDetails stale;
	stale.startRoomX = 7;
	session.push(stale);
	session.push(stale);
	session.push(stale);

	TavrinProcGen::CopySession(session, nullptr, nullptr);

	ASSERT_EQ(session.Count, 2u) << "the list is emptied, then one record per map";
	EXPECT_EQ(session.Data[0].mapName, NHashedString("City"));
	EXPECT_TRUE(session.Data[0].music[PlanMusic_Main] == "city_theme");
	EXPECT_EQ(session.Data[1].mapName, NHashedString("Wilderness"));
	EXPECT_TRUE(session.Data[1].music[PlanMusic_Main].IsEmpty()) << "a map without BGMusic has no tune";
	for (uint32_t i = 0; i < session.Count; ++i)
	{
		EXPECT_EQ(session.Data[i].startRoomX, 0) << i;
		EXPECT_EQ(session.Data[i].startRoomY, 0) << i;
	}
}

TEST_F(ProcGenStandIn, SessionWithoutCampaignIsEmpty)
{
	// A null list, not an empty one; the record pushed below must still be cleared away.
	Game.CampaignMaps = nullptr;
	NUtilVector<ProcGenDetails> session;
	session.push(ProcGenDetails());
	TavrinProcGen::CopySession(session, nullptr, nullptr);
	EXPECT_EQ(session.Count, 0u);
}

TEST_F(ProcGenStandIn, PrefabCellsFillTheirQuarterCells)
{
	// A room is two prefab cells across and two down: (0, 0) and (1, 1) share room (0, 0), while
	// (2, 0) starts room (1, 0).
	world->Prefabs[0][0] = Prefab(1, 0);
	world->Prefabs[1][1] = Prefab(2, 2);
	world->Prefabs[2][0] = Prefab(3, 0);
	ProcGenDetails record;

	TavrinProcGen::CopyMap(record, nullptr, nullptr);

	ASSERT_NE(world->Rooms(0), nullptr);
	const TavrinRoom* room = world->Rooms[0](0);
	ASSERT_NE(room, nullptr);
	// Upper-left quarter: the top 12 rows of prefab (0, 0), every layer.
	for (int layer = 0; layer < TileLayerCount; ++layer)
	{
		EXPECT_EQ(room->Tiles[layer][0][0].CellU, 1000) << layer;
		EXPECT_EQ(room->Tiles[layer][15][11].CellU, 1011) << layer;
	}
	// Lower-right quarter: all 14 rows of prefab (1, 1), from column 16 and row 12.
	EXPECT_EQ(room->Tiles[1][16][12].CellU, 2000);
	// Room row 25 less the quarter's first row 12 is prefab row 13, hence 2013.
	EXPECT_EQ(room->Tiles[1][31][25].CellU, 2013);
	// Its origin, from which its entities' positions count (the game's room offset), is its prefab's
	// first tile: 128 across and 96 down, where positions are classified into quarters of 128 x 104.
	EXPECT_EQ(QuarterOriginX, 128);
	EXPECT_EQ(QuarterOriginY, 96);
	EXPECT_EQ(QuarterCellHeight, 104);
	EXPECT_EQ(room->Tiles[1][QuarterOriginX / TileSize][QuarterOriginY / TileSize].CellU, 2000)
	    << "the lower quarter's origin is where its prefab's rows begin";
	// The quarters no prefab filled stay as a new room has them.
	EXPECT_EQ(room->Tiles[1][16][0].CellU, 0);
	EXPECT_EQ(room->Tiles[1][0][12].CellU, 0);
	// Prefab (2, 0) lies in the room to the right.
	ASSERT_NE(world->Rooms(1), nullptr);
	ASSERT_NE(world->Rooms[1](0), nullptr);
	EXPECT_EQ(world->Rooms[1](0)->Tiles[0][0][0].CellU, 3000);

	ASSERT_EQ(room->Entities.Count, 2u);
	for (uint32_t k = 0; k < 2; ++k)
	{
		const EntityInstance& instance = room->Entities.Data[k];
		EXPECT_EQ(instance.InstanceID, int32_t(0x20 + k));
		// The instance's index sits above the low 16 bits and the cell's two coordinates fill a
		// byte each: 257 for the first instance, 65793 for the second.
		EXPECT_EQ(uint32_t(instance.GUID), k * 65536u + 1u * 256u + 1u) << "GUID of instance " << k;
		EXPECT_EQ(instance.QuarterX, 1);
		EXPECT_EQ(instance.QuarterY, 1);
	}
}

TEST_F(ProcGenStandIn, NegativeCellsLandInNegativeRoomsWithTheirLowBytesInTheGUID)
{
	// Cell -1 is 2 * -1 + 1, so it is quarter 1 of room -1. Division that rounds toward zero would
	// put it in room 0.
	world->Prefabs[-1][-1] = Prefab(4, 1);
	ProcGenDetails record;
	TavrinProcGen::CopyMap(record, nullptr, nullptr);
	ASSERT_NE(world->Rooms(-1), nullptr);
	const TavrinRoom* room = world->Rooms[-1](-1);
	ASSERT_NE(room, nullptr) << "quarter cell (-1, -1) is the lower-right quarter of room (-1, -1)";
	EXPECT_EQ(room->Tiles[2][16][12].CellU, 4000);
	ASSERT_EQ(room->Entities.Count, 1u);
	// Each coordinate is cut to its low byte, 0xFF for -1; uncut, the sign bits would spill into
	// the instance's index.
	EXPECT_EQ(uint32_t(room->Entities.Data[0].GUID), 0xFFu * 256u + 0xFFu);
}

TEST_F(ProcGenStandIn, EveryRoomBecomesAOneRoomRegionWithItsMapRegionsSettings)
{
	world->Prefabs[0][0] = Prefab(1, 0);
	world->Prefabs[3][1] = Prefab(2, 0);
	// Map regions count in prefab cells and generated ones in rooms, both with exclusive upper
	// bounds. This one covers cells 0 and 1 each way, which is exactly room (0, 0).
	ScrollRegion source;
	source.x0 = 0;
	source.y0 = 0;
	source.x1 = 2;
	source.y1 = 2;
	source.metadataText = "<Crumble Revive=\"3.5\"/>";
	source.metadata.GetChildForOutput(NHashedString("Crumble"));
	source.reviveTime = 3.5f;
	world->MapRegions.push(source);

	ProcGenDetails record;
	TavrinProcGen::CopyMap(record, nullptr, nullptr);

	ASSERT_EQ(world->GeneratedRegions.Count, 2u);
	const ScrollRegion& first = world->GeneratedRegions.Data[0];
	EXPECT_EQ(first.x0, 0);
	EXPECT_EQ(first.y0, 0);
	EXPECT_EQ(first.x1, 1);
	EXPECT_EQ(first.y1, 1);
	EXPECT_FLOAT_EQ(first.reviveTime, 3.5f) << "the map region of prefab (0, 0)";
	EXPECT_TRUE(first.metadataText == "<Crumble Revive=\"3.5\"/>");
	EXPECT_FALSE(first.metadata.GetChildByName(NHashedString("Crumble")).IsDummy);
	const ScrollRegion& second = world->GeneratedRegions.Data[1];
	EXPECT_EQ(second.x0, 1);
	EXPECT_EQ(second.y0, 0);
	// With no map region to copy from, the room gets a revive time of 12 and empty metadata text.
	EXPECT_FLOAT_EQ(second.reviveTime, 12.0f) << "prefab (2, 0) lies in no map region";
	EXPECT_TRUE(second.metadataText.IsEmpty());
}

TEST_F(ProcGenStandIn, HintsAreSatisfiedWhereTheirPrefabLands)
{
	world->Prefabs[0][0] = Prefab(1, 0);
	// Cell (2, 3) halves, rounding down, to room (1, 1), the start room expected below.
	world->Prefabs[2][3] = Prefab(2, 0);
	struct Case
	{
		const char* name;
		ProcGenEditorHints hints;
		bool placed;
		int32_t startX, startY;
	};
	ProcGenEditorHints wanted;
	wanted.prefabX = 2;
	wanted.prefabY = 3;
	wanted.triesLeft = 10;
	ProcGenEditorHints absent = wanted;
	absent.prefabX = 5;
	// Its cell is on the map and would give room (1, 1), so a start room left at (0, 0) shows that
	// the placed flag alone stops the search.
	ProcGenEditorHints already = wanted;
	already.placed = true;
	already.boardX = 9;
	const Case cases[] = {
	    {"the hinted cell lands in room (1, 1)", wanted, true, 1, 1},
	    {"a cell the map lacks is never placed", absent, false, 0, 0},
	    {"a satisfied hint leaves the start room", already, true, 0, 0},
	};
	for (const Case& c : cases)
	{
		// Clears the previous case's output but keeps the prefabs, which are set only once, above.
		world->ResetForNewProcGen();
		ProcGenDetails record;
		// CopyMap writes placed back through the pointer, so each case works on its own copy.
		ProcGenEditorHints hints = c.hints;
		TavrinProcGen::CopyMap(record, nullptr, &hints);
		EXPECT_EQ(hints.placed, c.placed) << c.name;
		EXPECT_EQ(record.startRoomX, c.startX) << c.name;
		EXPECT_EQ(record.startRoomY, c.startY) << c.name;
	}
}

TEST_F(ProcGenStandIn, StatisticsGainOneAvailableAndOneSelectedMapPerCall)
{
	TavrinPrefab open = Prefab(1, 0);
	open.Flags[1] = 1; // open to the right
	open.Flags[5] = 1; // open to the left
	world->Prefabs[0][0] = open;
	world->Prefabs[1][0] = open;
	world->Prefabs[0][1] = Prefab(2, 0);
	ProcGenStats stats;
	ProcGenDetails record;
	TavrinProcGen::CopyMap(record, &stats, nullptr);
	// Only the world is reset; stats carries over, so the second call adds its own entry.
	world->ResetForNewProcGen();
	TavrinProcGen::CopyMap(record, &stats, nullptr);

	ASSERT_EQ(stats.layoutCounts.Count, 2u);
	ASSERT_EQ(stats.boardLayoutCounts.Count, 2u);
	PartialLayout corridor;
	corridor.width = 1;
	corridor.height = 1;
	// Byte 1 gives bit 2 and byte 5 gives bit 1, so a prefab open on both sides has code 3.
	corridor.cells[0][0] = 3;
	PartialLayout solid = corridor;
	solid.cells[0][0] = 0;
	// Two corridors from the second call alone; counts running on across calls would give 4.
	EXPECT_EQ(stats.boardLayoutCounts.Data[1][corridor], 2);
	EXPECT_EQ(stats.boardLayoutCounts.Data[1][solid], 1);
	EXPECT_EQ(stats.boardLayoutCounts.Data[0].Count, 2u);
}

TEST(ProcGenLayoutCode, FlagBytesGiveTheirBits)
{
	// Bytes 4 and 6 add nothing; the other seven each have a bit of their own, which together make
	// 127.
	const uint32_t bits[9] = {64, 2, 4, 16, 0, 1, 0, 32, 8};
	for (int i = 0; i < 9; ++i)
	{
		uint8_t flags[9] = {};
		flags[i] = 1;
		EXPECT_EQ(TavrinProcGen::PrefabLayoutCode(flags), bits[i]) << "byte " << i;
	}
	const uint8_t all[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
	EXPECT_EQ(TavrinProcGen::PrefabLayoutCode(all), 127u);
}

TEST(ProcGenPartialLayout, OrdersByItsPackedCellsOnly)
{
	PartialLayout a;
	a.cells[0][1] = 1;
	PartialLayout b;
	b.width = 2;
	b.cells[0][0] = 0xFF;
	// Each cell takes eight bits, with cells[0][1] just above cells[0][0]. So b, at 0xFF, sorts
	// below a, at 0x100, whatever its width.
	EXPECT_EQ(a.Code(), 0x100u);
	EXPECT_TRUE(b < a);
	PartialLayout c = a;
	c.width = 2;
	c.height = 2;
	// Layouts with equal cells are therefore one key and share one count in the statistics.
	EXPECT_TRUE(c == a) << "width and height take no part";
}

} // namespace
