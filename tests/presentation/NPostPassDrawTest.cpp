// The pre-HUD and final passes drawn with the engine's shader sets over real render targets, as a
// render path chains them: the scene target through the pre-HUD material into the final pass's
// target, then through the final material into an output target that the test reads back.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/NColor.h"
#include "data/NConfigFile.h"
#include "presentation/NColorBlind.h"
#include "presentation/NFinalPassMaterial.h"
#include "presentation/NPreHUDPassMaterial.h"
#include "presentation/PostPassTestSupport.h"
#include "render/NDrawStats.h"
#include "render/NGLObject.h"
#include "render/NIndBuf.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NVertBuf.h"
#include "support/TestSupport.h"

namespace
{

ConfigVariable* Var(const char* section, const char* name)
{
	return NConfigFile::GetInstance()->Access(NHashedString(section), NHashedString(name));
}

// A full-screen quad in its own render group, drawn by one set-target pass into a target.
struct NPostStep
{
	NMesh Quad{EEnforcement_None};
	NRenderGroup* Group = nullptr;

	NPostStep(const char* groupName, NMaterialInterface* material)
	{
		NPrimGen::CreateFullscreenQuad(Quad, 0, 0, false);
		Quad.Material = material;
		Group = NRenderer::GetInstance()->CreateRenderGroup(NHashedString(groupName));
		Group->AddRenderable(&Quad);
	}
	~NPostStep()
	{
		NRenderer::GetInstance()->RemoveRenderableFromAll(&Quad);
		Quad.DeleteBuffers();
	}
};

// Scene target -> pre-HUD material -> final pass target -> final material -> output target.
class NPostPipeline
{
public:
	NPostPipeline(int width, int height, int fxaaLevel)
	    : Width(width), Height(height),
	      Scene(EEnforcement_None, NHashedString("__Vorn_PreHUD_Pass_Texture"), width, height, NTF_ARGB8, false, false),
	      FinalInput(EEnforcement_None, NHashedString("__Vorn_Final_Pass_Texture"), width, height, NTF_ARGB8, false,
	                 false),
	      Output(EEnforcement_None, NHashedString("PostTestOutput"), width, height, NTF_ARGB8, false, false),
	      PreHUD(EEnforcement_None, fxaaLevel), Final(EEnforcement_None), PreHUDStep("__PostTestPreHUD", &PreHUD),
	      FinalStep("__PostTestFinal", &Final)
	{
		NRenderer* r = NRenderer::GetInstance();
		AddStep(r->RootPass, &FinalInput, PreHUDStep.Group);
		AddStep(r->RootPass, &Output, FinalStep.Group);
	}
	~NPostPipeline()
	{
		NRenderer* r = NRenderer::GetInstance();
		r->RootPass->Subpasses.clear();
		for (NRenderPassInterface* pass : Passes)
			delete pass;
	}

	// Fills the scene, bottom row first, draws one frame and returns the output, bottom row first.
	std::vector<NColor8> Run(std::vector<NColor8> scene)
	{
		// The scene's pixels go straight into the target's colour texture; the binding of the
		// active unit is put back, so the renderer's own record of it stays true.
		GLint previous = 0;
		glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
		glBindTexture(GL_TEXTURE_2D, static_cast<NGLObject*>(Scene.Texture)->GLName);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, scene.data());
		glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
		NRenderer::GetInstance()->RenderAll();
		std::vector<NColor8> out((size_t)Width * Height);
		Output.CopyToBuffer(out.data(), (unsigned)(out.size() * sizeof(NColor8)));
		return out;
	}
	// Each frame from now on first clears the final pass's input and the output whole to these colours.
	void ClearFirst(const NColor8& finalInput, const NColor8& output)
	{
		const NColor8 colours[] = {finalInput, output};
		for (int i = 0; i < 2; ++i)
		{
			NRenderPass_Clear* clear = new NRenderPass_Clear(EEnforcement_None);
			clear->bClearColor = clear->bClearDepth = true;
			clear->Color = colours[i];
			static_cast<NRenderPass_SetTarget*>(Passes[(size_t)i * 2])->Subpasses.insert(clear, 0);
			Passes.push_back(clear);
		}
	}
	// The pre-HUD pass's own result, bottom row first (valid after Run).
	std::vector<NColor8> PreHUDResult()
	{
		std::vector<NColor8> out((size_t)Width * Height);
		FinalInput.CopyToBuffer(out.data(), (unsigned)(out.size() * sizeof(NColor8)));
		return out;
	}

	int Width, Height;
	NRenderTarget Scene, FinalInput, Output;
	NPreHUDPassMaterial PreHUD;
	NFinalPassMaterial Final;
	// The quads the two materials draw with; a test may give a quad another material.
	NPostStep PreHUDStep, FinalStep;

private:
	void AddStep(NRenderPass_Subpasses* root, NRenderTarget* target, NRenderGroup* group)
	{
		NRenderPass_SetTarget* setTarget = new NRenderPass_SetTarget(EEnforcement_None);
		setTarget->Target = target;
		NRenderPass_DrawGroups* draw = new NRenderPass_DrawGroups(EEnforcement_None);
		draw->Groups.push(group);
		setTarget->AddSubpass(draw);
		root->AddSubpass(setTarget);
		Passes.push_back(setTarget);
		Passes.push_back(draw);
	}

	std::vector<NRenderPassInterface*> Passes;
};

class NPostPassDrawTest : public testing::Test
{
protected:
	void SetUp() override
	{
		if (posttest::Renderer() == nullptr)
			GTEST_FAIL() << "no GL renderer: " << posttest::Failure();
		NColorBlind::InitMatrices();
		testsupport::ClearShownBoxes();
	}
	void TearDown() override { NConfigFile::DestroyInstance(); }
	posttest::NTestGameView View;
};

std::string Text(const NColor8& c)
{
	return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool Near(const NColor8& a, const NColor8& b, int tolerance)
{
	return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

uint8_t Channel(double value)
{
	return (uint8_t)std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * 255.0);
}

// Each channel raised to the power b.
NColor8 Curve(const NColor8& c, double b)
{
	return NColor8(Channel(std::pow(c.r / 255.0, b)), Channel(std::pow(c.g / 255.0, b)),
	               Channel(std::pow(c.b / 255.0, b)), 255);
}

} // namespace

TEST_F(NPostPassDrawTest, ColourCarriesThroughBothPassesWithTheSettingsApplied)
{
	const int width = 16, height = 8;
	const NColor8 left(64, 128, 192, 255), right(255, 0, 0, 255);
	// Luma weights and the red-blind correction, applied in row form.
	const auto grey = [](const NColor8& c) -> NColor8
	{
		const uint8_t y = Channel((0.299 * c.r + 0.587 * c.g + 0.114 * c.b) / 255.0);
		return NColor8(y, y, y, 255);
	};
	const auto redBlindCorrection = [](const NColor8& c) -> NColor8
	{ return NColor8(c.r, c.r, Channel((0.8373752 * c.g + 0.16262482 * c.b) / 255.0), 255); };

	struct Case
	{
		const char* Name;
		float Fade, Brightness;
		int Tate, ColorBlindType;
		float Correction, Simulation;
		bool bHighPerf;
		NColor8 Left, Right;
	};
	const Case cases[] = {
	    {"plain copy", 1, 1, 0, 0, 0, 0, false, left, right},
	    {"brightness 1 lifts the mid tones", 1, 0.5f, 0, 0, 0, 0, false, Curve(left, 0.5), Curve(right, 0.5)},
	    {"brightness -1 lowers them", 1, 2.0f, 0, 0, 0, 0, false, Curve(left, 2.0), Curve(right, 2.0)},
	    {"scene fade", 0.5f, 1, 0, 0, 1, 1, false, NColor8(32, 64, 96, 255), NColor8(128, 0, 0, 255)},
	    {"half turn", 1, 1, 2, 0, 0, 0, false, right, left},
	    {"no colour vision, simulated", 1, 1, 0, 4, 0, 1, false, grey(left), grey(right)},
	    {"red-blind correction", 1, 1, 0, 1, 1, 0, false, redBlindCorrection(left), redBlindCorrection(right)},
	    {"type out of range is clamped to no colour vision", 1, 1, 0, 12, 0, 1, false, grey(left), grey(right)},
	    {"rotation out of range is clamped to upright", 1, 1, -4, 0, 0, 0, false, left, right},
	    {"fast technique copies without brightness", 1, 0.5f, 0, 4, 1, 1, true, left, right},
	    {"fast technique still turns", 1, 0.5f, 2, 0, 0, 0, true, right, left},
	};

	NPostPipeline pipeline(width, height, 0);
	ASSERT_NE(pipeline.PreHUD.DefaultTechnique, nullptr);
	ASSERT_NE(pipeline.Final.DefaultTechnique, nullptr);
	View.Width = width;
	View.Height = height;
	std::vector<NColor8> scene((size_t)width * height);
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			scene[(size_t)y * width + x] = x < width / 2 ? left : right;

	for (const Case& c : cases)
	{
		View.Fade = c.Fade;
		View.Brightness = c.Brightness;
		Var("Video", "Tate")->Value.Int = c.Tate;
		Var("Accessibility", "ColorBlindType")->Value.Int = c.ColorBlindType;
		Var("Accessibility", "ColorBlindCorrection")->Value.Float = c.Correction;
		Var("Accessibility", "ColorBlindSimulation")->Value.Float = c.Simulation;
		pipeline.Final.SetHighPerf(c.bHighPerf);
		const std::vector<NColor8> out = pipeline.Run(scene);
		int wrong = 0;
		std::string first;
		for (int y = 0; y < height; ++y)
			for (int x = 0; x < width; ++x)
			{
				const NColor8& got = out[(size_t)y * width + x];
				const NColor8& want = x < width / 2 ? c.Left : c.Right;
				if (!Near(got, want, 2) && wrong++ == 0)
					first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Text(got) + ", expected " +
					        Text(want);
			}
		EXPECT_EQ(wrong, 0) << c.Name << ": " << first;
	}
	EXPECT_TRUE(testsupport::ShownBoxes().empty());
}

namespace
{

// The final pass's material that always draws with the technique it is given, never the plain copy.
class NFullFinalPassMaterial : public NFinalPassMaterial
{
public:
	NFullFinalPassMaterial() : NFinalPassMaterial(EEnforcement_None) {}
	NTechnique* GetTechniqueForPass(NHashedString pass) override { return NPostMaterial::GetTechniqueForPass(pass); }
};

} // namespace

TEST_F(NPostPassDrawTest, AtNeutralSettingsThePlainCopyShowsTheFullPassesPicture)
{
	const int width = 16, height = 8;
	struct Case
	{
		const char* Name;
		float Brightness;
		int Tate, ColorBlindType;
		float Correction, Simulation;
		bool bNeutral;
	};
	const Case cases[] = {
	    {"every setting neutral", 1, 0, 0, 0, 0, true},
	    {"a colour-blind type chosen at no intensity", 1, 0, 4, 0, 0, true},
	    {"turned half way round", 1, 2, 0, 0, 0, true},
	    {"brightness changed", 0.5f, 0, 0, 0, 0, false},
	    {"correction on", 1, 0, 1, 1, 0, false},
	    {"simulation on", 1, 0, 4, 0, 0.5f, false},
	};
	NPostPipeline pipeline(width, height, 0);
	NFullFinalPassMaterial full;
	ASSERT_NE(pipeline.Final.FinalShader, nullptr);
	NTechnique* fast = pipeline.Final.FinalShader->GetTechnique(NHashedString("FinalPassTechnique_Fast"));
	ASSERT_NE(fast, nullptr);
	View.Width = width;
	View.Height = height;
	View.Fade = 1;
	std::vector<NColor8> scene((size_t)width * height);
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			scene[(size_t)y * width + x] = NColor8((uint8_t)(x * 16), (uint8_t)(y * 32), (uint8_t)(255 - x * 8), 255);

	for (const Case& c : cases)
	{
		View.Brightness = c.Brightness;
		Var("Video", "Tate")->Value.Int = c.Tate;
		Var("Accessibility", "ColorBlindType")->Value.Int = c.ColorBlindType;
		Var("Accessibility", "ColorBlindCorrection")->Value.Float = c.Correction;
		Var("Accessibility", "ColorBlindSimulation")->Value.Float = c.Simulation;
		EXPECT_EQ(pipeline.Final.GetTechniqueForPass(gNullStr) == fast, c.bNeutral) << c.Name;
		pipeline.FinalStep.Quad.Material = &pipeline.Final;
		const std::vector<NColor8> chosen = pipeline.Run(scene);
		pipeline.FinalStep.Quad.Material = &full;
		const std::vector<NColor8> reference = pipeline.Run(scene);
		pipeline.FinalStep.Quad.Material = &pipeline.Final;
		int wrong = 0;
		for (size_t i = 0; i < chosen.size(); ++i)
			wrong += !Near(chosen[i], reference[i], 1);
		EXPECT_EQ(wrong, 0) << c.Name << ": the picture differs from the full technique's";
	}
	Var("Video", "Tate")->Value.Int = 0;
	Var("Accessibility", "ColorBlindType")->Value.Int = 0;
	Var("Accessibility", "ColorBlindCorrection")->Value.Float = 0;
	Var("Accessibility", "ColorBlindSimulation")->Value.Float = 0;
	View.Brightness = 1;
}

// The final copy of a picture of one colour over an output that holds that very colour everywhere
// would change no pixel: it is left out, and its program is never needed.
TEST_F(NPostPassDrawTest, TheCopyOfOneColourOverThatColourIsLeftOut)
{
	const int width = 8, height = 4;
	const NColor8 teal(10, 120, 130, 255), black(0, 0, 0, 255);
	struct Case
	{
		const char* Name;
		NColor8 Picture, Output;
		bool bHighPerf;
		float Brightness;
		bool bSceneDrawn;
		size_t Draws;
		NColor8 Expected;
	};
	const Case cases[] = {
	    {"plain copy over the same colour", teal, teal, true, 1, false, 0, teal},
	    {"plain copy over black", teal, black, true, 1, false, 1, teal},
	    {"black over black, as the first frame", black, black, true, 1, false, 0, black},
	    {"full technique at neutral settings copies plainly", teal, teal, false, 1, false, 0, teal},
	    {"full technique with the brightness curve", teal, teal, false, 0.5f, false, 1, Curve(teal, 0.5)},
	    {"the picture drawn into after its clear", teal, teal, true, 1, true, 2, teal},
	};
	View.Width = width;
	View.Height = height;
	View.Fade = 1;
	for (const Case& c : cases)
	{
		NPostPipeline frame(width, height, 0);
		frame.ClearFirst(c.Picture, c.Output);
		frame.PreHUDStep.Quad.bVisible = c.bSceneDrawn;
		frame.Final.SetHighPerf(c.bHighPerf);
		View.Brightness = c.Brightness;
		NDrawStats::Enable(true);
		NDrawStats::Reset();
		const std::vector<NColor8> out = frame.Run(std::vector<NColor8>((size_t)width * height, c.Picture));
		NDrawStats::Enable(false);
		EXPECT_EQ(NDrawStats::Calls().size(), c.Draws) << c.Name;
		int wrong = 0;
		for (const NColor8& pixel : out)
			wrong += !Near(pixel, c.Expected, 1);
		EXPECT_EQ(wrong, 0) << c.Name << ": (0, 0) is " << Text(out[0]) << ", expected " << Text(c.Expected);
	}
	View.Brightness = 1;
}

namespace
{

// A shallow staircase: white below the line y = x / 4 + 4 (pixel centres), black above; and the
// share of each pixel that lies below the line, which an ideal anti-aliased picture would show.
struct NStaircase
{
	int Width, Height;
	std::vector<NColor8> Pixels;
	std::vector<double> Coverage;

	NStaircase(int width, int height, int run) : Width(width), Height(height)
	{
		for (int y = 0; y < height; ++y)
			for (int x = 0; x < width; ++x)
			{
				const bool bWhite = y + 0.5 < (x + 0.5) / run + 4.0;
				Pixels.push_back(bWhite ? NColor8(255, 255, 255, 255) : NColor8(0, 0, 0, 255));
				double area = 0.0;
				for (int s = 0; s < 64; ++s)
				{
					const double line = (x + (s + 0.5) / 64.0) / run + 4.0;
					area += std::fmin(std::fmax(line - y, 0.0), 1.0) / 64.0;
				}
				Coverage.push_back(area);
			}
	}
	// Whether the pixel and its four neighbours agree (no edge reaches it).
	bool Flat(int x, int y) const
	{
		const NColor8& c = Pixels[(size_t)y * Width + x];
		const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
		for (int i = 0; i < 4; ++i)
		{
			const int nx = x + dx[i], ny = y + dy[i];
			if (nx >= 0 && ny >= 0 && nx < Width && ny < Height && Pixels[(size_t)ny * Width + nx].r != c.r)
				return false;
		}
		return true;
	}
};

} // namespace

TEST_F(NPostPassDrawTest, AntiAliasingSoftensEdgesAndLeavesFlatAreas)
{
	const int width = 64, height = 32;
	View.Width = width;
	View.Height = height;
	const char* const names[] = {"None", "Low", "Medium", "High", "Ultra"};
	// Staircases of steps 2 to 16 texels long: the longer the step, the farther the search along
	// the edge must walk to find its ends.
	for (int run : {2, 4, 8, 16})
	{
		const NStaircase stairs(width, height, run);
		double error[5] = {};
		for (int level = 0; level <= 4; ++level)
		{
			NPostPipeline pipeline(width, height, level);
			ASSERT_NE(pipeline.PreHUD.DefaultTechnique, nullptr) << names[level];
			pipeline.Run(stairs.Pixels);
			const std::vector<NColor8> out = pipeline.PreHUDResult();
			int changedFlat = 0, softened = 0;
			for (int y = 0; y < height; ++y)
				for (int x = 0; x < width; ++x)
				{
					const NColor8& got = out[(size_t)y * width + x];
					const NColor8& was = stairs.Pixels[(size_t)y * width + x];
					if (stairs.Flat(x, y) && !(got.r == was.r && got.g == was.g && got.b == was.b))
						++changedFlat;
					if (got.r > 8 && got.r < 247)
						++softened;
					error[level] += std::fabs(got.r / 255.0 - stairs.Coverage[(size_t)y * width + x]);
				}
			EXPECT_EQ(changedFlat, 0) << names[level] << ", steps of " << run << ": pixels away from the edge stay";
			if (level == 0)
			{
				EXPECT_EQ(softened, 0) << "None copies the staircase unchanged, steps of " << run;
			}
			else
			{
				EXPECT_GT(softened, 0) << names[level] << " softens the staircase, steps of " << run;
			}
		}
		// The error: how far the picture is from each pixel's true share of the white side.
		for (int level = 1; level <= 4; ++level)
			EXPECT_LT(error[level], error[0])
			    << names[level] << " is nearer the ideal edge than no anti-aliasing, steps of " << run;
		// On long steps every level does better than the one below it.
		if (run == 16)
		{
			for (int level = 2; level <= 4; ++level)
				EXPECT_LT(error[level], error[level - 1]) << names[level] << " against " << names[level - 1];
		}
	}
	EXPECT_TRUE(testsupport::ShownBoxes().empty());
}
