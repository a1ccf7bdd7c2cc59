// The QuickStart commit of "City" on the real renderer, driven by real keys: the game's default
// bindings read through a focused window into which xdotool sends Right; the player stands through 60
// of the game's fixed steps with the input polled, then walks right while the key is held.
#include <gtest/gtest.h>

#include <SDL.h>

#include "InputTestSupport.h"
#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "entity/NSerialResource.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "world/WorldComponent.h"

namespace
{

class CommitKeys : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (scenetest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << scenetest::GLFailure();
		inputtest::ResetInput();
		Rig = new scenetest::TavrinSceneRig();
		Game()->assets.CreateAssets();
		Game()->CreateControls();
		// The rig installed the game's input host: the reset binds the game's defaults.
		NControlConfig::GetInstance()->ResetToDefaults();
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			Rig->EndRun();
		delete Rig;
		Rig = nullptr;
		// The save store keeps what the world entity saved on its way out; the next test starts anew.
		NSerialResource::DestroyInstance();
		inputtest::ResetInput();
	}
	TavrinGame* Game() const { return Rig->Game(); }

	// One fixed step as the program runs it: SDL's queue and the poll, then the game's step (which
	// ticks the controls' per-step groups and every fixed-step tickable).
	void Step()
	{
		TavrinGame* game = Game();
		NInputHandler* handler = NInputHandler::GetInstance();
		SDL_PumpEvents();
		handler->poll(game->FixedStep, NControlConfig::GetInstance()->primaryDevice);
		handler->TryCachingRestingAxes();
		handler->ModifyInput();
		game->GameTime += game->FixedStep;
		game->update_game();
	}

	scenetest::TavrinSceneRig* Rig = nullptr;
};

TEST_F(CommitKeys, ThePlayerStandsOnCitysFloorAndRightWalksIt)
{
	inputtest::FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	TavrinGame* game = Game();
	game->introFinished = true;
	// City's hand-made rooms, laid out as the library holds them.
	game->bCopyGenerator = true;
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
	game->rooms.CreatePendingEntities(false);
	PlayerBase* player = Cast<PlayerBase>(game->playerEntity);
	ASSERT_NE(player, nullptr);
	player->OnRoomLoad(game->rooms.debugStarts, gNullStr);
	player->OnInitialLevelLoad(true, -1.0f, false);
	NSpatialComponent* spatial = player->GetComponent<NSpatialComponent>();
	NPhysicsComponent* physics = player->GetComponent<NPhysicsComponent>();
	ASSERT_NE(spatial, nullptr);
	ASSERT_NE(physics, nullptr);

	game->FixedStep = 1.0f / 60.0f;
	const NVec3 placed = spatial->Game_Curr.Position;
	EXPECT_NEAR(placed.y, 120.0f, 0.05f) << "grounded on the floor at 128";
	for (int i = 0; i < 60; ++i)
	{
		Step();
		ASSERT_TRUE(physics->bGrounded) << "step " << i;
	}
	EXPECT_NEAR(spatial->Game_Curr.Position.x, placed.x, 0.01f) << "no drift without a key";
	EXPECT_NEAR(spatial->Game_Curr.Position.y, placed.y, 0.01f);

	ASSERT_TRUE(window.KeyDown("Right", SDL_SCANCODE_RIGHT));
	for (int i = 0; i < 60; ++i)
		Step();
	ASSERT_TRUE(window.KeyUp("Right", SDL_SCANCODE_RIGHT));
	const float walked = spatial->Game_Curr.Position.x - placed.x;
	// A second at FootSpeed 80 (pixels per second), less what getting up to speed takes; under the
	// blocks hung above the floor and still short of the room's right edge at 256.
	EXPECT_GT(walked, 60.0f) << "Right walks the player right at walking speed";
	EXPECT_LE(walked, 80.5f) << "no faster than its FootSpeed";
	EXPECT_NEAR(spatial->Game_Curr.Position.y, placed.y, 0.05f) << "along the floor";
	for (int i = 0; i < 30; ++i)
		Step();
	const float stopped = spatial->Game_Curr.Position.x;
	for (int i = 0; i < 10; ++i)
		Step();
	EXPECT_NEAR(spatial->Game_Curr.Position.x, stopped, 0.01f) << "released, the player comes to rest";
}

} // namespace
