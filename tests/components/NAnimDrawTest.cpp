#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DrawTestGL.h"
#include "SpriteDrawRig.h"
#include "components/NAnimComponent.h"
#include "components/NCameraComponent.h"
#include "components/NComponentPresentationLinks.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NPresentationLinks.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"
#include "presentation/PostPassTestSupport.h"
#include "render/NCamera.h"
#include "render/NMaterial.h"
#include "render/NSprite.h"
#include "support/TestSupport.h"

// An animated sprite drawn through its camera with the real components behind the links: the read
// back picture shows the current frame's cell of the generated test sheet at the frame's screen
// rectangle.
namespace
{

constexpr int TargetSize = 64;

struct Rgb
{
	int r, g, b;
};

// The colour of cell (c, r) of the generated sheet.
Rgb Cell(int c, int r)
{
	return Rgb{30 + 25 * c, 40 + 50 * r, 220 - 20 * c};
}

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
		if (!Rig.Open())
			GTEST_SKIP() << "no GL renderer: " << drawtest::GLFailure();
		NComponentPresentationLinks::Install();
		Rig.Folder.Put("anim_test_sheet.dds",
		               testsupport::ReadFile(testsupport::BuildPath("tests/components/fixtures/anim_test_sheet.dds")));
	}

	void TearDown() override { NPresentationLinks::Install(nullptr); }

	std::vector<NColor8> Draw() { return Rig.Draw(); }

	spritedraw::SpriteDrawRig Rig{"__AnimDrawGroup", TargetSize, TargetSize};
	NMaterial& Material = Rig.Material;
};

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
	camera.bWorldUpLock = false;
	camera.setPos(NVec3(0, 0, -10));
	camera.setForward(NVec3(0, 0, 1));
	camera.setUp(NVec3(0, -1, 0));

	NEntity entity(EEnforcement_None);
	entity.AddComponent<NRenderableComponent>();
	NSpriteComponent* sprite = entity.AddComponent<NSpriteComponent>();
	sprite->ApplyDefinitionData(Keys("Sprite", {{"Name", "__AnimDrawSheet"},
	                                            {"Sheet", "anim_test_sheet.dds"},
	                                            {"Group", "__AnimDrawGroup"},
	                                            {"NoPalette", "true"}}),
	                            NUtilVector<NString>(), false);
	ASSERT_NE(sprite->MySprite, nullptr);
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

	const int row = TargetSize / 2;
	auto at = [&](const std::vector<NColor8>& pixels, int x) { return pixels[(size_t)row * TargetSize + x]; };
	std::vector<NColor8> pixels = Draw();
	// Frame 0 covers x from 0 to 16 world units: pixels 32 to 47.
	EXPECT_TRUE(Near(at(pixels, 40), Cell(2, 1))) << "inside frame 0's rectangle";
	EXPECT_TRUE(Near(at(pixels, 33), Cell(2, 1))) << "at its left edge";
	EXPECT_TRUE(Near(at(pixels, 30), Rgb{0, 0, 0})) << "left of it";
	EXPECT_TRUE(Near(at(pixels, 49), Rgb{0, 0, 0})) << "right of it";

	anim->GetSeqByName(NHashedString("Show"))->Position = 1.5f;
	pixels = Draw();
	EXPECT_TRUE(Near(at(pixels, 26), Cell(5, 3))) << "frame 1 covers pixels 24 to 39";
	EXPECT_TRUE(Near(at(pixels, 38), Cell(5, 3)));
	EXPECT_TRUE(Near(at(pixels, 44), Rgb{0, 0, 0}));
	EXPECT_TRUE(Near(at(pixels, 20), Rgb{0, 0, 0}));
}
