// The dialog box's frame (Tick and Render of a box showing a full page and five options, then the font
// drawing what the box queued) against drawing the same strings through the font directly. Runs on a hidden GL window
// (under Xvfb) with the engine font from the built "Engine.npk".
#include <chrono>
#include <cstring>

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include "GLTestWindow.h"
#include "core/NColor.h"
#include "core/NEntity.h"
#include "data/NStreamMgr.h"
#include "render/NRenderer.h"
#include "ui/NDefaultFont.h"
#include "ui/NDialogBackdrop.h"
#include "ui/NDialogConsumerComponent.h"
#include "ui/NDialogHost.h"
#include "ui/NDialogProviderComponent.h"
#include "support/TestSupport.h"

namespace
{
const char* const Page = "The old bridge fell in the spring floods. Take the ferry at the mill, or wait here "
                         "until the masons are done.";
const char* const Options[5] = {"Take the ferry", "Wait here", "Ask about the masons", "Buy bread", "Leave"};

// The dialog host the bench installs: the engine font and the one backdrop; every other answer is
// the one given without a game.
class BenchDialogHost final : public NDialogHost
{
public:
	NFont* GetDefaultInGameFont() override { return Font; }
	NFont* GetDefaultFont() override { return nullptr; }
	NString ResolveLocSource(const char*, NHashedString, NHashedString) override { return NString(""); }
	void PlayDialogAudio(int32_t) override {}
	void SetTimeDilationFactor(NHashedString, float) override {}
	NEntity* GetNamedEntity(NHashedString) override { return Backdrop; }
	float GetEngineFrameTime() override { return 0.0f; }
	void GetScreenSize(int32_t& width, int32_t& height) override
	{
		width = 1024;
		height = 768;
	}
	NFont* Font = nullptr;
	NEntity* Backdrop = nullptr;
};

struct Scene
{
	Scene()
	{
		const gltest::NGLTestWindow& window = gltest::OpenGLTestWindow("dialog bench", 1280, 720);
		Ok = window.Renderer != nullptr;
		if (!Ok)
			return;
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
		Font = new NDefaultFont(EEnforcement_None);
		Host.Font = Font;
		Host.Backdrop = &Backdrop;
		NDialogHost::Install(&Host);
		Provider = Speaker.AddComponent<NDialogProviderComponent>();
		Box = Player.AddComponent<NDialogConsumerComponent>();
		for (const char* text : Options)
		{
			DialogOption option;
			option.text = NString(text);
			Provider->options.push(option);
		}
		Box->Provider = Provider->GetHandle();
		Box->MainText = NString(Page);
		Box->RevealedCount = Box->MainText.GetPercLength();
		Box->SelectedOption = 2;
		Box->TransitionTimer = 0.0f;
		// One frame lays the page out (its line breaks) and records the shown content.
		Frame();
	}

	// The box's frame: its update and layout, then the font draws what it queued.
	void Frame()
	{
		Box->Tick();
		Box->Render();
		Draw();
	}

	// The font turns its queue into quads and draws them (the renderer's part of a frame), then forgets
	// the frame's text.
	void Draw()
	{
		Font->RenderWith(NRenderer::GetInstance(), nullptr);
		glFinish();
		Font->QueuedStrings.clear();
		Font->FrameTextUsed = 0;
	}

	// The strings one box frame queues, drawn straight through the font.
	void Plain()
	{
		const NColor8 colour(248, 248, 248, 255);
		const NString& text = Box->MainText;
		Font->DrawText_Legacy(text.getString(), text.GetLength(), 24.0f, 56.0f, 1.0f, 1.0f, colour, colour, false,
		                      208.0f, 48.0f, 1.0f, false);
		for (int i = 0; i < 5; ++i)
		{
			const float y = 100.0f + 8.0f * (float)i;
			if (i == 2)
				Font->DrawText_Legacy("\xC2\xBB ", 3, 24.0f, y, 1.0f, 1.0f, colour, colour, false, 0.0f, 0.0f, 1.0f,
				                      false);
			Font->DrawText_Legacy(Options[i], (int)std::strlen(Options[i]), 32.0f, y, 1.0f, 1.0f, colour, colour, false,
			                      240.0f, 12.0f, 1.0f, false);
		}
		Font->DrawShadowedText_Legacy("[Return]", 8, 200.0f, 150.0f, 1.0f, 1.0f, colour, colour, false, 0.0f, 0.0f,
		                              1.0f, 1.0f, 1.0f);
		Draw();
	}

	BenchDialogHost Host;
	bool Ok = false;
	NDefaultFont* Font = nullptr;
	NDialogBackdrop Backdrop{EEnforcement_None};
	NEntity Speaker{EEnforcement_None};
	NEntity Player{EEnforcement_None};
	NDialogProviderComponent* Provider = nullptr;
	NDialogConsumerComponent* Box = nullptr;
};

Scene& Shared()
{
	static Scene scene;
	return scene;
}

void BM_BoxTickAndRender(benchmark::State& state)
{
	Scene& scene = Shared();
	if (!scene.Ok)
	{
		state.SkipWithError("no GL window");
		return;
	}
	for (auto _ : state)
		scene.Frame();
}
BENCHMARK(BM_BoxTickAndRender);

void BM_SameStringsThroughTheFont(benchmark::State& state)
{
	Scene& scene = Shared();
	if (!scene.Ok)
	{
		state.SkipWithError("no GL window");
		return;
	}
	for (auto _ : state)
		scene.Plain();
}
BENCHMARK(BM_SameStringsThroughTheFont);

// Both in turn, batches of 200 frames each, so both see the same load; reports their ratio.
void BM_BoxOverFontInTurn(benchmark::State& state)
{
	Scene& scene = Shared();
	if (!scene.Ok)
	{
		state.SkipWithError("no GL window");
		return;
	}
	using Clock = std::chrono::steady_clock;
	double boxSeconds = 0.0;
	double fontSeconds = 0.0;
	for (auto _ : state)
	{
		const Clock::time_point a = Clock::now();
		for (int i = 0; i < 200; ++i)
			scene.Frame();
		const Clock::time_point b = Clock::now();
		for (int i = 0; i < 200; ++i)
			scene.Plain();
		const Clock::time_point c = Clock::now();
		boxSeconds += std::chrono::duration<double>(b - a).count();
		fontSeconds += std::chrono::duration<double>(c - b).count();
	}
	state.counters["ratio"] = fontSeconds > 0.0 ? boxSeconds / fontSeconds : 0.0;
}
BENCHMARK(BM_BoxOverFontInTurn);
} // namespace

BENCHMARK_MAIN();
