// The base game's adjustments of the engine's render path: the final viewport fitted into the output,
// the background colour on the final clear and the high-performance switch, on the real renderer with
// "RenderPath_Engine.ndd" from the built "Engine.npk" applied (a hidden 1280 x 720 window under Xvfb).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EnginePathRig.h"
#include "presentation/NFinalPassMaterial.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

using pipelinetest::NEnginePathRig;

namespace
{

const NHashedString Video("Video");

NHashedString H(const char* text)
{
	return NHashedString(text);
}

// Null when the texture manager has no texture of that name, otherwise whatever that texture holds
// as its Target; tests that compare targets assert on the result first.
NRenderTarget* TargetOf(const char* textureName)
{
	NTexture* texture = NTexMgr::GetInstance()->get(H(textureName));
	return texture != nullptr ? texture->Target : nullptr;
}

// Each test builds its own rig but starts without a render path: one that needs the engine's
// passes calls ApplyEnginePath itself. The renderer is borrowed, so only the rig is released
// between tests.
class BaseGamePipeline : public testing::Test
{
protected:
	void SetUp() override
	{
		// FAIL returns from SetUp; googletest then skips the test body but still runs TearDown,
		// where resetting the empty Rig does nothing.
		if (pipelinetest::Renderer() == nullptr)
			FAIL() << "no GL renderer: " << pipelinetest::GLFailure();
		Rig = std::make_unique<NEnginePathRig>();
		Renderer = pipelinetest::Renderer();
	}
	void TearDown() override { Rig.reset(); }

	NRenderPass_SetViewport* FinalViewport() const
	{
		return Renderer->GetRenderPass<NRenderPass_SetViewport>(H("__Vorn_Final_Pass_Viewport"));
	}
	// Writes straight into the variable, so no callback runs and no value is corrected: a Tate of
	// 6 is still 6 when SetViewports reads it. SetVariableValue is the way that does run the
	// callback.
	void SetFloat(const char* name, float value) { Rig->Config()->Access(Video, H(name))->Value.Float = value; }
	void SetInt(const char* name, int value) { Rig->Config()->Access(Video, H(name))->Value.Int = value; }

	std::unique_ptr<NEnginePathRig> Rig;
	NRenderer* Renderer = nullptr;
};

// The four numbers are fractions of the output, not pixels. Near and Far are left out because they
// belong to the render path; a test that cares checks them itself.
void ExpectViewport(const NRenderViewport& v, float x, float y, float w, float h, const char* what)
{
	EXPECT_FLOAT_EQ(v.X, x) << what;
	EXPECT_FLOAT_EQ(v.Y, y) << what;
	EXPECT_FLOAT_EQ(v.Width, w) << what;
	EXPECT_FLOAT_EQ(v.Height, h) << what;
}

} // namespace

// The picture's ratio is divided by the output's. Below 1 the quotient is the width: 4:3 on
// 1920x1080 gives 1.3333 / 1.7778 = 0.75, and the rest is halved into X = 0.125. Above 1 its
// inverse is the height: 16:9 on 1280x1024 gives 1.25 / 1.7778 = 0.703125, with Y = 0.1484375.
TEST_F(BaseGamePipeline, FinalViewportKeepsThePicturesAspectInsideTheOutput)
{
	Rig->ApplyEnginePath();
	NRenderPass_SetViewport* pass = FinalViewport();
	ASSERT_NE(pass, nullptr);
	struct Case
	{
		const char* Name;
		int OutW, OutH;
		float RenderAspect, Fixed;
		int Tate;
		float X, Y, W, H;
	};
	const float r43 = 4.0f / 3.0f, r169 = 16.0f / 9.0f;
	// The ratio is the fixed one if positive, else the render's, and is then inverted for an odd
	// Tate. The last two rows tell bounding from plain parity: 6 is even but counts as 3, so 0.75
	// turns into 4:3; -1 is odd but counts as 0, so 4:3 stays. Parity alone would give a width of
	// 0.421875 in both.
	const Case cases[] = {
	    {"4:3 render on 1920x1080: bars at the sides", 1920, 1080, r43, 0, 0, 0.125f, 0, 0.75f, 1},
	    {"16:9 fixed on 1280x1024: bars above and below", 1280, 1024, 1.25f, r169, 0, 0, 0.1484375f, 1, 0.703125f},
	    {"16:9 render on 1280x1024", 1280, 1024, r169, 0, 0, 0, 0.1484375f, 1, 0.703125f},
	    {"equal ratios: the side branch, without bars", 1920, 1080, r169, 0, 0, 0, 0, 1, 1},
	    {"the fixed ratio wins over the render's", 1920, 1080, r169, r43, 0, 0.125f, 0, 0.75f, 1},
	    {"a negative fixed ratio gives way to the render's", 1920, 1080, r43, -2, 0, 0.125f, 0, 0.75f, 1},
	    {"odd Tate inverts the ratio", 1920, 1080, r169, 0.75f, 3, 0.125f, 0, 0.75f, 1},
	    {"even Tate keeps it", 1920, 1080, r169, r43, 2, 0.125f, 0, 0.75f, 1},
	    // A preset loads the value without its callback: every reader bounds it to 0..3 alike.
	    {"Tate 6 past the range counts as 3", 1920, 1080, r169, 0.75f, 6, 0.125f, 0, 0.75f, 1},
	    {"Tate -1 counts as 0", 1920, 1080, r169, r43, -1, 0.125f, 0, 0.75f, 1},
	};
	for (const Case& c : cases)
	{
		Rig->Game()->WindowWidth = c.OutW;
		Rig->Game()->WindowHeight = c.OutH;
		Rig->Game()->RenderAspect = c.RenderAspect;
		SetFloat("FixedAspectRatio", c.Fixed);
		SetInt("Tate", c.Tate);
		// Values unlike a full 0 to 1 range, so that a SetViewports that replaced the whole
		// viewport instead of its rectangle would show.
		pass->Viewport.Near = 0.25f;
		pass->Viewport.Far = 0.75f;
		Rig->Game()->SetViewports();
		ExpectViewport(pass->Viewport, c.X, c.Y, c.W, c.H, c.Name);
		EXPECT_EQ(pass->Viewport.Near, 0.25f) << c.Name << ": the depth range is the render path's";
		EXPECT_EQ(pass->Viewport.Far, 0.75f) << c.Name;
	}
}

// A new resolution fits the viewport again: a rotated 1920 x 1080 window renders 1080 x 1920, whose
// inverted aspect fills the window; a fixed 4:3 on the 1280 x 720 window leaves bars at the sides.
TEST_F(BaseGamePipeline, NewResolutionFitsTheViewportAgain)
{
	Rig->ApplyEnginePath();
	NRenderPass_SetViewport* pass = FinalViewport();
	ASSERT_NE(pass, nullptr);
	ExpectViewport(pass->Viewport, 0, 0, 1, 1, "16:9 render on the 16:9 window");

	// Spoils the rectangle, since the expected result equals the one before: without this a
	// missing refit would go unnoticed.
	pass->Viewport.X = pass->Viewport.Y = 0.3f;
	pass->Viewport.Width = pass->Viewport.Height = 0.4f;
	Rig->Game()->SetDesktopSize(2560, 1440);
	Rig->Config()->Access(Video, H("WidthWindowed"))->Value.Int = 1920;
	Rig->Config()->Access(Video, H("HeightWindowed"))->Value.Int = 1080;
	Rig->SetScreen(0.0f, 1);
	// The render's 1080 / 1920 = 0.5625 is inverted by the odd Tate to 1.7778, the window's own
	// ratio, hence no bars.
	ASSERT_EQ(Rig->Game()->RenderWidth, 1080);
	ASSERT_EQ(Rig->Game()->RenderHeight, 1920);
	ExpectViewport(pass->Viewport, 0, 0, 1, 1, "Tate 1 on 1920x1080");
	// Loaded without its callback, 5 is bounded to 3: the render size turns as the viewport's ratio does.
	Rig->SetScreen(0.0f, 5);
	EXPECT_EQ(Rig->Game()->RenderWidth, 1080) << "Tate 5 counts as 3";
	EXPECT_EQ(Rig->Game()->RenderHeight, 1920);
	ExpectViewport(pass->Viewport, 0, 0, 1, 1, "Tate 5 on 1920x1080");

	Rig->Game()->SetDesktopSize(1920, 1080);
	Rig->Config()->Access(Video, H("WidthWindowed"))->Value.Int = 1280;
	Rig->Config()->Access(Video, H("HeightWindowed"))->Value.Int = 720;
	Rig->SetScreen(4.0f / 3.0f, 0);
	ExpectViewport(pass->Viewport, 0.125f, 0, 0.75f, 1, "fixed 4:3 on 1280x720");
	// 720 * 4 / 3 = 960, the same share of the 1280 wide window as the viewport's 0.75.
	EXPECT_EQ(TargetOf("__Vorn_Final_Pass_Texture")->Width, 960) << "and the targets heard of the 960 x 720 render";
}

TEST_F(BaseGamePipeline, OutputWithoutAreaLeavesTheViewport)
{
	Rig->ApplyEnginePath();
	NRenderPass_SetViewport* pass = FinalViewport();
	ASSERT_NE(pass, nullptr);
	// Both sides zero, each side zero alone, and a negative width: a ratio taken from these would
	// be NaN, zero, infinite or negative, so the fit has to stop before it writes anything.
	const int outputs[][2] = {{0, 0}, {0, 720}, {1280, 0}, {-1280, 720}};
	for (const auto& output : outputs)
	{
		pass->Viewport.X = 0.1f;
		pass->Viewport.Y = 0.2f;
		pass->Viewport.Width = 0.7f;
		pass->Viewport.Height = 0.6f;
		Rig->Game()->WindowWidth = output[0];
		Rig->Game()->WindowHeight = output[1];
		Rig->Game()->SetViewports();
		ExpectViewport(pass->Viewport, 0.1f, 0.2f, 0.7f, 0.6f, "an output without area");
	}

	// The same through a new resolution from a configured 0 x 0 window.
	Rig->Config()->Access(Video, H("WidthWindowed"))->Value.Int = 0;
	Rig->Config()->Access(Video, H("HeightWindowed"))->Value.Int = 0;
	// The configured size only takes effect here. The rectangle expected below is the one the last
	// round of the loop left behind.
	Rig->SetScreen(0.0f, 0);
	ASSERT_EQ(Rig->Game()->WindowWidth, 0);
	ExpectViewport(pass->Viewport, 0.1f, 0.2f, 0.7f, 0.6f, "a 0 x 0 window");
	EXPECT_FALSE(std::isnan(pass->Viewport.X) || std::isnan(pass->Viewport.Y));
}

// A render path of the game's own, without the engine's passes: the three operations leave it alone
// and make nothing.
TEST_F(BaseGamePipeline, RenderPathWithoutTheNamedPassesKeepsItsSettings)
{
	NRenderPass_SetViewport* other = Renderer->CreateRenderPass<NRenderPass_SetViewport>(H("GameViewport"));
	other->Viewport.X = 0.2f;
	// A pass of another kind under the viewport's name is not the viewport.
	NRenderPass_Clear* impostor = Renderer->CreateRenderPass<NRenderPass_Clear>(H("__Vorn_Final_Pass_Viewport"));
	// This pass catches two mistakes. A viewport written through its name without a check of its
	// kind could overwrite the colour, and a background colour applied to clear passes by kind
	// instead of by name would turn it into 255, 255, 255, 255.
	impostor->Color = NColor8(1, 2, 3, 4);
	NRenderPass_SetTarget* setter = Renderer->CreateRenderPass<NRenderPass_SetTarget>(H("__Vorn_PreHUD_RT_Setter"));
	NRenderTarget own(EEnforcement_None, H("GameOwnTarget"), 16, 16, NTF_ARGB8, false, false);
	setter->Target = &own;

	Rig->Game()->WindowWidth = 1920;
	Rig->Game()->WindowHeight = 1080;
	Rig->Game()->RenderAspect = 4.0f / 3.0f;
	Rig->Game()->SetViewports();
	ASSERT_TRUE(Rig->Config()->SetVariableValue(Video, H("BackgroundColor"), "1,1,1,1"));
	ASSERT_TRUE(Rig->Config()->SetVariableValue(gNullStr, H("HighPerfMode"), "1"));

	// Only X was marked; 0, 1, 1 are what a new viewport starts with. A fit by kind instead of by
	// name would have given 0.125 and 0.75 for this 4:3 render on 1920x1080.
	ExpectViewport(other->Viewport, 0.2f, 0, 1, 1, "a viewport of another name");
	EXPECT_EQ(impostor->Color, NColor8(1, 2, 3, 4));
	// FindRenderPass only looks a name up, so null here shows that the operations above did not
	// create the passes they failed to find.
	EXPECT_EQ(Renderer->FindRenderPass(H("__Vorn_Final_Pass_Clear")), nullptr);
	EXPECT_EQ(Renderer->FindRenderPass(H("__Vorn_PreHUD_Pass")), nullptr);
	EXPECT_EQ(setter->Target, nullptr) << "without the pipeline's textures the setter draws to the back buffer";
	// The local target ends with this scope while the pass stays with the renderer, so the pointer
	// is cleared even if the check above failed.
	setter->Target = nullptr;
}

// With the mode on, the pre-HUD pass is hidden, the scene is drawn straight into the final texture
// and the final quad uses its fast technique; with it off, all three go back. The pointers are
// fetched once, before any switch, so the comparisons also show that the same objects are
// restored.
TEST_F(BaseGamePipeline, HighPerfModeOnThenOffRestoresThePreHUDPass)
{
	Rig->ApplyEnginePath();
	NRenderPassInterface* preHUD = Renderer->FindRenderPass(H("__Vorn_PreHUD_Pass"));
	NRenderPass_SetTarget* setter = Renderer->GetRenderPass<NRenderPass_SetTarget>(H("__Vorn_PreHUD_RT_Setter"));
	NRenderPass_SetTarget* actual = Renderer->GetRenderPass<NRenderPass_SetTarget>(H("__Vorn_Actual_RT_Setter"));
	NRenderTarget* preHUDTarget = TargetOf("__Vorn_PreHUD_Pass_Texture");
	NRenderTarget* finalTarget = TargetOf("__Vorn_Final_Pass_Texture");
	ASSERT_NE(preHUD, nullptr);
	ASSERT_NE(setter, nullptr);
	ASSERT_NE(actual, nullptr);
	ASSERT_NE(preHUDTarget, nullptr);
	ASSERT_NE(finalTarget, nullptr);
	NRenderableInterface* quad = Renderer->ExpectSingleItemInGroup(H("__Vorn_Final_Group"));
	ASSERT_NE(quad, nullptr);
	// The cast below is unchecked, so the material's kind has to be established first.
	ASSERT_TRUE(quad->GetMaterial()->IsA(NFinalPassMaterial::StaticGetClassName()));
	NFinalPassMaterial* final = static_cast<NFinalPassMaterial*>(quad->GetMaterial());
	ASSERT_NE(final->FinalShader, nullptr);
	NTechnique* full = final->FinalShader->GetTechnique(H("FinalPassTechnique"));
	NTechnique* fast = final->FinalShader->GetTechnique(H("FinalPassTechnique_Fast"));
	ASSERT_NE(full, nullptr);
	ASSERT_NE(fast, nullptr);

	struct Step
	{
		const char* Value;
		bool bVisible;
		NRenderTarget* SceneTarget;
		NTechnique* Technique;
	};
	const Step steps[] = {
	    {"1", false, finalTarget, fast},
	    {"0", true, preHUDTarget, full},
	};
	EXPECT_TRUE(preHUD->bVisible);
	EXPECT_EQ(setter->Target, preHUDTarget);
	EXPECT_EQ(final->DefaultTechnique, full);
	for (const Step& s : steps)
	{
		// A wrong target set beforehand, so that the null expected below must have been written by
		// the switch and not left from the render path.
		actual->Target = preHUDTarget;
		ASSERT_TRUE(Rig->Config()->SetVariableValue(gNullStr, H("HighPerfMode"), s.Value));
		// The first run checks what the change of the setting did, the second that a repeated
		// OnRenderPipelineChanged leaves the same state, so the call need not be paired with a
		// change of mode.
		for (int run = 0; run < 2; ++run)
		{
			EXPECT_EQ(preHUD->bVisible, s.bVisible) << "HighPerfMode " << s.Value << ", run " << run;
			EXPECT_EQ(setter->Target, s.SceneTarget) << "HighPerfMode " << s.Value << ", run " << run;
			EXPECT_EQ(actual->Target, nullptr) << "the final pass draws to the back buffer";
			EXPECT_EQ(final->DefaultTechnique, s.Technique) << "HighPerfMode " << s.Value << ", run " << run;
			Rig->Game()->OnRenderPipelineChanged();
		}
	}
}

TEST_F(BaseGamePipeline, BackgroundColourReachesTheFinalClear)
{
	Rig->ApplyEnginePath();
	NRenderPass_Clear* clear = Renderer->GetRenderPass<NRenderPass_Clear>(H("__Vorn_Final_Pass_Clear"));
	ASSERT_NE(clear, nullptr);
	EXPECT_EQ(clear->Color, NColor8(0, 0, 0, 255)) << "the render path read the default (0, 0, 0, 1)";
	// Each channel is bounded to 0..1, multiplied by 255 and cut off, not rounded: 0.5 gives 127.5
	// and so 127, 0.999 gives 254.745 and so 254. NaN counts as 0, and the infinities go to the
	// nearer end.
	const struct
	{
		const char* Value;
		NColor8 Colour;
		bool bClearColor;
	} cases[] = {
	    {"0.2,0.4,0.6,0.8", NColor8(51, 102, 153, 204), true},
	    {"0.5,0.25,0.999,1", NColor8(127, 63, 254, 255), true},
	    {"1.5,-0.25,2,0", NColor8(255, 0, 255, 0), false},
	    {"nan,inf,-inf,1", NColor8(0, 255, 0, 255), true},
	};
	for (const auto& c : cases)
	{
		// The row with false shows both that the colour is written while clearing is off and that
		// writing it does not turn clearing on.
		clear->bClearColor = c.bClearColor;
		ASSERT_TRUE(Rig->Config()->SetVariableValue(Video, H("BackgroundColor"), c.Value));
		EXPECT_EQ(clear->Color, c.Colour) << c.Value;
		EXPECT_EQ(clear->bClearColor, c.bClearColor) << c.Value << ": the flag is the render path's";
	}
}
