// Weapons in the game's drawn room: a blade swung at fixed steps of 1/64 s kills a critter in its
// health's number of hits and breaks a Soft block, which the picture read back from "Clean Frame" then
// lacks; a turret's bullets, built from the game's own "Bullet.ndd", cross the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "combat/BulletComponent.h"
#include "combat/CombatComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NHandlerComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "data/NDefFile.h"
#include "data/NStreamMgr.h"
#include "physics/NBasingComponent.h"
#include "physics/NSpatialComponent.h"
#include "render/NImage.h"
#include "render/NRenderer.h"
#include "support/TestSupport.h"
#include "world/WorldComponent.h"
#include "world/WorldEntity.h"

namespace
{

// GTEST_SKIP returns from the function that holds it, so the macro fits only void functions, and
// the caller supplies the closing semicolon. Used in SetUp, it keeps the test body from running at
// all, which is why the bodies build a rig without asking for a renderer.
#define REQUIRE_SCENE_GL()                                                                                             \
	if (scenetest::Renderer() == nullptr)                                                                              \
	GTEST_SKIP() << "no GL window: " << scenetest::GLFailure()

// 1/64 has an exact binary form, so adding up steps brings no rounding: 128 of them make exactly 2
// seconds.
constexpr float Dt = 1.0f / 64.0f;
// Fills the atlas and is then compared with the picture channel by channel. No channel is zero, so
// the colour cannot be mistaken for the black expected once the block is gone.
const NColor8 Block(200, 150, 40, 255);

class WeaponScene : public ::testing::Test
{
protected:
	// GoogleTest makes a new fixture object per test, so each body starts with its own empty Dir.
	void SetUp() override { REQUIRE_SCENE_GL(); }

	// Cooks the XML text into the test's folder as name, where the stream manager finds it.
	void Cook(const char* name, const std::string& xml)
	{
		// The text is parsed in memory and then saved in cooked form. ASSERT_TRUE leaves only this
		// helper when saving fails; the calling test goes on and meets the failure at its own null
		// checks on the built entities.
		NDefFile def;
		NDefFile::BuildFromXMLText(def, xml.data(), static_cast<int>(xml.size()));
		ASSERT_TRUE(def.SaveCooked(Dir.File(name).c_str())) << name;
	}
	static NEntity* Build(const char* definition)
	{
		NUtilVector<NHashedString> names;
		names.push(NHashedString(definition, false));
		return NEntityFactory::BuildEntity<NEntity>(names, NHandle(), NGUIDComponent::NoGUID);
	}
	static void Place(NEntity* entity, float x, float y)
	{
		// Needs an entity whose definition has a Spatial block, since the component is used
		// without a null check. The position is written first and Init runs on it afterwards.
		NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
		spatial->Game_Curr.Position = NVec3(x, y, 0.0f);
		spatial->Init();
	}

	testsupport::TempDir Dir;
};

} // namespace

// One rig serves three stages in order: the block is seen in the picture, the critter is killed,
// then the block is broken and the picture read again. The critter stands well away from the
// block, so the first swings leave the tiles alone.
TEST_F(WeaponScene, ABladeKillsACritterAndBreaksASoftBlockThatThePictureThenLacks)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());

	// One 8 x 8 tile of the block's colour, whose collision type is Soft.
	NImage atlas;
	ASSERT_TRUE(atlas.init(8, 8, 4, 0));
	for (int y = 0; y < 8; ++y)
		for (int x = 0; x < 8; ++x)
			atlas.setPixel(x, y, Block);
	// The name is given up before it is taken again, so the tiles are drawn from the test's
	// single-colour atlas.
	NRenderer::GetInstance()->unloadTexture(NHashedString("Texture_WorldTiles"));
	NRenderer::GetInstance()->makeTexture(atlas, NHashedString("Texture_WorldTiles"), nullptr);
	TavrinWorld& tiles = game->world;
	PerPaletteDatum palette;
	// The atlas is 8 pixels on a side, so one pixel is 1/8 of the texture and a tile's 8 pixels
	// span 0 to 1.
	palette.ScaleU = 1.0f / 8.0f;
	palette.ScaleV = 1.0f / 8.0f;
	palette.CollisionRows = 1;
	palette.CollisionColumns = 1;
	palette.CollisionGrid = new uint8_t[1]{static_cast<uint8_t>(TT_Soft)};
	tiles.Palettes.push(palette);
	TavrinRoom& room = tiles.Rooms[0][0];
	// Emptying the whole room first leaves the four cells below as the only ones that can be drawn
	// or broken, which the later count of 4 relies on.
	for (auto& layer : room.Tiles)
		for (auto& column : layer)
			for (TavrinTile& tile : column)
				tile = TavrinWorld::EmptyTile;
	// The 2 x 2 block of cells (12, 8) to (13, 9): pixels 96 to 111 across, 64 to 79 down.
	for (int x = 12; x <= 13; ++x)
		for (int y = 8; y <= 9; ++y)
			room.Tiles[1][x][y] = TavrinTile{0, 0, TileSource_Plain, 0, 0};
	tiles.CurrentRect = RECT{0, 0, 1, 1};
	ASSERT_NE(game->GetWorldComponent(), nullptr);
	game->GetWorldComponent()->CurLoc.Room = NPoint(0, 0);
	// Comes after the palette and the cells are filled in, because the mesh and collision are
	// built from the tiles passed here.
	Cast<WorldEntity>(game->worldEntity)->ConstructMeshAndCollision(tiles, tiles.CurrentRect, NUtilVector<TileLayer>());

	int width = 0, height = 0;
	// Renders a new frame per call, so it shows the world as it stands at that moment. Rows are
	// stored bottom up and the room starts 32 rows down the picture: (104, 72) is row 239 - 104 =
	// 135, index 135 * 256 + 104 = 34664. An empty read gives zeros, which cannot match Block.
	auto pixel = [&](int x, int y)
	{
		scenetest::TavrinSceneRig::RenderFrame();
		const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
		return frame.empty() ? NColor8(0, 0, 0, 0) : frame[static_cast<size_t>(239 - (32 + y)) * 256 + x];
	};
	// 104 / 8 = 13 and 72 / 8 = 9, so this pixel is the first one of cell (13, 9), well inside the
	// block.
	const NColor8 before = pixel(104, 72);
	// Confirms the row length of 256 that the index in pixel is built on.
	ASSERT_EQ(width, 256);
	EXPECT_TRUE(before.r == Block.r && before.g == Block.g && before.b == Block.b) << "the block is drawn";

	Cook("SceneWielder.ndd", "<Spatial/><Facing Facing=\"right\"/><Allegiance Name=\"Player\"/>"
	                         "<Health Max=\"10\" Default=\"10\"/><Combat/>");
	// The blade has no allegiance of its own; it is tied to the Player's wielder below. Its Damage
	// of 1 against the critter's Health of 3 is what makes three hits the expected number.
	Cook("SceneBlade.ndd", "<Spatial/><Facing Facing=\"right\"/><Attachment/><Basing Role=\"child\"/><Handler/>"
	                       "<Combat Role=\"weapon\" Damage=\"1\" Knockback=\"96\"/>"
	                       "<Collision><Primitive Name=\"Blade\" Type=\"Box\" Default=\"true\" Filter=\"4\">"
	                       "<Extents><Vector X=\"8\" Y=\"4\"/></Extents></Primitive></Collision>");
	// InvTime 0 lets hits land on successive passes with no time let by between them.
	Cook("SceneCritter.ndd", "<Spatial/><Allegiance Name=\"Enemy\"/><Health Max=\"3\" Default=\"3\" InvTime=\"0\"/>"
	                         "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\">"
	                         "<Extents><Vector X=\"6\" Y=\"6\"/></Extents></Primitive></Collision>");
	NEntity* wielder = Build("SceneWielder.ndd");
	NEntity* blade = Build("SceneBlade.ndd");
	NEntity* critter = Build("SceneCritter.ndd");
	ASSERT_TRUE(wielder != nullptr && blade != nullptr && critter != nullptr);
	blade->GetComponent<NBasingComponent>()->Base = wielder;
	blade->GetComponent<NHandlerComponent>()->SetHandler(wielder->GetHandle());
	CombatComponent* combat = blade->GetComponent<CombatComponent>();
	Place(critter, 40, 150);
	// Runs just the weapon's commit update at the new place instead of a whole game step, so the
	// test decides exactly where and when the blade strikes.
	auto swing = [&](float x, float y)
	{
		Place(blade, x, y);
		combat->Tick_CommitUpdate(Dt, ETickGroup_GameFixed);
	};

	int hits = 0;
	// Each pass strikes at (44, 150), next to the critter at (40, 150), then moves 40 units away
	// to end the contact, so the next pass is a new hit. Health goes 3, 2, 1, 0 and the loop stops
	// with hits at 3. The cap of 10 ends the loop if no hit lands.
	for (; hits < 10 && critter->GetComponent<NHealthComponent>()->Health > 0.0f; ++hits)
	{
		swing(44, 150);
		swing(44, 190);
	}
	EXPECT_EQ(hits, 3) << "killed in its health's number of hits";

	// (104, 72) is the corner shared by all four cells, so a hitbox centred there overlaps each of
	// them.
	swing(104, 72);
	EXPECT_EQ(tiles.DestroyedTiles.Count, 4u) << "the Soft block under the hitbox";
	// The world gets its update between the break and the second picture, with zero seconds so
	// that no time passes.
	tiles.Update(0.0f);
	const NColor8 after = pixel(104, 72);
	EXPECT_TRUE(after.r == 0 && after.g == 0 && after.b == 0) << "the block is gone from the picture: (" << int(after.r)
	                                                          << ", " << int(after.g) << ", " << int(after.b) << ")";

	// The blade is taken off its wielder before either is destroyed, so no base link is left
	// pointing at a destroyed entity.
	blade->GetComponent<NBasingComponent>()->Base = nullptr;
	NEntityFactory::DestroyEntity(blade);
	NEntityFactory::DestroyEntity(critter);
	NEntityFactory::DestroyEntity(wielder);
	// The stream manager is shared by the whole process, so the folder added at the start is taken
	// out again here.
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	tiles.ClearMapData();
	tiles.Rooms.clear();
}

// Fires one shot through the emitter, then steps the bullet alone, so neither a second shot nor
// the rest of the game can affect its path.
TEST_F(WeaponScene, ATurretsBulletsCrossTheRoom)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	// Phase 0 lets the first tick fire, and Angle 0 sends the shot along +x, so y should keep the
	// turret's 100.
	Cook("SceneTurret.ndd", "<Spatial/><Bullet><Stream Phase=\"0\" Rate=\"0.5\" Speed=\"128\" Angle=\"0\" "
	                        "Bounces=\"1\"/></Bullet>");
	NEntity* turret = Build("SceneTurret.ndd");
	ASSERT_NE(turret, nullptr);
	Place(turret, 8, 100);
	BulletComponent* emitter = turret->GetComponent<BulletComponent>();
	const uint32_t before = game->DynamicEntities.Count;
	emitter->Tick_CalcUpdate(Dt, ETickGroup_GameFixed);
	ASSERT_EQ(game->DynamicEntities.Count, before + 1) << "the game's own bullet joins the dynamic entities";
	// The count rose by exactly one, so the last entry is the new bullet.
	NEntity* bullet = game->DynamicEntities.Data[game->DynamicEntities.Count - 1];
	NSpatialComponent* spatial = bullet->GetComponent<NSpatialComponent>();
	ASSERT_NE(spatial, nullptr);
	// Two seconds of fixed steps, the bullet stepped as the tick manager steps it.
	NTickableBase* ticks = dynamic_cast<NTickableBase*>(bullet);
	ASSERT_NE(ticks, nullptr) << "the bullet is the game's actor entity";
	for (int step = 0; step < 128; ++step)
	{
		// Calc comes before commit within each step, both with the fixed-step group.
		ticks->Tick_CalcUpdate(Dt, ETickGroup_GameFixed);
		ticks->Tick_CommitUpdate(Dt, ETickGroup_GameFixed);
	}
	// From x = 8 at speed 128 for 128 / 64 = 2 seconds the bullet reaches 8 + 256 = 264, which is
	// 8 beyond the edge.
	EXPECT_GT(spatial->Game_Curr.Position.x, 256.0f) << "past the room's right edge";
	EXPECT_NEAR(spatial->Game_Curr.Position.y, 100.0f, 1e-3f);
	NEntityFactory::DestroyEntity(turret);
	// The bullet is in the game's list and goes with it; the turret was built by the test and is
	// destroyed separately above.
	game->ClearDynamicEntities(false);
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
}
