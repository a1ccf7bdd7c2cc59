// The cost of the engine's render path against plain GL. On a hidden 1280 x 720 window (run it under
// Xvfb; with LIBGL_ALWAYS_SOFTWARE=1 that is Mesa's llvmpipe):
// - EnginePathFrame: one frame of "RenderPath_Engine.ndd" from the built "Engine.npk", as the base game
//   sets it up (default settings), with a one-colour scene: the scene into the pre-HUD target, the
//   pre-HUD pass into the final target, the empty HUD, menu and console passes, the final pass to the
//   window.
// - RawGLFrame: the same three full-screen passes in plain GL: a colour into one RGBA8 target, a copy
//   into a second, a copy onto the window (argument 0), or with argument 1 a copy that does the final
//   pass's colour work (its colour matrices and brightness curve), which tells the shader's cost apart
//   from the render path's own.
// - EngineThenRawInTurn: the two frames in turn, timed apart, so both see the same load.
// Each frame ends with glFinish, so the time is the drawing's, not the queueing's; the first engine frame
// of each benchmark builds the path's targets (made when first needed) and is not timed. At the end the
// ratios of the two (the render path's overhead; the aim is 1.5 or less) are printed: of the fastest
// runs of the first two, and the median of the runs of the third.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "EnginePathRig.h"
#include "RawGLPasses.h"
#include "render/NRenderer.h"

using pipelinetest::WindowHeight;
using pipelinetest::WindowWidth;

namespace
{

const char* const SolidPS = "#version 120\nuniform vec4 Color;\nvoid main() { gl_FragColor = Color; }\n";
// The copy with the final pass's colour work: two colour matrices blended in and the brightness curve
// (given identities, intensities 0 and brightness 1, as the engine's defaults are).
const char* const FinalMathsPS =
    "#version 120\nuniform sampler2D Source;\nuniform float Brightness;\nuniform mat4 CorrectionMatrix;\n"
    "uniform float CorrectionIntensity;\nuniform mat4 SimulationMatrix;\nuniform float SimulationIntensity;\n"
    "varying vec2 vUV;\nvoid main() {\n  vec4 texel = texture2D(Source, vUV);\n  vec3 colour = texel.rgb;\n"
    "  colour = mix(colour, (CorrectionMatrix * vec4(colour, 0.0)).rgb, CorrectionIntensity);\n"
    "  colour = mix(colour, (SimulationMatrix * vec4(colour, 0.0)).rgb, SimulationIntensity);\n"
    "  colour = pow(clamp(colour, 0.0, 1.0), vec3(Brightness));\n  gl_FragColor = vec4(colour, texel.a);\n}\n";

// The raw loop's GL objects: two RGBA8 targets, a full-screen quad and the two programs. The
// renderer's record of the bound buffer and program is put back on destruction by binding nothing.
class NRawPasses
{
public:
	// With finalMaths, the copy onto the window does the final pass's colour work.
	explicit NRawPasses(bool finalMaths)
	{
		Solid = rawgl::Program(rawgl::QuadVS, SolidPS);
		Copy = rawgl::Program(rawgl::QuadVS, rawgl::CopyPS);
		Last = finalMaths ? rawgl::Program(rawgl::QuadVS, FinalMathsPS) : Copy;
		if (finalMaths && Last != 0)
		{
			const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
			glUseProgram(Last);
			glUniformMatrix4fv(glGetUniformLocation(Last, "CorrectionMatrix"), 1, GL_FALSE, identity);
			glUniformMatrix4fv(glGetUniformLocation(Last, "SimulationMatrix"), 1, GL_FALSE, identity);
			glUniform1f(glGetUniformLocation(Last, "CorrectionIntensity"), 0.0f);
			glUniform1f(glGetUniformLocation(Last, "SimulationIntensity"), 0.0f);
			glUniform1f(glGetUniformLocation(Last, "Brightness"), 1.0f);
			glUseProgram(0);
		}
	}
	~NRawPasses()
	{
		glDeleteProgram(Solid);
		if (Last != Copy)
			glDeleteProgram(Last);
		glDeleteProgram(Copy);
		glUseProgram(0);
	}

	bool Ready() const { return Solid != 0 && Copy != 0 && Last != 0 && Passes.Complete(); }

	// One frame, with the GL state the renderer relies on put back afterwards, so engine frames can
	// run between raw ones.
	void Frame()
	{
		const rawgl::SavedState saved;
		Draw();
	}

private:
	void Draw()
	{
		glViewport(0, 0, WindowWidth, WindowHeight);
		glBindVertexArray(Passes.VertexArray);
		glActiveTexture(GL_TEXTURE0);

		glBindFramebuffer(GL_FRAMEBUFFER, Passes.Framebuffers[0]);
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		glUseProgram(Solid);
		glUniform4f(glGetUniformLocation(Solid, "Color"), 0.8f, 0.4f, 0.2f, 1.0f);
		glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

		glBindFramebuffer(GL_FRAMEBUFFER, Passes.Framebuffers[1]);
		glUseProgram(Copy);
		glUniform1i(glGetUniformLocation(Copy, "Source"), 0);
		glBindTexture(GL_TEXTURE_2D, Passes.Textures[0]);
		glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glClear(GL_COLOR_BUFFER_BIT);
		glUseProgram(Last);
		glUniform1i(glGetUniformLocation(Last, "Source"), 0);
		glBindTexture(GL_TEXTURE_2D, Passes.Textures[1]);
		glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
		glFinish();
	}

	rawgl::Targets Passes{WindowWidth, WindowHeight};
	GLuint Solid = 0, Copy = 0, Last = 0;
};

void EnginePathFrame(benchmark::State& state)
{
	NRenderer* renderer = pipelinetest::Renderer();
	if (renderer == nullptr)
	{
		state.SkipWithError(("no GL window: " + pipelinetest::GLFailure()).c_str());
		return;
	}
	pipelinetest::NEnginePathRig rig;
	rig.ApplyEnginePath();
	rig.DrawSceneColour(NColor8(51, 102, 204, 255));
	// The first frame builds the targets the path draws (they are made when first needed): not timed.
	renderer->RenderAll();
	glFinish();
	for (auto _ : state)
	{
		renderer->RenderAll();
		glFinish();
	}
}

void RawGLFrame(benchmark::State& state)
{
	if (pipelinetest::Renderer() == nullptr)
	{
		state.SkipWithError(("no GL window: " + pipelinetest::GLFailure()).c_str());
		return;
	}
	NRawPasses passes(state.range(0) != 0);
	if (!passes.Ready())
	{
		state.SkipWithError("the raw GL passes could not be built");
		return;
	}
	for (auto _ : state)
		passes.Frame();
}

// Engine and raw frames taken in turn, so both see the same load on a shared machine; the counters
// are the mean time of each kind of frame and their ratio. After the run one more engine frame is
// read back: had the raw frames upset the renderer's state, the benchmark reports an error instead.
void EngineThenRawInTurn(benchmark::State& state)
{
	using Clock = std::chrono::steady_clock;
	NRenderer* renderer = pipelinetest::Renderer();
	if (renderer == nullptr)
	{
		state.SkipWithError(("no GL window: " + pipelinetest::GLFailure()).c_str());
		return;
	}
	pipelinetest::NEnginePathRig rig;
	rig.ApplyEnginePath();
	const NColor8 scene(51, 102, 204, 255);
	rig.DrawSceneColour(scene);
	NRawPasses passes(state.range(0) != 0);
	if (!passes.Ready())
	{
		state.SkipWithError("the raw GL passes could not be built");
		return;
	}
	// One untimed frame of each first: the engine's builds the targets its path draws.
	renderer->RenderAll();
	glFinish();
	passes.Frame();
	double engineSeconds = 0.0, rawSeconds = 0.0;
	for (auto _ : state)
	{
		const Clock::time_point start = Clock::now();
		renderer->RenderAll();
		glFinish();
		const Clock::time_point between = Clock::now();
		passes.Frame();
		const Clock::time_point end = Clock::now();
		engineSeconds += std::chrono::duration<double>(between - start).count();
		rawSeconds += std::chrono::duration<double>(end - between).count();
	}
	renderer->RenderAll();
	const std::vector<NColor8> frame = pipelinetest::NEnginePathRig::ReadBackBuffer();
	const NColor8 centre = frame[(size_t)(WindowHeight / 2) * WindowWidth + WindowWidth / 2];
	if (std::abs(centre.r - scene.r) > 1 || std::abs(centre.g - scene.g) > 1 || std::abs(centre.b - scene.b) > 1)
	{
		state.SkipWithError("the engine frame no longer draws the scene between raw frames");
		return;
	}
	const double frames = static_cast<double>(state.iterations());
	state.counters["engine_us"] = engineSeconds / frames * 1e6;
	state.counters["raw_us"] = rawSeconds / frames * 1e6;
	state.counters["ratio"] = rawSeconds > 0.0 ? engineSeconds / rawSeconds : 0.0;
}

BENCHMARK(EnginePathFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Argument 0: the raw window pass copies; 1: it does the final pass's colour work too.
BENCHMARK(RawGLFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(EngineThenRawInTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The console report, keeping the fastest time per frame of each benchmark for the closing ratio.
class NRatioReporter : public benchmark::ConsoleReporter
{
public:
	// Coloured only on a terminal.
	NRatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

	void ReportRuns(const std::vector<Run>& reports) override
	{
		for (const Run& run : reports)
		{
			if (run.error_occurred || run.run_type != Run::RT_Iteration)
				continue;
			const std::string& args = run.run_name.args;
			const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
			const double time = run.GetAdjustedRealTime();
			auto found = Fastest.find(name);
			if (found == Fastest.end() || time < found->second)
				Fastest[name] = time;
			const auto ratio = run.counters.find("ratio");
			if (ratio != run.counters.end())
				InTurnRatios[args].push_back(ratio->second.value);
		}
		ConsoleReporter::ReportRuns(reports);
	}

	// The fastest time per frame of each benchmark ("name" or "name/argument").
	std::map<std::string, double> Fastest;
	// The ratios of the in-turn runs per argument.
	std::map<std::string, std::vector<double>> InTurnRatios;
};

} // namespace

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	NRatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	const char* const kinds[] = {"copies", "does the final pass's colour work"};
	const auto engine = reporter.Fastest.find("EnginePathFrame");
	for (int arg = 0; arg < 2; ++arg)
	{
		const auto raw = reporter.Fastest.find("RawGLFrame/" + std::to_string(arg));
		if (engine != reporter.Fastest.end() && raw != reporter.Fastest.end() && raw->second > 0.0)
			std::printf("Engine path / raw passes whose window pass %s: %.2fx, fastest runs (%.0f us / %.0f us "
			            "per frame)\n",
			            kinds[arg], engine->second / raw->second, engine->second, raw->second);
		const auto inTurn = reporter.InTurnRatios.find(std::to_string(arg));
		if (inTurn != reporter.InTurnRatios.end() && !inTurn->second.empty())
		{
			std::vector<double> ratios = inTurn->second;
			std::sort(ratios.begin(), ratios.end());
			std::printf("Engine path / raw passes whose window pass %s: %.2fx, frames in turn (median of %zu runs)\n",
			            kinds[arg], ratios[ratios.size() / 2], ratios.size());
		}
	}
	std::printf("The aim: 1.5x or less.\n");
	return 0;
}
