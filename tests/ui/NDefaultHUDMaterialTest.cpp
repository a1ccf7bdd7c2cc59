/*
 * Checks the HUD materials that NHUDMaterialFactory builds: the names they carry, the shaders and
 * textures they load, and the values they answer for shader parameters. A test writes screen
 * values into View, asks through SetParam, and reads the answer back from a RecordingMapping. Load
 * counts come from the process-wide shader and texture managers, so a test has to delete its
 * materials before it ends or the counts of later tests shift. The last test also draws a glyph,
 * to show that a material still works after others sharing its shader are gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HUDTestSupport.h"
#include "render/NGlyphSet.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "render/NTexMgr.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NDefaultHUDMaterial.h"
#include "ui/NMenuMgr.h"

using hudtest::RecordingMapping;
using hudtest::TestView;

namespace
{

// Answers every name it is asked, and keeps what it was handed.
class Fallback : public NShaderParamInformant
{
public:
	// Returns true without writing to the mapping, so a true result for a name the material does
	// not know shows that the request was passed on.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override
	{
		Asked = mapping;
		Pass = pass;
		Requester = requester;
		return true;
	}
	NShaderParamMapping* Asked = nullptr;
	NHashedString Pass;
	NShaderParamInformant* Requester = nullptr;
};

// The materials are not handed View, yet their answers follow what a test writes into it. TearDown
// destroys the menu manager, so a slide offset set by one test cannot shift the quads of the next.
class HUDMaterialTest : public testing::Test
{
protected:
	void SetUp() override { REQUIRE_HUD_GL(); }
	void TearDown() override { NMenuMgr::DestroyInstance(); }

	// The float the material sets for name, or NaN when it sets none or another kind.
	static float FloatOf(NDefaultHUDMaterial& material, const char* name)
	{
		RecordingMapping mapping(name);
		// NaN compares unequal to everything, itself included, so a refused name or an answer of
		// the wrong kind fails the caller's comparison instead of passing as 0.
		if (!material.SetParam(&mapping, gNullStr, nullptr) || mapping.Kind != RecordingMapping::Float)
			return std::nanf("");
		return mapping.FloatValue;
	}

	static int ShaderLoads(const char* name)
	{
		// No entry means nothing is loaded under that name, which reads as zero.
		const NShaderMgr::NRefCtdShader* entry = NShaderMgr::GetInstance()->Shaders(NHashedString(name));
		return entry != nullptr ? entry->RefCount : 0;
	}
	static int TextureLoads(const char* name)
	{
		const NTexMgr::NRefCtdTexture* entry = NTexMgr::GetInstance()->Textures(NHashedString(name));
		return entry != nullptr ? entry->RefCount : 0;
	}

	TestView View;
};

// What the factory made of one class, read before the material is deleted.
struct Built
{
	// Holds copies rather than pointers into the material, because the rows are compared after the
	// material has been deleted.
	std::string ClassName;
	bool bMenu = false;
	std::string ShaderFile, ElemTexFile, ModTexFile;
	NHashedString ShaderName, Technique, ElemTexName, ModTexName;
	bool bHasTechnique = false;
};

// Uses EXPECT, not ASSERT, because a fatal assertion returns without a value and so cannot stand
// in a function that returns Built.
template <typename T> Built Build()
{
	T* material = NHUDMaterialFactory::BuildHUDMaterial<T>();
	Built built;
	built.ClassName = material->GetClassName().getString();
	built.bMenu = material->IsA(NHashedString("NDefaultHUDMaterial_Menu"));
	EXPECT_TRUE(material->IsA(NHashedString("NDefaultHUDMaterial"))) << built.ClassName;
	EXPECT_TRUE(material->IsA(NHashedString("NMaterial"))) << built.ClassName;
	built.ShaderFile = material->ShaderFile;
	built.ShaderName = material->ShaderName;
	built.Technique = material->Technique;
	built.ElemTexFile = material->ElemTexFile;
	built.ElemTexName = material->ElemTexName;
	built.ModTexFile = material->ModTexFile;
	built.ModTexName = material->ModTexName;
	// Kept as a flag, since the technique belongs to a shader that the deletion below unloads.
	built.bHasTechnique = material->DefaultTechnique != nullptr;
	delete material;
	return built;
}

} // namespace

TEST_F(HUDMaterialTest, FactoryFillsEachClassNamesAndLoadsWhatTheyName)
{
	struct Case
	{
		// Filled while the table itself is initialised, row after row, so each material has been
		// built and deleted before the loop starts. This is why the loop can expect zero loads for
		// every name, even though the rows share shaders.
		Built Made;
		const char* ClassName;
		bool bMenu;
		const char* ShaderFile;
		const char* ShaderName;
		const char* ElemTexFile;
		const char* ElemTexName;
	} cases[] = {
	    {Build<NDefaultFontMaterial>(), "NDefaultFontMaterial", false, "__Vorn_Default_HUD.fxo",
	     "__Default_Font Shader", "Font_Tahoma_8_256.dds", "__Default_Font_Tahoma_8"},
	    {Build<NDefaultMenuFontMaterial>(), "NDefaultMenuFontMaterial", true, "__Vorn_Default_HUD.fxo",
	     "__Default_Font Shader", "Font_Tahoma_8_256.dds", "__Default_Font_Tahoma_8"},
	    {Build<NXboxGlyphsMaterial>(), "NXboxGlyphsMaterial", false, "__Vorn_Default_Glyph.fxo",
	     "__Default_Glyph Shader", "xbox_dxt5.dds", "XBOX_BUTTONS_GLYPHS"},
	    {Build<NXboxGlyphsMaterial_Menu>(), "NXboxGlyphsMaterial_Menu", true, "__Vorn_Default_Glyph.fxo",
	     "__Default_Glyph Shader", "xbox_dxt5.dds", "XBOX_BUTTONS_GLYPHS"},
	    {Build<NPSGlyphsMaterial>(), "NPSGlyphsMaterial", false, "__Vorn_Default_Glyph.fxo", "__Default_Glyph Shader",
	     "ps_dxt5.dds", "PS_BUTTONS_GLYPHS"},
	    {Build<NPSGlyphsMaterial_Menu>(), "NPSGlyphsMaterial_Menu", true, "__Vorn_Default_Glyph.fxo",
	     "__Default_Glyph Shader", "ps_dxt5.dds", "PS_BUTTONS_GLYPHS"},
	    {Build<NGenGlyphsMaterial>(), "NGenGlyphsMaterial", false, "__Vorn_Default_Glyph.fxo", "__Default_Glyph Shader",
	     "gen_dxt5.dds", "GEN_BUTTONS_GLYPHS"},
	    {Build<NGenGlyphsMaterial_Menu>(), "NGenGlyphsMaterial_Menu", true, "__Vorn_Default_Glyph.fxo",
	     "__Default_Glyph Shader", "gen_dxt5.dds", "GEN_BUTTONS_GLYPHS"},
	    {Build<NUIGlyphsMaterial_Menu>(), "NUIGlyphsMaterial_Menu", true, "__Vorn_Default_Glyph.fxo",
	     "__Default_Glyph Shader", "uiglyphs.dds", "UI_GLYPHS"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.Made.ClassName, c.ClassName);
		EXPECT_EQ(c.Made.bMenu, c.bMenu) << c.ClassName;
		EXPECT_EQ(c.Made.ShaderFile, c.ShaderFile) << c.ClassName;
		EXPECT_EQ(c.Made.ShaderName, NHashedString(c.ShaderName)) << c.ClassName;
		EXPECT_EQ(c.Made.Technique, NHashedString("HUD")) << c.ClassName;
		EXPECT_EQ(c.Made.ElemTexFile, c.ElemTexFile) << c.ClassName;
		EXPECT_EQ(c.Made.ElemTexName, NHashedString(c.ElemTexName)) << c.ClassName;
		EXPECT_EQ(c.Made.ModTexFile, "mod_white.dds") << c.ClassName;
		EXPECT_EQ(c.Made.ModTexName, NHashedString("__Default_Mod")) << c.ClassName;
		EXPECT_TRUE(c.Made.bHasTechnique) << c.ClassName << ": the shader set loads and has the technique \"HUD\"";
		EXPECT_EQ(ShaderLoads(c.ShaderName), 0) << c.ClassName << ": deleting the material unloads its shader";
		EXPECT_EQ(TextureLoads(c.ElemTexName), 0) << c.ClassName << ": and its atlas";
	}
	// Checked once after the loop, as all the rows name the same modulation texture.
	EXPECT_EQ(TextureLoads("__Default_Mod"), 0) << "and the modulation texture";
}

TEST_F(HUDMaterialTest, ScreenMaterialPlacesQuadsInScreenPixels)
{
	// These sizes give the expected scales below: 2 / 640 = 0.003125 and 2 / 480, about 0.004167.
	// Multiplied by a pixel distance, they turn it into a share of the -1 to 1 range.
	View.Width = 640;
	View.Height = 480;
	NDefaultFontMaterial* material = NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>();
	// Float and Texture each matter only for the rows of their kind. Textures are answered by
	// name, and the row YOFFSET is in capitals to show that parameter names match whatever their
	// case.
	struct Case
	{
		const char* Name;
		RecordingMapping::EKind Kind;
		float Float;
		const char* Texture;
	} cases[] = {
	    {"elemTex", RecordingMapping::String, 0, "__Default_Font_Tahoma_8"},
	    {"modTex", RecordingMapping::String, 0, "__Default_Mod"},
	    {"modColor", RecordingMapping::Vector, 0, nullptr},
	    {"xOffset", RecordingMapping::Float, 0.0f, nullptr},
	    {"YOFFSET", RecordingMapping::Float, 0.0f, nullptr},
	    {"invHalfScreenWidth", RecordingMapping::Float, 2.0f / 640.0f, nullptr},
	    {"invHalfScreenHeight", RecordingMapping::Float, 2.0f / 480.0f, nullptr},
	};
	for (const Case& c : cases)
	{
		RecordingMapping mapping(c.Name);
		// The pass name is arbitrary, as the answers do not depend on it.
		EXPECT_TRUE(material->SetParam(&mapping, NHashedString("AnyPass"), nullptr)) << c.Name;
		// Fatal, because the branches below read the field that belongs to the expected kind.
		ASSERT_EQ(mapping.Kind, c.Kind) << c.Name;
		if (c.Kind == RecordingMapping::Float)
		{
			EXPECT_FLOAT_EQ(mapping.FloatValue, c.Float) << c.Name;
		}
		else if (c.Kind == RecordingMapping::String)
		{
			EXPECT_EQ(mapping.StringValue, NHashedString(c.Texture)) << c.Name;
		}
		else
		{
			EXPECT_TRUE(mapping.VectorValue.x == 1 && mapping.VectorValue.y == 1 && mapping.VectorValue.z == 1 &&
			            mapping.VectorValue.w == 1)
			    << "the HUD materials carry no colour of their own: opaque white";
		}
	}

	RecordingMapping unknown("WorldViewProj");
	EXPECT_FALSE(material->SetParam(&unknown, gNullStr, nullptr)) << "an unknown name without a fallback";
	EXPECT_EQ(unknown.Kind, RecordingMapping::None) << "sets nothing";
	Fallback fallback;
	// The material keeps a pointer to the fallback, so the fallback has to stay alive as long as
	// the material may be asked.
	material->SetDeferredSPI(&fallback);
	Fallback requester;
	// The mapping, pass and requester must all arrive unchanged, which the three checks below
	// compare one by one.
	EXPECT_TRUE(material->SetParam(&unknown, NHashedString("ThePass"), &requester));
	EXPECT_EQ(fallback.Asked, &unknown) << "unknown names go to the deferred informant";
	EXPECT_EQ(fallback.Pass, NHashedString("ThePass"));
	EXPECT_EQ(fallback.Requester, &requester);
	delete material;
}

TEST_F(HUDMaterialTest, MenuVariantPlacesQuadsInTheMenuFrameAndSlides)
{
	NDefaultMenuFontMaterial* material = NHUDMaterialFactory::BuildHUDMaterial<NDefaultMenuFontMaterial>();
	// The frame values are the game's (its screen maths); the material adds the slide, narrowed
	// with the frame on screens wider than 4:3.
	struct Case
	{
		// The slide is scaled by 4:3 over the screen's own ratio, and by no more than 1. For
		// 1920x1080 that is 1.3333 / 1.7778 = 0.75, so a slide of 0.5 adds 0.375 to the frame's
		// 0.25 and gives 0.625, while -1 gives -0.5. At 800x800 the quotient would be 1.3333, but
		// the slide stays at 0.5.
		const char* Name;
		int Width, Height;
		float InvHalfWidth, InvHalfHeight, XOffset, YOffset;
		float Slide;
		float WantX;
	} cases[] = {
	    {"1920x1080, still", 1920, 1080, 1.0f / (384.0f * 1.7777778f), 1.0f / 384.0f, 0.25f, 0.0f, 0.0f, 0.25f},
	    {"1920x1080, sliding 0.5 moves 0.375", 1920, 1080, 1.0f / (384.0f * 1.7777778f), 1.0f / 384.0f, 0.25f, 0.0f,
	     0.5f, 0.25f + 0.375f},
	    {"1920x1080, sliding out -1", 1920, 1080, 1.0f / (384.0f * 1.7777778f), 1.0f / 384.0f, 0.25f, 0.0f, -1.0f,
	     0.25f - 0.75f},
	    {"1024x768 is 4:3: the slide is not narrowed", 1024, 768, 1.0f / 512.0f, 1.0f / 384.0f, 0.0f, 0.0f, 0.5f, 0.5f},
	    {"800x800 is narrower: frame offset down", 800, 800, 1.0f / 512.0f, 1.0f / 512.0f, 0.0f, 0.25f, 0.5f, 0.5f},
	};
	for (const Case& c : cases)
	{
		View.Width = c.Width;
		View.Height = c.Height;
		View.InvHalfWidth = c.InvHalfWidth;
		View.InvHalfHeight = c.InvHalfHeight;
		View.XOffset = c.XOffset;
		View.YOffset = c.YOffset;
		// Set after the material was built and changed for each row: the material has to read the
		// view and the slide each time it is asked, not keep values from its construction.
		NMenuMgr::GetInstance()->SlideOffset = c.Slide;
		EXPECT_FLOAT_EQ(FloatOf(*material, "xOffset"), c.WantX) << c.Name;
		// The slide is horizontal only, so yOffset stays the frame's value in each row.
		EXPECT_FLOAT_EQ(FloatOf(*material, "yOffset"), c.YOffset) << c.Name;
		EXPECT_FLOAT_EQ(FloatOf(*material, "invHalfScreenWidth"), c.InvHalfWidth) << c.Name;
		EXPECT_FLOAT_EQ(FloatOf(*material, "invHalfScreenHeight"), c.InvHalfHeight) << c.Name;
	}

	RecordingMapping elem("elemTex"), unknown("Other");
	EXPECT_TRUE(material->SetParam(&elem, gNullStr, nullptr));
	EXPECT_EQ(elem.StringValue, NHashedString("__Default_Font_Tahoma_8")) << "the base answers the textures";
	EXPECT_FALSE(material->SetParam(&unknown, gNullStr, nullptr)) << "and reaches the fallback for the rest";
	delete material;
}

TEST_F(HUDMaterialTest, MaterialsOfOneClassShareShaderAndTexturesAndOutliveEachOther)
{
	NXboxGlyphsMaterial* first = NHUDMaterialFactory::BuildHUDMaterial<NXboxGlyphsMaterial>();
	NXboxGlyphsMaterial* second = NHUDMaterialFactory::BuildHUDMaterial<NXboxGlyphsMaterial>();
	NXboxGlyphsMaterial_Menu* menu = NHUDMaterialFactory::BuildHUDMaterial<NXboxGlyphsMaterial_Menu>();
	// Equal pointers show that both use the same loaded shader, not two copies of it.
	EXPECT_EQ(first->DefaultTechnique, second->DefaultTechnique) << "one loaded shader";
	EXPECT_EQ(first->DefaultTechnique, menu->DefaultTechnique) << "the menu variant shares it too";
	EXPECT_EQ(ShaderLoads("__Default_Glyph Shader"), 3);
	EXPECT_EQ(TextureLoads("XBOX_BUTTONS_GLYPHS"), 3) << "xbox_dxt5.dds is loaded once and counted per material";

	// Deleted out of build order, with one of each class, so the count drops from 3 to 1 and what
	// remains must not depend on who loaded first.
	delete first;
	delete menu;
	EXPECT_EQ(ShaderLoads("__Default_Glyph Shader"), 1);
	EXPECT_EQ(TextureLoads("XBOX_BUTTONS_GLYPHS"), 1);
	EXPECT_EQ(TextureLoads("__Default_Mod"), 1);

	// The survivor still draws its glyph: a 32-pixel cell of the Xbox atlas's first picture.
	NGlyphSet glyphs(EEnforcement_None);
	NGlyph a;
	a.UWidth = 0.25f;
	a.VHeight = 0.125f;
	a.WidthScale = a.HeightScale = 1.0f;
	glyphs.AddGlyph(a, NHashedString("a"));
	// The set draws with the surviving material, so the picture depends on its shader and atlas
	// still being loaded.
	glyphs.Material = second;
	float penX = 0, penY = 0;
	// The pen starts at 0, 0 and the size is 32, so the glyph should cover only the pixels 0 to 31
	// in x and y.
	glyphs.DrawGlyph(NHashedString("a"), 32, penX, penY, 1, 1, NColor8(255, 255, 255, 255), NColor8(255, 255, 255, 255),
	                 false, 0, 0, 1);
	NRenderGroup* group = hudtest::Renderer()->CreateRenderGroup(NHashedString("__HUDTestGlyphs"));
	group->AddRenderable(&glyphs);
	// Cleared to pure blue, which lets the count outside the cell compare exactly.
	const hudtest::Picture picture =
	    hudtest::DrawGroups({group}, hudtest::WindowWidth, hudtest::WindowHeight, NColor8(0, 0, 255, 255));
	// The group refers to the glyph set on this function's stack, so it is destroyed before the
	// set goes out of scope.
	hudtest::Renderer()->DestroyRenderGroup(NHashedString("__HUDTestGlyphs"));
	int green = 0, outside = 0;
	for (int y = 0; y < picture.Height; ++y)
		for (int x = 0; x < picture.Width; ++x)
		{
			const NColor8 c = picture.At(x, y);
			// Green has to beat both red and blue by more than 40, so blue background and grey or
			// white pixels do not count: 100, 200, 100 does, 0, 0, 255 does not.
			if (x < 32 && y < 32)
				green += c.g > c.r + 40 && c.g > c.b + 40;
			else
				outside += !(c.r == 0 && c.g == 0 && c.b == 255);
		}
	// The cell has 32 * 32 = 1024 pixels, so about a tenth of them being green is enough and the
	// exact shape of the picture does not matter.
	EXPECT_GT(green, 100) << "the glyph is drawn in its cell at the top left";
	EXPECT_EQ(outside, 0) << "and nowhere else";

	delete second;
	EXPECT_EQ(ShaderLoads("__Default_Glyph Shader"), 0);
	EXPECT_EQ(TextureLoads("XBOX_BUTTONS_GLYPHS"), 0);
}
