// Boards of the shipped City and Wilderness built by the generator's room stages (layout, flow layout,
// prefab choice, tile passes, dressing) on the real renderer: before the dressing the start room shows
// the placeholders' marker, after it no room of any board keeps a placeholder where the dressing
// looks, and the drawn start room shows no marker cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "core/NMersenne.h"
#include "entity/NSerialResource.h"
#include "procgen/LayoutInputs.h"
#include "procgen/TavrinProcGen.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "world/WorldComponent.h"

namespace
{

class GeneratedBoardScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (scenetest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << scenetest::GLFailure();
		Rig = new scenetest::TavrinSceneRig(true, new TavrinGame());
		Game()->assets.CreateAssets();
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			Rig->EndRun();
		delete Rig;
		Rig = nullptr;
		NSerialResource::DestroyInstance();
	}
	TavrinGame* Game() const { return Rig->Game(); }

	// The 8 x 8 cells of the drawn room (room pixel (x, y) is row 32 + y of "Clean Frame") that show the
	// marker: both diagonals one colour, every other pixel another.
	static int MarkerCells()
	{
		scenetest::TavrinSceneRig::RenderFrame();
		int width = 0, height = 0;
		const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
		if (width != 256 || height != 240)
			return -1;
		auto at = [&](int x, int y) { return frame[static_cast<size_t>(239 - (32 + y)) * 256 + x]; };
		auto same = [](NColor8 a, NColor8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
		int count = 0;
		for (int cx = 0; cx < RoomColumns; ++cx)
			for (int cy = 0; cy < RoomRows; ++cy)
			{
				const NColor8 cross = at(cx * 8, cy * 8);
				const NColor8 field = at(cx * 8 + 1, cy * 8);
				bool marker = !same(cross, field);
				for (int x = 0; x < 8 && marker; ++x)
					for (int y = 0; y < 8 && marker; ++y)
						marker = same(at(cx * 8 + x, cy * 8 + y), x == y || x == 7 - y ? cross : field);
				count += marker ? 1 : 0;
			}
		return count;
	}

	scenetest::TavrinSceneRig* Rig = nullptr;
};

TEST_F(GeneratedBoardScene, DressedBoardsKeepNoPlaceholderAndShowNoMarker)
{
	TavrinGame* game = Game();
	game->introFinished = true;
	game->playerKernelFile = NString("XK_Vireo.ndd");
	game->mapPlayerKernelFile = NString("XK_Mapfarer.ndd");
	WorldComponent* wc = game->GetWorldComponent();
	ASSERT_NE(wc, nullptr);
	const std::string doorText =
	    testsupport::ReadFile(testsupport::SourcePath("game/procgen/tests/fixtures/doors.xml"));
	NDefFileNode doors;
	NString error;
	ASSERT_TRUE(ReadDoorList(doorText.data(), static_cast<int32_t>(doorText.size()), "doors.xml", doors, error));

	for (const char* map : {"City", "Wilderness"})
	{
		SCOPED_TRACE(map);
		LoadFlags flags;
		flags.bEarlyBuild = true;
		flags.bRoomChange = true;
		// A new session starts in the session's first map, City; the Wilderness is entered within it.
		flags.bNewSession = std::string(map) == "City";
		wc->NextLoc.Campaign = NHashedString("XP_Tavrin Prefabs.xdd", false);
		wc->NextLoc.Map = NHashedString(map, false);
		wc->NextLoc.Room = NPoint(0, 0);
		TavrinWorld& world = game->world;
		if (!flags.bNewSession)
			world.SessionMapIndex = 1; // the session's second map
		ASSERT_TRUE(wc->CommitPending(NString("QuickStart"), flags));
		ASSERT_EQ(world.Palettes.Count, 11u);
		ASSERT_EQ(wc->CurLoc.Map, NHashedString(map, false));
		ProcGenDetails plan;
		plan.mapName = NHashedString(map);

		world.ResetForNewProcGen();
		NMersenne rng(0x5eed);
		NUtilVector<GenBoard> boards;
		NUtilVector<DoorLink> links;
		NPoint endRoom;
		TavrinProcGen::BuildLevelLayout(plan, doors, boards, links, rng, endRoom);
		NUtilMap<NUtilVector<NPoint>, unsigned int> index;
		TavrinProcGen::BuildPrefabIndex(index);
		const NUtilVector<GenBoard> frozen = boards;
		NUtilMap<int, PartialLayout> choices;
		TavrinProcGen generator;
		for (uint32_t b = 0; b < boards.Count; ++b)
		{
			for (int tries = 0; tries < 100; ++tries)
			{
				boards.Data[b].BuildFlowLayout(links, rng, frozen);
				NUtilVector<const TavrinPrefab*> prefabs;
				generator.BuildBoard(boards.Data[b], plan, &rng, boards, nullptr, nullptr, index, choices, prefabs);
				if (generator.ValidateBoard(boards.Data[b], prefabs))
					break;
			}
			ScrollRegion region = boards.Data[b].ToScrollRegion(&rng, plan);
			// Every slot the library and the dressing use shows a sub-palette of the list.
			for (int slot : {44, 46, 47, 51, 52, 59, 61})
				region.paletteSlots[slot] = slot == 61 ? 3 : 0;
			world.GeneratedRegions.push(region);
		}
		ASSERT_TRUE(world.HasRoom(NPoint(0, 0), RoomSet_Primary));
		ASSERT_TRUE(game->rooms.CompileRoom(NPoint(0, 0), false));
		EXPECT_GT(MarkerCells(), 0) << "undressed, the start room shows its placeholders";

		TavrinProcGen::ResolveQuantumTiles(boards, rng);
		TavrinProcGen::RepairBoardSeams(boards);
		TavrinProcGen::AlignPassages(boards, rng);
		TavrinProcGen::DressBoards(plan, boards, rng);

		int left = 0;
		for (uint32_t b = 0; b < boards.Count; ++b)
		{
			const GenBoard& board = boards.Data[b];
			RECT rect;
			rect.left = board.x0;
			rect.top = board.y0;
			rect.right = board.x1;
			rect.bottom = board.y1;
			for (int x = board.x0; x < board.x1; ++x)
				for (int y = board.y0; y < board.y1; ++y)
					for (int c = 0; c < RoomColumns; ++c)
						for (int r = 0; r < RoomRows; ++r)
						{
							const TavrinTileType type = world.GetCellType(x, y, c, r, RoomSet_Primary, &rect);
							if (type != TT_None && type != TT_HintWall && type != TT_Solid)
								continue;
							for (int layer = 0; layer < TileLayerCount; ++layer)
							{
								const TavrinTile& t = world.Rooms[x](y)->Tiles[layer][c][r];
								const bool placeholder =
								    t.Source == TileSource_Custom && t.Palette == 2 && t.CellV == 0;
								if (placeholder && left++ < 5)
									ADD_FAILURE() << "board " << b << " room " << x << ", " << y << " cell " << c
									              << ", " << r << " layer " << layer << " type " << int(type);
							}
						}
		}
		EXPECT_EQ(left, 0) << "placeholders left where the dressing looks";
		ASSERT_TRUE(game->rooms.CompileRoom(NPoint(0, 0), false));
		EXPECT_EQ(MarkerCells(), 0) << "the dressed start room shows no marker";
	}
}

// The statistics run's one generation (TavrinCommands::GenerateForStats as the game installs it) in a run:
// each call plans a session, loads and generates its first map (the City) from the run's stream and
// appends one map of windows and one of placed shapes to the statistics; nothing falls back to a stream
// of seed 0.
TEST_F(GeneratedBoardScene, OneStatisticsGenerationPlansASessionAndGeneratesItsFirstMap)
{
	TavrinGame* game = Game();
	game->introFinished = true;
	game->playerKernelFile = NString("XK_Vireo.ndd");
	game->mapPlayerKernelFile = NString("XK_Mapfarer.ndd");
	WorldComponent* wc = game->GetWorldComponent();
	ASSERT_NE(wc, nullptr);
	wc->NextLoc.Campaign = NHashedString("XP_Tavrin Prefabs.xdd", false);
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bRoomChange = true;
	flags.bNewSession = true;
	ASSERT_TRUE(wc->CommitPending(NString("ThreeSlot"), flags));
	if (game->sessionEntities.GetProcGenEntity() == nullptr)
		game->sessionEntities.BuildProcGenEntity();
	ASSERT_NE(game->generationHost.GetGenerationStream(), nullptr) << "a run has its generation stream";

	ProcGenStats stats;
	std::string said;
	{
		testsupport::NLogCapture log;
		for (int i = 0; i < 2; ++i)
		{
			TavrinCommands::GenerateForStats(stats, game);
			ASSERT_EQ(stats.layoutCounts.Count, static_cast<uint32_t>(i + 1));
			ASSERT_EQ(stats.boardLayoutCounts.Count, static_cast<uint32_t>(i + 1));
			EXPECT_GT(stats.layoutCounts.Data[i].Count, 0u) << "the boards' windows are counted";
			EXPECT_GT(stats.boardLayoutCounts.Data[i].Count, 0u) << "the placed shapes are counted";
			ASSERT_EQ(game->world.SessionDetails.Count, 2u);
			EXPECT_GT(game->world.GeneratedRegions.Count, 0u);
			EXPECT_TRUE(game->world.GenerationRefusal.IsEmpty());
		}
		said = log.Text();
	}
	EXPECT_EQ(said.find("Dev Error: "), std::string::npos) << said;
	EXPECT_NE(said.find("#### Generation seed is 0x"), std::string::npos) << said;
	// The world holds the City, generated: its boards' rooms.
	EXPECT_TRUE(game->world.HasRoom(NPoint(0, 0), RoomSet_Primary));
}

} // namespace
