// Loot in the drawn game: the QuickStart commit of City's first room on the real renderer with the
// shipped packs; its Soft and Hard blocks broken drop the world loot entity's tables (coins and hearts,
// drawn with the HUD's glyphs), flung out by their burst and seen in the picture; a coin dropped beside
// the player bursts out once, and the player's touch collects it into its "Coins".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "combat/AutoCollectComponent.h"
#include "combat/LootComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "entity/NDataComponent.h"
#include "entity/NSerialResource.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "world/WorldComponent.h"
#include "player/tests/SeamController.h"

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

// The game, with the "Gameplay" control MoveLeft or MoveRight held while Hold names it.
class HoldingGame : public TavrinGame
{
public:
	HoldingGame() { PlayerHost::Install(&Holding); }
	~HoldingGame() override { PlayerHost::Remove(&Holding); }
	const char* Hold = nullptr;

private:
	class HoldingHost : public TavrinPlayerHost
	{
	public:
		explicit HoldingHost(HoldingGame& game) : TavrinPlayerHost(game), Game(game) {}
		bool IsControlDown(NHashedString group, NHashedString control) override
		{
			if (Game.Hold != nullptr && group == NHashedString("Gameplay", false) &&
			    control == NHashedString(Game.Hold, false))
				return true;
			return TavrinPlayerHost::IsControlDown(group, control);
		}

	private:
		HoldingGame& Game;
	};
	HoldingHost Holding{*this};
};

// The player's "Coins", the count the HUD shows; -1 without the value.
int32_t Coins(NEntity* player)
{
	NDataComponent* data = player->GetComponent<NDataComponent>();
	GenericData value;
	return data != nullptr && data->GetValue(NHashedString("Coins", false), value) ? value.GetInt() : -1;
}

class EconomyScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (scenetest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << scenetest::GLFailure();
		Rig = new scenetest::TavrinSceneRig(true, new HoldingGame());
		// The pickups' touch and collection run the engine's verbs.
		scenetest::TavrinSceneRig::AddEngineVerbs();
		Rig->Game()->assets.CreateAssets();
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

	// QuickStart's commit of City's first room with the shipped player; the player at its start.
	PlayerBase* EnterCity()
	{
		TavrinGame* game = Rig->Game();
		game->introFinished = true;
		game->playerKernelFile = NString("XK_Vireo.ndd");
		game->mapPlayerKernelFile = NString("XK_Mapfarer.ndd");
		WorldComponent* wc = game->GetWorldComponent();
		if (wc == nullptr)
			return nullptr;
		wc->NextLoc.Campaign = NHashedString("XP_Tavrin Prefabs.xdd", false);
		wc->NextLoc.Map = NHashedString("City", false);
		wc->NextLoc.Room = NPoint(0, 0);
		LoadFlags flags;
		flags.bEarlyBuild = true;
		flags.bRoomChange = true;
		flags.bNewSession = true;
		if (!wc->CommitPending(NString("QuickStart"), flags))
			return nullptr;
		game->rooms.CreatePendingEntities(false);
		PlayerBase* player = Cast<PlayerBase>(game->playerEntity);
		if (player == nullptr)
			return nullptr;
		// Its controls are the game's held controls, which a test holds.
		SeamController::Install(player);
		player->OnRoomLoad(game->rooms.debugStarts, gNullStr);
		game->FixedStep = 1.0f / 60.0f;
		return player;
	}

	// One fixed step of the game at 60 steps a second.
	void Step()
	{
		TavrinGame* game = Rig->Game();
		game->GameTime += game->FixedStep;
		game->update_game();
	}

	scenetest::TavrinSceneRig* Rig = nullptr;
};

TEST_F(EconomyScene, BrokenBlocksOfTheRoomDropTheirTablesLootIntoThePicture)
{
	TavrinGame* game = Rig->Game();
	PlayerBase* player = EnterCity();
	ASSERT_NE(player, nullptr);
	scenetest::TavrinSceneRig::RenderFrame();
	const int before = LootPixels();

	// City's first room: a Soft tile at cell (18, 12) and a Hard one at (20, 12), each the top-left
	// cell of its block, broken as a blade's rectangle does. Soft rolls the world's "Soft" table once
	// (a coin or a heart), Hard its "Hard" table twice (two coins).
	struct Case
	{
		const char* what;
		int cellX;
		bool hard;
		size_t drops;
	};
	const Case cases[] = {
	    {"the Soft block", 18, false, 1u},
	    {"the Hard block", 20, true, 2u},
	};
	for (const Case& c : cases)
	{
		ASSERT_NE(game->world.GetCellType(0, 0, c.cellX, 12, RoomSet_Primary, &game->world.CurrentRect), TT_None)
		    << c.what;
		const uint32_t entities = game->DynamicEntities.Count;
		game->world.Destroy(NVec2(c.cellX * 8.0f + 4.0f, 100.0f), NVec2(0.0f, 0.0f), c.hard);
		size_t dropped = 0, sparkles = 0;
		for (uint32_t i = entities; i < game->DynamicEntities.Count; ++i)
		{
			NEntity* entity = game->DynamicEntities.Data[i];
			const std::string file = entity->DefFiles.Count > 0 ? entity->DefFiles.Data[0].getString() : "";
			dropped += file == "Coin.ndd" || file == "Heart.ndd" ? 1u : 0u;
			sparkles += file == "Subdued Sparkle.ndd" ? 1u : 0u;
		}
		EXPECT_EQ(dropped, c.drops) << c.what;
		EXPECT_EQ(sparkles, 1u) << c.what;
		Step();
		EXPECT_EQ(game->world.GetCellType(0, 0, c.cellX, 12, RoomSet_Primary, &game->world.CurrentRect), TT_None)
		    << c.what << " is gone";
	}

	// The bursts and the throws carry the drops out of the holes; they are drawn in the room.
	for (int i = 0; i < 20; ++i)
		Step();
	scenetest::TavrinSceneRig::RenderFrame();
	EXPECT_GT(LootPixels(), before) << "the drops show in the picture";
}

TEST_F(EconomyScene, ACoinDroppedBesideThePlayerBurstsOutAndTheTouchCollectsIt)
{
	HoldingGame* game = static_cast<HoldingGame*>(Rig->Game());
	PlayerBase* player = EnterCity();
	ASSERT_NE(player, nullptr);
	for (int i = 0; i < 30; ++i)
		Step();
	NSpatialComponent* body = player->GetComponent<NSpatialComponent>();
	ASSERT_NE(body, nullptr);
	const int32_t before = Coins(player);
	ASSERT_GE(before, 0) << "the player counts its coins";

	// The world loot entity builds a coin 80 pixels right of the player (past the blocks), as a broken block's drop,
	// from a fixed seed of its stream and of the burst's generator.
	NEntity* worldLoot = game->sessionEntities.GetWorldLootEntity();
	ASSERT_NE(worldLoot, nullptr);
	LootComponent* loot = worldLoot->GetComponent<LootComponent>();
	NRNGComponent* random = worldLoot->GetComponent<NRNGComponent>();
	ASSERT_NE(loot, nullptr);
	ASSERT_NE(random, nullptr);
	random->SeedRNG(loot->RNG, RandomSeed_Fixed, 0x61u);
	std::srand(7);
	const NVec3 start = body->Game_Curr.Position;
	NEntity* coin = loot->SpawnEntity(NString("Coin"), NVec2(start.x + 80.0f, start.y - 8.0f));
	ASSERT_NE(coin, nullptr);
	const NHandle coinHandle = coin->GetHandle();
	AutoCollectComponent* burst = coin->GetComponent<AutoCollectComponent>();
	NSpatialComponent* coinBody = coin->GetComponent<NSpatialComponent>();
	ASSERT_NE(burst, nullptr);
	ASSERT_NE(coinBody, nullptr);
	EXPECT_FALSE(burst->bBurstDone);

	// The first step adds the burst (a speed of 100) to the fling, the second only a step of gravity.
	const NVec3 flung = coinBody->Game_Curr.Velocity;
	Step();
	EXPECT_TRUE(burst->bBurstDone) << "the first fixed step spends the burst";
	const NVec3 first = coinBody->Game_Curr.Velocity;
	Step();
	const NVec3 second = coinBody->Game_Curr.Velocity;
	const NVec3 added = (first - flung) - (second - first);
	EXPECT_NEAR(added.length(), AutoCollectComponent::BurstSpeed, 0.5f)
	    << "burst (" << added.x << ", " << added.y << ") from a fling of (" << flung.x << ", " << flung.y << ")";

	// It lands (or falls on the player); the player walks to it, and the touch collects it, once.
	for (int i = 0; i < 90 && coinHandle.Get() != nullptr && !NDeleteComponent::IsEntityDead(coin); ++i)
		Step();
	if (coinHandle.Get() != nullptr && !NDeleteComponent::IsEntityDead(coin))
	{
		const bool left = coinBody->Game_Curr.Position.x < body->Game_Curr.Position.x;
		game->Hold = left ? "MoveLeft" : "MoveRight";
		for (int i = 0; i < 120 && coinHandle.Get() != nullptr && !NDeleteComponent::IsEntityDead(coin); ++i)
			Step();
		game->Hold = nullptr;
	}
	for (int i = 0; i < 30; ++i)
		Step();
	EXPECT_EQ(coinHandle.Get(), nullptr) << "the collected coin left the world";
	EXPECT_EQ(Coins(player), before + 1) << "one coin, counted once";
	EXPECT_EQ(WorldComponent::CurrentRoom(), NPoint(0, 0)) << "the walk to the coin stayed in the room";
}

} // namespace
