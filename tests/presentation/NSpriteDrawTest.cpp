#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DrawTestGL.h"
#include "DrawTestSupport.h"
#include "core/NEntity.h"
#include "core/NMat4.h"
#include "data/NDefFileNode.h"
#include "presentation/NGameView.h"
#include "presentation/NPresentationLinks.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"
#include "presentation/NSubPalMgr.h"
#include "presentation/PostPassTestSupport.h"
#include "render/NImage.h"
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

// Sprites drawn through the sub-palette shader set of tests/presentation/fixtures: the sheet's
// markers come out in the sprite's sub-palette colours, and the mirror flag and texture matrix
// reach the vertex program.
namespace
{

constexpr int SheetWidth = 4;
constexpr int TexelPixels = 4;
constexpr int TargetWidth = SheetWidth * TexelPixels;
constexpr int TargetHeight = 4;

const NHashedString GroupName("__SpriteDrawGroup");
const NHashedString ShaderName("__SubPalSpriteShader");
const NHashedString TechniqueName("Sprite");

struct Rgb
{
	int r, g, b;
};

// A 4 x 1 8-bit palette-indexed BMP sheet whose pixels, left to right, are palette entries 0, 16,
// 32 (the sub-palette markers) and 5; every other palette entry is black.
std::string IndexedSheet(const Rgb& entry0, const Rgb& entry16, const Rgb& entry32, const Rgb& entry5)
{
	std::string bytes = drawtest::BmpHeader(SheetWidth, 1, 8, 0, 40, 256);
	const uint32_t offset = 54 + 256 * 4;
	for (int i = 0; i < 4; ++i)
		bytes[10 + i] = (char)((offset >> (8 * i)) & 0xFF);
	for (int i = 0; i < 256; ++i)
	{
		Rgb c{0, 0, 0};
		if (i == 0)
			c = entry0;
		else if (i == 16)
			c = entry16;
		else if (i == 32)
			c = entry32;
		else if (i == 5)
			c = entry5;
		bytes += std::string{(char)c.b, (char)c.g, (char)c.r, 0};
	}
	bytes += std::string{0, 16, 32, 5};
	return bytes;
}

constexpr Rgb Orange{200, 100, 50};
constexpr Rgb Slate{30, 60, 90};
constexpr Rgb Plum{90, 30, 60};
constexpr Rgb Steel{40, 80, 120};

// The game's side: the quad template and the fixture material, by any name.
class SpriteGameView : public NGameView
{
public:
	SpriteGameView(NRenderable* quad, NMaterialInterface* material) : Quad(quad), Material(material)
	{
		NGameView::Install(this);
	}
	~SpriteGameView() override { NGameView::Install(nullptr); }
	NRenderable* GetSpriteRenderableTemplate(NHashedString) override { return Quad; }
	NMaterialInterface* GetSpriteRenderableMaterial(NHashedString) override { return Material; }

private:
	NRenderable* Quad;
	NMaterialInterface* Material;
};

// Facing and animation answers for every entity, as a facing and an animation component would.
class FacingLinks : public NPresentationLinks
{
public:
	FacingLinks() { Install(this); }
	~FacingLinks() override { Install(nullptr); }
	bool FacingOppositeSource(NEntity*) override { return Opposite; }
	bool GetAnimTextureMatrix(NEntity*, NMat4& m) override
	{
		if (!HasFrame)
			return false;
		m = Frame;
		return true;
	}
	bool Opposite = false;
	bool HasFrame = false;
	NMat4 Frame;
};

NDefFileNode SpriteBlock(const char* name, const char* sheet, bool noPalette)
{
	NDefFileNode block;
	block.Name = NHashedString("Sprite");
	block.SetKeyValue(NHashedString("Name"), name);
	block.SetKeyValue(NHashedString("Sheet"), sheet);
	block.SetKeyValue(NHashedString("Group"), "__SpriteDrawGroup");
	if (noPalette)
		block.SetKeyValue(NHashedString("NoPalette"), "true");
	return block;
}

class SpriteDrawTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (drawtest::Renderer() == nullptr || posttest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL renderer: " << drawtest::GLFailure();
		NRenderer* r = drawtest::Renderer();
		// The shader set is authored next to this file; the sheets are written by the tests.
		const std::string fixtures = std::string(TAVRIN_PRESENTATION_FIXTURES) + "/";
		for (const char* file : {"SubPalSprite_GLSL.xml", "SubPalSprite_Sprite_P0_VS.glsl",
		                         "SubPalSprite_Sprite_P0_PS.glsl", "SubPalSprite_Sprite_P0_State.ini"})
			Folder.Put(file, testsupport::ReadFile(fixtures + file));
		Folder.Put("subpal_sheet.bmp", IndexedSheet(Orange, Slate, Plum, Steel));
		Folder.Put("marked_sheet.bmp", IndexedSheet({255, 0, 0}, {0, 255, 0}, {0, 0, 255}, Steel));

		NShader* shader = r->loadShader("SubPalSprite.fxo", ShaderName);
		Material.SetDefaultTechnique(shader, TechniqueName);
		NPrimGen::CreateFullscreenQuad(Quad, 0, 0, false);
		Target = new NRenderTarget(EEnforcement_None, NHashedString("__SpriteDrawTarget"), TargetWidth, TargetHeight,
		                           NTF_ARGB8, false, true);
		r->CreateRenderGroup(GroupName);
	}

	void TearDown() override
	{
		NSpriteComponent::SubPalMap.clear();
		if (Target == nullptr)
			return;
		NRenderer* r = drawtest::Renderer();
		r->DestroyRenderGroup(GroupName);
		delete Target;
		Quad.DeleteBuffers();
		r->unloadShader(ShaderName);
	}

	// Draws the group into the target over a black clear and returns the colour of each sheet
	// texel's column, left to right, read at its middle.
	std::vector<Rgb> Draw()
	{
		NRenderer* r = drawtest::Renderer();
		NRenderPass_SetTarget setTarget(EEnforcement_None);
		setTarget.Target = Target;
		NRenderPass_Clear clear(EEnforcement_None);
		clear.bClearColor = true;
		clear.Color = NColor8(0, 0, 0, 255);
		NRenderPass_DrawGroups draw(EEnforcement_None);
		draw.Groups.push(r->GetRenderGroup(GroupName));
		setTarget.AddSubpass(&clear);
		setTarget.AddSubpass(&draw);
		r->RootPass->AddSubpass(&setTarget);
		r->RenderAll();
		r->RootPass->Subpasses.clear();

		std::vector<NColor8> pixels((size_t)TargetWidth * TargetHeight);
		Target->CopyToBuffer(pixels.data(), (unsigned)pixels.size() * 4);
		std::vector<Rgb> columns;
		for (int i = 0; i < SheetWidth; ++i)
		{
			const NColor8& c = pixels[(size_t)(TargetHeight / 2) * TargetWidth + i * TexelPixels + TexelPixels / 2];
			columns.push_back(Rgb{c.r, c.g, c.b});
		}
		return columns;
	}

	drawtest::SourceFolder Folder;
	SpriteGameView View{&Quad, &Material};
	NMaterial Material{EEnforcement_None};
	NMesh Quad{EEnforcement_None};
	NRenderTarget* Target = nullptr;
};

// Colours equal within one step (the greys are fractions of 255).
void ExpectColumns(const std::vector<Rgb>& got, const std::vector<Rgb>& expected, const char* what)
{
	ASSERT_EQ(got.size(), expected.size());
	for (size_t i = 0; i < got.size(); ++i)
		EXPECT_TRUE(std::abs(got[i].r - expected[i].r) <= 1 && std::abs(got[i].g - expected[i].g) <= 1 &&
		            std::abs(got[i].b - expected[i].b) <= 1)
		    << what << ", column " << i << ": got " << got[i].r << "," << got[i].g << "," << got[i].b << ", expected "
		    << expected[i].r << "," << expected[i].g << "," << expected[i].b;
}

} // namespace

TEST_F(SpriteDrawTest, MarkersTakeTheSubpaletteColours)
{
	ASSERT_NE(Material.DefaultTechnique, nullptr) << "the fixture shader set loads";
	struct Case
	{
		const char* What;
		const char* TextureName;
		const char* Sheet;
		bool NoPalette;
		std::vector<Rgb> Expected;
	};
	const Case cases[] = {
	    // Prepared sheet, default keys: white, light grey and dark grey stand in for the markers.
	    {"default keys",
	     "__SubPalDrawSheet",
	     "subpal_sheet.bmp",
	     false,
	     {{255, 255, 255}, {170, 170, 170}, {85, 85, 85}, Steel}},
	    // "NoPalette": the sheet is not prepared and draws in its own colours...
	    {"NoPalette, own colours", "__SubPalDrawOwn", "subpal_sheet.bmp", true, {Orange, Slate, Plum, Steel}},
	    // ...and its pure red, green and blue stay themselves.
	    {"NoPalette, pure markers",
	     "__SubPalDrawMarked",
	     "marked_sheet.bmp",
	     true,
	     {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, Steel}},
	};
	for (const Case& c : cases)
	{
		NEntity entity(EEnforcement_None);
		entity.AddComponent<NRenderableComponent>();
		NSpriteComponent* sprite = entity.AddComponent<NSpriteComponent>();
		sprite->ApplyDefinitionData(SpriteBlock(c.TextureName, c.Sheet, c.NoPalette), NUtilVector<NString>(), false);
		ASSERT_NE(sprite->MySprite, nullptr) << c.What;
		ASSERT_NE(sprite->MySprite->Texture, nullptr) << c.What;
		ExpectColumns(Draw(), c.Expected, c.What);
	}
}

TEST_F(SpriteDrawTest, AtlasSubpaletteRecoloursTheMarkers)
{
	ASSERT_NE(Material.DefaultTechnique, nullptr);
	// A named sub-palette of the special keys in a new order: dark grey, white, light grey.
	NEntity entity(EEnforcement_None);
	entity.AddComponent<NRenderableComponent>();
	NSpriteComponent* sprite = entity.AddComponent<NSpriteComponent>();
	sprite->ApplyDefinitionData(SpriteBlock("__SubPalDrawSheet", "subpal_sheet.bmp", false), NUtilVector<NString>(),
	                            false);
	NSpriteComponent::SubPalMap[NHashedString("Swapped")] = NSubpalette{0xFF000003u, 0xFF000001u, 0xFF000002u};
	sprite->MySubpaletteName = NHashedString("Swapped");
	sprite->TrySubpaletteLookup();
	ExpectColumns(Draw(), {{85, 85, 85}, {255, 255, 255}, {170, 170, 170}, Steel}, "swapped sub-palette");
}

TEST_F(SpriteDrawTest, MirrorFlipsThePictureAndUvMatPicksTheFrame)
{
	ASSERT_NE(Material.DefaultTechnique, nullptr);
	NEntity entity(EEnforcement_None);
	entity.AddComponent<NRenderableComponent>();
	NSpriteComponent* sprite = entity.AddComponent<NSpriteComponent>();
	sprite->ApplyDefinitionData(SpriteBlock("__SubPalDrawMarked", "marked_sheet.bmp", true), NUtilVector<NString>(),
	                            false);
	const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};

	FacingLinks links;
	ExpectColumns(Draw(), {red, green, blue, Steel}, "facing the source");
	links.Opposite = true;
	ExpectColumns(Draw(), {Steel, blue, green, red}, "facing away: mirrored");

	// A frame of the right half of the sheet, stretched over the quad; mirrored within the frame.
	links.HasFrame = true;
	links.Frame = CreateScaleMatrix(NVec3(0.5f, 1.0f, 1.0f)) * CreateTranslationMatrix(NVec3(0.5f, 0.0f, 0.0f));
	links.Opposite = false;
	ExpectColumns(Draw(), {blue, blue, Steel, Steel}, "right half");
	links.Opposite = true;
	ExpectColumns(Draw(), {Steel, Steel, blue, blue}, "right half, mirrored");
}
