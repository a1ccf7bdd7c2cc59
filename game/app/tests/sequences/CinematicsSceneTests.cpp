// The boss intro in the game's drawn picture: a shipped boss built in an empty room presents itself
// through its own script; in the presentation the banner lies across the screen's lower part behind
// the archetype and title lines, and after the intro neither is drawn. Frames of 1/40 s on the
// subroutine manager's frame pass, as the main loop runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "data/NLocMgr.h"
#include "physics/NSpatialComponent.h"
#include "sequences/BossIntro.h"
#include "ui/NSubroutineMgr.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"
#include "world/WorldEntity.h"

namespace
{

#define REQUIRE_SCENE_GL()                                                                                             \
	if (scenetest::Renderer() == nullptr)                                                                              \
	GTEST_SKIP() << "no GL window: " << scenetest::GLFailure()

// An empty one-cell room drawn by the world entity.
void EmptyRoom(TavrinGame* game)
{
	TavrinWorld& tiles = game->world;
	TavrinRoom& room = tiles.Rooms[0][0];
	for (auto& layer : room.Tiles)
		for (auto& column : layer)
			for (TavrinTile& tile : column)
				tile = TavrinWorld::EmptyTile;
	tiles.CurrentRect = RECT{0, 0, 1, 1};
	game->GetWorldComponent()->CurLoc.Room = NPoint(0, 0);
	Cast<WorldEntity>(game->worldEntity)->ConstructMeshAndCollision(tiles, tiles.CurrentRect, NUtilVector<TileLayer>());
}

struct Band
{
	// Pixels of the banner's gold rules and of the near-white text in the rows asked.
	int Gold = 0;
	int Text = 0;
};

// Counts over rows y0 to y1 (screen pixels of the 256 x 240 clean frame, top row 0); writes the frame
// as a PPM when path is given.
Band Measure(int y0, int y1, const char* path)
{
	scenetest::TavrinSceneRig::RenderFrame();
	int width = 0, height = 0;
	const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
	Band band;
	if (frame.empty() || width != 256 || height != 240)
		return band;
	for (int y = y0; y <= y1; ++y)
		for (int x = 0; x < 256; ++x)
		{
			const NColor8 c = frame[static_cast<size_t>(239 - y) * 256 + x];
			if (c.r > 180 && c.g > 130 && c.g < 210 && c.b < 110)
				++band.Gold;
			if (c.r > 230 && c.g > 230 && c.b > 230)
				++band.Text;
		}
	if (path != nullptr)
		if (FILE* out = std::fopen(path, "wb"))
		{
			std::fprintf(out, "P6\n256 240\n255\n");
			for (int y = 0; y < 240; ++y)
				for (int x = 0; x < 256; ++x)
				{
					const NColor8 c = frame[static_cast<size_t>(239 - y) * 256 + x];
					const unsigned char rgb[3] = {c.r, c.g, c.b};
					std::fwrite(rgb, 1, 3, out);
				}
			std::fclose(out);
		}
	return band;
}

} // namespace

TEST(CinematicsScene, AShippedBossPresentsItselfWithItsBannerAndLinesThenClearsThem)
{
	REQUIRE_SCENE_GL();
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->PreLoadEngineAssets();
	game->assets.CreateAssets();
	ASSERT_NE(game->GetDefaultInGameFont(), nullptr);
	// The shipped texts: the kernel's and the campaign's string tables of the packs.
	game->kernelPrefix = NString("XK_");
	game->campaignPrefix = NString("XP_");
	NLocMgr::DestroyInstance();
	NLocMgr::GetInstance()->AddStringFile("XK_Strings.txt");
	NLocMgr::GetInstance()->AddStringFile("XP_Strings.txt");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	EmptyRoom(game);
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	const Band before = Measure(170, 216, nullptr);

	NUtilVector<NHashedString> names;
	names.push(NHashedString("XP_Ironmaw.ndd", false));
	NEntity* boss = NEntityFactory::BuildEntity<NEntity>(names, NHandle(), NGUIDComponent::NoGUID);
	ASSERT_NE(boss, nullptr);
	NSpatialComponent* spatial = boss->GetComponent<NSpatialComponent>();
	spatial->Game_Curr.Position = NVec3(200.0f, 100.0f, 0.0f);
	spatial->Init();
	subroutines->Update(0.0f, 0.0f, 1);
	ASSERT_NE(subroutines->GetSubroutine(NHashedString(BossIntro::Name)), nullptr) << "its script started the intro";

	for (int frame = 0; frame < 160; ++frame)
		subroutines->Update(0.0f, 1.0f / 40.0f, 1);
	const char* picture = std::getenv("TAVRIN_BOSSINTRO_PPM");
	const Band shown = Measure(170, 216, picture);
	EXPECT_GT(shown.Gold, before.Gold + 300) << "the banner's two rules across the screen";
	EXPECT_GT(shown.Text, before.Text + 40) << "the archetype and the title over it";

	for (int frame = 0; frame < 200; ++frame)
		subroutines->Update(0.0f, 1.0f / 40.0f, 1);
	EXPECT_EQ(subroutines->GetSubroutine(NHashedString(BossIntro::Name)), nullptr);
	// The font empties its queue as it draws: the frame after the last one drawn shows no text.
	scenetest::TavrinSceneRig::RenderFrame();
	const Band after = Measure(170, 216, nullptr);
	EXPECT_EQ(after.Gold, before.Gold);
	EXPECT_EQ(after.Text, before.Text);
	EXPECT_EQ(game->GetTimeDilation(), 1.0f);

	NEntityFactory::DestroyEntity(boss);
	game->world.ClearMapData();
	game->world.Rooms.clear();
	game->DeleteGameFonts();
	NLocMgr::DestroyInstance();
}
