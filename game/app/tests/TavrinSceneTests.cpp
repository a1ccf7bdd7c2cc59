// The game's assets on the real renderer: what CreateAssets makes and DeleteAssets releases, the
// switch between the CRT chain and the plain picture, the sprite tables, the world entities' double
// buffering, and a room of tiles drawn through the game's render path into "Clean Frame".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "TavrinSceneRig.h"
#include "TileFixtures.h"
#include "app/TavrinGame.h"
#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"
#include "audio/NSoundAsset.h"
#include "components/NCameraComponent.h"
#include "components/NEntityFactory.h"
#include "core/NMat4.h"
#include "crt/PaletteGen.h"
#include "crt/TavrinSpriteMaterials.h"
#include "data/NConfigFile.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "physics/NCollisionComponent.h"
#include "presentation/NRenderableComponent.h"
#include "render/NCamera.h"
#include "render/NDrawStats.h"
#include "render/NImage.h"
#include "render/NM3D.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NFont.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "render/NVertBuf.h"
#include "support/TestSupport.h"
#include "ui/NMenuMgr.h"
#include "world/CollisionDynamic.h"
#include "world/DynWorldEntity.h"
#include "world/WorldEntity.h"
#include "world/WorldMesh.h"

namespace
{

// GTEST_SKIP returns from the function it is expanded in, so this belongs directly in a void
// function such as SetUp. The macro leaves its last statement open, and the caller's semicolon
// closes it.
#define REQUIRE_SCENE_GL()                                                                                             \
	if (scenetest::Renderer() == nullptr)                                                                              \
	GTEST_SKIP() << "no GL window: " << scenetest::GLFailure()

// Writes the value straight into the configuration entry; a null section means gNullStr. Nothing
// is told of the change, so a test that wants the passes to follow calls OnRenderPipelineChanged
// or the setting's callback afterwards.
void SetBool(const char* section, const char* name, bool value)
{
	NConfigFile::GetInstance()
	    ->Access(section != nullptr ? NHashedString(section) : gNullStr, NHashedString(name))
	    ->Value.Bool = value;
}

// A pass that the applied render paths lack reads the same as a hidden one. An expected false
// therefore does not show that the pass exists; only an expected true does.
bool PassOn(const char* name)
{
	NRenderPassInterface* pass = NRenderer::GetInstance()->GetRenderPass<NRenderPassInterface>(NHashedString(name));
	return pass != nullptr && pass->bVisible;
}

// Like PassOn, it answers false both for a hidden group and for a name that no render path has
// made.
bool GroupOn(const char* name)
{
	NRenderGroup* group = NRenderer::GetInstance()->GetRenderGroup(NHashedString(name));
	return group != nullptr && group->bVisible;
}

// Counts the renderables registered with the group, visible or not. An unknown group also gives 0,
// so a check for 0 holds whether the group is empty or absent.
uint32_t GroupSize(const char* name)
{
	NRenderGroup* group = NRenderer::GetInstance()->GetRenderGroup(NHashedString(name));
	return group != nullptr ? group->Renderables.Count : 0;
}

// The texture coordinates of a mesh's TEXCOORD0 stream, read back from its buffer.
// The floats of a mesh's first stream of that usage, components per vertex.
std::vector<float> ReadStream(NMesh* mesh, StreamUsage usage, int components)
{
	// The result stays empty when the mesh, its buffer or the stream is missing. Callers must
	// check the size before they loop, or a missing stream would compare nothing and still pass.
	std::vector<float> out;
	NVertBuf* buffer = mesh != nullptr ? mesh->VertBuf : nullptr;
	if (buffer == nullptr)
		return out;
	const int stream = buffer->getStreamNumByUsage(usage);
	if (stream < 0)
		return out;
	// The stream is read as one unbroken run of floats, so components must match its real layout.
	// Four corners with 3 components give 12 floats, vertex i starting at index 3 * i.
	const float* data = static_cast<const float*>(buffer->lockStream(stream, false, false));
	if (data != nullptr)
		out.assign(data, data + buffer->VertexCount * components);
	// The floats have been copied out by now, so the returned vector does not depend on the lock.
	// The unlock runs even when the lock gave no pointer.
	buffer->unlockStream(stream);
	return out;
}

// Two floats per vertex: u at the even indices and v at the odd ones, which is why callers step by
// 2.
std::vector<float> ReadTexCoords(NMesh* mesh)
{
	return ReadStream(mesh, SU_TEXCOORD0, 2);
}

// A mapping stand-in that records the matrix it is given.
class MatrixProbe : public NShaderParamMapping
{
public:
	// It carries the name "wvpMat" and no target of its own. World entities are handed the probe
	// through SetParam, and the matrix they would have given to a shader ends up in Matrix.
	MatrixProbe() : NShaderParamMapping("wvpMat", nullptr, SPT_NONE, 1) {}
	void SetMatrixValue(const NMat4& value) override
	{
		Matrix = value;
		// The count tells "nothing was written" apart from "a matrix was written that happens to
		// equal the initial one". The test of the bare world entity relies on it.
		++Writes;
	}
	NMat4 Matrix;
	int Writes = 0;
};

// Compares all 16 elements with an absolute tolerance of 1e-5, so two matrices reached by slightly
// different arithmetic still count as the same.
bool SameMatrix(const NMat4& a, const NMat4& b)
{
	for (int i = 0; i < 16; ++i)
		if (std::fabs(a.m[i] - b.m[i]) > 1e-5f)
			return false;
	return true;
}

// A skip in SetUp keeps googletest from running the test body, so no rig is built without a
// window. Tests that need the game declare the rig as a local, so its destructor also tears the
// game down when a failed ASSERT leaves the body early.
class Scene : public ::testing::Test
{
protected:
	void SetUp() override { REQUIRE_SCENE_GL(); }
};

} // namespace

// Runs CreateAssets once and checks what it made, from cameras and meshes to groups and entities,
// then runs DeleteAssets and checks that the pointers are null, the sprite tables empty and the
// groups free of meshes.
TEST_F(Scene, CreateAssetsMakesTheCamerasMeshesAndEntities)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	// Has to be set before CreateAssets, since the bloom's viewport is expected to come out at
	// this scale further down.
	NConfigFile::GetInstance()->Access(NHashedString("CRT"), NHashedString("BloomBufferScale"))->Value.Float = 0.25f;
	game->assets.CreateAssets();

	// Both cameras frame the room exactly: 256 x 208 pixels, so the centre is (128, 104) and the
	// view height 208. From z = -17 looking along +z, the planes at distances 1 and 33 lie at z =
	// -16 and z = 16, evenly around the tiles' plane at 0.
	for (NCamera* camera : {game->spriteCamera, game->worldCamera})
	{
		ASSERT_NE(camera, nullptr);
		EXPECT_TRUE(camera->bOrthographic);
		EXPECT_FLOAT_EQ(camera->FOV, 208.0f) << "view height";
		EXPECT_EQ(camera->Pos, NVec3(128.0f, 104.0f, -17.0f));
		EXPECT_EQ(camera->Up, NVec3(0.0f, -1.0f, 0.0f));
		EXPECT_EQ(camera->Forward, NVec3(0.0f, 0.0f, 1.0f));
		EXPECT_FLOAT_EQ(camera->NearPlane, 1.0f);
		EXPECT_FLOAT_EQ(camera->FarPlane, 33.0f);
		// The room's corners land on the clip corners: y grows down the screen.
		const NVec3 topLeft = camera->project(NVec3(0.0f, 0.0f, 0.0f));
		EXPECT_NEAR(topLeft.x, -1.0f, 1e-5f);
		EXPECT_NEAR(topLeft.y, 1.0f, 1e-5f);
	}
	ASSERT_NE(game->GetCamera(), nullptr);
	EXPECT_NEAR(game->GetCamera()->Pos.x, -7.5958f, 1e-3f) << "the monitor camera after OnSetFOV";
	EXPECT_EQ(game->GetCamera()->Forward, NVec3(1.0f, 0.0f, 0.0f));

	ASSERT_NE(game->assets.tunerBackMesh, nullptr);
	EXPECT_FALSE(game->assets.tunerBackMesh->bVisible);
	EXPECT_FALSE(game->assets.tunerBallMesh->bVisible);
	EXPECT_TRUE(game->monitorMesh->bVisible) << "Lighting.ShowBorder starts true";
	EXPECT_EQ(GroupSize("Screen Group"), 2u);
	EXPECT_EQ(GroupSize("Screen Lookup Group"), 1u) << "the glass's look-up";
	EXPECT_EQ(GroupSize("HUD Clear Group"), 1u);

	// The HUD clear quad covers the HUD's strip only: the whole width, the top 32 of the 240 rows.
	const std::vector<float> strip = ReadStream(game->assets.hudClearMesh, SU_POSITION, 3);
	ASSERT_EQ(strip.size(), 12u) << "four corners";
	// Each bound starts at the opposite edge of clip space, so the first vertex can already move
	// it. The strip takes 32 of 240 rows and clip space is 2 high, so its lower edge is 1 - 64 /
	// 240, about 0.733.
	float left = 1.0f, right = -1.0f, bottom = 1.0f, top = -1.0f;
	for (size_t i = 0; i < strip.size(); i += 3)
	{
		left = std::min(left, strip[i]);
		right = std::max(right, strip[i]);
		bottom = std::min(bottom, strip[i + 1]);
		top = std::max(top, strip[i + 1]);
	}
	EXPECT_EQ(left, -1.0f);
	EXPECT_EQ(right, 1.0f);
	EXPECT_EQ(top, 1.0f);
	EXPECT_FLOAT_EQ(bottom, 1.0f - 2.0f * 32.0f / 240.0f) << "the strip ends below row 31";

	// The screen's v is 1 - v of the file's.
	NMesh file(EEnforcement_None);
	// The same file is loaded a second time into a mesh of the test's own, which gives the
	// coordinates as stored to set beside those the game has flipped.
	LoadM3D("Screen.m3d", file);
	const std::vector<float> stored = ReadTexCoords(&file), flipped = ReadTexCoords(game->assets.screenMesh);
	ASSERT_EQ(stored.size(), flipped.size());
	// Without this check two empty lists would have equal sizes, and the loop below would pass
	// without comparing a vertex.
	ASSERT_FALSE(stored.empty());
	for (size_t i = 0; i < stored.size(); i += 2)
	{
		EXPECT_FLOAT_EQ(flipped[i], stored[i]) << "u of vertex " << i / 2;
		EXPECT_FLOAT_EQ(flipped[i + 1], 1.0f - stored[i + 1]) << "v of vertex " << i / 2;
	}
	file.DeleteBuffers();

	NRenderPass_SetViewport* downsample =
	    NRenderer::GetInstance()->GetRenderPass<NRenderPass_SetViewport>(NHashedString("Downsample View"));
	ASSERT_NE(downsample, nullptr);
	// The viewport is in fractions of its target. With the scale at 0.25 it is a quarter wide and
	// a quarter high, and Y is 1 - 0.25 = 0.75, which puts it against the far edge in y.
	EXPECT_FLOAT_EQ(downsample->Viewport.Y, 0.75f);
	EXPECT_FLOAT_EQ(downsample->Viewport.Width, 0.25f);
	EXPECT_FLOAT_EQ(downsample->Viewport.Height, 0.25f);

	EXPECT_NE(game->worldEntity, nullptr);
	EXPECT_NE(game->dynWorldEntity, nullptr);
	EXPECT_NE(game->multiSynth, nullptr);
	EXPECT_NE(game->ntscLUTTexture, nullptr);
	ASSERT_NE(game->groupManager, nullptr);
	EXPECT_TRUE(game->groupManager->IsA(NHashedString("GroupManager")));
	EXPECT_TRUE(game->PersistentEntities.exists(NHashedString("Dialog Backdrop")));
	// The look-up by call gives a pointer to the table's slot, so there are two things to check:
	// the name must be present, and the entity in its slot must not be null.
	NEntity** reference = game->PersistentEntities(NHashedString("Debug Background Entity"));
	ASSERT_NE(reference, nullptr);
	ASSERT_NE(*reference, nullptr) << "the reference picture is built";
	NRenderableComponent* referenceQuads = (*reference)->GetComponent<NRenderableComponent>();
	ASSERT_NE(referenceQuads, nullptr);
	ASSERT_NE(referenceQuads->GetRenderableByName(gNullStr), nullptr);
	EXPECT_FALSE(referenceQuads->GetRenderableByName(gNullStr)->bVisible) << "the game hides the reference quad";

	// The rig's destructor runs DeleteAssets again, so that method must cope with assets that are
	// already gone. The null pointers and empty tables checked below are what make the second run
	// harmless.
	game->assets.DeleteAssets();
	EXPECT_EQ(game->spriteCamera, nullptr);
	EXPECT_EQ(game->worldCamera, nullptr);
	EXPECT_EQ(game->assets.tunerBackMesh, nullptr);
	EXPECT_EQ(game->assets.tunerBackEntity, nullptr);
	EXPECT_EQ(game->assets.tunerBallMesh, nullptr);
	EXPECT_EQ(game->assets.tunerBallEntity, nullptr);
	EXPECT_EQ(game->assets.hudClearMesh, nullptr);
	EXPECT_EQ(game->assets.screenMesh, nullptr);
	EXPECT_EQ(game->assets.screenEntity, nullptr);
	EXPECT_EQ(game->assets.screenLookupMesh, nullptr);
	EXPECT_EQ(game->monitorMesh, nullptr);
	EXPECT_EQ(game->monitorEntity, nullptr);
	EXPECT_EQ(game->worldEntity, nullptr);
	EXPECT_EQ(game->dynWorldEntity, nullptr);
	EXPECT_EQ(game->multiSynth, nullptr);
	EXPECT_EQ(game->ntscLUTTexture, nullptr);
	EXPECT_EQ(game->shakyCamWander1, nullptr);
	EXPECT_EQ(game->assets.spriteTemplates.Count, 0u);
	EXPECT_EQ(game->assets.spriteMaterials.Count, 0u);
	// No group keeps a pointer to a freed mesh.
	for (const char* group : {"Screen Group", "Screen Lookup Group", "HUD Clear Group", "Tuner Back Group",
	                          "Tuner Ball Group", "World Layer 0 Group", "World Layer 1 Group", "World Layer 2 Group"})
		EXPECT_EQ(GroupSize(group), 0u) << group;
}

// Each case sets the two settings and the intro flag, runs the pipeline switch and compares the
// visibility of the passes and groups with the table. One rig serves all the cases, so they also
// show that the switch turns things back off and not just on.
TEST_F(Scene, ThePictureChainFollowsTheCRTSettingAndTheIntro)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	struct Case
	{
		bool Sim;
		bool HighPerf;
		bool Intro;
		bool Chain;
		bool Screen;
		bool Plain;
		bool OptOut;
	};
	// The rows follow four rules. The chain runs when Sim is on and HighPerf off; the screen shows
	// when the chain runs and the intro is over; the plain picture shows when the intro is over
	// without the chain; the opt-out pass is on whenever HighPerf is off. In the second row, Sim
	// on, HighPerf off and the intro over give chain and screen but no plain picture.
	const Case cases[] = {
	    {true, false, false, true, false, false, true},   {true, false, true, true, true, false, true},
	    {true, true, false, false, false, false, false},  {true, true, true, false, false, true, false},
	    {false, false, false, false, false, false, true}, {false, false, true, false, false, true, true},
	    {false, true, true, false, false, true, false},
	};
	for (const Case& c : cases)
	{
		SetBool("CRT", "Sim", c.Sim);
		SetBool(nullptr, "HighPerfMode", c.HighPerf);
		game->introFinished = c.Intro;
		// The two settings and introFinished are plain writes, so the passes keep the previous
		// case's state until this call.
		game->OnRenderPipelineChanged();
		const std::string name = std::string("Sim ") + (c.Sim ? "on" : "off") + ", HighPerfMode " +
		                         (c.HighPerf ? "on" : "off") + ", intro " + (c.Intro ? "over" : "running");
		EXPECT_EQ(game->UseCRTSim(), c.Chain) << name;
		EXPECT_EQ(PassOn("NTSC Pass"), c.Chain) << name;
		EXPECT_EQ(PassOn("Composite Pass"), c.Chain) << name;
		EXPECT_EQ(GroupOn("Screen Group"), c.Screen) << name;
		EXPECT_EQ(GroupOn("Screen Lookup Group"), c.Screen) << name << ": the glass's look-up with the glass";
		EXPECT_EQ(GroupOn("No CRT Group"), c.Plain) << name;
		EXPECT_EQ(PassOn("HighPerfOptOut"), c.OptOut) << name;
		EXPECT_FALSE(PassOn("Upsample Pass")) << name << ": the pre-HUD pass lays the bloom back itself";
		// The faded frame is read by the plain picture and the screen from the intro on, and by the NTSC
		// pass whenever it runs: the frame's preparation draws it exactly then.
		game->PrepareFramePicture();
		// In the first case the intro still runs but the chain is on, so the faded frame is
		// needed. In the third neither holds, and the pass has to be off.
		EXPECT_EQ(PassOn("Fade Frame Setter"), c.Intro || c.Chain) << name;
	}
}

// The rig applies the engine's path alone, so the passes and groups that the game wants to switch
// do not exist. CreateAssets and the pipeline switch must get through that with a log line for
// each missing pass instead of writing through null.
TEST_F(Scene, APathWithoutTheGameSwitchesIsReportedNotWritten)
{
	scenetest::TavrinSceneRig rig(false);
	TavrinGame* game = rig.Game();
	SetBool(nullptr, "DoLogging", true);
	// Capturing starts after the rig is built, so the log holds just what CreateAssets and the
	// pipeline switch print. DoLogging is turned on before it and off again afterwards so that
	// later tests stay quiet.
	testing::internal::CaptureStdout();
	game->assets.CreateAssets();
	game->OnRenderPipelineChanged();
	const std::string log = testing::internal::GetCapturedStdout();
	SetBool(nullptr, "DoLogging", false);
	EXPECT_NE(log.find("Dev Error: the render path has no pass 'NTSC Pass' to switch"), std::string::npos) << log;
	EXPECT_NE(log.find("Dev Error: the render path has no pass 'Composite Pass' to switch"), std::string::npos);
	// The switch itself needs the plain picture's group: without it nothing else is written.
	EXPECT_EQ(NRenderer::GetInstance()->GetRenderGroup(NHashedString("Screen Group")), nullptr);
}

TEST_F(Scene, SpriteLookUpsAnswerTheTablesAndRememberUnknownNames)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NRenderable* sprite = game->GetSpriteRenderableTemplate(NHashedString("SpriteTemplate"));
	ASSERT_NE(sprite, nullptr);
	EXPECT_TRUE(sprite->IsA(TavrinSprite::StaticGetClassName()));
	NMaterialInterface* material = game->GetSpriteRenderableMaterial(NHashedString("SpriteMat"));
	ASSERT_NE(material, nullptr);
	EXPECT_TRUE(material->IsA(SpriteMaterial::StaticGetClassName()));
	EXPECT_TRUE(game->GetSpriteRenderableMaterial(NHashedString("SpriteMatNoDepthTest"))
	                ->IsA(SpriteMaterialNoDepthTest::StaticGetClassName()));

	// The count is taken after the known names were looked up, so the increase of one belongs to
	// the unknown name alone.
	const uint32_t before = game->assets.spriteTemplates.Count;
	EXPECT_EQ(game->GetSpriteRenderableTemplate(NHashedString("Nothing")), nullptr);
	EXPECT_EQ(game->assets.spriteTemplates.Count, before + 1) << "the unknown name is kept with a null entry";
	EXPECT_EQ(game->GetSpriteRenderableMaterial(NHashedString("Nothing")), nullptr);
	game->assets.DeleteAssets(); // skips the null entries
	EXPECT_EQ(game->assets.spriteTemplates.Count, 0u);
}

// Follows one layer through a whole transition. A cycle exchanges which mesh name counts as
// current, the camera used for each mesh follows that role, and visibility changes only in
// ToggleVisFromGame and EndCycleMeshes.
TEST_F(Scene, WorldEntitiesKeepTwoMeshesALayerAndSwapThem)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	WorldEntity* world = Cast<WorldEntity>(game->worldEntity);
	DynWorldEntity* dyn = game->dynWorldEntity;
	ASSERT_NE(world, nullptr);
	ASSERT_NE(dyn, nullptr);
	for (NRenderableComponent* renderables : {world->RenderableComp, dyn->RenderableComp})
	{
		ASSERT_NE(renderables, nullptr);
		// Three layers with a current and a spare mesh each make six renderables in either entity.
		// The layer 1 group therefore holds 2 x 2 = 4 meshes from the two entities.
		EXPECT_EQ(renderables->Renderables.Count, 6u);
		for (int j = 0; j < 3; ++j)
		{
			NRenderableInterface* current = renderables->GetRenderableByName(WorldMeshPair::CurrentNameFor(j));
			NRenderableInterface* spare = renderables->GetRenderableByName(WorldMeshPair::SpareNameFor(j));
			ASSERT_NE(current, nullptr);
			ASSERT_NE(spare, nullptr);
			EXPECT_TRUE(current->bVisible) << "layer " << j;
			EXPECT_FALSE(spare->bVisible) << "layer " << j;
		}
	}
	EXPECT_EQ(GroupSize("World Layer 1 Group"), 4u) << "two meshes of each entity";

	// After a cycle the meshes named "...Mesh1" are the spare ones: they draw through the world camera.
	game->worldCamera->setPos(NVec3(128.0f + 256.0f, 104.0f, -17.0f));
	// The world camera was first moved one room to the right (256 pixels) so that its matrix
	// differs from that of the entity's own camera. With equal matrices the checks below could not
	// tell which camera a mesh used.
	world->CycleMeshes();
	EXPECT_EQ(world->Meshes.CurrentMeshNames[1], WorldMeshPair::SpareNameFor(1));
	NRenderableInterface* first = world->RenderableComp->GetRenderableByName(WorldMeshPair::CurrentNameFor(1));
	NRenderableInterface* second = world->RenderableComp->GetRenderableByName(WorldMeshPair::SpareNameFor(1));
	// One probe serves both queries, since each SetParam overwrites its Matrix. The comparison has
	// to follow its own query before the next one runs.
	MatrixProbe probe;
	ASSERT_TRUE(world->SetParam(&probe, gNullStr, first));
	EXPECT_TRUE(SameMatrix(probe.Matrix, game->worldCamera->getViewProjMatrix())) << "the spare mesh";
	ASSERT_TRUE(world->SetParam(&probe, gNullStr, second));
	EXPECT_TRUE(SameMatrix(probe.Matrix, world->CameraComp->GetModifiedViewProj())) << "the current mesh";
	EXPECT_FALSE(SameMatrix(probe.Matrix, game->worldCamera->getViewProjMatrix()));
	EXPECT_TRUE(first->bVisible) << "a cycle changes no visibility";

	world->ToggleVisFromGame(true);
	EXPECT_FALSE(first->bVisible) << "the spare mesh is hidden while the game shows its assets";
	EXPECT_TRUE(second->bVisible);
	// The second cycle makes first the current mesh again and second the spare. EndCycleMeshes
	// then hides second, which had been the visible mesh until now.
	world->CycleMeshes();
	world->EndCycleMeshes();
	EXPECT_FALSE(second->bVisible) << "the spare mesh after the transition";
}

// Builds all layers, empties two of them in the room, and rebuilds with a list that names only
// layer 1. Layer 0 must keep its old mesh although its tile is gone, which shows that the list
// decides and not the change in the tiles.
TEST_F(Scene, ALayerListRebuildsItsLayersButAlwaysANewCollision)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	WorldEntity* world = Cast<WorldEntity>(game->worldEntity);
	ASSERT_NE(world, nullptr);
	ASSERT_NE(world->CollisionComp, nullptr);
	TavrinWorld& tiles = game->world;
	PerPaletteDatum palette;
	palette.ScaleU = palette.ScaleV = 1.0f / 64.0f;
	tiles.Palettes.push(palette);
	// Subscripting creates room (0, 0) when it is not there yet. The loops below then set each of
	// its cells to EmptyTile, so only the tiles placed by hand afterwards can produce geometry.
	TavrinRoom& room = tiles.Rooms[0][0];
	for (auto& layer : room.Tiles)
		for (auto& column : layer)
			for (TavrinTile& tile : column)
				tile = TavrinWorld::EmptyTile;
	for (int layer = 0; layer < 3; ++layer)
		room.Tiles[layer][0][0] = TavrinTile{1, 1, TileSource_Plain, 0, 255};
	const RECT rect{0, 0, 1, 1};

	// An empty layer list means all layers, as the three buffers checked below show. The rectangle
	// {0, 0, 1, 1} covers the single room (0, 0), with right and bottom being one past the last
	// room.
	world->ConstructMeshAndCollision(tiles, rect, NUtilVector<TileLayer>());
	const NHashedString collisionName("THE_DYNAMIC_COLLISION");
	NCollisionInterface* const* firstCollision = world->CollisionComp->NamedPrimitives(collisionName);
	ASSERT_NE(firstCollision, nullptr);
	ASSERT_NE(*firstCollision, nullptr);
	EXPECT_TRUE(dynamic_cast<CollisionDynamic*>(*firstCollision) != nullptr);
	EXPECT_EQ((*firstCollision)->GetCollisionFilterType(), 2u);

	// Goes through CurrentMeshNames at each call, so it finds the mesh that has the current role
	// at that moment. The cast relies on the world entity's renderables under these names being
	// WorldMesh objects.
	auto meshOf = [&](int layer) {
		return static_cast<WorldMesh*>(
		    world->RenderableComp->GetRenderableByName(world->Meshes.CurrentMeshNames[layer]));
	};
	for (int layer = 0; layer < 3; ++layer)
		EXPECT_NE(meshOf(layer)->VertBuf, nullptr) << "layer " << layer << " built";
	// The buffer pointers serve as identity: an unchanged pointer means that the layer was left
	// alone, and null means that it was rebuilt with nothing to draw.
	NVertBuf* before[3] = {meshOf(0)->VertBuf, meshOf(1)->VertBuf, meshOf(2)->VertBuf};
	const NCollisionInterface* old = *firstCollision;

	room.Tiles[0][0][0] = TavrinWorld::EmptyTile;
	room.Tiles[1][0][0] = TavrinWorld::EmptyTile;
	NUtilVector<TileLayer> one;
	one.push(1);
	world->ConstructMeshAndCollision(tiles, rect, one);
	EXPECT_EQ(meshOf(0)->VertBuf, before[0]) << "layer 0 untouched";
	EXPECT_EQ(meshOf(1)->VertBuf, nullptr) << "layer 1 rebuilt, now empty";
	EXPECT_EQ(meshOf(2)->VertBuf, before[2]) << "layer 2 untouched";
	NCollisionInterface* const* second = world->CollisionComp->NamedPrimitives(collisionName);
	ASSERT_NE(second, nullptr);
	EXPECT_NE(*second, nullptr);
	// The count shows the replacement and the address is not compared, since the allocator may
	// place a new collision exactly where the freed one was.
	EXPECT_EQ(world->CollisionComp->NamedPrimitives.Count, 1u) << "the old collision is replaced, not kept";
	(void)old;

	world->DestroyMeshAndCollision();
	EXPECT_EQ(world->CollisionComp->NamedPrimitives.Count, 0u);
	tiles.Rooms.clear();
	tiles.Palettes.clear();
}

// Instances of animated tiles point at the tile descriptions held by the world's palettes.
// ClearMapData frees those palettes, so it must first have the entity drop the pointers on its
// current and its spare meshes, or a later draw would read freed memory.
TEST_F(Scene, ClearedPaletteDataLeavesNoInstanceATile)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	DynWorldEntity* dyn = game->dynWorldEntity;
	ASSERT_NE(dyn, nullptr);
	TavrinWorld& tiles = game->world;
	PerPaletteDatum palette;
	AnimatedTile water;
	water.Frames.push(AnimatedTileFrame{0, 0});
	water.CycleTime = 1.0f;
	palette.AnimatedTiles.push(water);
	tiles.Palettes.push(palette);
	TavrinRoom& room = tiles.Rooms[0][0];
	// The other cells keep what a newly made room holds. The count of exactly six further down
	// depends on those cells adding no animated instance.
	for (int layer = 0; layer < 3; ++layer)
		room.Tiles[layer][2][2] = TavrinTile{0, 0, TileSource_Animated, 0, 255};
	dyn->ConstructMeshAndCollision(tiles, RECT{0, 0, 1, 1}, NUtilVector<TileLayer>());
	// One build fills only the current meshes. Cycling and building again fills the other set as
	// well, so 3 layers x 2 meshes x 1 tile give the six instances counted below.
	dyn->CycleMeshes();
	dyn->ConstructMeshAndCollision(tiles, RECT{0, 0, 1, 1}, NUtilVector<TileLayer>());
	auto instancesWithTile = [&]()
	{
		// Counts the instances that still point at a tile, not the instances themselves, so
		// entries may remain in the lists after the clear as long as their Tile is null.
		int count = 0;
		for (int j = 0; j < 3; ++j)
			for (const NHashedString& name : {WorldMeshPair::CurrentNameFor(j), WorldMeshPair::SpareNameFor(j)})
			{
				auto* mesh = static_cast<DynWorldMesh*>(dyn->RenderableComp->GetRenderableByName(name));
				for (uint32_t i = 0; i < mesh->Instances.Count; ++i)
					count += mesh->Instances.Data[i].Tile != nullptr ? 1 : 0;
			}
		return count;
	};
	EXPECT_EQ(instancesWithTile(), 6) << "one instance on each of the six meshes";
	tiles.ClearMapData();
	EXPECT_EQ(instancesWithTile(), 0) << "the world told the entity before it freed its palettes";
	tiles.Rooms.clear();
}

namespace
{
const NColor8 Grass(10, 200, 30, 255);
const NColor8 Ember(40, 40, 220, 255);
const NColor8 Plain(77, 66, 55, 255);
const NColor8 Mask(255, 0, 255, 255);
// The three colours of sub-palette 0, at row 1 of the sub-palette atlas.
const NColor8 Slot0(200, 120, 10, 255);
// The three slot colours differ from each other and from the tile colours, so a probe that reads
// the wrong slot or an unmapped pixel cannot pass by chance.
const NColor8 Slot1(90, 160, 250, 255);
const NColor8 Slot2(250, 240, 20, 255);

// The tile atlas: 32 x 8, four cells of 8 x 8. Cell 0 grass; cell 1 the mask colour; cell 2 columns
// 0-1 pure red, 2-3 pure green, 4-5 pure blue, 6-7 a plain colour; cell 3 ember.
NImage TileAtlas()
{
	// Cell n starts at x = 8 * n. The channel bands of cell 2 are two pixels wide, so a tile
	// placed at room pixel 64 shows them from 64, 66 and 68, and the plain colour from 70.
	NImage image;
	(void)image.init(32, 8, 4, 0);
	for (int y = 0; y < 8; ++y)
		for (int x = 0; x < 8; ++x)
		{
			image.setPixel(x, y, Grass);
			image.setPixel(8 + x, y, Mask);
			const NColor8 channel = x < 2   ? NColor8(255, 0, 0, 255)
			                        : x < 4 ? NColor8(0, 255, 0, 255)
			                        : x < 6 ? NColor8(0, 0, 255, 255)
			                                : Plain;
			image.setPixel(16 + x, y, channel);
			image.setPixel(24 + x, y, Ember);
		}
	return image;
}

// The sub-palette atlas: 4 x 2; row 0 black, row 1 the three colours of sub-palette 0.
NImage SubPaletteAtlas()
{
	// Row 0 is black on purpose: a look-up that ignored the entry's Y of 1 would turn the channel
	// tile black and fail its probes.
	NImage image;
	(void)image.init(4, 2, 4, 0);
	for (int x = 0; x < 4; ++x)
		image.setPixel(x, 0, NColor8(0, 0, 0, 255));
	image.setPixel(0, 1, Slot0);
	image.setPixel(1, 1, Slot1);
	image.setPixel(2, 1, Slot2);
	image.setPixel(3, 1, NColor8(0, 0, 0, 255));
	return image;
}

// Puts a test picture under the name of one of the game's textures. The old texture is unloaded
// first, so the name stands for one texture only. It is called after CreateAssets, once the game's
// own textures have been loaded.
void Replace(const char* name, const NImage& image)
{
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->unloadTexture(NHashedString(name));
	renderer->makeTexture(image, NHashedString(name), nullptr);
}

// Alpha is left out because the pixel comparisons that use this text look at red, green and blue
// only.
std::string Describe(NColor8 c)
{
	return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
} // namespace

// Takes a hand-made room the whole way: atlas, palette and tiles go into the world, both entities
// build their meshes from it, one frame is rendered, and single pixels are read back. The pictures
// are tiny and known, so each probe has one exact colour.
TEST_F(Scene, ARoomOfTilesDrawsIntoTheCleanFrame)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	Replace("Texture_WorldTiles", TileAtlas());
	Replace("Texture_Subpalette_Atlas", SubPaletteAtlas());
	// The definition is built in memory in the shape that UploadSubPalAtlas reads: a table with
	// the atlas size and one entry at column 0, row 1. As the only entry it has index 0.
	NDefFileNode definition;
	NDefFileNode table;
	table.Name = NHashedString("Subpalettes");
	table.SetKeyValue(NHashedString("Width"), 4);
	table.SetKeyValue(NHashedString("Height"), 2);
	NDefFileNode entry;
	entry.Name = NHashedString("Subpalette");
	entry.SetKeyValue(NHashedString("Name"), "Autumn");
	entry.SetKeyValue(NHashedString("X"), 0);
	entry.SetKeyValue(NHashedString("Y"), 1);
	table.AddChild(entry);
	definition.AddChild(table);
	WorldMesh::UploadSubPalAtlas(definition);

	TavrinWorld& tiles = game->world;
	PerPaletteDatum palette;
	// One texel of the 32 x 8 atlas in texture coordinates. Cell 2 starts at texel 16, which gives
	// u = 16 / 32 = 0.5.
	palette.ScaleU = 1.0f / 32.0f;
	palette.ScaleV = 1.0f / 8.0f;
	AnimatedTile ember;
	// Two frames share a cycle of one second, so each lasts half a second. At the GameTime of 0.5
	// set below, the second frame has just begun, and the tile shows cell 3 (ember) instead of
	// cell 0 (grass).
	ember.Frames.push(AnimatedTileFrame{0, 0});
	ember.Frames.push(AnimatedTileFrame{3, 0});
	ember.CycleTime = 1.0f;
	palette.AnimatedTiles.push(ember);
	tiles.Palettes.push(palette);
	TavrinRoom& room = tiles.Rooms[0][0];
	for (auto& layer : room.Tiles)
		for (auto& column : layer)
			for (TavrinTile& tile : column)
				tile = TavrinWorld::EmptyTile;
	// The indices are layer, column, row, and a tile is 8 pixels wide and high. Column 2, row 3
	// thus covers x 16 to 23 and y 24 to 31, the range that the first probes test at its corners.
	room.Tiles[1][2][3] = TavrinTile{0, 0, TileSource_Plain, 0, 0};     // grass
	room.Tiles[0][5][3] = TavrinTile{0, 0, TileSource_Plain, 0, 0};     // grass behind ...
	room.Tiles[1][5][3] = TavrinTile{1, 0, TileSource_Plain, 0, 0};     // ... a masked tile
	room.Tiles[1][6][3] = TavrinTile{1, 0, TileSource_Plain, 0, 0};     // a masked tile alone
	room.Tiles[1][8][3] = TavrinTile{2, 0, TileSource_Plain, 0, 0};     // the sub-palette's channels
	room.Tiles[1][10][3] = TavrinTile{0, 0, TileSource_Animated, 0, 0}; // ember at half a cycle
	room.Tiles[2][31][25] = TavrinTile{0, 0, TileSource_Plain, 0, 0};   // the bottom-right corner
	tiles.CurrentRect = RECT{0, 0, 1, 1};
	const NUtilVector<TileLayer> all;
	Cast<WorldEntity>(game->worldEntity)->ConstructMeshAndCollision(tiles, tiles.CurrentRect, all);
	// The animated tile is built by this entity and the plain ones by the world entity, so the
	// room needs both calls to be drawn in full.
	game->dynWorldEntity->ConstructMeshAndCollision(tiles, tiles.CurrentRect, all);
	game->GameTime = 0.5f;

	scenetest::TavrinSceneRig::RenderFrame();
	int width = 0, height = 0;
	const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
	ASSERT_EQ(width, 256);
	ASSERT_EQ(height, 240);
	// Room pixel (x, y) lies at row 32 + y from the top of the frame; the read-back starts at the bottom.
	auto at = [&](int x, int y) { return frame[static_cast<size_t>(239 - (32 + y)) * 256 + x]; };
	struct Probe
	{
		const char* Name;
		int X, Y;
		NColor8 Expected;
	};
	const Probe probes[] = {
	    {"a grass tile", 20, 28, Grass},
	    {"its top-left texel", 16, 24, Grass},
	    {"its bottom-right texel", 23, 31, Grass},
	    {"left of it: empty", 15, 28, NColor8(0, 0, 0, 255)},
	    {"a masked tile over grass shows the grass", 44, 28, Grass},
	    {"a masked tile alone shows the clear colour", 52, 28, NColor8(0, 0, 0, 255)},
	    {"pure red takes the first colour of the sub-palette", 64, 28, Slot0},
	    {"pure green takes the second", 66, 28, Slot1},
	    {"pure blue takes the third", 68, 28, Slot2},
	    {"other colours stay", 70, 28, Plain},
	    {"the animated tile shows frame 1 at half its cycle", 84, 28, Ember},
	    {"layer 2 reaches the room's last pixel", 255, 207, Grass},
	    {"above the room: the HUD strip is clear", 20, -4, NColor8(0, 0, 0, 255)},
	};
	for (const Probe& p : probes)
	{
		const NColor8 got = at(p.X, p.Y);
		EXPECT_TRUE(got.r == p.Expected.r && got.g == p.Expected.g && got.b == p.Expected.b)
		    << p.Name << ": " << Describe(got) << ", expected " << Describe(p.Expected);
	}

	tiles.ClearMapData();
	tiles.Rooms.clear();
	// This table is static and outlives the rig, so it is emptied by hand; otherwise the next test
	// would start with this test's sub-palette coordinates.
	WorldMesh::SubPalAtlasCoords_Indexed.clear();
}

// Calls the entity's mesh, cycle, visibility and parameter methods while its component pointers
// are null. The test passes by getting through them without a crash, and by SetParam answering
// without writing.
TEST_F(Scene, AWorldEntityWithoutItsComponentsSkipsWhatIsMissing)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	// Built by class alone: no renderable, camera, collision or spatial component.
	NEntity* bare =
	    NEntityFactory::BuildEntity(NUtilVector<NHashedString>(), NHashedString("WorldEntity"), NHandle(), 0xFFFFFFFFu);
	WorldEntity* world = Cast<WorldEntity>(bare);
	ASSERT_NE(world, nullptr);
	EXPECT_EQ(world->RenderableComp, nullptr);
	EXPECT_EQ(world->CollisionComp, nullptr);
	TavrinWorld& tiles = game->world;
	// The subscript alone creates the room, so the build below has a room to walk and does not
	// return early merely for want of one.
	tiles.Rooms[0][0];
	world->ConstructMeshAndCollision(tiles, RECT{0, 0, 1, 1}, NUtilVector<TileLayer>());
	world->CycleMeshes();
	world->EndCycleMeshes();
	world->ToggleVisFromGame(true);
	world->DestroyMeshAndCollision();
	MatrixProbe probe;
	EXPECT_TRUE(world->SetParam(&probe, gNullStr, nullptr)) << "answered, with nothing to write";
	EXPECT_EQ(probe.Writes, 0);
	// The test built this entity itself and it is not among the game's assets, so neither
	// DeleteAssets nor the rig would be expected to remove it.
	NEntityFactory::DestroyEntity(bare);
	tiles.Rooms.clear();
}

TEST_F(Scene, TheMenuHooksAndSoundAreTheGamesOnly)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	NMenuMgr* menus = NMenuMgr::GetInstance();
	// Null entries are put into both lists before CreateAssets. A count of 1 afterwards shows that
	// the lists are emptied and then filled, as appending would leave 3 and 2 entries.
	menus->dPreOpenMenu.Functions.push(nullptr);
	menus->dPreOpenMenu.Functions.push(nullptr);
	menus->dPostMessages.Functions.push(nullptr);
	game->assets.CreateAssets();
	ASSERT_EQ(menus->dPreOpenMenu.Functions.Count, 1u);
	EXPECT_EQ(menus->dPreOpenMenu.Functions.Data[0], &TavrinAssets::PreOpenMenu);
	ASSERT_EQ(menus->dPostMessages.Functions.Count, 1u);
	EXPECT_EQ(menus->dPostMessages.Functions.Data[0], &TavrinAssets::PostMenuMessages);
	EXPECT_EQ(menus->MenuSound, NHashedString("Boop"));
	EXPECT_NE(NAudioMgr::GetInstance()->GetSound(NHashedString("Boop")), nullptr) << "menu.wav loaded as Boop";
	game->assets.DeleteAssets();
	EXPECT_EQ(NAudioMgr::GetInstance()->GetSound(NHashedString("Boop")), nullptr) << "unloaded";
}

namespace
{
// Every name the engine's and the game's code hands the audio manager to play: the menu sound, the
// pickup and throw of a carried object, the swing's and the dialog's "Throw", the dialog's text, and
// the walk's footsteps ("Footstep_%s_%d", Right or Left, 1 to 4). The logo's stinger is loaded and
// unloaded by its own splash from "drellwick3.wav" in "Engine.npk".
const char* const PlayedNames[] = {
    "Boop",
    "Pickup",
    "Throw",
    "Talky",
    "Footstep_Right_1",
    "Footstep_Right_2",
    "Footstep_Right_3",
    "Footstep_Right_4",
    "Footstep_Left_1",
    "Footstep_Left_2",
    "Footstep_Left_3",
    "Footstep_Left_4",
};

// The names the sources play through a literal: PlaySound(NHashedString("X")...) and the named
// constants of the form XSound("Y"...). A sound played by a new literal shows up here.
std::set<std::string> NamesPlayedInSources()
{
	const std::filesystem::path root = testsupport::SourcePath("");
	// The first branch matches a direct PlaySound call and leaves group 1 empty. The second
	// matches a word ending in Sound and keeps what comes before it: MenuSound("Boop" gives "Menu"
	// and "Boop", while LoadSound gives "Load" and is dropped below. A name put together at run
	// time has no literal to match, so the footsteps rest on the list above.
	const std::regex played(R"re((?:PlaySound\(NHashedString\(|([A-Za-z]+)Sound\()"([^"]+)")re");
	std::set<std::string> names;
	for (const char* folder : {"src", "game"})
	{
		// Both folders must exist under the source root, because the iterator's constructor throws
		// when it cannot open its directory. The test needs the source tree at run time, not just
		// the built program.
		for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
		{
			const std::string path = entry.path().string();
			// Headers and other files are passed over, and so are the tests, whose own sound names
			// would otherwise count as played by the game.
			if (entry.path().extension() != ".cpp" || path.find("/tests/") != std::string::npos)
				continue;
			std::ifstream file(entry.path());
			std::stringstream text;
			text << file.rdbuf();
			const std::string source = text.str();
			// LoadSound's first argument is a file, not a name.
			for (std::sregex_iterator it(source.begin(), source.end(), played), end; it != end; ++it)
				if ((*it)[1].str() != "Load")
					names.insert((*it)[2].str());
		}
	}
	return names;
}
} // namespace

// Works in two steps: each name found in the sources must be in the list, and each name in the
// list must be loaded with data. The reverse of the first step is not checked, so a listed name
// that the sources no longer play does not fail here.
TEST_F(Scene, EverySoundPlayedByNameIsShippedAndLoaded)
{
	std::set<std::string> listed(std::begin(PlayedNames), std::end(PlayedNames));
	const std::set<std::string> inSources = NamesPlayedInSources();
	// A scan that found nothing would make the loop below pass without a single check. These three
	// names must turn up for the scan to count as working.
	EXPECT_TRUE(inSources.count("Pickup") && inSources.count("Throw") && inSources.count("Talky"))
	    << "the scan finds the sources' own names";
	for (const std::string& name : inSources)
		EXPECT_TRUE(listed.count(name)) << "\"" << name << "\" is played in the sources but not listed here";

	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	for (const char* name : PlayedNames)
	{
		// A registered name alone does not show that the sound can be heard, so the asset's
		// failure flag and its length are checked as well.
		NAudioInterface* sound = NAudioMgr::GetInstance()->GetSound(NHashedString(name));
		ASSERT_NE(sound, nullptr) << name << " is loaded by the game's assets";
		ASSERT_NE(sound->asset, nullptr) << name;
		EXPECT_FALSE(sound->asset->bLoadFailed) << name << "'s file is in the packs";
		EXPECT_GT(sound->asset->dataLength, 0) << name << " is not empty";
	}
	game->assets.DeleteAssets();
	for (const char* name : PlayedNames)
		EXPECT_EQ(NAudioMgr::GetInstance()->GetSound(NHashedString(name)), nullptr) << name << " is unloaded";
}

TEST_F(Scene, TheStatusAndGameOverScreensHaveTheirDialogTrees)
{
	scenetest::TavrinSceneRig rig;
	for (const char* file : {"Status.ndd", "GameOver.ndd"})
	{
		// The look-ups return references, and a missing node shows as IsDummy instead of null.
		// That lets the three child look-ups be chained and tested once at the end. CreateAssets
		// is not needed, as the definitions come straight from the packs.
		const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(NHashedString(file));
		ASSERT_FALSE(root.IsDummy) << file << " is in the packs";
		const NDefFileNode& dialog = root.GetChildByName(NHashedString("DialogProvider"))
		                                 .GetChildByName(NHashedString("Tree"))
		                                 .GetChildByName(NHashedString("Dialog"));
		EXPECT_FALSE(dialog.IsDummy) << file << " holds a dialog tree with a page";
	}
}

TEST_F(Scene, TheHighPerformanceSwitchReachesThePictureChain)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	EXPECT_FALSE(PassOn("NTSC Pass")) << "a new configuration shows the plain picture";
	// Only HighPerfMode is changed, yet the chain comes on, so the CRT's Sim setting must already
	// be on in a new configuration. The callback is called by hand because writing the value does
	// not run it.
	NConfigFile::GetInstance()->Access(gNullStr, NHashedString("HighPerfMode"))->Value.Bool = false;
	NBaseGame::ConfigCallback_HighPerfMode();
	EXPECT_TRUE(PassOn("NTSC Pass"));
	EXPECT_TRUE(PassOn("Composite Pass"));
	EXPECT_TRUE(PassOn("HighPerfOptOut"));
}

// Writes cooked definitions with different blocks into a temporary source folder, has the game
// collect its string tables, and reads the list of table names. A definition's ID becomes the
// table "<ID>_Strings.txt", taken from Campaign first and from Kernel otherwise.
TEST_F(Scene, CampaignAndKernelDefinitionsAddTheirStringTables)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	testsupport::TempDir folder;
	struct File
	{
		const char* Name;
		const char* Campaign; // null: no block
		const char* Kernel;
	};
	const File files[] = {{"Both.xdd", "Alpha", "Ignored"},
	                      {"KernelOnly.xdd", nullptr, "Beta"},
	                      {"Neither.xdd", nullptr, nullptr},
	                      {"EmptyCampaign.xdd", "", nullptr}};
	for (const File& f : files)
	{
		NDefFile file;
		if (f.Campaign != nullptr)
			file.GetChildForOutput(NHashedString("Campaign")).SetKeyValue(NHashedString("ID"), f.Campaign);
		if (f.Kernel != nullptr)
			file.GetChildForOutput(NHashedString("Kernel")).SetKeyValue(NHashedString("ID"), f.Kernel);
		// Each file also has a block that is neither Campaign nor Kernel. Its ID must not produce
		// a table, which shows that the block's name matters and not just the presence of an ID.
		file.GetChildForOutput(NHashedString("Other")).SetKeyValue(NHashedString("ID"), "Nope");
		ASSERT_TRUE(file.SaveCooked(folder.File(f.Name).c_str())) << f.Name;
	}
	NStreamMgr::GetInstance()->AddSourceFolder(folder.Path().c_str());
	// Dropping the manager makes AddLocStringFiles start from an empty list, so the names read
	// below were added by this call. The source folder has to be in place before it.
	NLocMgr::DestroyInstance();
	game->AddLocStringFiles();
	NUtilVector<NString> names;
	NLocMgr::GetInstance()->GetTableOfContents(names);
	// The folder is removed under both spellings, with and without the closing slash, so that it
	// goes whichever form the stream manager keeps. The names have been read by then, so the files
	// are no longer needed.
	NStreamMgr::GetInstance()->RemoveSourceFolder((folder.Path() + "/").c_str());
	NStreamMgr::GetInstance()->RemoveSourceFolder(folder.Path().c_str());
	auto has = [&](const char* name)
	{
		// The ^ between the two strings is NString's comparison and not a bitwise operation; it is
		// true when the names match.
		for (uint32_t i = 0; i < names.Count; ++i)
			if (names.Data[i] ^ name)
				return true;
		return false;
	};
	for (const char* table : {"Controls.txt", "TavrinMenus.txt", "TavrinGame.txt", "Vendors.txt", "SessionEvents.txt"})
		EXPECT_TRUE(has(table)) << table;
	EXPECT_TRUE(has("Alpha_Strings.txt")) << "the campaign's ID wins";
	EXPECT_FALSE(has("Ignored_Strings.txt"));
	EXPECT_TRUE(has("Beta_Strings.txt")) << "the kernel's ID when there is no campaign";
	EXPECT_FALSE(has("Nope_Strings.txt"));
	EXPECT_TRUE(has("_Strings.txt")) << "an empty ID still counts as an ID";
	// The manager now lists tables from a folder that is no longer a source. Dropping it keeps
	// them from reaching the next test.
	NLocMgr::DestroyInstance();
}

// The 1024 x 32 picture is a 32 x 32 x 32 cube cut into 32 squares side by side. Red grows along x
// within a square, green grows with y, and blue is the square's number. No rig is needed, because
// the picture is made in memory.
TEST_F(Scene, TheNTSCLookUpStartsAsTheIdentityCube)
{
	NImage image;
	PaletteGen::MakeIdentityLUT(image);
	ASSERT_EQ(image.getWidth(), 1024);
	ASSERT_EQ(image.getHeight(), 32);
	struct Cell
	{
		int X, Y;
		NColor8 Expected;
	};
	// Step n of 31 becomes n * 255 / 31. Pixel (5, 9) lies in square 0, so red is 5 * 255 / 31 =
	// 41, green is 9 * 255 / 31 = 74 and blue is 0. Pixel (32, 0) is the first of square 1, hence
	// blue 8.
	const Cell cells[] = {{0, 0, NColor8(0, 0, 0, 255)},    {1, 0, NColor8(8, 0, 0, 255)},
	                      {31, 0, NColor8(255, 0, 0, 255)}, {32, 0, NColor8(0, 0, 8, 255)},
	                      {5, 9, NColor8(41, 74, 0, 255)},  {1023, 31, NColor8(255, 255, 255, 255)}};
	for (const Cell& c : cells)
	{
		const NColor8 got = image.getPixel(c.X, c.Y);
		EXPECT_TRUE(got.r == c.Expected.r && got.g == c.Expected.g && got.b == c.Expected.b)
		    << "(" << c.X << ", " << c.Y << "): " << Describe(got) << ", expected " << Describe(c.Expected);
	}
}

TEST_F(Scene, ThreeHundredAnimatedTilesDrawInBatchesOf128)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	TavrinWorld& tiles = game->world;
	PerPaletteDatum palette;
	palette.ScaleU = palette.ScaleV = 1.0f / 64.0f;
	AnimatedTile water;
	water.Frames.push(AnimatedTileFrame{0, 0});
	water.CycleTime = 1.0f;
	palette.AnimatedTiles.push(water);
	tiles.Palettes.push(palette);
	TavrinRoom& room = tiles.Rooms[0][0];
	for (auto& layer : room.Tiles)
		for (auto& column : layer)
			for (TavrinTile& tile : column)
				tile = TavrinWorld::EmptyTile;
	// Fills row after row of 32 columns: tile 299, the last, lands in column 11 of row 9.
	for (int k = 0; k < 300; ++k)
		room.Tiles[1][k % 32][k / 32] = TavrinTile{0, 0, TileSource_Animated, 0, 255};
	game->dynWorldEntity->ConstructMeshAndCollision(tiles, RECT{0, 0, 1, 1}, NUtilVector<TileLayer>());

	NDrawStats::Enable(true);
	// Reset comes right before the frame, so the list holds the draw calls of this frame alone,
	// and the calls are copied out before counting is switched off.
	NDrawStats::Reset();
	scenetest::TavrinSceneRig::RenderFrame();
	const std::vector<int> calls = NDrawStats::Calls();
	NDrawStats::Enable(false);
	// 256, 256 and 88 triangles: 768, 768 and 264 indices, one after the other.
	const std::vector<int> batches{768, 768, 264};
	bool found = false;
	// Other passes draw before and after the tiles, so the three counts are searched for as a run
	// anywhere in the list. Writing i + 3 <= size() avoids the unsigned wrap that size() - 3 would
	// give for a frame of fewer than three calls.
	for (size_t i = 0; i + 3 <= calls.size() && !found; ++i)
		found = std::equal(batches.begin(), batches.end(), calls.begin() + static_cast<std::ptrdiff_t>(i));
	EXPECT_TRUE(found) << "the frame's draw calls hold the three batches in turn";
	tiles.ClearMapData();
	tiles.Rooms.clear();
}

// Goes from map text to pixels: the packed text is opened as a map, its two prefabs are copied by
// hand into an empty room, and the drawn frame is probed. Only the world entity builds a mesh,
// since the map has no animated tiles.
TEST_F(Scene, ATilepackMapDrawsThroughTheRenderPath)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	Replace("Texture_WorldTiles", TileAtlas());
	// Two prefabs laid side by side into rows 12 to 25 of the room: '#' the grass cell on layer 1, '~' the
	// masked cell on layer 1 over grass on layer 0.
	std::string body = "legend # 0 0 0 0 0\nlegend ~ 1 0 0 0 0\n";
	for (int px = 0; px < 2; ++px)
	{
		body += "prefab " + std::to_string(px) + " 0\ngrid 1\n";
		// Each prefab is 16 columns by 14 rows, with tiles in row 3 only. Columns 2 to 5 are grass
		// and 6 to 9 masked on layer 1; the layer 0 grid below puts grass under columns 6 to 9
		// alone.
		for (int r = 0; r < 14; ++r)
			body += r == 3 ? "..####~~~~......\n" : "................\n";
		body += "grid 0\n";
		for (int r = 0; r < 14; ++r)
			body += r == 3 ? "......####......\n" : "................\n";
	}
	testsupport::TempDir dir;
	dir.Write("Scene.map", tilefixtures::Pack(tilefixtures::MapText("5.1", body)));
	NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());
	TavrinWorld& tiles = game->world;
	// OpenMapFile is given a writable character buffer, which a string literal could not provide.
	std::string path = "Scene.map";
	tiles.OpenMapFile(path.data());
	NStreamMgr::GetInstance()->RemoveSourceFolder((dir.Path() + "/").c_str());
	NStreamMgr::GetInstance()->RemoveSourceFolder(dir.Path().c_str());
	PerPaletteDatum palette;
	palette.ScaleU = 1.0f / 32.0f;
	palette.ScaleV = 1.0f / 8.0f;
	tiles.Palettes.push(palette);
	TavrinRoom& room = tiles.Rooms[0][0];
	for (auto& layer : room.Tiles)
		for (auto& column : layer)
			for (TavrinTile& tile : column)
				tile = TavrinWorld::EmptyTile;
	for (int px = 0; px < 2; ++px)
	{
		// Checked before the subscripts below, since subscripting an absent key could add an empty
		// prefab and hide the fact that the map was not read.
		ASSERT_TRUE(tiles.Prefabs.exists(px) && tiles.Prefabs[px].exists(0)) << "prefab " << px << " read";
		const TavrinPrefab& prefab = tiles.Prefabs[px][0];
		for (int layer = 0; layer < 3; ++layer)
			for (int c = 0; c < PrefabColumns; ++c)
				for (int r = 0; r < PrefabRows; ++r)
					room.Tiles[layer][px * PrefabColumns + c][12 + r] = prefab.Tiles[layer][c][r];
	}
	tiles.CurrentRect = RECT{0, 0, 1, 1};
	Cast<WorldEntity>(game->worldEntity)->ConstructMeshAndCollision(tiles, tiles.CurrentRect, NUtilVector<TileLayer>());

	scenetest::TavrinSceneRig::RenderFrame();
	int width = 0, height = 0;
	const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
	ASSERT_EQ(width, 256);
	ASSERT_EQ(height, 240);
	auto at = [&](int x, int y) { return frame[static_cast<size_t>(239 - (32 + y)) * 256 + x]; };
	// Row 3 of a prefab is room row 15: pixels 120 to 127.
	const struct
	{
		const char* Name;
		// The first prefab starts at pixel 0 and the second at 16 columns * 8 = 128. Pixel 52 is
		// column 6, the first masked tile; 200 is 128 + 72, column 9 of the second prefab; 220 is
		// column 11 there, past its last tile.
		int X;
		NColor8 Expected;
	} probes[] = {
	    {"grass of the first prefab", 20, Grass},
	    {"left of it: empty", 12, NColor8(0, 0, 0, 255)},
	    {"the masked tile over grass", 52, Grass},
	    {"the second prefab's grass, 128 pixels on", 148, Grass},
	    {"the second prefab's masked tile over grass", 200, Grass},
	    {"past the second prefab's tiles", 220, NColor8(0, 0, 0, 255)},
	};
	for (const auto& p : probes)
	{
		// Room row 15 covers y 120 to 127, so 124 lies well inside the tile and away from its
		// edges.
		const NColor8 got = at(p.X, 124);
		EXPECT_TRUE(got.r == p.Expected.r && got.g == p.Expected.g && got.b == p.Expected.b)
		    << p.Name << ": " << Describe(got) << ", expected " << Describe(p.Expected);
	}
	tiles.ClearMapData();
	tiles.Reset();
}

TEST_F(Scene, AHUDGlyphOnTheGameFontIsDrawnAtItsPenInTheCleanFrame)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	// This test also needs the game's font, so the engine's assets are loaded before the game's.
	// The fonts are deleted by hand at the end of the body.
	game->PreLoadEngineAssets();
	game->assets.CreateAssets();
	NFont* font = game->GetDefaultInGameFont();
	ASSERT_NE(font, nullptr);
	// The heart's colour: the middle of its cell in "hud_glyphs.dds" (column 1, row 0 of 8 x 8).
	NTexture* atlas = NTexMgr::GetInstance()->get(NHashedString("HUD_GLYPHS"));
	ASSERT_NE(atlas, nullptr);
	// The atlas has 8 cells across. The heart's middle is half a cell down and one and a half
	// cells across: in an atlas 128 wide, cells would be 16 and the index 8 * 128 + 24 = 1048.
	const int cell = atlas->Width / 8;
	const NColor8* texels = static_cast<const NColor8*>(atlas->lock(0));
	ASSERT_NE(texels, nullptr);
	// The colour is copied before the unlock, as the texel pointer may not be used after it.
	// Reading the expected colour from the atlas keeps the test valid when the artwork's shade
	// changes.
	const NColor8 heart = texels[(size_t)(cell / 2) * (size_t)atlas->Width + (size_t)(cell + cell / 2)];
	atlas->unlock(0);

	// The font hands the image to the glyph set while its group draws, after the glyph group: the
	// heart shows from the next frame on.
	const NString text = NString::ResolveMarkup(NString("<img>hud:heart_full<img>"));
	font->DrawText_Legacy(text.getString(), text.GetLength(), 40.0f, 8.0f, 1.0f, 1.0f, NColor8(248, 248, 248, 255),
	                      NColor8(248, 248, 248, 255), false, 0.0f, 0.0f, 1.0f, false);
	scenetest::TavrinSceneRig::RenderFrame();
	scenetest::TavrinSceneRig::RenderFrame();
	int width = 0, height = 0;
	const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
	ASSERT_EQ(width, 256);
	ASSERT_EQ(height, 240);
	// Game-screen pixel (x, y) from the top of the frame; the read-back starts at the bottom.
	auto at = [&](int x, int y) { return frame[static_cast<size_t>(239 - y) * 256 + (size_t)x]; };
	// The glyph covers one line of the font (its height in pixels) from the pen, as wide as high.
	const int size = font->HeaderWords[0];
	// With a size of 0 the box would be empty, and the check for a third of its area would pass
	// with nothing drawn.
	ASSERT_GT(size, 0);
	int inside = 0, outside = 0;
	// The scan reaches 4 pixels beyond the box on each side, so it also catches a glyph that is
	// shifted or drawn too large.
	for (int y = 4; y < 8 + size + 4; ++y)
		for (int x = 36; x < 40 + size + 4; ++x)
		{
			const NColor8 c = at(x, y);
			// Red must be bright and more than twice the other two channels. The white text colour
			// (248, 248, 248) fails this, so a letter or blank box drawn in place of the heart is
			// not counted.
			const bool red = c.r > 100 && c.r > 2 * c.g && c.r > 2 * c.b;
			const bool inBox = x >= 40 && x < 40 + size && y >= 8 && y < 8 + size;
			(inBox ? inside : outside) += red ? 1 : 0;
			if (!inBox)
			{
				// Stricter than the red count: a pixel beyond the box must be pure black, so a
				// stray mark of another colour fails too.
				EXPECT_TRUE(c.r == 0 && c.g == 0 && c.b == 0) << "(" << x << ", " << y << "): " << Describe(c);
			}
		}
	// A heart leaves the corners of its box empty, so a third of the area is asked for and not all
	// of it.
	EXPECT_GE(inside, size * size / 3) << "the heart fills its box";
	EXPECT_EQ(outside, 0);
	const NColor8 middle = at(40 + size / 2, 8 + size / 2);
	// A tolerance of 8 per channel leaves room for small differences from filtering and rounding
	// on the way through the renderer.
	EXPECT_NEAR(middle.r, heart.r, 8) << Describe(middle) << " against the atlas's " << Describe(heart);
	EXPECT_NEAR(middle.g, heart.g, 8);
	EXPECT_NEAR(middle.b, heart.b, 8);
	game->DeleteGameFonts();
}
