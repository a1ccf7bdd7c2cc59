// The engine's glyph-set classes with the materials they are built with, and the menu underlay's
// material, as the factory builds them from the packed shader sets and textures.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HUDTestSupport.h"
#include "render/NShaderMgr.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NDefaultGlyphSets.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlayMaterial.h"

using hudtest::RecordingMapping;

namespace
{

// The shader and texture managers are shared by the whole process, so the counts read here are
// right only if earlier tests released what they loaded. Each test therefore deletes its own
// materials, and TearDown drops the menu manager so that its state does not reach the next test.
class GlyphSetClassesTest : public testing::Test
{
protected:
	void SetUp() override { REQUIRE_HUD_GL(); }
	void TearDown() override { NMenuMgr::DestroyInstance(); }

	static int ShaderLoads(const char* name)
	{
		// A name with no entry counts as zero loads, so one number covers both the loaded and the
		// unloaded case.
		const NShaderMgr::NRefCtdShader* entry = NShaderMgr::GetInstance()->Shaders(NHashedString(name));
		return entry != nullptr ? entry->RefCount : 0;
	}
	// Hands back the entry itself, so a test can tell an entry without a texture from no entry at
	// all. Look it up again after deleting a material, since the last release removes the entry.
	static const NTexMgr::NRefCtdTexture* TextureEntry(const char* name)
	{
		return NTexMgr::GetInstance()->Textures(NHashedString(name));
	}

	hudtest::TestView View;
};

// One glyph set built with its material, as the engine's assets pair them.
template <typename Set, typename Material> NGlyphSet* BuildSet()
{
	NGlyphSet* set = new Set(EEnforcement_None);
	// Both objects belong to the caller, which deletes them separately.
	set->Material = NHUDMaterialFactory::BuildHUDMaterial<Material>();
	return set;
}

} // namespace

TEST_F(GlyphSetClassesTest, EachSetHoldsItsMaterialAsItsRenderableMaterial)
{
	struct Case
	{
		const char* Row;
		// A callable rather than a built set, so that a row's set is made inside the loop, after
		// the set of the row before it has been deleted. That keeps the shared glyph shader at
		// exactly one load per row.
		std::function<NGlyphSet*()> Build;
		const char* SetClass;
		const char* MaterialClass;
		const char* Texture;
	} cases[] = {
	    {"xbox_hud", BuildSet<NXboxGlyphs, NXboxGlyphsMaterial>, "NXboxGlyphs", "NXboxGlyphsMaterial",
	     "XBOX_BUTTONS_GLYPHS"},
	    {"xbox_menu", BuildSet<NXboxGlyphs, NXboxGlyphsMaterial_Menu>, "NXboxGlyphs", "NXboxGlyphsMaterial_Menu",
	     "XBOX_BUTTONS_GLYPHS"},
	    {"ps_hud", BuildSet<NPSGlyphs, NPSGlyphsMaterial>, "NPSGlyphs", "NPSGlyphsMaterial", "PS_BUTTONS_GLYPHS"},
	    {"ps_menu", BuildSet<NPSGlyphs, NPSGlyphsMaterial_Menu>, "NPSGlyphs", "NPSGlyphsMaterial_Menu",
	     "PS_BUTTONS_GLYPHS"},
	    {"gen_hud", BuildSet<NGenGlyphs, NGenGlyphsMaterial>, "NGenGlyphs", "NGenGlyphsMaterial", "GEN_BUTTONS_GLYPHS"},
	    {"gen_menu", BuildSet<NGenGlyphs, NGenGlyphsMaterial_Menu>, "NGenGlyphs", "NGenGlyphsMaterial_Menu",
	     "GEN_BUTTONS_GLYPHS"},
	    {"ui_menu", BuildSet<NUIGlyphs, NUIGlyphsMaterial_Menu>, "NUIGlyphs", "NUIGlyphsMaterial_Menu", "UI_GLYPHS"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Row);
		NGlyphSet* set = c.Build();
		EXPECT_EQ(set->GetClassName(), NHashedString(c.SetClass));
		EXPECT_TRUE(set->IsA(NHashedString("NGlyphSet")));
		EXPECT_TRUE(set->IsA(NHashedString("NMesh")));
		EXPECT_GT(set->Glyphs.Count, 0u) << "built with its glyph table";
		NMaterialInterface* material = set->GetMaterial();
		ASSERT_NE(material, nullptr);
		EXPECT_EQ(material->GetClassName(), NHashedString(c.MaterialClass));
		// The cast relies on each material class in the table deriving from NMaterial.
		EXPECT_NE(static_cast<NMaterial*>(material)->DefaultTechnique, nullptr) << "the glyph shader's \"HUD\"";
		const NTexMgr::NRefCtdTexture* atlas = TextureEntry(c.Texture);
		ASSERT_NE(atlas, nullptr);
		EXPECT_NE(atlas->Texture, nullptr);
		EXPECT_EQ(ShaderLoads("__Default_Glyph Shader"), 1);

		// The builder deletes the material first, then the set.
		delete set->Material;
		// Cleared before the set is deleted, so that its destructor cannot meet a pointer to a
		// dead material.
		set->Material = nullptr;
		delete set;
		EXPECT_EQ(ShaderLoads("__Default_Glyph Shader"), 0);
		// The entry is gone, not merely down to a zero count.
		EXPECT_EQ(TextureEntry(c.Texture), nullptr);
	}
}

TEST_F(GlyphSetClassesTest, MenuUnderlayMaterialAnswersItsDefaults)
{
	NMenuUnderlayMaterial* first = NHUDMaterialFactory::BuildHUDMaterial<NMenuUnderlayMaterial>();
	EXPECT_EQ(first->GetClassName(), NHashedString("NMenuUnderlayMaterial"));
	EXPECT_TRUE(first->IsA(NHashedString("NDefaultHUDMaterial_Menu")));
	EXPECT_STREQ(first->ShaderFile, "__Vorn_Default_Menu_Underlay.fxo");
	EXPECT_EQ(first->ShaderName, NHashedString("__Default_Menu_Underlay Shader"));
	EXPECT_EQ(first->Technique, NHashedString("HUD"));
	EXPECT_STREQ(first->ElemTexFile, "menu_underlay.dds");
	EXPECT_EQ(first->ElemTexName, NHashedString("MENU_UNDERLAY_TEXTURE"));
	EXPECT_STREQ(first->ModTexFile, "mod_white.dds");
	EXPECT_EQ(first->ModTexName, NHashedString("__Default_Mod"));
	EXPECT_NE(first->DefaultTechnique, nullptr) << "the packed shader set has \"HUD\"";
	const NTexMgr::NRefCtdTexture* panel = TextureEntry("MENU_UNDERLAY_TEXTURE");
	ASSERT_NE(panel, nullptr);
	ASSERT_NE(panel->Texture, nullptr) << "the generated panel is packed";
	EXPECT_EQ(panel->Texture->Width, 64);
	EXPECT_EQ(panel->Texture->Height, 64) << "a nine-slice with 16-texel corners";

	// Two materials share one loaded shader and texture.
	NMenuUnderlayMaterial* second = NHUDMaterialFactory::BuildHUDMaterial<NMenuUnderlayMaterial>();
	// Each build adds one reference: first and second make 2, and the deletions at the end take
	// the shader to 1 and then 0.
	EXPECT_EQ(ShaderLoads("__Default_Menu_Underlay Shader"), 2);
	EXPECT_EQ(TextureEntry("MENU_UNDERLAY_TEXTURE")->RefCount, 2);

	// Placed in the menu frame like the rest of the menu family.
	View.XOffset = 0.125f;
	// No slide is set here, so xOffset is the frame's own offset. 0.125 is exact in binary, so
	// plain equality works.
	RecordingMapping x("xOffset"), tex("elemTex");
	EXPECT_TRUE(first->SetParam(&x, gNullStr, nullptr));
	EXPECT_EQ(x.FloatValue, 0.125f);
	EXPECT_TRUE(first->SetParam(&tex, gNullStr, nullptr));
	EXPECT_EQ(tex.StringValue, NHashedString("MENU_UNDERLAY_TEXTURE"));

	delete first;
	// The first deletion must leave the shared shader loaded for the second material.
	EXPECT_EQ(ShaderLoads("__Default_Menu_Underlay Shader"), 1);
	delete second;
	EXPECT_EQ(ShaderLoads("__Default_Menu_Underlay Shader"), 0);
	EXPECT_EQ(TextureEntry("MENU_UNDERLAY_TEXTURE"), nullptr);
}
