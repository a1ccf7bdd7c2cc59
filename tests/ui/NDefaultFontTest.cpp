#include <gtest/gtest.h>

#include "HUDTestSupport.h"
#include "core/NString.h"
#include "render/NGlyphSet.h"
#include "render/NGlyphSetMgr.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NMenuMgr.h"

using hudtest::Picture;
using hudtest::TestView;

namespace
{

const NColor8 White(255, 255, 255, 255);
const NColor8 Blue(0, 0, 255, 255);

// The pixel rows of "H" in the engine font: bit 4 is the leftmost of 5 columns.
const uint8_t HRows[7] = {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};

bool HSet(int col, int row)
{
	return col >= 0 && col < 5 && row >= 0 && row < 7 && (HRows[row] & (0x10 >> col)) != 0;
}

bool IsWhite(NColor8 c)
{
	return c.r == 255 && c.g == 255 && c.b == 255;
}

bool IsBlack(NColor8 c)
{
	return c.r == 0 && c.g == 0 && c.b == 0;
}

class DefaultFontTest : public testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_HUD_GL();
		Font = new NDefaultFont(EEnforcement_None);
		Group = hudtest::Renderer()->CreateRenderGroup(NHashedString("__HUDTestText"));
		Group->AddRenderable(Font);
	}
	void TearDown() override
	{
		if (hudtest::Renderer() != nullptr)
			hudtest::Renderer()->DestroyRenderGroup(NHashedString("__HUDTestText"));
		delete Font;
		NMenuMgr::DestroyInstance();
	}

	TestView View;
	NDefaultFont* Font = nullptr;
	NRenderGroup* Group = nullptr;
};

} // namespace

TEST_F(DefaultFontTest, IsAFontWithTheEngineGlyphMapping)
{
	EXPECT_EQ(Font->GetClassName(), NHashedString("NDefaultFont"));
	EXPECT_TRUE(Font->IsA(NHashedString("NFont")));
	EXPECT_TRUE(Font->IsA(NHashedString("NMesh")));
	EXPECT_EQ(Font->HeaderWords[0], 8) << "\"Font_Tahoma_8_256.uv\" was read: an 8-pixel line";
	EXPECT_EQ(Font->Glyphs.Count, 97u) << "the printable ASCII characters, the option cursor and the count sign";
	EXPECT_EQ(Font->Material, nullptr) << "the builder gives the material";
}

// Text with a shadow and an inline glyph, drawn by the in-game font's materials on a 1280 x 720
// screen: the H, its shadow one pixel down and right, the glyph after it, nothing elsewhere.
TEST_F(DefaultFontTest, QueuedTextDrawsWithItsMaterialsIn1280x720)
{
	NDefaultFontMaterial* fontMaterial = NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>();
	NXboxGlyphsMaterial* glyphMaterial = NHUDMaterialFactory::BuildHUDMaterial<NXboxGlyphsMaterial>();
	Font->Material = fontMaterial;
	NGlyphSet* glyphs = new NGlyphSet(EEnforcement_None);
	NGlyph a;
	a.UWidth = 0.25f;
	a.VHeight = 0.125f;
	a.WidthScale = a.HeightScale = 1.0f;
	glyphs->AddGlyph(a, NHashedString("a"));
	glyphs->Material = glyphMaterial;
	NGlyphSetMgr::GetInstance()->AddGlyphSet(glyphs, NHashedString("xbox"), NHashedString("xbox_hud"));
	Font->GlyphSetVariants.insert(NHashedString("xbox_hud"), NHashedString("xbox"));
	NRenderGroup* pictures = hudtest::Renderer()->CreateRenderGroup(NHashedString("__HUDTestGlyphs"));
	pictures->AddRenderable(glyphs);

	NFontParams params;
	params.Text = NString::ResolveMarkup(NString("H<img>xbox:a<img>"));
	params.X = 2;
	params.Y = 2;
	params.ShadowOffsetX = params.ShadowOffsetY = 1;
	Font->DrawText(params);
	// The font queues its inline glyphs while it draws, so the glyph group comes after it.
	const Picture picture = hudtest::DrawGroups({Group, pictures}, hudtest::WindowWidth, hudtest::WindowHeight, Blue);

	int white = 0, black = 0, expectedWhite = 0, expectedBlack = 0, green = 0, stray = 0;
	for (int y = 0; y < picture.Height; ++y)
		for (int x = 0; x < picture.Width; ++x)
		{
			const NColor8 c = picture.At(x, y);
			if (x < 8 && y < 16)
			{
				const bool wantWhite = HSet(x - 2, y - 2);
				const bool wantBlack = !wantWhite && HSet(x - 3, y - 3);
				white += IsWhite(c);
				black += IsBlack(c);
				expectedWhite += wantWhite;
				expectedBlack += wantBlack;
				EXPECT_EQ(IsWhite(c), wantWhite) << "text pixel " << x << "," << y;
				EXPECT_EQ(IsBlack(c), wantBlack) << "shadow pixel " << x << "," << y;
			}
			else if (x < 17 && y < 16)
				green += c.g > c.r + 40 && c.g > c.b + 40;
			else
				stray += !(c == Blue);
		}
	EXPECT_EQ(expectedWhite, 17);
	EXPECT_EQ(white, 17) << "the H cell holds the glyph's 17 pixels";
	EXPECT_EQ(black, expectedBlack) << "the shadow shows one pixel down and right";
	EXPECT_GT(green, 10) << "the inline glyph is drawn in the cell after the H";
	EXPECT_EQ(stray, 0) << "nothing is drawn elsewhere on the screen";
	EXPECT_EQ(Font->QueuedStrings.Count, 0u) << "drawing empties the font's queue";
	EXPECT_EQ(glyphs->QueuedGlyphs.Count, 0u) << "and the glyph set's";

	hudtest::Renderer()->DestroyRenderGroup(NHashedString("__HUDTestGlyphs"));
	NGlyphSetMgr::GetInstance()->Clear();
	delete glyphs;
	delete glyphMaterial;
	Font->Material = nullptr;
	delete fontMaterial;
}

// The menu font places its text in the 4:3 menu frame (on 1280 x 720 a frame pixel is 0.9375
// screen pixels and the frame starts 160 pixels in) and slides with the menu; the in-game font
// places the same text in screen pixels. An H at scale 16 is read at the middle of its cells.
TEST_F(DefaultFontTest, MenuFontDrawsInTheMenuFrameInGameFontInScreenPixels)
{
	struct Case
	{
		const char* Name;
		bool bMenu;
		float Slide;
		float Left;  // screen x of the text's left edge
		float Pixel; // screen pixels per text pixel
	} cases[] = {
	    {"in-game font", false, 0.0f, 0.0f, 1.0f},
	    {"menu font", true, 0.0f, 160.0f, 0.9375f},
	    // 0.5 narrowed to 0.375 on 16:9, and 0.375 of the half screen is 240 pixels.
	    {"menu font sliding 0.5", true, 0.5f, 400.0f, 0.9375f},
	};
	for (const Case& c : cases)
	{
		NDefaultHUDMaterial* material =
		    c.bMenu
		        ? static_cast<NDefaultHUDMaterial*>(NHUDMaterialFactory::BuildHUDMaterial<NDefaultMenuFontMaterial>())
		        : NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>();
		Font->Material = material;
		NMenuMgr::GetInstance()->SlideOffset = c.Slide;
		Font->DrawText_Legacy("H", 1, 0, 0, 16, 16, White, White, false, 0, 0, 1, false);
		const Picture picture = hudtest::DrawGroups({Group}, hudtest::WindowWidth, hudtest::WindowHeight, Blue);
		const float cell = 16.0f * c.Pixel;
		int leftOfText = 0;
		for (int y = 0; y < picture.Height; ++y)
			for (int x = 0; x < (int)c.Left - 1; ++x)
				leftOfText += !(picture.At(x, y) == Blue);
		EXPECT_EQ(leftOfText, 0) << c.Name << ": nothing left of the text";
		for (int row = 0; row < 7; ++row)
			for (int col = 0; col < 5; ++col)
			{
				const int x = (int)(c.Left + (col + 0.5f) * cell), y = (int)((row + 0.5f) * cell);
				EXPECT_EQ(IsWhite(picture.At(x, y)), HSet(col, row)) << c.Name << ": cell " << col << "," << row;
			}
		Font->Material = nullptr;
		delete material;
	}
}
