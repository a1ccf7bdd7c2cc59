/*
 * Draws an animated sprite through the real renderer and checks single pixels of the picture read
 * back from the graphics card. The fixture prepares a shader, a unit quad, a render target and a
 * render group, and installs a view that hands the quad and material to the sprite code. The test
 * then builds an entity whose sprite puts itself into that group by name, while its animation
 * component picks the part of the sheet to show. Each draw runs the pass tree once and copies the
 * target to memory. Without a GL renderer the test is skipped, so set-up and tear-down both have
 * to cope with a half-built fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DrawTestGL.h"
#include "DrawTestSupport.h"
#include "components/NAnimComponent.h"
#include "components/NCameraComponent.h"
#include "components/NComponentPresentationLinks.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NGameView.h"
#include "presentation/NPresentationLinks.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"
#include "presentation/PostPassTestSupport.h"
#include "render/NCamera.h"
#include "render/NIndBuf.h"
#include "render/NMaterial.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NSprite.h"
#include "render/NVertBuf.h"
#include "support/TestSupport.h"

// An animated sprite drawn through its camera with the real components behind the links: the read
// back picture shows the current frame's cell of the generated test sheet at the frame's screen
// rectangle.
namespace
{

// The test camera's orthographic size is 64 as well, which makes one world unit one pixel;
// changing either alone breaks the pixel columns checked below.
constexpr int TargetSize = 64;
const NHashedString GroupName("__AnimDrawGroup");
const NHashedString ShaderName("__AnimDrawShader");

// Plain ints, so that differences from 8-bit channels can go below zero without wrapping.
struct Rgb
{
	int r, g, b;
};

// The colour of cell (c, r) of the generated sheet.
Rgb Cell(int c, int r)
{
	// Each cell gets its own colour: cell (2, 1) is (80, 90, 180) and cell (5, 3) is (155, 190,
	// 120), far enough apart that a wrong cell cannot pass the tolerance in Near.
	return Rgb{30 + 25 * c, 40 + 50 * r, 220 - 20 * c};
}

// Installs itself for as long as it lives and answers every sprite name with the same quad and
// material. Both are borrowed from the fixture, so they must stay valid while sprites draw.
class AnimGameView : public NGameView
{
public:
	AnimGameView(NRenderable* quad, NMaterialInterface* material) : Quad(quad), Material(material) { Install(this); }
	~AnimGameView() override { Install(nullptr); }
	NRenderable* GetSpriteRenderableTemplate(NHashedString) override { return Quad; }
	NMaterialInterface* GetSpriteRenderableMaterial(NHashedString) override { return Material; }

private:
	NRenderable* Quad;
	NMaterialInterface* Material;
};

// Builds one flat node; nesting, such as frames inside a sequence, is left to the caller through
// AddChild.
NDefFileNode Keys(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	for (const auto& key : keys)
		node.SetKeyValue(NHashedString(key.first), key.second);
	return node;
}

class AnimDrawTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The check comes before anything is created. GoogleTest still runs TearDown after a skip,
		// and Target being null is what tells it that there is nothing to release.
		if (drawtest::Renderer() == nullptr || posttest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL renderer: " << drawtest::GLFailure();
		NComponentPresentationLinks::Install();
		NRenderer* r = drawtest::Renderer();
		const std::string fixtures = std::string(TAVRIN_PRESENTATION_FIXTURES) + "/";
		// The shader's files have to be in the source folder before loadShader asks for them, and
		// the sheet before the sprite's definition names it.
		for (const char* file : {"SubPalSprite_GLSL.xml", "SubPalSprite_Sprite_P0_VS.glsl",
		                         "SubPalSprite_Sprite_P0_PS.glsl", "SubPalSprite_Sprite_P0_State.ini"})
			Folder.Put(file, testsupport::ReadFile(fixtures + file));
		Folder.Put("anim_test_sheet.dds", testsupport::ReadFile(TAVRIN_ANIM_TEST_SHEET));
		NShader* shader = r->loadShader("SubPalSprite.fxo", ShaderName);
		Material.SetDefaultTechnique(shader, NHashedString("Sprite"));
		NPrimGen::CreateFullscreenQuad(Quad, 0, 0, false);
		Target = new NRenderTarget(EEnforcement_None, NHashedString("__AnimDrawTarget"), TargetSize, TargetSize,
		                           NTF_ARGB8, false, true);
		r->CreateRenderGroup(GroupName);
	}

	void TearDown() override
	{
		// Done even for a skipped test, so that no installed links carry over into the next one.
		NPresentationLinks::Install(nullptr);
		if (Target == nullptr)
			return;
		NRenderer* r = drawtest::Renderer();
		r->DestroyRenderGroup(GroupName);
		delete Target;
		Quad.DeleteBuffers();
		r->unloadShader(ShaderName);
	}

	// Renders the group once and returns the target's pixels row by row. The group is looked up by
	// name on each call, so whatever the sprite component has registered there is drawn without
	// the test touching it.
	std::vector<NColor8> Draw()
	{
		NRenderer* r = drawtest::Renderer();
		NRenderPass_SetTarget setTarget(EEnforcement_None);
		setTarget.Target = Target;
		NRenderPass_Clear clear(EEnforcement_None);
		clear.bClearColor = true;
		// Opaque black is the background that the checks outside the sprite's rectangle expect.
		clear.Color = NColor8(0, 0, 0, 255);
		NRenderPass_DrawGroups draw(EEnforcement_None);
		draw.Groups.push(r->GetRenderGroup(GroupName));
		setTarget.AddSubpass(&clear);
		setTarget.AddSubpass(&draw);
		r->RootPass->AddSubpass(&setTarget);
		r->RenderAll();
		// The passes are locals of this function while the root pass outlives it, so its list is
		// emptied before they go out of scope.
		r->RootPass->Subpasses.clear();
		std::vector<NColor8> pixels((size_t)TargetSize * TargetSize);
		// The size is given in bytes: 64 x 64 pixels of 4 bytes each, 16384 in total.
		Target->CopyToBuffer(pixels.data(), (unsigned)pixels.size() * 4);
		return pixels;
	}

	drawtest::SourceFolder Folder;
	AnimGameView View{&Quad, &Material};
	NMaterial Material{EEnforcement_None};
	NMesh Quad{EEnforcement_None};
	NRenderTarget* Target = nullptr;
};

// Allows 2 steps per channel for rounding on the way through the shader and the target; alpha is
// not compared.
bool Near(const NColor8& c, const Rgb& want)
{
	return std::abs(c.r - want.r) <= 2 && std::abs(c.g - want.g) <= 2 && std::abs(c.b - want.b) <= 2;
}

} // namespace

TEST_F(AnimDrawTest, TheCurrentFrameShowsAtItsScreenRectangle)
{
	ASSERT_NE(Material.DefaultTechnique, nullptr) << "the fixture shader set loads";
	// A camera of 64 x 64 world units over the 64 x 64 target: one unit per pixel, the origin at the
	// target's centre, y downward.
	NCamera camera(90.0f, 1.0f, 1.0f, 100.0f);
	camera.toggleOrthographic(true, 64.0f);
	// A new camera is locked to a world up of +z, which is the very direction this one looks
	// along, so the lock goes off and the up axis is set by hand.
	camera.bWorldUpLock = false;
	camera.setPos(NVec3(0, 0, -10));
	camera.setForward(NVec3(0, 0, 1));
	camera.setUp(NVec3(0, -1, 0));

	NEntity entity(EEnforcement_None);
	entity.AddComponent<NRenderableComponent>();
	NSpriteComponent* sprite = entity.AddComponent<NSpriteComponent>();
	// The Group text must match GroupName, because Draw renders just that group.
	sprite->ApplyDefinitionData(Keys("Sprite", {{"Name", "__AnimDrawSheet"},
	                                            {"Sheet", "anim_test_sheet.dds"},
	                                            {"Group", "__AnimDrawGroup"},
	                                            {"NoPalette", "true"}}),
	                            NUtilVector<NString>(), false);
	ASSERT_NE(sprite->MySprite, nullptr);
	// At 32 texels a cell, 256 x 128 holds 8 x 4 cells. The frames' X and Y below rest on this:
	// cell (2, 1) starts at (64, 32) and cell (5, 3) at (160, 96).
	ASSERT_EQ(sprite->GetTextureDimensions(), NVec2(256, 128)) << "the generated sheet";
	entity.AddComponent<NSpatialComponent>();
	entity.AddComponent<NCameraComponent>()->SetCamera(&camera);
	NAnimComponent* anim = entity.AddComponent<NAnimComponent>();

	// Frame 0: cell (2, 1) as a 16 x 16 quad (the quad spans -1 to 1) shifted 8 right; frame 1:
	// cell (5, 3) unshifted.
	NDefFileNode block = Keys("Anim", {});
	NDefFileNode seq = Keys("Sequence", {{"Name", "Show"}, {"Duration", "2"}, {"StartPlaying", "true"}});
	seq.AddChild(
	    Keys("Frame",
	         {{"X", "64"}, {"Y", "32"}, {"W", "32"}, {"H", "32"}, {"SpSclX", "8"}, {"SpSclY", "8"}, {"SpOffX", "8"}}));
	seq.AddChild(
	    Keys("Frame", {{"X", "160"}, {"Y", "96"}, {"W", "32"}, {"H", "32"}, {"SpSclX", "8"}, {"SpSclY", "8"}}));
	block.AddChild(seq);
	anim->ApplyDefinitionData(block, NUtilVector<NString>(), false);

	// Row 32 crosses both frames, which cover rows 24 to 39. That span is symmetric about the
	// centre, so the check does not depend on which way up the picture is read back.
	const int row = TargetSize / 2;
	auto at = [&](const std::vector<NColor8>& pixels, int x) { return pixels[(size_t)row * TargetSize + x]; };
	std::vector<NColor8> pixels = Draw();
	// Frame 0 covers x from 0 to 16 world units: pixels 32 to 47.
	EXPECT_TRUE(Near(at(pixels, 40), Cell(2, 1))) << "inside frame 0's rectangle";
	// The columns sampled stay a pixel or so off the exact edges at 32 and 48, so edge rounding
	// cannot decide the result.
	EXPECT_TRUE(Near(at(pixels, 33), Cell(2, 1))) << "at its left edge";
	EXPECT_TRUE(Near(at(pixels, 30), Rgb{0, 0, 0})) << "left of it";
	EXPECT_TRUE(Near(at(pixels, 49), Rgb{0, 0, 0})) << "right of it";

	// Setting the position by hand replaces ticking: 1.5 of a duration of 2 lies in the second
	// half, where the second of the two frames is due.
	anim->GetSeqByName(NHashedString("Show"))->Position = 1.5f;
	pixels = Draw();
	EXPECT_TRUE(Near(at(pixels, 26), Cell(5, 3))) << "frame 1 covers pixels 24 to 39";
	EXPECT_TRUE(Near(at(pixels, 38), Cell(5, 3)));
	// Column 44 was inside frame 0's rectangle, so black here also shows that the old frame is
	// gone.
	EXPECT_TRUE(Near(at(pixels, 44), Rgb{0, 0, 0}));
	EXPECT_TRUE(Near(at(pixels, 20), Rgb{0, 0, 0}));
}
