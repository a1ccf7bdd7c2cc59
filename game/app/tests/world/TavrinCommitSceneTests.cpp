// The QuickStart commit of the zero-content campaign on the real renderer: the world component selects
// the campaign, plans the session, loads and generates City and compiles room (0, 0); the room's
// entities come with the full pass, the player stands at its start, and a destroyed Soft block stays
// gone after the update and after the map is generated again. Then the room as drawn, the player
// standing through the game's fixed steps and walking out of the right edge into room (1, 0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "entity/NSerialResource.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "render/NCamera.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "ui/NSubroutineMgr.h"
#include "world/WorldComponent.h"
#include "player/tests/SeamController.h"

namespace
{

// The game, with the "Gameplay" control MoveRight held while bHoldRight is set.
class HoldRightGame : public TavrinGame
{
public:
	HoldRightGame() { PlayerHost::Install(&Holding); }
	~HoldRightGame() override { PlayerHost::Remove(&Holding); }
	bool bHoldRight = false;

private:
	class HoldingHost : public TavrinPlayerHost
	{
	public:
		explicit HoldingHost(HoldRightGame& game) : TavrinPlayerHost(game), Game(game) {}
		bool IsControlDown(NHashedString group, NHashedString control) override
		{
			if (Game.bHoldRight && group == NHashedString("Gameplay", false) &&
			    control == NHashedString("MoveRight", false))
				return true;
			return TavrinPlayerHost::IsControlDown(group, control);
		}

	private:
		HoldRightGame& Game;
	};
	HoldingHost Holding{*this};
};

class CommitScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (scenetest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << scenetest::GLFailure();
		Rig = new scenetest::TavrinSceneRig(true, new HoldRightGame());
		Game()->assets.CreateAssets();
		// City's hand-made rooms, laid out as the library holds them.
		Game()->bCopyGenerator = true;
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			Rig->EndRun();
		delete Rig;
		Rig = nullptr;
		// The save store keeps what the world entity saved on its way out; the next test starts anew.
		NSerialResource::DestroyInstance();
	}
	TavrinGame* Game() const { return Rig->Game(); }

	scenetest::TavrinSceneRig* Rig = nullptr;
};

LoadFlags QuickStartFlags()
{
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bRoomChange = true;
	flags.bNewSession = true;
	return flags;
}

TEST_F(CommitScene, QuickStartCompilesCityAndADestroyedSoftBlockStaysGone)
{
	TavrinGame* game = Game();
	game->introFinished = true;
	game->playerKernelFile = NString("XK_Vireo.ndd");
	game->mapPlayerKernelFile = NString("XK_Mapfarer.ndd");
	WorldComponent* wc = game->GetWorldComponent();
	ASSERT_NE(wc, nullptr) << "World.ndd carries the World block";
	ASSERT_NE(game->GetDynEntRecComponent(), nullptr) << "World.ndd carries the DynEntRec block";

	wc->NextLoc.Campaign = NHashedString("XP_Tavrin Prefabs.xdd", false);
	wc->NextLoc.Map = NHashedString("City", false);
	wc->NextLoc.Room = NPoint(0, 0);
	ASSERT_TRUE(wc->CommitPending(NString("QuickStart"), QuickStartFlags()));
	game->rooms.CreatePendingEntities(false);
	EXPECT_EQ(wc->CurLoc.Map, NHashedString("City", false));
	EXPECT_EQ(wc->CurLoc.Room, NPoint(0, 0));
	EXPECT_TRUE(game->world.HasRoom(NPoint(0, 0), RoomSet_Primary));
	EXPECT_EQ(game->world.CurrentRect.left, 0);
	EXPECT_EQ(game->world.CurrentRect.right, 1);
	EXPECT_NE(game->world.CurrentRegion, nullptr);
	EXPECT_EQ(game->rooms.pendingInstances.Count, 0u);

	ASSERT_NE(game->playerEntity, nullptr);
	PlayerBase* player = Cast<PlayerBase>(game->playerEntity);
	ASSERT_NE(player, nullptr);
	player->OnRoomLoad(game->rooms.debugStarts, gNullStr);
	scenetest::TavrinSceneRig::RenderFrame();

	// The room's top row is solid wall; find a Soft tile and blow it up.
	EXPECT_EQ(game->world.GetCellType(0, 0, 0, 0, RoomSet_Primary, &game->world.CurrentRect), TT_Solid);
	int softX = -1, softY = -1;
	for (int x = 0; x < RoomColumns && softX < 0; ++x)
		for (int y = 0; y < RoomRows && softX < 0; ++y)
			if (game->world.GetCellType(0, 0, x, y, RoomSet_Primary, &game->world.CurrentRect) == TT_Soft)
			{
				softX = x;
				softY = y;
			}
	ASSERT_GE(softX, 0) << "City's first room has a Soft block";
	const uint32_t before = game->DynamicEntities.Count;
	game->world.Destroy(NVec2(softX * 8.0f + 4.0f, softY * 8.0f + 4.0f), NVec2(0.0f, 0.0f), false);
	if (softX % 2 == 0 && softY % 2 == 0)
	{
		EXPECT_GT(game->DynamicEntities.Count, before) << "the block leaves a sparkle";
	}
	game->world.Update(0.0f);
	EXPECT_NE(game->world.GetCellType(0, 0, softX, softY, RoomSet_Primary, &game->world.CurrentRect), TT_Soft);

	LoadFlags regenerate;
	regenerate.bRegenerate = true;
	ASSERT_TRUE(wc->CommitPending(NString("Regenerate"), regenerate));
	EXPECT_NE(game->world.GetCellType(0, 0, softX, softY, RoomSet_Primary, &game->world.CurrentRect), TT_Soft)
	    << "the destruction record is replayed on the regenerated map";
	scenetest::TavrinSceneRig::RenderFrame();
}

std::string Describe(NColor8 c)
{
	return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
bool Same(NColor8 a, NColor8 b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b;
}

uint32_t CountNamed(const NUtilVector<NEntity*>& entities, const char* name)
{
	uint32_t count = 0;
	for (uint32_t i = 0; i < entities.Count; ++i)
		if (NNameComponent* n =
		        entities.Data[i] != nullptr ? entities.Data[i]->GetComponent<NNameComponent>() : nullptr)
			count += n->MyName == NHashedString(name, false) ? 1u : 0u;
	return count;
}

TEST_F(CommitScene, TheRoomIsDrawnThePlayerStandsAndWalksIntoTheNextRoom)
{
	TavrinGame* game = Game();
	game->introFinished = true;
	game->playerKernelFile = NString("XK_Vireo.ndd");
	game->mapPlayerKernelFile = NString("XK_Mapfarer.ndd");
	WorldComponent* wc = game->GetWorldComponent();
	ASSERT_NE(wc, nullptr);
	wc->NextLoc.Campaign = NHashedString("XP_Tavrin Prefabs.xdd", false);
	wc->NextLoc.Map = NHashedString("City", false);
	wc->NextLoc.Room = NPoint(0, 0);
	ASSERT_TRUE(wc->CommitPending(NString("QuickStart"), QuickStartFlags()));
	game->rooms.CreatePendingEntities(false);
	PlayerBase* player = Cast<PlayerBase>(game->playerEntity);
	ASSERT_NE(player, nullptr);
	// Its controls are the game's held controls, which the test holds.
	SeamController::Install(player);
	player->OnRoomLoad(game->rooms.debugStarts, gNullStr);
	EXPECT_EQ(WorldComponent::CurrentRoom(), NPoint(0, 0));
	EXPECT_EQ(WorldHost::Installed(), &game->worldHost) << "the game answers the world's host";

	// The room as drawn: room pixel (x, y) is row 32 + y of "Clean Frame". The City text puts brick
	// ("#", sub-palette Town) along the top row and the left column, a ledge ("-") on row 8 from
	// column 9, and nothing at (40, 40) or (100, 40). A brick texel is mortar (the red channel) on its
	// fourth row and eighth column, else the green channel; a ledge's top row is the blue channel.
	scenetest::TavrinSceneRig::RenderFrame();
	int width = 0, height = 0;
	const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
	ASSERT_EQ(width, 256);
	ASSERT_EQ(height, 240);
	auto at = [&](int x, int y) { return frame[static_cast<size_t>(239 - (32 + y)) * 256 + x]; };
	const NColor8 empty = at(40, 40);
	const NColor8 brick = at(1, 1);
	const NColor8 mortar = at(1, 3);
	const NColor8 ledge = at(80, 64);
	EXPECT_TRUE(Same(at(100, 40), empty)) << "empty cells show one clear colour: " << Describe(at(100, 40));
	EXPECT_FALSE(Same(brick, empty)) << "brick at (1, 1): " << Describe(brick);
	EXPECT_FALSE(Same(mortar, empty)) << "mortar at (1, 3): " << Describe(mortar);
	EXPECT_FALSE(Same(brick, mortar)) << "the two channels of brick differ";
	EXPECT_FALSE(Same(ledge, empty)) << "the ledge's top at (80, 64): " << Describe(ledge);
	EXPECT_FALSE(Same(ledge, brick)) << "the third channel";
	EXPECT_TRUE(Same(at(7, 1), mortar)) << "the mortar column";
	EXPECT_TRUE(Same(at(9, 1), brick)) << "the next tile along the top row";
	EXPECT_TRUE(Same(at(1, 9), brick)) << "the next tile down the left column";
	EXPECT_TRUE(Same(at(20, 130), brick) || Same(at(20, 130), mortar)) << "the floor under the start";
	EXPECT_TRUE(Same(at(20, 120), empty)) << "above the floor";
	EXPECT_GT(brick.r + brick.g + brick.b, 0) << "the atlas palette is not black";

	// Standing: 60 of the game's fixed steps leave the player where the room load grounded it.
	NSpatialComponent* spatial = player->GetComponent<NSpatialComponent>();
	NPhysicsComponent* physics = player->GetComponent<NPhysicsComponent>();
	ASSERT_NE(spatial, nullptr);
	ASSERT_NE(physics, nullptr);
	const NVec3 placed = spatial->Game_Curr.Position;
	EXPECT_NEAR(placed.x, 128.0f, 0.01f);
	EXPECT_NEAR(placed.y, 120.0f, 0.05f) << "its box (half height 8) on the floor at 128";
	game->FixedStep = 1.0f / 60.0f;
	auto gameStep = [&]
	{
		game->GameTime += game->FixedStep;
		game->update_game();
	};
	for (int i = 0; i < 60; ++i)
	{
		gameStep();
		ASSERT_TRUE(physics->bGrounded) << "step " << i;
	}
	EXPECT_NEAR(spatial->Game_Curr.Position.y, placed.y, 0.01f) << "no sinking or rising in 60 steps";
	EXPECT_NEAR(spatial->Game_Curr.Position.x, placed.x, 0.01f) << "no creeping without input";

	// Walking from the start out of the right edge, under the blocks and past the ladder: the commit
	// makes room (1, 0) current at once and builds its crate early; the scroll takes 0.512 s at
	// TransitionSpeed 1 and leaves the player its reach into the room.
	HoldRightGame* holder = static_cast<HoldRightGame*>(game);
	holder->bHoldRight = true;
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	const NHashedString roomTransition("Room Transition", false);
	int steps = 0;
	while (!subroutines->IsSubroutineRunning(roomTransition) && steps < 600)
	{
		gameStep();
		++steps;
	}
	holder->bHoldRight = false;
	ASSERT_TRUE(subroutines->IsSubroutineRunning(roomTransition)) << "walking right leaves the room";
	EXPECT_LT(steps, 180) << "128 pixels at FootSpeed 80 take under three seconds";
	EXPECT_EQ(wc->CurLoc.Room, NPoint(1, 0));
	EXPECT_EQ(WorldComponent::CurrentRoom(), NPoint(1, 0));
	EXPECT_EQ(CountNamed(game->DynamicEntities, "Crate"), 0u)
	    << "room (0, 0)'s crate went; room (1, 0)'s is drawn by a sprite, so it waits for the scroll's end";
	EXPECT_LT(spatial->Game_Curr.Position.x, 8.0f) << "the player's coordinates are the new room's";

	// What is still pending when the scroll ends is built then: the room's crate and one more queued
	// meanwhile.
	EntityInstance late;
	late.InstanceID = 1;
	late.GUID = -1;
	game->rooms.pendingInstances.push(late);

	float elapsed = 0.0f;
	const float frame60 = 1.0f / 60.0f;
	while (subroutines->IsSubroutineRunning(roomTransition) && elapsed < 5.0f)
	{
		elapsed += frame60;
		subroutines->Update(game->GameTime, frame60, 4);
		gameStep();
	}
	EXPECT_NEAR(elapsed, 0.512f, frame60 + 1e-3f) << "one room along x at TransitionSpeed 1";
	EXPECT_EQ(CountNamed(game->DynamicEntities, "Crate"), 2u)
	    << "the entered room's crate once, and the one queued meanwhile, built by the transition's end";
	EXPECT_EQ(game->rooms.pendingInstances.Count, 0u);
	EXPECT_NEAR(spatial->Game_Curr.Position.x, 6.0f, 2.0f) << "carried its reach over the edge";
	EXPECT_NEAR(spatial->Game_Curr.Position.y, placed.y, 0.5f);
	ASSERT_NE(game->spriteCamera, nullptr);
	EXPECT_NEAR(game->spriteCamera->Pos.x, 128.0f, 0.01f) << "the view rests at the new room's home";
	EXPECT_NEAR(game->spriteCamera->Pos.y, 104.0f, 0.01f);
	scenetest::TavrinSceneRig::RenderFrame();
}

// The title shown after a run looks as it did before the run: City's background colour, which the
// rooms give the game scene's clear pass, does not stay behind the title's menu.
TEST_F(CommitScene, TheTitleAfterARunLooksAsBeforeIt)
{
	TavrinGame* game = Game();
	game->introFinished = true;
	game->playerKernelFile = NString("XK_Vireo.ndd");
	game->mapPlayerKernelFile = NString("XK_Mapfarer.ndd");
	NRenderPass_Clear* scene =
	    NRenderer::GetInstance()->GetRenderPass<NRenderPass_Clear>(NHashedString("Clear Pass (Game Scene)"));
	ASSERT_NE(scene, nullptr);
	int width = 0, height = 0;
	game->OnTitleScreenOpened(nullptr);
	const NColor8 titleClear = scene->Color;
	scenetest::TavrinSceneRig::RenderFrame();
	const std::vector<NColor8> before = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
	ASSERT_EQ(before.size(), 256u * 240u);

	WorldComponent* wc = game->GetWorldComponent();
	ASSERT_NE(wc, nullptr);
	wc->NextLoc.Campaign = NHashedString("XP_Tavrin Prefabs.xdd", false);
	wc->NextLoc.Map = NHashedString("City", false);
	wc->NextLoc.Room = NPoint(0, 0);
	ASSERT_TRUE(wc->CommitPending(NString("QuickStart"), QuickStartFlags()));
	game->runStart.EnterFirstRoom();
	scenetest::TavrinSceneRig::RenderFrame();
	EXPECT_FALSE(Same(scene->Color, titleClear))
	    << "City's rooms clear the scene to their own colour " << Describe(scene->Color);

	game->OnTitleScreenOpened(nullptr);
	EXPECT_TRUE(Same(scene->Color, titleClear))
	    << "the title clears to " << Describe(scene->Color) << ", not " << Describe(titleClear);
	scenetest::TavrinSceneRig::RenderFrame();
	const std::vector<NColor8> after = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
	ASSERT_EQ(after.size(), before.size());
	size_t differ = 0;
	for (size_t i = 0; i < after.size(); ++i)
		differ += Same(after[i], before[i]) ? 0 : 1;
	EXPECT_EQ(differ, 0u) << "pixels of the title's scene that differ after the run; the first row's middle was "
	                      << Describe(before[128]) << ", is " << Describe(after[128]);
}

} // namespace
