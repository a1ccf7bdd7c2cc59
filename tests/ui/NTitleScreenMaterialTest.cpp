// The title and calibration pictures' materials: their placement at several screen shapes, the fade
// colours, the picture ratio without a picture, their loads and unloads by name, and a calibration
// picture drawn from the built "Engine.npk".
#include <gtest/gtest.h>

#include "HUDTestSupport.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NIndBuf.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "render/NVertBuf.h"
#include "ui/NDefaultTitleScreenMaterial.h"
#include "ui/NMenuMgr.h"

using hudtest::RecordingMapping;

namespace
{

// The tests' view with the picture files it answers.
class PictureView : public hudtest::TestView
{
public:
	// Both answers come from fields, so a test can name a file that does not exist before it
	// constructs a material.
	const char* GetDefaultTitleScreenTextureFilename() override { return TitleFile; }
	const char* GetDefaultCalibrationTextureFilename() override { return CalibrationFile; }
	const char* TitleFile = "default_title.dds";
	const char* CalibrationFile = "default_calibration.dds";
};

// Reads the count straight from the manager's table without taking a reference. A missing entry
// gives 0, so a shader that was released and one that was never loaded look the same.
int ShaderLoads(const char* name)
{
	const NShaderMgr::NRefCtdShader* entry = NShaderMgr::GetInstance()->Shaders(NHashedString(name));
	return entry != nullptr ? entry->RefCount : 0;
}

// The same reading for textures, so a test can follow the count down to 0 after the last delete.
int TextureLoads(const char* name)
{
	const NTexMgr::NRefCtdTexture* entry = NTexMgr::GetInstance()->Textures(NHashedString(name));
	return entry != nullptr ? entry->RefCount : 0;
}

// Expects a matrix that only scales and moves: the scale sits at 0, 5 and 10, the translation at
// 12 to 14. The zeros at 1 and 4 rule out a rotation in the screen plane. The tolerance absorbs
// rounding in products such as 1.125 * 0.9 * 0.5.
void ExpectPlacement(const NMat4& m, NVec3 scale, NVec3 move)
{
	EXPECT_NEAR(m.m[0], scale.x, 1e-5f);
	EXPECT_NEAR(m.m[5], scale.y, 1e-5f);
	EXPECT_NEAR(m.m[10], scale.z, 1e-5f);
	EXPECT_NEAR(m.m[12], move.x, 1e-5f);
	EXPECT_NEAR(m.m[13], move.y, 1e-5f);
	EXPECT_NEAR(m.m[14], move.z, 1e-5f);
	EXPECT_FLOAT_EQ(m.m[1], 0.0f);
	EXPECT_FLOAT_EQ(m.m[4], 0.0f);
	EXPECT_FLOAT_EQ(m.m[15], 1.0f);
}

class TitleMaterialTest : public testing::Test
{
protected:
	void SetUp() override { REQUIRE_HUD_GL(); }
	// Tests write SlideOffset and Color into the menu manager, and a new instance keeps those
	// values from reaching the next test.
	void TearDown() override { NMenuMgr::DestroyInstance(); }

	// Its Width and Height give the screen shape the materials place their pictures for, so tests
	// set them before asking for a matrix.
	PictureView View;
};

} // namespace

TEST(TitlePicturePlacement, KeepsThePicturesAspectAtEveryScreenShape)
{
	// Ratio is the picture's width over its height and Aspect the same for the screen. Scaled and
	// Moved are the expected diagonal and translation of the matrix.
	struct Case
	{
		const char* What;
		float Ratio, Aspect, Scale, Offset, Slide;
		bool bLimit;
		NVec3 Scaled, Moved;
	};
	// The width is Ratio / Aspect * Scale before any shrinking: on 4:3 that is 2 / 1.3333 * 0.4 =
	// 0.6. On 5:4 it is 1.6 * 0.9375 * 0.4, again 0.6, while the height drops to 0.375. The depth
	// scale stays at Scale in every row, even where the picture shrinks. A slide of 0.2 becomes
	// 0.15 on 16:9, but 0.3 stays 0.3 on 4:3 and 5:4.
	const Case cases[] = {
	    // 512 x 256 title on 1920 x 1080: r = 1.125, w = 1.111 shrinks it.
	    {"title 16:9", 2.0f, 1920.0f / 1080.0f, 0.5f, 0.35f, 0.2f, true, NVec3(0.50625f, 0.45f, 0.5f),
	     NVec3(0.2f * 0.75f, 0.35f, 0.0f)},
	    // The same picture as calibration picture on 4:3: no width limit.
	    {"calibration 4:3", 2.0f, 4.0f / 3.0f, 0.4f, 0.35f, 0.3f, false, NVec3(0.6f, 0.4f, 0.4f),
	     NVec3(0.3f, 0.35f, 0.0f)},
	    // 5:4: the picture and the offset shrink by 0.9375, the slide does not.
	    {"calibration 5:4", 2.0f, 1.25f, 0.4f, 0.35f, 0.3f, false, NVec3(1.6f * 0.9375f * 0.4f, 0.9375f * 0.4f, 0.4f),
	     NVec3(0.3f, 0.35f * 0.9375f, 0.0f)},
	    // A narrow title within 0.9 of the frame height is not shrunk.
	    {"narrow title", 1.0f, 4.0f / 3.0f, 0.5f, 0.35f, 0.0f, true, NVec3(0.75f * 0.5f, 0.5f, 0.5f),
	     NVec3(0.0f, 0.35f, 0.0f)},
	    // No picture: ratio 0 gives a picture of no width, never a division by zero.
	    {"no picture", 0.0f, 16.0f / 9.0f, 0.5f, 0.35f, 0.0f, true, NVec3(0.0f, 0.5f, 0.5f), NVec3(0.0f, 0.35f, 0.0f)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.What);
		ExpectPlacement(GetTitlePicturePlacement(c.Ratio, c.Aspect, c.Scale, c.Offset, c.Slide, c.bLimit), c.Scaled,
		                c.Moved);
	}
}

TEST(TitlePicturePlacement, FadeColourTurnsOpaqueBeforeItBrightens)
{
	const struct
	{
		// The rows fit an alpha of 1.618034 * MenuAlpha capped at 1, and a brightness of 1.618034
		// * MenuAlpha - 0.618034 floored at 0. For 0.5 that gives 0.809017 and 0.190983. The
		// picture therefore stays black up to about 0.382, is opaque from about 0.618 and reaches
		// full brightness only at 1.
		float MenuAlpha, Alpha, Brightness;
	} cases[] = {{0.5f, 0.809017f, 0.190983f},
	             {0.3f, 0.485410f, 0.0f},
	             {0.0f, 0.0f, 0.0f},
	             {1.0f, 1.0f, 1.0f},
	             {0.618034f, 1.0f, 0.381966f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.MenuAlpha);
		const NVec4 colour = NDefaultTitleScreenMaterial::GetFadeColor(c.MenuAlpha);
		EXPECT_NEAR(colour.w, c.Alpha, 1e-5f);
		EXPECT_NEAR(colour.x, c.Brightness, 1e-5f);
		// Compared exactly, since the three channels carry one and the same brightness and the
		// fade must not tint the picture.
		EXPECT_EQ(colour.x, colour.y);
		EXPECT_EQ(colour.x, colour.z);
	}
}

TEST_F(TitleMaterialTest, RatioWithoutAPictureOrWithNoHeightIsZero)
{
	EXPECT_EQ(GetTexturePictureRatio(nullptr), 0.0f);
	// The real size does not matter: Width and Height are overwritten below, so one texture can
	// stand for several shapes.
	NTexture flat(2, 2, NTF_ARGB8, NHashedString("__Ratio Probe"), false, false, false);
	flat.Width = 512;
	flat.Height = 0;
	EXPECT_EQ(GetTexturePictureRatio(&flat), 0.0f);
	// A negative height must give 0 as well, and not a negative ratio that would mirror the
	// picture.
	flat.Height = -1;
	EXPECT_EQ(GetTexturePictureRatio(&flat), 0.0f);
	flat.Height = 256;
	EXPECT_EQ(GetTexturePictureRatio(&flat), 2.0f);
}

TEST_F(TitleMaterialTest, AnswersItsParametersFromTheGameAndMenus)
{
	// 16:9, the shape of the first row in the placement table, so the same scale of 0.50625 by
	// 0.45 is expected below.
	View.Width = 1920;
	View.Height = 1080;
	NDefaultTitleScreenMaterial title(EEnforcement_None);
	ASSERT_NE(title.TitleTexture, nullptr);
	EXPECT_EQ(title.TitleTexture->Width, 512);
	EXPECT_EQ(title.TitleTexture->Height, 256);
	EXPECT_TRUE(title.IsA(NHashedString("NDefaultTitleScreenMaterial")));
	EXPECT_TRUE(title.IsA(NHashedString("NMaterial")));
	EXPECT_NE(title.GetTechniqueForPass(gNullStr), nullptr);

	// On 16:9 the title moves by 0.75 of the slide, so 0.4 shows up as 0.3 in the matrix.
	NMenuMgr::GetInstance()->SlideOffset = 0.4f;
	// Only the alpha matters for the fade: 128 / 255 is about 0.502, which times 1.618034 gives an
	// opacity of about 0.812.
	NMenuMgr::GetInstance()->Color = NColor8(255, 255, 255, 128);
	RecordingMapping wvp("wvpMat"), opacity("OpacityColor"), tex("TitleTex"), other("Other");
	EXPECT_TRUE(title.SetParam(&wvp, gNullStr, nullptr));
	ExpectPlacement(wvp.MatrixValue, NVec3(0.50625f, 0.45f, 0.5f), NVec3(0.3f, 0.35f, 0.0f));
	EXPECT_TRUE(title.SetParam(&opacity, gNullStr, nullptr));
	EXPECT_NEAR(opacity.VectorValue.w, 128.0f / 255.0f * 1.618034f, 1e-5f);
	EXPECT_TRUE(title.SetParam(&tex, gNullStr, nullptr));
	// The shader parameter receives the texture's name, not a pointer to it.
	EXPECT_EQ(tex.StringValue, NHashedString("__Default_Title Texture"));
	// A parameter the material does not know is answered with false, so the caller can tell that
	// it was not set.
	EXPECT_FALSE(title.SetParam(&other, gNullStr, nullptr));

	// Without its picture the title collapses to no width instead of dividing by zero.
	NTexture* picture = title.TitleTexture;
	// Only the field is cleared; the local keeps the picture so that it can be put back below.
	title.TitleTexture = nullptr;
	EXPECT_EQ(title.GetImageRatio(), 0.0f);
	EXPECT_TRUE(title.SetParam(&wvp, gNullStr, nullptr));
	EXPECT_EQ(wvp.MatrixValue.m[0], 0.0f);
	title.TitleTexture = picture;
}

TEST_F(TitleMaterialTest, CalibrationAnswersTheMenuColourAndItsRatio)
{
	// 4:3, where a picture of ratio 2 is 1.5 * 0.4 = 0.6 wide and 0.4 high with nothing shrunk.
	View.Width = 1024;
	View.Height = 768;
	NDefaultCalibrationMaterial calibration(EEnforcement_None);
	// The ratio is asked through the interface, as code that knows only the base type would do.
	NCalibrationImageInterface& base = calibration;
	EXPECT_FLOAT_EQ(base.GetImageRatio(), 2.0f);
	EXPECT_TRUE(calibration.IsA(NHashedString("NCalibrationImageInterface")));
	EXPECT_TRUE(calibration.IsA(NHashedString("NMaterial")));

	// 51 / 255 is exactly 0.2, and the calibration picture passes it on unchanged. The title's
	// fade would have turned it into about 0.32 and darkened the colour.
	NMenuMgr::GetInstance()->Color = NColor8(255, 255, 255, 51);
	RecordingMapping wvp("wvpMat"), opacity("OpacityColor"), tex("CalibrationTex");
	EXPECT_TRUE(calibration.SetParam(&wvp, gNullStr, nullptr));
	// SlideOffset was not set in this test, so there is no sideways movement.
	ExpectPlacement(wvp.MatrixValue, NVec3(0.6f, 0.4f, 0.4f), NVec3(0.0f, 0.35f, 0.0f));
	EXPECT_TRUE(calibration.SetParam(&opacity, gNullStr, nullptr));
	EXPECT_NEAR(opacity.VectorValue.x, 1.0f, 1e-6f);
	EXPECT_NEAR(opacity.VectorValue.w, 0.2f, 1e-6f);
	EXPECT_TRUE(calibration.SetParam(&tex, gNullStr, nullptr));
	EXPECT_EQ(tex.StringValue, NHashedString("__Default_Calibration Texture"));

	calibration.CalibrationTexture = nullptr;
	EXPECT_EQ(base.GetImageRatio(), 0.0f);
}

TEST_F(TitleMaterialTest, MissingPictureLoadsNothingToMeasure)
{
	// Set before the materials exist, because they ask the view for the names when they load their
	// pictures.
	View.TitleFile = "no_such_title.dds";
	View.CalibrationFile = "no_such_calibration.dds";
	NDefaultTitleScreenMaterial title(EEnforcement_None);
	NDefaultCalibrationMaterial calibration(EEnforcement_None);
	EXPECT_EQ(title.GetImageRatio(), 0.0f);
	EXPECT_EQ(calibration.GetImageRatio(), 0.0f);
	RecordingMapping wvp("wvpMat");
	EXPECT_TRUE(calibration.SetParam(&wvp, gNullStr, nullptr));
	// A missing file ends like a missing picture: ratio 0, hence a width of 0 instead of a failed
	// division.
	EXPECT_EQ(wvp.MatrixValue.m[0], 0.0f);
}

TEST_F(TitleMaterialTest, TwoMaterialsShareThePictureAndTheLastReleasesIt)
{
	// On the heap, so that the test decides when each one goes and can read the counts in between.
	auto* first = new NDefaultTitleScreenMaterial(EEnforcement_None);
	auto* second = new NDefaultTitleScreenMaterial(EEnforcement_None);
	EXPECT_EQ(first->TitleTexture, second->TitleTexture);
	// Both materials load under the same names, so each manager keeps one entry that counts two
	// users. A count of 2 also shows that no earlier test left a reference behind.
	EXPECT_EQ(ShaderLoads("__Default_Title Shader"), 2);
	EXPECT_EQ(TextureLoads("__Default_Title Texture"), 2);
	delete first;
	// The first delete gives back one reference only; the second material still needs the picture.
	EXPECT_EQ(TextureLoads("__Default_Title Texture"), 1);
	delete second;
	EXPECT_EQ(ShaderLoads("__Default_Title Shader"), 0);
	EXPECT_EQ(TextureLoads("__Default_Title Texture"), 0);
	// Checks that the entry itself is gone, which a count of 0 alone would not prove.
	EXPECT_EQ(NTexMgr::GetInstance()->get(NHashedString("__Default_Title Texture")), nullptr);
}

TEST_F(TitleMaterialTest, CalibrationPictureIsDrawnWhereItsPlacementPutsIt)
{
	NMesh quad(EEnforcement_None);
	NPrimGen::CreateFullscreenQuad(quad, 0, 0, true);
	quad.Material = new NDefaultCalibrationMaterial(EEnforcement_None);
	NRenderGroup group(EEnforcement_None, NHashedString("__TitleTestGroup"));
	group.AddRenderable(&quad);
	// Cleared to red, a colour the grey picture cannot produce, so an uncovered pixel is easy to
	// tell from a covered one.
	const hudtest::Picture picture =
	    hudtest::DrawGroups({&group}, hudtest::WindowWidth, hudtest::WindowHeight, NColor8(255, 0, 0, 255));
	// The test created the material and releases it by hand. The pointers are nulled afterwards so
	// that quad holds none to freed objects when it is destroyed.
	delete quad.Material;
	quad.DeleteBuffers();
	quad.Material = nullptr;
	quad.VertBuf = nullptr;
	quad.IndBuf = nullptr;

	// On 16:9 the picture spans x in [-0.45, 0.45] and y in [-0.05, 0.75] (clip units).
	auto at = [&](float cx, float cy)
	{
		// Maps clip units from -1..1 to pixels. Y is flipped because clip space points up while
		// rows count down: (0.3, 0.5) lands at 0.65 of the width and 0.25 of the height.
		const int x = (int)((cx + 1.0f) * 0.5f * hudtest::WindowWidth);
		const int y = (int)((1.0f - cy) * 0.5f * hudtest::WindowHeight);
		return picture.At(x, y);
	};
	const NColor8 light = at(0.3f, 0.5f); // grey step 13 of the upper band
	EXPECT_NEAR(light.r, 221, 12);
	EXPECT_NEAR(light.g, 221, 12);
	EXPECT_NEAR(light.b, 221, 12);
	const NColor8 dark = at(-0.3f, 0.05f); // the dark lower band
	EXPECT_LT(dark.r, 40);
	EXPECT_LT(dark.g, 40);
	// One point beyond each edge: left, right, above 0.75 and below -0.05. A quad that ignored its
	// placement would fill the window and cover all four.
	for (const NVec2& outside : {NVec2(-0.6f, 0.5f), NVec2(0.6f, 0.5f), NVec2(0.0f, 0.85f), NVec2(0.0f, -0.2f)})
	{
		const NColor8 c = at(outside.x, outside.y);
		EXPECT_EQ(c.r, 255);
		EXPECT_EQ(c.g, 0);
	}
}
