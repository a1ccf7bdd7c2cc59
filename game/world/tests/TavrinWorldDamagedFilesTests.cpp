// Damaged copies of the four tile files, each read by its loader: no crash, no hang, nothing read past
// the copy, and nothing made larger than the copy's bytes could describe. Damaged copies of a save
// whose room records the world entity reads.
#include "world/TavrinWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TileFixtures.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NSerialResource.h"
#include "world/DynEntRecComponent.h"
#include "world/tests/RoomRecordsBlocks.h"
#include "support/LogCapture.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

std::string Fixture(const char* name)
{
	return testsupport::ReadFile(testsupport::SourcePath("game/world/tests/fixtures/") + name);
}

class TileDamagedFilesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	}
	void TearDown() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	testsupport::TempDir Dir;
};

TEST_F(TileDamagedFilesTest, EveryReaderSurvivesEveryDamagedCopy)
{
	struct Case
	{
		const char* fixture;
		int kind; // 0 collision, 1 animations, 2 customs, 3 map
		uint32_t seed;
	};
	const Case cases[] = {{"Palette.collision.txt", 0, 381},
	                      {"Palette.animations.txt", 1, 382},
	                      {"Palette.customs.txt", 2, 383},
	                      {"Map.txt", 3, 384}};
	for (const Case& c : cases)
	{
		const std::string text = Fixture(c.fixture);
		ASSERT_FALSE(text.empty()) << c.fixture;
		const std::string original = tilefixtures::Pack(text);
		ASSERT_GT(original.size(), 16u) << c.fixture;
		int index = 0;
		for (const testsupport::Mutation& m : testsupport::Mutations(original, c.seed))
		{
			SCOPED_TRACE(std::string(c.fixture) + ": " + m.What);
			std::string name = "damaged" + std::to_string(index++) + ".bin";
			Dir.Write(name, m.Bytes);
			const int64_t size = static_cast<int64_t>(m.Bytes.size());
			TavrinWorld world;
			PerPaletteDatum datum;
			switch (c.kind)
			{
			case 0:
				world.LoadCollisionFile(name.data(), datum);
				EXPECT_LE(int64_t(datum.CollisionRows) * datum.CollisionColumns, size);
				EXPECT_EQ(datum.CollisionGrid == nullptr, datum.CollisionRows == 0);
				break;
			case 1:
				world.LoadAnimationsFile(name.data(), datum);
				// Each stored tile took at least a name length from the file.
				EXPECT_LE(int64_t(datum.AnimatedTiles.Count) * 4, size);
				break;
			case 2:
				world.LoadCustomsFile(name.data(), datum);
				EXPECT_LE(int64_t(datum.CustomTiles.Count) * 4, size);
				break;
			default:
				world.OpenMapFile(name.data());
				// Each prefab took its x and y; each region its rectangle.
				EXPECT_LE(int64_t(world.Prefabs.Count) * 8, size);
				EXPECT_LE(int64_t(world.MapRegions.Count) * 16, size);
				break;
			}
			world.Palettes.push(datum);
			world.ClearMapData();
		}
	}
}

TEST_F(TileDamagedFilesTest, CellsOffTheTileSheetShowTheFallbackCell)
{
	// A huge column made the world's meshes multiply past the integer's range; such a cell is now
	// refused when the file is read.
	struct Case
	{
		const char* what;
		bool animation; // an animated tile's frame, else a custom tile's state
		const char* cell;
		int wantU, wantV;
	};
	const Case cases[] = {
	    {"huge column", true, "268435456 0", 0, 0},
	    {"huge row", true, "3 2147483647", 0, 0},
	    {"negative column", true, "-5 1", 0, 0},
	    {"last cell of the largest sheet", true, "511 511", 511, 511},
	    {"first cell past it", true, "512 0", 0, 0},
	    {"state: huge column", false, "268435456 0", 0, 0},
	    {"state: least integer", false, "-2147483648 -2147483648", 0, 0},
	    {"state: a sound cell", false, "9 3", 9, 3},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string text =
		    c.animation ? std::string("animations 1.0\ntile \"Water\" cycle 0.5 random 0\nframe ") + c.cell + "\n"
		                : std::string("customs 1.0\ntile \"Lever\"\nstate \"On\" ") + c.cell + "\n";
		Dir.Write("cells.bin", tilefixtures::Pack(text));
		char name[] = "cells.bin";
		TavrinWorld world;
		PerPaletteDatum datum;
		testsupport::NLogCapture log;
		int32_t u = -1, v = -1;
		if (c.animation)
		{
			world.LoadAnimationsFile(name, datum);
			ASSERT_EQ(datum.AnimatedTiles.Count, 1u);
			ASSERT_EQ(datum.AnimatedTiles.Data[0].Frames.Count, 1u);
			u = datum.AnimatedTiles.Data[0].Frames.Data[0].CellU;
			v = datum.AnimatedTiles.Data[0].Frames.Data[0].CellV;
		}
		else
		{
			world.LoadCustomsFile(name, datum);
			ASSERT_EQ(datum.CustomTiles.Count, 1u);
			ASSERT_EQ(datum.CustomTiles.Data[0].States.Count, 1u);
			u = datum.CustomTiles.Data[0].States.Data[0].CellU;
			v = datum.CustomTiles.Data[0].States.Data[0].CellV;
		}
		EXPECT_EQ(u, c.wantU);
		EXPECT_EQ(v, c.wantV);
		const bool refused = log.Text().find("Dev Error: Palette file \"cells.bin\"") != std::string::npos;
		EXPECT_EQ(refused, std::string(c.cell) != std::to_string(c.wantU) + " " + std::to_string(c.wantV))
		    << log.Text();
		world.Palettes.push(datum);
		world.ClearMapData();
	}
}

} // namespace

namespace
{

// A save whose world package (GUID 80000002) holds the records of rooms (0, 0) and (-1, 2) of "City",
// each naming c0000000 twice, and packages for each recorded GUID.
std::string RoomRecordsSave(const testsupport::TempDir& dir)
{
	using roomrecords::Record;
	NSerialResource* store = NSerialResource::GetInstance();
	std::vector<roomrecords::Room> rooms;
	for (const NPoint at : {NPoint(0, 0), NPoint(-1, 2)})
		rooms.push_back({at.x,
		                 at.y,
		                 {Record("c0000000", "Moth.ndd"), Record("c0000001", "Moth.ndd"),
		                  Record("80010003", "Moth.ndd"), Record("c0000000", "Moth.ndd")}});
	NSerialDataPackage world;
	world.TopNode.AddChild(roomrecords::Block("XP", "City", rooms));
	store->SetSerialData(0x80000002u, world, gNullStr);
	// A package with no block is not written; each creature's holds its health.
	NSerialDataPackage creature;
	creature.TopNode.AddChild(roomrecords::Node("Health", {{"Value", "3"}}));
	for (uint32_t guid : {0xc0000000u, 0xc0000001u, 0x80010003u})
		store->SetSerialData(guid, creature, gNullStr);
	const std::string path = dir.File("packages.nsd");
	const bool bSaved = store->SaveToDisk(path.c_str());
	NSerialResource::DestroyInstance();
	return bSaved ? testsupport::ReadFile(path) : std::string();
}

} // namespace

// Whatever a damaged save's packages hold, every room's records name each GUID once, and only GUIDs
// whose package the save holds.
TEST_F(TileDamagedFilesTest, DamagedSavesGiveRoomRecordsOfOneGUIDEach)
{
	const std::string original = RoomRecordsSave(Dir);
	ASSERT_GT(original.size(), 64u);
	{
		// The undamaged save keeps three records a room.
		NSerialResource* store = NSerialResource::GetInstance();
		store->LoadFromDisk(Dir.Write("whole.nsd", original).c_str(), nullptr);
		DynEntRecComponent records(EEnforcement_None);
		records.LoadFromSerialData(store->GetSerialData(0x80000002u, nullptr, gNullStr));
		NUtilVector<DynEntRecord> gathered;
		NUtilMap<NPoint, unsigned int> cells;
		records.GatherDynamicEntitiesForSpawning(NHashedString("XP", false), NHashedString("City", false),
		                                         NPoint(-1, 2), cells, gathered);
		EXPECT_EQ(gathered.Count, 3u);
		NSerialResource::DestroyInstance();
	}
	int index = 0;
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 385))
	{
		SCOPED_TRACE(m.What);
		const std::string path = Dir.Write("damaged" + std::to_string(index++) + ".nsd", m.Bytes);
		NSerialResource* store = NSerialResource::GetInstance();
		store->LoadFromDisk(path.c_str(), nullptr);
		DynEntRecComponent records(EEnforcement_None);
		const NSerialDataSet live = store->GetDataSet(gNullStr);
		for (NUtilMapIter<NSerialDataPackage, unsigned int> p(live.Packages); p.IsValid(); p.next())
			records.LoadFromSerialData(p.GetValue());
		for (NUtilMapIter c(records.Records); c.IsValid(); c.next())
			for (NUtilMapIter mp(c.GetValue()); mp.IsValid(); mp.next())
				for (NUtilMapIter x(mp.GetValue()); x.IsValid(); x.next())
					for (NUtilMapIter y(x.GetValue()); y.IsValid(); y.next())
					{
						std::set<uint32_t> seen;
						const NUtilVector<DynEntRecord>& list = y.GetValue();
						for (uint32_t i = 0; i < list.Count; ++i)
						{
							EXPECT_TRUE(seen.insert(list.Data[i].GUID).second) << std::hex << list.Data[i].GUID;
							EXPECT_TRUE(store->HasSerialData(list.Data[i].GUID, gNullStr));
						}
					}
		NSerialResource::DestroyInstance();
	}
}
