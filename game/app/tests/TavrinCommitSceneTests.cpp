// The QuickStart commit of the zero-content campaign on the real renderer: the world component selects
// the campaign, plans the session, loads and generates City and compiles room (0, 0); the room's
// entities come with the full pass, the player stands at its start, and a destroyed Soft block stays
// gone after the update and after the map is generated again.
#include <gtest/gtest.h>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "world/WorldComponent.h"

namespace
{

class CommitScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (scenetest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << scenetest::GLFailure();
		Rig = new scenetest::TavrinSceneRig();
		Game()->CreateAssets();
	}
	void TearDown() override
	{
		if (Rig != nullptr)
		{
			TavrinGame* game = Game();
			game->ClearDynamicEntities(false);
			if (game->playerEntity != nullptr)
				NEntityFactory::DestroyEntity(game->playerEntity);
			game->playerEntity = nullptr;
			game->DestroySessionEntity();
			game->DestroyProcGenEntity();
			game->DestroyWorldLootEntity();
			game->DestroySessionEventEntity();
		}
		delete Rig;
		Rig = nullptr;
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
	game->CreatePendingEntities(false);
	EXPECT_EQ(wc->CurLoc.Map, NHashedString("City", false));
	EXPECT_EQ(wc->CurLoc.Room, NPoint(0, 0));
	EXPECT_TRUE(game->world.HasRoom(NPoint(0, 0), RoomSet_Primary));
	EXPECT_EQ(game->world.CurrentRect.left, 0);
	EXPECT_EQ(game->world.CurrentRect.right, 1);
	EXPECT_NE(game->world.CurrentRegion, nullptr);
	EXPECT_EQ(game->pendingInstances.Count, 0u);

	ASSERT_NE(game->playerEntity, nullptr);
	PlayerBase* player = Cast<PlayerBase>(game->playerEntity);
	ASSERT_NE(player, nullptr);
	player->OnRoomLoad(game->debugStarts, gNullStr);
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
		EXPECT_GT(game->DynamicEntities.Count, before) << "the block leaves a sparkle";
	game->world.Update(0.0f);
	EXPECT_NE(game->world.GetCellType(0, 0, softX, softY, RoomSet_Primary, &game->world.CurrentRect), TT_Soft);

	LoadFlags regenerate;
	regenerate.bRegenerate = true;
	ASSERT_TRUE(wc->CommitPending(NString("Regenerate"), regenerate));
	EXPECT_NE(game->world.GetCellType(0, 0, softX, softY, RoomSet_Primary, &game->world.CurrentRect), TT_Soft)
	    << "the destruction record is replayed on the regenerated map";
	scenetest::TavrinSceneRig::RenderFrame();
}

} // namespace
