// The shipped prefab libraries under the level layout: over 1000 layouts of each map, every quarter cell
// of every board finds a prefab and has a code the library check asks for, and each board validates after
// a few attempts; the generated levels of both maps hold water, toxic water, spikes and ledges.
#include "procgen/TavrinProcGen.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/NMersenne.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "procgen/LayoutInputs.h"
#include "support/TestSupport.h"
#include "world/TavrinWorld.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{

class ShippedLibrary : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(testsupport::BuildPath("generated/prefabs").c_str());
		Game.World = &World;
		Game.CampaignPrefix = NString("XP_");
	}
	void TearDown() override
	{
		Game.World = nullptr;
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	// The plan of map with every narrator and the set pieces of its library.
	ProcGenDetails Plan(const char* map)
	{
		ProcGenDetails plan;
		plan.mapName = NHashedString(map);
		plan.hasFirstNarrator = plan.hasMiddleNarrator = plan.hasLastNarrator = true;
		const auto half = [this](int region, int32_t& w, int32_t& h)
		{
			const ScrollRegion& r = World.MapRegions.Data[region];
			w = (r.x1 - r.x0) / 2;
			h = (r.y1 - r.y0) / 2;
		};
		plan.bossRegion = World.BossRegions.Data[0];
		plan.minibossRegion = World.MiniBossRegions.Data[0];
		half(plan.bossRegion, plan.bossHalfWidth, plan.bossHalfHeight);
		half(plan.minibossRegion, plan.minibossHalfWidth, plan.minibossHalfHeight);
		for (int i = 0; i < 3; ++i)
		{
			plan.narratorRegion[i] = World.NarrativeRegions.Data[i];
			half(plan.narratorRegion[i], plan.narratorHalfSize[2 * i], plan.narratorHalfSize[2 * i + 1]);
		}
		return plan;
	}

	TavrinWorld World;
	FakeWorldHost Game;
	TavrinProcGen Generator;
};

TEST_F(ShippedLibrary, EveryLayoutOfAThousandFindsItsPrefabs)
{
	const std::string doorText =
	    testsupport::ReadFile(testsupport::SourcePath("game/procgen/tests/fixtures/doors.xml"));
	NDefFileNode doors;
	NString error;
	ASSERT_TRUE(ReadDoorList(doorText.data(), static_cast<int32_t>(doorText.size()), "doors.xml", doors, error))
	    << error.getString();
	for (const char* map : {"City", "Wilderness"})
	{
		SCOPED_TRACE(map);
		char file[64];
		std::snprintf(file, sizeof(file), "XP_%s.map", map);
		World.OpenMapFile(file);
		ASSERT_GT(World.Prefabs.Count, 0u) << "the library was written by the build";
		ASSERT_EQ(World.NarrativeRegions.Count, 3u);
		NUtilMap<NUtilVector<NPoint>, unsigned int> index;
		TavrinProcGen::BuildPrefabIndex(index);
		EXPECT_EQ(TavrinProcGen::MissingLayoutCodes(World).Count, 0u) << "the library has a room of every code asked";
		int unexpected = 0;

		int64_t boardsBuilt = 0;
		int64_t attempts = 0;
		int64_t largest = 0;
		int missing = 0;
		for (uint32_t seed = 1; seed <= 1000; ++seed)
		{
			ProcGenDetails plan = Plan(map);
			NMersenne rng(seed);
			NUtilVector<GenBoard> boards;
			NUtilVector<DoorLink> links;
			NPoint endRoom;
			TavrinProcGen::BuildLevelLayout(plan, doors, boards, links, rng, endRoom);
			const NUtilVector<GenBoard> frozen = boards;
			NUtilMap<int, PartialLayout> choices;
			for (uint32_t b = 0; b < boards.Count; ++b)
			{
				int tries = 0;
				for (;;)
				{
					++tries;
					boards.Data[b].BuildFlowLayout(links, rng, frozen);
					// Every code the flow layout gives is one the library check asks the library for.
					const GenBoard& board = boards.Data[b];
					for (int32_t qx = 2 * board.x0; qx < 2 * board.x1 && unexpected < 5; ++qx)
						for (int32_t qy = 2 * board.y0; qy < 2 * board.y1 && unexpected < 5; ++qy)
						{
							const uint32_t code = TavrinProcGen::SampleLayout(NPoint(qx, qy), board, rng, boards);
							if (!TavrinProcGen::IsAskedLayoutCode(code))
							{
								++unexpected;
								ADD_FAILURE() << "seed " << seed << " board " << b << ": code " << code
								              << " is not among the asked codes";
							}
						}
					NUtilVector<const TavrinPrefab*> prefabs;
					Generator.BuildBoard(boards.Data[b], plan, &rng, boards, nullptr, nullptr, index, choices, prefabs);
					if (Generator.LastMissingCode() >= 0)
					{
						++missing;
						ADD_FAILURE() << "seed " << seed << " board " << b << " intent " << boards.Data[b].intent
						              << ": no prefab of code " << Generator.LastMissingCode();
						break;
					}
					if (Generator.ValidateBoard(boards.Data[b], prefabs) || tries >= 1000)
						break;
				}
				EXPECT_LT(tries, 1000) << "seed " << seed << " board " << b;
				++boardsBuilt;
				attempts += tries;
				largest = tries > largest ? tries : largest;
			}
			if (missing > 5)
				break;
		}
		EXPECT_EQ(missing, 0);
		std::printf("%s: %lld boards over 1000 layouts, %.3f attempts per board on average, %lld at most\n", map,
		            static_cast<long long>(boardsBuilt), boardsBuilt > 0 ? double(attempts) / double(boardsBuilt) : 0.0,
		            static_cast<long long>(largest));
		World.Rooms.clear();
	}
}

// Water, toxic water, a kill surface and ledges come from the libraries' variants into generated
// rooms of both maps: most levels hold each of them somewhere, so a plain run meets them.
TEST_F(ShippedLibrary, MostGeneratedLevelsOfBothMapsHoldWaterToxicWaterSpikesAndLedges)
{
	const std::string doorText =
	    testsupport::ReadFile(testsupport::SourcePath("game/procgen/tests/fixtures/doors.xml"));
	NDefFileNode doors;
	NString error;
	ASSERT_TRUE(ReadDoorList(doorText.data(), static_cast<int32_t>(doorText.size()), "doors.xml", doors, error))
	    << error.getString();
	// The cells of "XP_Tiles" (set 0) that the variants place; XP_Tiles.collision.txt types them Water,
	// Toxic, Deadly and Ledge (the library is read here without the tile sets, so by the cell).
	const struct
	{
		TavrinTile Tile;
		const char* Name;
	} kinds[] = {{{0, 0, TileSource_Animated, 0, 0}, "water"},
	             {{13, 0, TileSource_Plain, 0, 0}, "toxic water"},
	             {{12, 0, TileSource_Plain, 0, 0}, "spikes"},
	             {{1, 0, TileSource_Plain, 0, 0}, "a ledge"}};
	constexpr uint32_t Levels = 20;
	for (const char* map : {"City", "Wilderness"})
	{
		SCOPED_TRACE(map);
		char file[64];
		std::snprintf(file, sizeof(file), "XP_%s.map", map);
		World.OpenMapFile(file);
		ASSERT_GT(World.Prefabs.Count, 0u) << "the library was written by the build";
		NUtilMap<NUtilVector<NPoint>, unsigned int> index;
		TavrinProcGen::BuildPrefabIndex(index);
		uint32_t levelsWith[4] = {};
		for (uint32_t seed = 1; seed <= Levels; ++seed)
		{
			ProcGenDetails plan = Plan(map);
			NMersenne rng(seed);
			NUtilVector<GenBoard> boards;
			NUtilVector<DoorLink> links;
			NPoint endRoom;
			TavrinProcGen::BuildLevelLayout(plan, doors, boards, links, rng, endRoom);
			const NUtilVector<GenBoard> frozen = boards;
			NUtilMap<int, PartialLayout> choices;
			bool seen[4] = {};
			for (uint32_t b = 0; b < boards.Count; ++b)
			{
				GenBoard& board = boards.Data[b];
				for (int tries = 0; tries < 100; ++tries)
				{
					board.BuildFlowLayout(links, rng, frozen);
					NUtilVector<const TavrinPrefab*> prefabs;
					Generator.BuildBoard(board, plan, &rng, boards, nullptr, nullptr, index, choices, prefabs);
					if (Generator.ValidateBoard(board, prefabs))
						break;
				}
				for (int x = board.x0; x < board.x1; ++x)
					for (int y = board.y0; y < board.y1; ++y)
					{
						const TavrinRoom* room = World.Rooms[x](y);
						if (room == nullptr)
							continue;
						for (int c = 0; c < RoomColumns; ++c)
							for (int r = 0; r < RoomRows; ++r)
							{
								// By the cell, whatever its colours.
								const TavrinTile& t = room->Tiles[1][c][r];
								for (int k = 0; k < 4; ++k)
									seen[k] = seen[k] ||
									          (t.CellU == kinds[k].Tile.CellU && t.CellV == kinds[k].Tile.CellV &&
									           t.Source == kinds[k].Tile.Source && t.Palette == kinds[k].Tile.Palette);
							}
					}
			}
			for (int k = 0; k < 4; ++k)
				levelsWith[k] += seen[k] ? 1u : 0u;
		}
		for (int k = 0; k < 4; ++k)
			EXPECT_GT(levelsWith[k] * 2, Levels)
			    << kinds[k].Name << " in " << levelsWith[k] << " of " << Levels << " levels";
		World.Rooms.clear();
	}
}

} // namespace
