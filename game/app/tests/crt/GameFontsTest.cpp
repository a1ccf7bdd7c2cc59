// The game's fonts and glyph sets in the drawing tests' GL window, built from the engine's and the
// game's packs: what the start-up registers and where, the factory values of every material, which
// glyph set an inline image draws from in each font, the HUD icons and the release.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameFontTest.h"
#include "app/TavrinFonts.h"
#include "app/TavrinGame.h"
#include "crt/GameFont.h"
#include "crt/HUDGlyphs.h"
#include "crt/ScreenTextMaterials.h"
#include "crt/TavrinUnderlayMaterial.h"
#include "data/NStreamMgr.h"
#include "render/NGlyphSetMgr.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "ui/NDefaultGlyphSets.h"

namespace
{

// Names are compared as NHashedString throughout, so expected text goes through this one helper,
// with the same second argument each time, before it meets a name from the engine.
NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

// Records what a material answers for one parameter.
class RecordingMapping : public NShaderParamMapping
{
public:
	// The base class gets SPT_FLOAT whatever the parameter is, even for "elemTex", which is
	// answered with a texture name. What a test learns depends on which setter the material calls,
	// not on this type.
	explicit RecordingMapping(const char* name) : NShaderParamMapping(name, nullptr, SPT_FLOAT, 1) {}
	void SetFloatValue(float value) override { Float = value; }
	void SetStringValue(NHashedString texture) override { Texture = texture; }
	// Starts at a value that none of the expected parameters has, so a material that reports
	// success without calling SetFloatValue fails the comparison instead of passing as a 0.0
	// offset.
	float Float = -1.0f;
	NHashedString Texture;
};

// Whether the render group of that name holds the renderable.
bool InGroup(NRenderableInterface* renderable, NHashedString group)
{
	NRenderGroup* g = NRenderer::GetInstance()->GetRenderGroup(group);
	// A group that does not exist counts as not holding the renderable, so the caller's
	// expectation fails instead of the loop reading through null.
	if (g == nullptr)
		return false;
	// The match is on the pointer, so a second object of the same class in the group does not
	// count.
	for (uint32_t i = 0; i < g->Renderables.Count; ++i)
		if (g->Renderables.Data[i] == renderable)
			return true;
	return false;
}

// Adds nothing to the base fixture; it gives the tests below their common suite name, while Game
// is inherited.
class GameFonts : public gametest::GameFontTest
{
};

} // namespace

TEST_F(GameFonts, GlyphSetsAreRegisteredInTheGlyphGroupUnderTheirPixelVariants)
{
	NGlyphSetMgr* sets = NGlyphSetMgr::GetInstance();
	const struct
	{
		const char* Family;
		const char* Variant;
		NGlyphSet* Expected;
		const char* ClassName;
	} cases[] = {
	    {"xbox", "xbox_pixel", Game->xboxGlyphs, "NXboxGlyphs"},
	    {"ps", "ps_pixel", Game->psGlyphs, "NPSGlyphs"},
	    {"gen", "gen_pixel", Game->genGlyphs, "NGenGlyphs"},
	    {"hud", "hud_glyphs", Game->hudGlyphs, "HUDGlyphs"},
	};
	for (const auto& c : cases)
	{
		// The assertion ends the test on a null set, because the class name check below calls
		// through this pointer.
		ASSERT_NE(c.Expected, nullptr) << c.Family;
		// Compares pointers: the manager has to hand back the very object that Game holds, found
		// by family and variant together.
		EXPECT_EQ(sets->GetGlyphSet(N(c.Family), N(c.Variant)), c.Expected) << c.Family;
		EXPECT_EQ(c.Expected->GetClassName(), N(c.ClassName)) << c.Family;
		EXPECT_TRUE(InGroup(c.Expected, N("Glyph Group"))) << c.Family;
	}
	EXPECT_NE(sets->GetGlyphSet(N("xbox"), N("xbox_menu")), nullptr) << "the framework's menu set stays";
	// Both sets share the family "xbox" and differ in the variant, so registering the pixel set
	// must neither replace the menu set nor answer for it.
	EXPECT_NE(sets->GetGlyphSet(N("xbox"), N("xbox_menu")), Game->xboxGlyphs);
	// The in-game font still maps "stat" to "stat_glyphs", so that mapping leads to a lookup which
	// finds nothing; the inline image test relies on this.
	EXPECT_EQ(sets->GetGlyphSet(N("stat"), N("stat_glyphs")), nullptr) << "no stat set is registered";
}

TEST_F(GameFonts, FontsHaveTheirClassesMappingsGroupsAndVariants)
{
	NFont* menu = Game->GetDefaultMenuFont();
	NFont* inGame = Game->GetDefaultInGameFont();
	ASSERT_NE(menu, nullptr);
	ASSERT_NE(inGame, nullptr);
	ASSERT_NE(Game->demoHashtagFont, nullptr);
	// The getters and the public fields must name the same objects, since the tests use both ways
	// to reach a font.
	EXPECT_EQ(menu, Game->menuFont);
	EXPECT_EQ(inGame, Game->inGameFont);

	EXPECT_EQ(menu->GetClassName(), N("FuturaFont"));
	EXPECT_TRUE(menu->IsA(N("NFont")));
	ASSERT_NE(menu->Material, nullptr);
	EXPECT_EQ(menu->Material->GetClassName(), N("FuturaFontMaterial"));
	// GetClassName is compared with the exact class, while IsA also accepts a base class, so the
	// two checks together pin the class and its parent.
	EXPECT_TRUE(menu->Material->IsA(N("NDefaultHUDMaterial_Menu")));
	EXPECT_EQ(Game->demoHashtagFont->GetClassName(), N("DemoHashtagFont"));
	EXPECT_EQ(inGame->GetClassName(), N("GameFont"));
	EXPECT_TRUE(inGame->IsA(N("NFont")));
	EXPECT_TRUE(inGame->bUntintedGlyphs) << "glyph images in game text are not tinted";
	EXPECT_FALSE(menu->bUntintedGlyphs);

	// The mappings come from the game's pack.
	EXPECT_EQ(menu->HeaderWords[0], 40) << "Structia_40_1024.uv: a 40-pixel line";
	EXPECT_EQ(Game->demoHashtagFont->HeaderWords[0], 40);
	EXPECT_EQ(inGame->HeaderWords[0], 6) << "PressStart2P_6_Var.uv: a 6-pixel line";
	// Printable ASCII, and the dialog's option cursor and the item count's sign beyond it.
	std::vector<unsigned short> codes;
	// Codes 33 to 126 are 94 characters; space, 32, is left out. With the two added below, 96
	// codes are looked up in both fonts, 192 lookups in all.
	for (unsigned short code = 33; code <= 126; ++code)
		codes.push_back(code);
	codes.push_back(0xBB);
	codes.push_back(0xD7);
	for (NFont* font : {menu, inGame})
		for (unsigned short code : codes)
		{
			const NFontMapping* m = font->Glyphs(code);
			// A missing mapping ends the whole test at the first such character, because the lines
			// below read through the pointer.
			ASSERT_NE(m, nullptr) << "character " << code;
			EXPECT_GT(m->Width, 0.0f) << "character " << code;
			// The strict comparison demands a cell with some width on the atlas, and the upper
			// bounds below keep its far edges from running past the texture.
			EXPECT_LT(m->U0, m->U1) << "character " << code;
			EXPECT_LE(m->U1, 1.0f) << "character " << code;
			EXPECT_LE(m->V1, 1.0f) << "character " << code;
		}
	// In a fixed-width font the two widths would be equal, so a strict comparison of a narrow and
	// a wide letter tells the kinds apart.
	EXPECT_LT(inGame->Glyphs('i')->Width, inGame->Glyphs('M')->Width) << "variable width";

	EXPECT_TRUE(InGroup(menu, Game->GetMenuGroupName()));
	EXPECT_TRUE(InGroup(Game->demoHashtagFont, Game->GetMenuGroupName()));
	EXPECT_TRUE(InGroup(inGame, N("Font Group")));

	const struct
	{
		NFont* Font;
		const char* Family;
		const char* Variant;
	} variants[] = {
	    {menu, "xbox", "xbox_menu"},  {menu, "ps", "ps_menu"},         {menu, "gen", "gen_menu"},
	    {menu, "ui", "ui_menu"},      {inGame, "xbox", "xbox_pixel"},  {inGame, "ps", "ps_pixel"},
	    {inGame, "gen", "gen_pixel"}, {inGame, "stat", "stat_glyphs"}, {inGame, "hud", "hud_glyphs"},
	};
	// This map is the first half of finding an inline image's set: the font turns the family into
	// a variant, and the manager turns both into a set. "xbox" thus becomes "xbox_menu" in the
	// menu font but "xbox_pixel" in the in-game font.
	for (const auto& v : variants)
		EXPECT_EQ(v.Font->GlyphSetVariants[N(v.Family)], N(v.Variant)) << v.Family << " -> " << v.Variant;
	EXPECT_EQ(Game->demoHashtagFont->GlyphSetVariants.Count, 0u) << "the hashtag font maps no glyphs";
}

TEST_F(GameFonts, MaterialsCarryTheirFactoryValuesAndTheirTexturesLoad)
{
	// The caller owns the material this returns. It is fetched once, used as a table row and for
	// the checks after the loop, and deleted at the end.
	NMaterialInterface* underlay = Game->GetMeshUnderlayMaterial();
	const struct
	{
		const char* Name;
		NMaterialInterface* Material;
		const char* ClassName;
		const char* ShaderFile;
		const char* ShaderName;
		const char* ElemTexFile;
		const char* ElemTexName;
		const char* ModTexFile;
		const char* ModTexName;
	} cases[] = {
	    {"underlay", underlay, "TavrinUnderlayMaterial", "__Vorn_Default_Menu_Underlay.fxo",
	     "__Default_Menu_Underlay Shader", "tavrin_underlay.dds", "MENU_UNDERLAY_TEXTURE", "mod_white.dds",
	     "__Default_Mod"},
	    {"xbox", Game->xboxGlyphs->Material, "XboxGlyphsMaterial_Screen", "__Vorn_Default_Glyph.fxo",
	     "__Default_Glyph Shader", "xbox_pixel.dds", "XBOX_BUTTONS_GLYPHS_PIXEL", "mod_white.dds", "__Default_Mod"},
	    {"ps", Game->psGlyphs->Material, "PSGlyphsMaterial_Screen", "__Vorn_Default_Glyph.fxo",
	     "__Default_Glyph Shader", "ps_pixel.dds", "PS_BUTTONS_GLYPHS_PIXEL", "mod_white.dds", "__Default_Mod"},
	    {"gen", Game->genGlyphs->Material, "GenGlyphsMaterial_Screen", "__Vorn_Default_Glyph.fxo",
	     "__Default_Glyph Shader", "gen_pixel.dds", "GEN_BUTTONS_GLYPHS_PIXEL", "mod_white.dds", "__Default_Mod"},
	    {"hud", Game->hudGlyphs->Material, "HUDGlyphsMaterial_Screen", "__Vorn_Default_Glyph.fxo",
	     "__Default_Glyph Shader", "hud_glyphs.dds", "HUD_GLYPHS", "mod_white.dds", "__Default_Mod"},
	    {"menu font", Game->menuFont->Material, "FuturaFontMaterial", "__Vorn_Default_HUD.fxo", "__Default_Font Shader",
	     "Structia_40_1024.dds", "FONT_Structia_40_1024", "tavrin_font_overlay.dds", "TAVRIN_FONT_MOD_TEX"},
	    {"hashtag font", Game->demoHashtagFont->Material, "DemoHashtagFontMaterial", "__Vorn_Default_HUD.fxo",
	     "__Default_Font Shader", "Structia_40_1024.dds", "FONT_Structia_40_1024", "mod_white.dds", "__Default_Mod"},
	    {"game font", Game->inGameFont->Material, "GameFontMaterial", "__Vorn_Default_HUD.fxo", "__Default_Font Shader",
	     "PressStart2P_6_Var.dds", "Game Font Texture", "mod_white.dds", "__Default_Mod"},
	};
	for (const auto& c : cases)
	{
		ASSERT_NE(c.Material, nullptr) << c.Name;
		EXPECT_EQ(c.Material->GetClassName(), N(c.ClassName)) << c.Name;
		// Cast gives null for a material of another class, so the assertion below has to come
		// before the fields are read.
		const NDefaultHUDMaterial* m = Cast<NDefaultHUDMaterial>(c.Material);
		ASSERT_NE(m, nullptr) << c.Name << " is a HUD material";
		// File names are C strings and need a comparison of their characters; the shader,
		// technique and texture names are hashed and compare directly.
		EXPECT_STREQ(m->ShaderFile, c.ShaderFile) << c.Name;
		EXPECT_EQ(m->ShaderName, N(c.ShaderName)) << c.Name;
		EXPECT_EQ(m->Technique, N("HUD")) << c.Name;
		EXPECT_STREQ(m->ElemTexFile, c.ElemTexFile) << c.Name;
		EXPECT_EQ(m->ElemTexName, N(c.ElemTexName)) << c.Name;
		EXPECT_STREQ(m->ModTexFile, c.ModTexFile) << c.Name;
		EXPECT_EQ(m->ModTexName, N(c.ModTexName)) << c.Name;
		// Every texture is drawn by the build, power-of-two in both directions.
		for (NHashedString name : {m->ElemTexName, m->ModTexName})
		{
			// The texture is fetched by its registered name, not by its file name, so this also
			// shows that the material's name leads to a loaded texture.
			NTexture* texture = NTexMgr::GetInstance()->get(name);
			ASSERT_NE(texture, nullptr) << c.Name << " loads its textures";
			// Zero would pass the power-of-two test below, since 0 & -1 is 0, so the width is
			// first required to be positive.
			EXPECT_GT(texture->Width, 0) << c.Name;
			// Subtracting one flips the lowest set bit and those under it, so the result is zero
			// just for a single set bit: 1024 & 1023 is 0, while 1000 & 999 is 992.
			EXPECT_EQ(texture->Width & (texture->Width - 1), 0) << c.Name << " width " << texture->Width;
			EXPECT_EQ(texture->Height & (texture->Height - 1), 0) << c.Name << " height " << texture->Height;
		}
	}
	EXPECT_TRUE(underlay->IsA(N("NDefaultHUDMaterial_Menu")));
	NMaterialInterface* second = Game->GetMeshUnderlayMaterial();
	// Compared while the first material is still alive; after a delete, a new object could land on
	// the same address and the check would mean nothing.
	EXPECT_NE(second, underlay) << "each call builds a new material";
	EXPECT_EQ(Cast<NDefaultHUDMaterial>(second)->ElemTexName, N("MENU_UNDERLAY_TEXTURE"));
	delete second;
	delete underlay;
}

TEST_F(GameFonts, EveryGlyphOfTheGameSetsHasAPictureOnItsAtlas)
{
	const struct
	{
		NGlyphSet* Set;
		const char* Texture;
	} cases[] = {{Game->xboxGlyphs, "XBOX_BUTTONS_GLYPHS_PIXEL"},
	             {Game->psGlyphs, "PS_BUTTONS_GLYPHS_PIXEL"},
	             {Game->genGlyphs, "GEN_BUTTONS_GLYPHS_PIXEL"},
	             {Game->hudGlyphs, "HUD_GLYPHS"}};
	for (const auto& c : cases)
	{
		NTexture* texture = NTexMgr::GetInstance()->get(N(c.Texture));
		ASSERT_NE(texture, nullptr) << c.Texture;
		// The texels are read as four bytes each in rows of exactly Width texels, and the pointer
		// is used only until the matching unlock after the loop.
		const uint8_t* texels = static_cast<const uint8_t*>(texture->lock(0));
		ASSERT_NE(texels, nullptr) << c.Texture;
		int glyphs = 0;
		for (NUtilMapIter<NGlyph, NHashedString> it(c.Set->Glyphs); it.IsValid(); it.next())
		{
			const NGlyph& g = it.GetValue();
			// "empty" is the HUD's blank cell on purpose.
			if (it.GetKey() == N("empty"))
				continue;
			// Turns the glyph's texture fractions into texel bounds, with the far edges exclusive.
			// On a 256-texel-wide atlas, U 0.125 and UWidth 0.125 give x0 = 32 and x1 = 64, so
			// columns 32 to 63 are scanned.
			const int x0 = static_cast<int>(g.U * texture->Width), y0 = static_cast<int>(g.V * texture->Height);
			const int x1 = static_cast<int>((g.U + g.UWidth) * texture->Width);
			const int y1 = static_cast<int>((g.V + g.VHeight) * texture->Height);
			// Counts texels whose fourth byte, the alpha, is above zero; one is enough to pass. At
			// width 128, the texel x = 3, y = 2 has its alpha at byte (2 * 128 + 3) * 4 + 3 =
			// 1039.
			int opaque = 0;
			for (int y = y0; y < y1; ++y)
				for (int x = x0; x < x1; ++x)
					opaque += texels[((size_t)y * (size_t)texture->Width + (size_t)x) * 4 + 3] > 0 ? 1 : 0;
			EXPECT_GT(opaque, 0) << c.Texture << " glyph " << it.GetKey().getString();
			++glyphs;
		}
		texture->unlock(0);
		// An empty set would skip the loop and pass without a single check, so a minimum number of
		// inspected glyphs is demanded; the blank cell is not counted.
		EXPECT_GT(glyphs, 20) << c.Texture;
	}
}

TEST_F(GameFonts, ScreenMaterialsPlaceTheirQuadsInTheGameScreen)
{
	// The menu and hashtag fonts' materials are left out; the fixed screen values below are
	// expected of the in-game font and the four glyph sets.
	for (NMaterialInterface* material :
	     {Game->xboxGlyphs->Material, Game->psGlyphs->Material, Game->genGlyphs->Material, Game->hudGlyphs->Material,
	      Game->inGameFont->Material})
	{
		const std::string name = material->GetClassName().getString();
		// The scales are 1/128 and 1/120, the inverse halves of a screen 256 wide and 240 high.
		const struct
		{
			const char* Param;
			float Value;
		} cases[] = {{"invHalfScreenWidth", 0.0078125f},
		             {"invHalfScreenHeight", 0.008333334f},
		             {"xOffset", 0.0f},
		             {"yOffset", 0.0f}};
		for (const auto& c : cases)
		{
			// A fresh recorder for each parameter keeps an earlier answer from standing in for one
			// that was not given.
			RecordingMapping mapping(c.Param);
			EXPECT_TRUE(material->SetParam(&mapping, N("pass"), nullptr)) << name << " " << c.Param;
			EXPECT_FLOAT_EQ(mapping.Float, c.Value) << name << " " << c.Param << " whatever the window's size";
		}
	}
	RecordingMapping elem("elemTex");
	// Texture is written by SetStringValue alone, so the name checked below proves that the
	// material answered through that setter.
	EXPECT_TRUE(Game->hudGlyphs->Material->SetParam(&elem, N("pass"), nullptr));
	EXPECT_EQ(elem.Texture, N("HUD_GLYPHS")) << "other names reach the HUD material";
}

TEST_F(GameFonts, AnInlineImageDrawsFromTheVariantOfTheFontThatDrawsIt)
{
	NGlyphSetMgr* sets = NGlyphSetMgr::GetInstance();
	NGlyphSet* menuSet = sets->GetGlyphSet(N("xbox"), N("xbox_menu"));
	ASSERT_NE(menuSet, nullptr);
	NRenderer* renderer = NRenderer::GetInstance();
	// Both fonts draw the same resolved text, so a difference in which set is used can come only
	// from the font.
	const NString text = NString::ResolveMarkup(NString("Press <img>xbox:a<img> to jump"));
	const struct
	{
		NFont* Font;
		NGlyphSet* Expected;
		NGlyphSet* Other;
		const char* Name;
	} cases[] = {{Game->inGameFont, Game->xboxGlyphs, menuSet, "in-game font"},
	             {Game->menuFont, menuSet, Game->xboxGlyphs, "menu font"}};
	for (const auto& c : cases)
	{
		// Both queues are emptied first, so the counts below belong to this font's draw. The two
		// sets swap roles between the rows, which makes leftovers from the first row matter in the
		// second.
		c.Expected->QueuedGlyphs.clear();
		c.Other->QueuedGlyphs.clear();
		c.Font->DrawText_Legacy(text.getString(), text.GetLength(), 10.0f, 10.0f, 1.0f, 1.0f, NColor8(255, 0, 0, 255),
		                        NColor8(255, 0, 0, 255), false, 0.0f, 0.0f, 1.0f, false);
		// The counts are read after both the draw and the render, so the test does not depend on
		// which of the two steps queues the image.
		c.Font->RenderWith(renderer, nullptr);
		EXPECT_EQ(c.Expected->QueuedGlyphs.Count, 1u) << c.Name;
		EXPECT_EQ(c.Other->QueuedGlyphs.Count, 0u) << c.Name;
		c.Expected->QueuedGlyphs.clear();
	}
	// The game font's images keep their own colours; a "stat" image finds no set and draws nothing.
	const NString stat = NString::ResolveMarkup(NString("<img>stat:str<img><img>hud:coin<img>"));
	// The text is drawn in red, so a tinted coin would show up as red in the colour check below.
	Game->inGameFont->DrawText_Legacy(stat.getString(), stat.GetLength(), 0.0f, 0.0f, 1.0f, 1.0f,
	                                  NColor8(255, 0, 0, 255), NColor8(255, 0, 0, 255), false, 0.0f, 0.0f, 1.0f, false);
	Game->inGameFont->RenderWith(renderer, nullptr);
	// Has to be an assertion, because the next line reads element 0 of the queue.
	ASSERT_EQ(Game->hudGlyphs->QueuedGlyphs.Count, 1u) << "only the coin";
	// White despite the red passed in: this is the visible effect of bUntintedGlyphs, which is set
	// on the in-game font and not on the menu font.
	EXPECT_EQ(Game->hudGlyphs->QueuedGlyphs.Data[0].TopColor, NColor8(255, 255, 255, 255)) << "untinted";
	Game->hudGlyphs->QueuedGlyphs.clear();
}

TEST_F(GameFonts, HUDIconsCoverTheirCells)
{
	HUDGlyphs* hud = Game->hudGlyphs;
	EXPECT_EQ(hud->Glyphs.Count, static_cast<uint32_t>(HUDGlyphs::GlyphCount));
	// U and V are fractions of the atlas, Wide and High are counts of cells. A cell is 0.125, an
	// eighth, so "dual" starts at 0.75 and its two cells span 0.25, ending exactly at 1.0 in both
	// directions.
	const struct
	{
		const char* Name;
		float U, V, Wide, High;
	} cases[] = {
	    {"empty", 0.0f, 0.0f, 1, 1},       {"heart_full", 0.125f, 0.0f, 1, 1}, {"bar_8", 0.0f, 0.125f, 1, 1},
	    {"bar_1", 0.375f, 0.25f, 1, 1},    {"bar_left", 0.5f, 0.25f, 1, 1},    {"bar_0", 0.625f, 0.25f, 1, 1},
	    {"bar_right", 0.75f, 0.25f, 1, 1}, {"axe", 0.0f, 0.5f, 2, 2},          {"dual", 0.75f, 0.75f, 2, 2},
	    {"lives", 0.0f, 0.375f, 2, 1},     {"deco", 0.375f, 0.375f, 2, 1},     {"deco_right", 0.875f, 0.375f, 1, 1},
	};
	for (const auto& c : cases)
	{
		const NGlyph g = hud->GetGlyph(N(c.Name));
		EXPECT_FLOAT_EQ(g.U, c.U) << c.Name;
		EXPECT_FLOAT_EQ(g.V, c.V) << c.Name;
		EXPECT_FLOAT_EQ(g.UWidth, 0.125f * c.Wide) << c.Name;
		EXPECT_FLOAT_EQ(g.VHeight, 0.125f * c.High) << c.Name;
		// The scales equal the cell counts, so an icon of two cells is drawn at twice the width of
		// a single one and keeps its proportions.
		EXPECT_FLOAT_EQ(g.WidthScale, c.Wide) << c.Name;
		EXPECT_FLOAT_EQ(g.HeightScale, c.High) << c.Name;
		EXPECT_EQ(g.OffsetX, 0.0f) << c.Name;
	}
	// A name the set does not hold draws nothing and leaves the pen where it was.
	float penX = 5.0f, penY = -5.0f;
	// The pen starts away from zero, so both an advance and a reset to zero would show in the
	// check of penX.
	hud->DrawGlyph(N("no_such_icon"), 6.0f, penX, penY, 1.0f, 1.0f, NColor8(), NColor8(), false, 0.0f, 0.0f, 1.0f);
	EXPECT_EQ(penX, 5.0f);
	EXPECT_EQ(hud->QueuedGlyphs.Count, 0u);
	// IsA must not match downwards: a plain NFont is not a GameFont, although the in-game font
	// answers to both names.
	EXPECT_FALSE(NFont(EEnforcement_None).IsA(N("GameFont")));
}

TEST_F(GameFonts, ReleaseTakesEverythingOutAndForgetsTheSets)
{
	// Everything below is read after the release, so the checks go through Game's fields, the
	// manager and the render group, not through saved pointers to the deleted objects.
	Game->DeleteGameFonts();
	EXPECT_EQ(Game->menuFont, nullptr);
	EXPECT_EQ(Game->inGameFont, nullptr);
	EXPECT_EQ(Game->demoHashtagFont, nullptr);
	EXPECT_EQ(Game->xboxGlyphs, nullptr);
	EXPECT_EQ(Game->hudGlyphs, nullptr);
	NGlyphSetMgr* sets = NGlyphSetMgr::GetInstance();
	// Clearing the fields is not enough: a set still registered here would leave the manager
	// handing out a dangling pointer.
	EXPECT_EQ(sets->GetGlyphSet(N("xbox"), N("xbox_pixel")), nullptr);
	EXPECT_EQ(sets->GetGlyphSet(N("hud"), N("hud_glyphs")), nullptr);
	EXPECT_NE(sets->GetGlyphSet(N("xbox"), N("xbox_menu")), nullptr) << "the framework's sets stay";
	NRenderGroup* glyphGroup = NRenderer::GetInstance()->GetRenderGroup(N("Glyph Group"));
	// Either outcome will do, a group that is gone or one that is still there but empty; the null
	// test comes first to guard the count.
	EXPECT_TRUE(glyphGroup == nullptr || glyphGroup->Renderables.Count == 0) << "out of their render group";
	// By now the fields checked above are null, so the release has to accept null fonts and sets.
	// The check is simply that the call returns.
	Game->DeleteGameFonts(); // twice is harmless
}
