// The glass's look-up on the real renderer: drawn again exactly when something it is drawn from
// changes (a setting it uses, the camera, the render size), and a picture after a change the same as a
// fresh start's with the changed settings; the recorder it tells changes by.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "PictureChainRig.h"
#include "PostPassTestSupport.h"
#include "app/TavrinGame.h"
#include "core/NMat4.h"
#include "core/NVector.h"
#include "crt/ScreenLookup.h"
#include "crt/ShaderParamRecord.h"
#include "data/NConfigFile.h"
#include "render/NCamera.h"

namespace
{

using chaintest::Picture;
using chaintest::PictureChainRig;

void SetFloat(const char* section, const char* key, float value)
{
	NConfigFile::GetInstance()->Access(NHashedString(section), NHashedString(key))->Value.Float = value;
}

// Each rig has a registry of its own: the settings a test changes go with it.
class ScreenLookup : public ::testing::Test
{
protected:
	void SetUp() override { REQUIRE_CHAIN_PACKS(); }
};

} // namespace

TEST_F(ScreenLookup, IsDrawnAgainOnlyWhenWhatItIsDrawnFromChanges)
{
	PictureChainRig rig(true);
	rig.SetCard(chaintest::MixedCard());
	TavrinGame* game = rig.Game();
	ScreenLookupMesh* lookup = game->assets.screenLookupMesh;
	ASSERT_NE(lookup, nullptr);
	NCamera* camera = game->GetCamera();
	ASSERT_NE(camera, nullptr);
	rig.Frame();
	ASSERT_EQ(lookup->DrawCount, 1u) << "the first frame draws the look-up";
	rig.Frame();
	rig.Frame();
	EXPECT_EQ(lookup->DrawCount, 1u) << "frames with nothing changed (the composite frames alternating) draw nothing";

	// Each change, then two frames: the first draws the look-up again when it should, the second never.
	const struct
	{
		const char* Name;
		std::function<void()> Change;
		bool Draws;
	} cases[] = {
	    {"the barrel", [] { SetFloat("CRT", "Barrel", -0.2f); }, true},
	    {"the overscan", [] { SetFloat("CRT", "Overscan", 1.1f); }, true},
	    {"the pixel aspect", [] { SetFloat("CRT", "PixelAspectRatioCRT", 1.0f); }, true},
	    {"the specular light", [] { SetFloat("Lighting", "SpecularLight", 1.5f); }, true},
	    {"the specular power", [] { SetFloat("Lighting", "SpecularPower", 20.0f); }, true},
	    {"the light's place", [] { SetFloat("Lighting", "LightPosX", -3.0f); }, true},
	    {"the same value written again", [] { SetFloat("Lighting", "LightPosX", -3.0f); }, false},
	    {"the field of view (the camera's place)",
	     []
	     {
		     SetFloat("CRT", "NormalFOV", 30.0f);
		     TavrinGame::ConfigCallback_CRTFOV();
	     },
	     true},
	    {"the camera's roll", [camera] { camera->adjustRoll(0.01f); }, true},
	    {"the saturation (the glass's own)", [] { SetFloat("CRT", "Sat", 2.0f); }, false},
	    {"the scanlines' opacity (the glass's own)", [] { SetFloat("CRT", "ScanOpacity", 0.5f); }, false},
	    {"the darkening and the glow (the glass's own)",
	     []
	     {
		     SetFloat("CRT", "Dim", 1.5f);
		     SetFloat("CRT", "Refl", 1.0f);
	     },
	     false},
	    {"the plain picture and back",
	     [&rig]
	     {
		     rig.SetCRT(false);
		     rig.Frame();
		     rig.SetCRT(true);
	     },
	     false},
	    {"a larger render size", [&rig] { rig.SetRenderSize(1920, 1080); }, true},
	    {"the window's size again", [&rig] { rig.SetRenderSize(scenetest::WindowWidth, scenetest::WindowHeight); },
	     true},
	};
	for (const auto& c : cases)
	{
		const uint32_t before = lookup->DrawCount;
		c.Change();
		rig.Frame();
		EXPECT_EQ(lookup->DrawCount, before + (c.Draws ? 1u : 0u))
		    << c.Name << (c.Draws ? ": the look-up is drawn again" : ": the look-up is not drawn again");
		rig.Frame();
		EXPECT_EQ(lookup->DrawCount, before + (c.Draws ? 1u : 0u)) << c.Name << ": drawn once, then kept";
	}
}

TEST_F(ScreenLookup, APictureAfterAChangeIsAFreshStartsPicture)
{
	// The changes, a frame apart: settings the look-up is drawn from, the camera's field of view (as the
	// setting's change sets it), then a roll of the camera, which moves the glass on the screen and
	// nothing else.
	const auto settings = []
	{
		SetFloat("CRT", "Barrel", 0.1f);
		SetFloat("Lighting", "SpecularLight", 2.0f);
		SetFloat("Lighting", "LightPosX", -4.0f);
		SetFloat("CRT", "NormalFOV", 34.0f);
		TavrinGame::ConfigCallback_CRTFOV();
	};
	const auto roll = [](TavrinGame* game) { game->GetCamera()->adjustRoll(0.02f); };
	// As many frames each: the composite frames alternate and keep a trail of the last one.
	Picture before, after;
	{
		PictureChainRig rig(true);
		ASSERT_NE(rig.Game()->GetCamera(), nullptr);
		rig.SetCard(chaintest::MixedCard());
		rig.Frame();
		rig.Frame();
		before = PictureChainRig::Read("__Vorn_PreHUD_Pass_Texture");
		settings();
		rig.Frame();
		roll(rig.Game());
		rig.Frame();
		rig.Frame();
		after = PictureChainRig::Read("__Vorn_PreHUD_Pass_Texture");
	}
	Picture fresh;
	{
		PictureChainRig rig(true);
		rig.SetCard(chaintest::MixedCard());
		settings();
		roll(rig.Game());
		for (int i = 0; i < 5; ++i)
			rig.Frame();
		fresh = PictureChainRig::Read("__Vorn_PreHUD_Pass_Texture");
	}
	ASSERT_EQ(after.Width, fresh.Width);
	ASSERT_EQ(after.Height, fresh.Height);
	ASSERT_EQ(before.Pixels.size(), after.Pixels.size());
	size_t differing = 0, changedPixels = 0;
	for (size_t i = 0; i < after.Pixels.size(); ++i)
	{
		const NColor8 a = after.Pixels[i], f = fresh.Pixels[i], b = before.Pixels[i];
		differing += a.r != f.r || a.g != f.g || a.b != f.b ? 1 : 0;
		changedPixels += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
	}
	EXPECT_GT(changedPixels, after.Pixels.size() / 4) << "the changes move the glass and its light";
	EXPECT_EQ(differing, 0u) << "the picture after the changes is a fresh start's, pixel for pixel";
}

TEST_F(ScreenLookup, TheRecorderPassesValuesOnAndKeepsThemBitForBit)
{
	posttest::NRecordingMapping target("Tuning_Barrel");
	ShaderParamRecord record;
	ShaderParamRecorder recorder;
	recorder.Begin(&target, &record);
	EXPECT_EQ(recorder.Name, NHashedString("Tuning_Barrel")) << "it answers to the target's name";
	recorder.SetFloatValue(-0.07f);
	EXPECT_EQ(target.Kind, "float");
	EXPECT_EQ(target.Float, -0.07f) << "the value reaches the target unchanged";
	const ShaderParamRecord first = record;
	recorder.SetFloatValue(-0.07f);
	EXPECT_EQ(record, first) << "the same value again";

	const float nan = std::numeric_limits<float>::quiet_NaN();
	const struct
	{
		const char* Name;
		std::function<void()> Set;
		bool Same;
	} cases[] = {
	    {"another float", [&] { recorder.SetFloatValue(-0.0700001f); }, false},
	    {"minus zero for zero", [&] { recorder.SetFloatValue(-0.0f); }, false},
	    {"a vector", [&] { recorder.SetVectorValue(NVec4(-0.07f, 0.0f, 0.0f, 0.0f)); }, false},
	    {"a texture", [&] { recorder.SetStringValue(NHashedString("Scanlines")); }, false},
	};
	for (const auto& c : cases)
	{
		recorder.SetFloatValue(-0.07f);
		c.Set();
		EXPECT_EQ(record == first, c.Same) << c.Name;
	}

	// A NaN equals itself, so a setting gone bad does not draw the look-up every frame.
	recorder.SetFloatValue(nan);
	const ShaderParamRecord bad = record;
	recorder.SetFloatValue(nan);
	EXPECT_EQ(record, bad) << "NaN again";

	// Values are kept by name: a second parameter joins the record, the first keeps its value.
	posttest::NRecordingMapping matrix("wvpMat");
	recorder.Begin(&matrix, &record);
	recorder.SetMatrixValue(CreateScaleMatrix(2.0f));
	EXPECT_EQ(matrix.Kind, "matrix");
	EXPECT_EQ(record.Values.size(), 2u) << "two names";
	EXPECT_NE(record, bad) << "a new name";
}
