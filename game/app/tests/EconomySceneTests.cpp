// Loot in the drawn game: the QuickStart commit of City's first room on the real renderer with the
// shipped packs, the game told of a broken Soft block, and the world loot entity's "Soft" drop (a coin
// or a heart, drawn with the HUD's glyphs) built there, flung out by its burst and seen in the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "core/NEntity.h"
#include "entity/NSerialResource.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "world/WorldComponent.h"

namespace
{

// Pixels of the room's part of "Clean Frame" (rows 32 on) in the coin's gold or the heart's red.
int LootPixels()
{
	int width = 0, height = 0;
	const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
	int count = 0;
	for (int y = 32; y < height; ++y)
		for (int x = 0; x < width; ++x)
		{
			const NColor8 c = frame[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + x];
			const bool gold = c.r > 200 && c.g > 150 && c.b < 110;
			const bool red = c.r > 180 && c.g < 90 && c.b < 100;
			count += gold || red ? 1 : 0;
		}
	// With TAVRIN_SCENE_SHOT set, the frame is written there as a PPM for a person to look at.
	if (const char* path = std::getenv("TAVRIN_SCENE_SHOT"))
		if (FILE* file = std::fopen(path, "wb"))
		{
			std::fprintf(file, "P6\n%d %d\n255\n", width, height);
			for (int y = 0; y < height; ++y)
				for (int x = 0; x < width; ++x)
				{
					const NColor8 c = frame[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + x];
					const unsigned char rgb[3] = {c.r, c.g, c.b};
					std::fwrite(rgb, 1, 3, file);
				}
			std::fclose(file);
		}
	return count;
}

class EconomyScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (scenetest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << scenetest::GLFailure();
		Rig = new scenetest::TavrinSceneRig(true, new TavrinGame());
		Rig->Game()->CreateAssets();
		Rig->Game()->bCopyGenerator = true;
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			Rig->EndRun();
		delete Rig;
		Rig = nullptr;
		NSerialResource::DestroyInstance();
	}

	scenetest::TavrinSceneRig* Rig = nullptr;
};

TEST_F(EconomyScene, ABrokenSoftBlockDropsItsLootIntoThePicture)
{
	TavrinGame* game = Rig->Game();
	game->introFinished = true;
	game->playerKernelFile = NString("XK_Vireo.ndd");
	game->mapPlayerKernelFile = NString("XK_Mapfarer.ndd");
	WorldComponent* wc = game->GetWorldComponent();
	ASSERT_NE(wc, nullptr);
	wc->NextLoc.Campaign = NHashedString("XP_Tavrin Prefabs.xdd", false);
	wc->NextLoc.Map = NHashedString("City", false);
	wc->NextLoc.Room = NPoint(0, 0);
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bRoomChange = true;
	flags.bNewSession = true;
	ASSERT_TRUE(wc->CommitPending(NString("QuickStart"), flags));
	game->CreatePendingEntities(false);
	PlayerBase* player = Cast<PlayerBase>(game->playerEntity);
	ASSERT_NE(player, nullptr);
	player->OnRoomLoad(game->debugStarts, gNullStr);
	scenetest::TavrinSceneRig::RenderFrame();
	const int before = LootPixels();

	// City's first room holds a lone Soft cell at odd indices, which the world's block rule leaves
	// without loot: the game's block hook is told of a Soft block in the open instead, at (40, 40).
	const uint32_t entities = game->DynamicEntities.Count;
	game->OnBlockDestroyed(NVec2(40.0f, 40.0f), TT_Soft);
	std::vector<std::string> dropped;
	for (uint32_t i = entities; i < game->DynamicEntities.Count; ++i)
	{
		NEntity* entity = game->DynamicEntities.Data[i];
		const std::string file = entity->DefFiles.Count > 0 ? entity->DefFiles.Data[0].getString() : "";
		if (file == "Coin.ndd" || file == "Heart.ndd")
			dropped.push_back(file);
	}
	ASSERT_EQ(dropped.size(), 1u) << "one roll of the world's Soft table";

	// The burst and the throw carry it out of the hole; it is drawn in the room.
	game->FixedStep = 1.0f / 60.0f;
	for (int i = 0; i < 20; ++i)
	{
		game->GameTime += game->FixedStep;
		game->update_game();
	}
	scenetest::TavrinSceneRig::RenderFrame();
	EXPECT_GT(LootPixels(), before) << "the " << dropped[0] << " shows in the picture";
}

} // namespace
