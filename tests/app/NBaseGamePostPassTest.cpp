// The base game's part in the post passes: the pre-HUD material it makes at the configured
// anti-aliasing level, handed out by the engine's post-material handler, and the brightness its
// setting gives the final pass. No GL window: the shader sets are not found, which the materials
// survive (they keep their names and draw nothing).
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/NBaseGame.h"
#include "data/NConfigFile.h"
#include "data/NDefFileNode.h"
#include "presentation/NDefaultPostMaterialHandlers.h"
#include "presentation/NFinalPassMaterial.h"
#include "presentation/NPreHUDPassMaterial.h"
#include "presentation/PostPassTestSupport.h"

namespace
{
const NHashedString Video("Video");
} // namespace

TEST(BaseGamePostPasses, PreHUDMaterialTakesTheConfiguredLevel)
{
	apptest::GameFixture fixture(1280, 720);
	const struct
	{
		const char* Value;
		const char* ShaderName;
	} cases[] = {
	    {"-3", "__PreHUD_Pass Shader (FXAA: None)"},
	    {"2", "__PreHUD_Pass Shader (FXAA: Medium)"},
	    {"9", "__PreHUD_Pass Shader (FXAA: Ultra)"},
	};
	NDefFileNode node;
	for (const auto& c : cases)
	{
		ASSERT_TRUE(fixture.Config->SetVariableValue(Video, NHashedString("FXAA"), c.Value));
		NMaterialInterface* made = fixture.Game->GetNewPreHUDPassMaterial();
		ASSERT_NE(made, nullptr);
		ASSERT_TRUE(made->IsA(NPreHUDPassMaterial::StaticGetClassName())) << c.Value;
		EXPECT_EQ(static_cast<NPreHUDPassMaterial*>(made)->ShaderName, NHashedString(c.ShaderName)) << c.Value;
		delete made;

		// The render path's "NPreHUDPassMaterial" node gets the game's material.
		NPostMaterial* handled =
		    NDefaultPostMaterialHandlers::DefaultHandler(NHashedString("NPreHUDPassMaterial"), node);
		ASSERT_NE(handled, nullptr) << c.Value;
		ASSERT_TRUE(handled->IsA(NPreHUDPassMaterial::StaticGetClassName()));
		EXPECT_EQ(static_cast<NPreHUDPassMaterial*>(handled)->ShaderName, NHashedString(c.ShaderName)) << c.Value;
		delete handled;
	}
}

TEST(BaseGamePostPasses, BrightnessSettingReachesTheFinalPass)
{
	apptest::GameFixture fixture(1280, 720);
	NFinalPassMaterial material(EEnforcement_None);
	const struct
	{
		const char* Value;
		float Factor;
	} cases[] = {{"0", 1.0f}, {"1", 0.5f}, {"-1", 2.0f}};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(fixture.Config->SetVariableValue(Video, NHashedString("Brightness"), c.Value));
		posttest::NRecordingMapping brightness("Brightness");
		EXPECT_TRUE(material.SetParam(&brightness, gNullStr, &material));
		EXPECT_FLOAT_EQ(brightness.Float, c.Factor) << "Video.Brightness " << c.Value;
	}
}
