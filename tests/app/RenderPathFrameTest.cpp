// Whole frames of the engine's render path on the real renderer: a 1280 x 720 window under Xvfb, the
// engine's handlers, "RenderPath_Engine.ndd" from the built "Engine.npk" and a base game whose render
// size the screen maths set. The back buffer is read after each frame. Also: what the build packed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EnginePathRig.h"
#include "data/NConfigFile.h"
#include "data/NPackFile.h"
#include "presentation/NPreHUDPassMaterial.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "render/NRenderTarget.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NDefaultVideoMenu.h"
#include "ui/NMenuMgr.h"
#include "support/TestSupport.h"

using pipelinetest::NEnginePathRig;
using pipelinetest::WindowHeight;
using pipelinetest::WindowWidth;

namespace
{

const NHashedString Video("Video");
const NColor8 Scene(51, 102, 204, 255);
const NColor8 Black(0, 0, 0, 255);
const NColor8 White(255, 255, 255, 255);

bool Near(const NColor8& a, const NColor8& b, int tolerance = 1)
{
	return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Text(const NColor8& c)
{
	return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A window pixel, x from the left, y from the top.
NColor8 At(const std::vector<NColor8>& frame, int x, int y)
{
	return frame[(size_t)(WindowHeight - 1 - y) * WindowWidth + (size_t)x];
}

// The pixel rows of "H" in the engine font: bit 4 is the leftmost of 5 columns.
const uint8_t HRows[7] = {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};

bool HSet(int col, int row)
{
	return col >= 0 && col < 5 && row >= 0 && row < 7 && (HRows[row] & (0x10 >> col)) != 0;
}

class EnginePathFrame : public testing::Test
{
protected:
	void SetUp() override
	{
		if (pipelinetest::Renderer() == nullptr)
			FAIL() << "no GL renderer: " << pipelinetest::GLFailure();
		Rig = std::make_unique<NEnginePathRig>();
		Rig->ApplyEnginePath();
		Rig->DrawSceneColour(Scene);
	}
	void TearDown() override
	{
		Rig.reset();
		NMenuMgr::DestroyInstance();
	}

	std::vector<NColor8> Frame()
	{
		pipelinetest::Renderer()->RenderAll();
		return NEnginePathRig::ReadBackBuffer();
	}

	std::unique_ptr<NEnginePathRig> Rig;
};

} // namespace

// Normally the scene goes through the pre-HUD pass into the final texture and through the final pass
// to the window; in high-performance mode straight into the final texture. Either way it fills the
// 16:9 window.
TEST_F(EnginePathFrame, SceneColourReachesTheWindowThroughThePostPasses)
{
	for (const char* highPerf : {"0", "1", "0"})
	{
		ASSERT_TRUE(Rig->Config()->SetVariableValue(gNullStr, NHashedString("HighPerfMode"), highPerf));
		const std::vector<NColor8> frame = Frame();
		const NColor8 centre = At(frame, WindowWidth / 2, WindowHeight / 2);
		EXPECT_TRUE(Near(centre, Scene)) << "HighPerfMode " << highPerf << ": the centre is " << Text(centre);
		int off = 0;
		for (const NColor8& c : frame)
			off += !Near(c, Scene);
		EXPECT_EQ(off, 0) << "HighPerfMode " << highPerf << ": the picture fills the window";
	}
}

namespace
{
// The pre-HUD pass's material as an NPreHUDPassMaterial, or null.
NPreHUDPassMaterial* PreHUDMaterial()
{
	NRenderableInterface* quad =
	    pipelinetest::Renderer()->ExpectSingleItemInGroup(NHashedString("__Vorn_PreHUD_Group"));
	return quad != nullptr ? Cast<NPreHUDPassMaterial>(quad->GetMaterial()) : nullptr;
}

bool Managed(NPostMaterial* material)
{
	const NUtilVector<NPostMaterial*>& managed = pipelinetest::Renderer()->ManagedMaterials;
	return std::find(managed.Data, managed.Data + managed.Count, material) != managed.Data + managed.Count;
}

// Asks for other options from inside a renderer reset: that call must do nothing.
NBaseGame* gNestingGame = nullptr;
int gNestedCalls = 0;
void NestOptions()
{
	++gNestedCalls;
	gNestingGame->SetAllVideoOptions(640, 480, false, false, 1, 0);
}
} // namespace

// The video menu's anti-aliasing level reaches the running picture: the pre-HUD material is replaced by
// one at the new level (managed by the renderer in the old one's place), and the scene still draws. A
// call nested inside the reset changes nothing.
TEST_F(EnginePathFrame, AntiAliasingChosenInTheVideoMenuReplacesThePreHUDMaterial)
{
	NBaseGame* game = Rig->Game();
	NPreHUDPassMaterial* before = PreHUDMaterial();
	ASSERT_NE(before, nullptr) << "the engine's path shades its pre-HUD quad with the pre-HUD material";
	EXPECT_EQ(before->ShaderName, NHashedString("__PreHUD_Pass Shader (FXAA: None)"));
	const uint32_t managedCount = pipelinetest::Renderer()->ManagedMaterials.Count;

	game->InstallMenuHooks();
	gNestingGame = game;
	gNestedCalls = 0;
	pipelinetest::Renderer()->PreResetCallbacks.push(&NestOptions);
	{
		NDefaultVideoMenu video;
		video.AntiAliasing = 3;
		NDefaultVideoMenu::OnAcceptedChanges(&video);
	}
	pipelinetest::Renderer()->PreResetCallbacks.eraseElement(&NestOptions);
	game->RemoveMenuHooks();
	// The game has no window of its own here: the reset went to none, so the renderer goes back to the
	// test window.
	NEnginePathRig::ResetRenderer();

	EXPECT_EQ(gNestedCalls, 1) << "the reset ran once, and the nested call inside it";
	EXPECT_EQ(Rig->Config()->GetVariableValue_Int(Video, NHashedString("FXAA")), 3) << "not the nested call's level";
	NPreHUDPassMaterial* after = PreHUDMaterial();
	ASSERT_NE(after, nullptr);
	EXPECT_EQ(after->ShaderName, NHashedString("__PreHUD_Pass Shader (FXAA: High)")) << "made at the new level";
	EXPECT_TRUE(Managed(after)) << "the renderer manages the new material";
	EXPECT_EQ(pipelinetest::Renderer()->ManagedMaterials.Count, managedCount) << "in place of the old one";

	const std::vector<NColor8> frame = Frame();
	const NColor8 centre = At(frame, WindowWidth / 2, WindowHeight / 2);
	EXPECT_TRUE(Near(centre, Scene)) << "the picture still draws: the centre is " << Text(centre);
}

// With the final pass hidden the frame ends on the final texture's target, which the renderer keeps
// as its current one after the frame. Emptying the renderer deletes that target: the renderer must
// not keep it, and the path applied again draws to the window as before.
TEST_F(EnginePathFrame, TheLastFramesTargetIsForgottenWhenTheTargetsGo)
{
	NRenderer* renderer = pipelinetest::Renderer();
	NRenderPassInterface* finalPass = renderer->GetRenderPass<NRenderPassInterface>(NHashedString("__Vorn_Final_Pass"));
	ASSERT_NE(finalPass, nullptr);
	finalPass->bVisible = false;
	(void)Frame();
	NTexture* texture = NTexMgr::GetInstance()->get(NHashedString("__Vorn_Final_Pass_Texture"));
	ASSERT_NE(texture, nullptr);
	ASSERT_EQ(renderer->CurrentTarget, texture->Target) << "the frame ends on the final texture";

	Rig->ClearRenderer();
	EXPECT_EQ(renderer->CurrentTarget, nullptr) << "the deleted target is not the current one";

	Rig->ApplyEnginePath();
	Rig->DrawSceneColour(Scene);
	const std::vector<NColor8> frame = Frame();
	const NColor8 centre = At(frame, WindowWidth / 2, WindowHeight / 2);
	EXPECT_TRUE(Near(centre, Scene)) << "the centre is " << Text(centre);
}

// A fixed ratio narrower or wider than the window: the picture keeps it inside the window and the
// bars stay black, also with a background colour on the viewport's own clear.
TEST_F(EnginePathFrame, FixedAspectRatioKeepsTheBarsBlack)
{
	ASSERT_TRUE(Rig->Config()->SetVariableValue(Video, NHashedString("BackgroundColor"), "1,0,0,1"));
	const struct
	{
		float Ratio;
		int Left, Right, Top, Bottom; // the picture's rectangle in window pixels, y from the top
	} cases[] = {
	    {4.0f / 3.0f, 160, 1120, 0, 720},
	    {2.0f, 0, 1280, 40, 680},
	};
	for (const auto& c : cases)
	{
		Rig->SetScreen(c.Ratio, 0);
		const std::vector<NColor8> frame = Frame();
		int barsLit = 0, pictureOff = 0;
		for (int y = 0; y < WindowHeight; ++y)
			for (int x = 0; x < WindowWidth; ++x)
			{
				const NColor8 pixel = At(frame, x, y);
				if (x >= c.Left && x < c.Right && y >= c.Top && y < c.Bottom)
					pictureOff += !Near(pixel, Scene);
				else
					barsLit += !(pixel == Black);
			}
		EXPECT_EQ(barsLit, 0) << "ratio " << c.Ratio << ": the bars are black";
		EXPECT_EQ(pictureOff, 0) << "ratio " << c.Ratio << ": the picture fills its rectangle";
	}
}

// Text queued on the default font with its material, in the HUD group: drawn over the scene in render
// pixels, which at 4:3 start at the pillarbox's edge. An H at scale 8 is 17 cells of 8 x 8 pixels.
TEST_F(EnginePathFrame, TextOnTheDefaultFontDrawsInTheHUDGroup)
{
	NDefaultFont font(EEnforcement_None);
	NDefaultFontMaterial* material = NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>();
	font.Material = material;
	pipelinetest::Renderer()->AddRenderableToRenderGroup(&font, NHashedString("__Vorn_HUD_Group"));
	EXPECT_EQ(pipelinetest::Renderer()->GetRenderGroup(NHashedString("__Vorn_HUD_Group"))->Renderables.Count, 1u);

	const struct
	{
		float Ratio;
		int Left;
	} cases[] = {{0.0f, 0}, {4.0f / 3.0f, 160}};
	const int x0 = 40, y0 = 24, scale = 8;
	for (const auto& c : cases)
	{
		Rig->SetScreen(c.Ratio, 0);
		font.DrawText_Legacy("H", 1, (float)x0, (float)y0, (float)scale, (float)scale, White, White, false, 0, 0, 1,
		                     false);
		const std::vector<NColor8> frame = Frame();
		for (int row = 0; row < 7; ++row)
			for (int col = 0; col < 5; ++col)
			{
				const NColor8 pixel = At(frame, c.Left + x0 + col * scale + scale / 2, y0 + row * scale + scale / 2);
				if (HSet(col, row))
					EXPECT_TRUE(Near(pixel, White)) << "cell " << col << "," << row << " is " << Text(pixel);
				else
					EXPECT_TRUE(Near(pixel, Scene)) << "cell " << col << "," << row << " is " << Text(pixel);
			}
		int white = 0;
		for (const NColor8& pixel : frame)
			white += Near(pixel, White);
		EXPECT_EQ(white, 17 * scale * scale) << "ratio " << c.Ratio << ": only the H is white";
		EXPECT_EQ(font.QueuedStrings.Count, 0u) << "the frame drew the queue";
	}

	pipelinetest::Renderer()->RemoveRenderableFromAll(&font);
	font.Material = nullptr;
	delete material;
}

// The render path and the post and backdrop shader sets are entries of the built pack, and each set
// loads from it with the techniques the engine draws with.
TEST(EnginePackContents, HoldsTheRenderPathAndThePostShaderSets)
{
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForRead(testsupport::BuildPath("Engine.npk").c_str()));
	EXPECT_TRUE(pack.FileExistsP("RenderPath_Engine.ndd"));
	const struct
	{
		const char* Set;
		std::vector<const char*> Techniques;
	} sets[] = {
	    {"__Vorn_Final_Pass", {"FinalPassTechnique", "FinalPassTechnique_Fast"}},
	    {"__Vorn_FXAA_None", {"PreHUDPassTechnique"}},
	    {"__Vorn_FXAA_Low", {"PreHUDPassTechnique"}},
	    {"__Vorn_FXAA_Medium", {"PreHUDPassTechnique"}},
	    {"__Vorn_FXAA_High", {"PreHUDPassTechnique"}},
	    {"__Vorn_FXAA_Ultra", {"PreHUDPassTechnique"}},
	    {"__Vorn_Console_Backdrop", {"Backdrop"}},
	};
	for (const auto& s : sets)
	{
		const std::string set = s.Set;
		EXPECT_TRUE(pack.FileExistsP((set + "_GLSL.xml").c_str())) << set;
		for (const char* technique : s.Techniques)
			for (const char* part : {"_P0_VS.glsl", "_P0_PS.glsl", "_P0_State.ini"})
			{
				const std::string name = set + "_" + technique + part;
				EXPECT_TRUE(pack.FileExistsP(name.c_str())) << name;
			}
	}
	EXPECT_TRUE(pack.Close());

	NRenderer* renderer = pipelinetest::Renderer();
	ASSERT_NE(renderer, nullptr) << pipelinetest::GLFailure();
	for (const auto& s : sets)
	{
		const std::string registered = std::string("__PackCheck") + s.Set;
		NShader* shader =
		    renderer->loadShader((std::string(s.Set) + ".fxo").c_str(), NHashedString(registered.c_str()));
		ASSERT_NE(shader, nullptr) << s.Set;
		for (const char* technique : s.Techniques)
			EXPECT_NE(shader->GetTechnique(NHashedString(technique)), nullptr) << s.Set << " " << technique;
		renderer->unloadShader(NHashedString(registered.c_str()));
	}
}
