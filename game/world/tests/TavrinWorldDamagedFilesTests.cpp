// Damaged copies of the four tile files, each read by its loader: no crash, no hang, nothing read past
// the copy, and nothing made larger than the copy's bytes could describe.
#include "world/TavrinWorld.h"

#include <gtest/gtest.h>

#include <string>

#include "TileFixtures.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

std::string Fixture(const char* name)
{
	std::string path = TAVRIN_TILE_FIXTURES;
	return testsupport::ReadFile(path.append("/").append(name));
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

} // namespace
