// The cost of drawing a room of tiles through the game's render path against a floor of plain GL. On
// a hidden 1280 x 720 window (run it under Xvfb; with LIBGL_ALWAYS_SOFTWARE=1 that is Mesa's llvmpipe):
// - BM_TileFrame: one frame of the game's picture as a new configuration shows it (the plain picture)
//   with a room of three full tile layers (2496 static tiles) and 128 animated tiles, after
//   CreateAssets, with the engine's and the game's render paths from the built packs.
// - BM_FloorPasses: as many full-screen passes as that frame has (the scene, the fade, the plain
//   picture, the final pass), each one nearest read of a 1280 x 720 RGBA8 texture and one write.
// - BM_TileThenFloorInTurn: both in turn, timed apart, so both see the same load; its "ratio" counter
//   is the tile frame's time over the floor's (the aim is 1.5 or less).
// - BM_CrtChain: the same room through the CRT picture chain (no menu), in turn with as many floor
//   passes as the picture has steps (the scene, the fade, the NTSC colour, the composite signal, the
//   television, the bloom's two steps, the pre-HUD pass and the final pass: 9; the frame draws seven,
//   as the pre-HUD pass lays the bloom back to full size itself and, at these settings, the final pass
//   is folded into the window); "ratio" as above, the aim 1.5.
// - BM_CrtChainFilmic: the same with the camera effects on (forced at full strength): 10 passes.
// The in-turn benchmarks also count processor time (the renderer's threads with the program's):
// "cpu_ratio" is the frame's over the floor's, which a loaded machine shifts less than the wall time.
// TAVRIN_BENCH_HIDE (render pass and group names, separated by commas) hides those parts of the
// room's frame, to tell how much of it each one takes.
// Each frame ends with glFinish, so the time is the drawing's, not the queueing's.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "RawGLPasses.h"
#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "data/NConfigFile.h"
#include "render/NImage.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "world/DynWorldEntity.h"
#include "world/WorldEntity.h"

namespace
{

constexpr int FloorPassCount = 4;
constexpr int CrtPassCount = 9;

// The floor: full-screen copies between two 1280 x 720 RGBA8 targets, the last onto the window. The
// GL state the renderer relies on is put back after each frame.
class NFloorPasses
{
public:
	explicit NFloorPasses(int count = FloorPassCount)
	    : Passes(scenetest::WindowWidth, scenetest::WindowHeight), Count(count)
	{
		Program = rawgl::Program(rawgl::QuadVS, rawgl::CopyPS);
	}
	~NFloorPasses()
	{
		glDeleteProgram(Program);
		glUseProgram(0);
	}

	bool Ready() const { return Program != 0 && Passes.Complete(); }

	void Frame()
	{
		const rawgl::SavedState saved;
		glViewport(0, 0, scenetest::WindowWidth, scenetest::WindowHeight);
		glBindVertexArray(Passes.VertexArray);
		glUseProgram(Program);
		glUniform1i(glGetUniformLocation(Program, "Source"), 0);
		for (int pass = 0; pass < Count; ++pass)
		{
			const bool last = pass == Count - 1;
			glBindFramebuffer(GL_FRAMEBUFFER, last ? 0 : Passes.Framebuffers[pass % 2]);
			glBindTexture(GL_TEXTURE_2D, Passes.Textures[(pass + 1) % 2]);
			glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
		}
		glFinish();
	}

private:
	rawgl::Targets Passes;
	int Count;
	GLuint Program = 0;
};

// The game with its assets and a room of three full layers and 128 animated tiles on a 64 x 64 atlas.
class NTileRoom
{
public:
	// crt: the CRT picture chain instead of the plain picture; filmic: with the camera effects forced on.
	explicit NTileRoom(bool crt = false, bool filmic = false)
	{
		Game = Rig.Game();
		Game->assets.CreateAssets();
		NImage atlas;
		(void)atlas.init(64, 64, 4, 0);
		for (int y = 0; y < 64; ++y)
			for (int x = 0; x < 64; ++x)
				atlas.setPixel(x, y, (x + y) % 16 == 0 ? NColor8(255, 0, 255, 255) : NColor8(x * 4, y * 4, 90, 255));
		NRenderer* renderer = NRenderer::GetInstance();
		renderer->unloadTexture(NHashedString("Texture_WorldTiles"));
		renderer->makeTexture(atlas, NHashedString("Texture_WorldTiles"), nullptr);
		TavrinWorld& world = Game->world;
		PerPaletteDatum palette;
		palette.ScaleU = palette.ScaleV = 1.0f / 64.0f;
		AnimatedTile water;
		for (int i = 0; i < 4; ++i)
			water.Frames.push(AnimatedTileFrame{i, 7});
		water.CycleTime = 0.8f;
		water.RandomPhase = true;
		palette.AnimatedTiles.push(water);
		world.Palettes.push(palette);
		TavrinRoom& room = world.Rooms[0][0];
		for (int layer = 0; layer < 3; ++layer)
			for (int c = 0; c < 32; ++c)
				for (int r = 0; r < 26; ++r)
					room.Tiles[layer][c][r] = TavrinTile{(c + layer) % 8, r % 7, TileSource_Plain, 0, 255};
		for (int k = 0; k < 128; ++k)
			room.Tiles[k % 3][k % 32][(k / 32) * 6 + 1] = TavrinTile{0, 0, TileSource_Animated, 0, 255};
		world.CurrentRect = RECT{0, 0, 1, 1};
		const NUtilVector<TileLayer> all;
		if (WorldEntity* entity = Cast<WorldEntity>(Game->worldEntity))
			entity->ConstructMeshAndCollision(world, world.CurrentRect, all);
		if (Game->dynWorldEntity != nullptr)
			Game->dynWorldEntity->ConstructMeshAndCollision(world, world.CurrentRect, all);
		Game->introFinished = true;
		NConfigFile* config = NConfigFile::GetInstance();
		config->Access(NHashedString("CRT"), NHashedString("Sim"))->Value.Bool = true;
		config->Access(gNullStr, NHashedString("HighPerfMode"))->Value.Bool = !crt;
		config->Access(NHashedString("CRT"), NHashedString("ForceCameraEffects"))->Value.Bool = filmic;
		config->Access(NHashedString("CRT"), NHashedString("CameraEffects"))->Value.Float = 1.0f;
		Game->OnRenderPipelineChanged();
		if (const char* names = std::getenv("TAVRIN_BENCH_HIDE"))
			Hide(names);
	}
	~NTileRoom()
	{
		Game->world.ClearMapData();
		Game->world.Rooms.clear();
	}

	void Frame()
	{
		Game->GameTime += 1.0f / 60.0f;
		Game->PrepareFramePicture();
		NRenderer::GetInstance()->RenderAll();
		glFinish();
	}

	scenetest::TavrinSceneRig Rig;
	TavrinGame* Game = nullptr;

private:
	// Hides each named render pass or group of the comma-separated list; says which on stderr.
	static void Hide(const std::string& names)
	{
		NRenderer* renderer = NRenderer::GetInstance();
		for (size_t start = 0; start < names.size();)
		{
			size_t end = names.find(',', start);
			if (end == std::string::npos)
				end = names.size();
			const std::string name = names.substr(start, end - start);
			start = end + 1;
			const NHashedString hashed(name.c_str());
			if (NRenderPassInterface* pass = renderer->GetRenderPass<NRenderPassInterface>(hashed))
				pass->bVisible = false;
			else if (NRenderGroup* group = renderer->GetRenderGroup(hashed))
				group->bVisible = false;
			else
			{
				std::fprintf(stderr, "TAVRIN_BENCH_HIDE: no render pass or group '%s'\n", name.c_str());
				continue;
			}
			std::fprintf(stderr, "TAVRIN_BENCH_HIDE: '%s' hidden\n", name.c_str());
		}
	}
};

bool HaveWindow(benchmark::State& state)
{
	if (scenetest::Renderer() != nullptr)
		return true;
	state.SkipWithError((std::string("no GL window: ") + scenetest::GLFailure()).c_str());
	return false;
}

void BM_TileFrame(benchmark::State& state)
{
	if (!HaveWindow(state))
		return;
	NTileRoom room;
	for (auto _ : state)
		room.Frame();
}

void BM_FloorPasses(benchmark::State& state)
{
	if (!HaveWindow(state))
		return;
	NFloorPasses floor;
	if (!floor.Ready())
	{
		state.SkipWithError("the floor's GL passes could not be built");
		return;
	}
	for (auto _ : state)
		floor.Frame();
}

// The room's frame and floor passes in turn; counters: each one's time and the ratio.
void RoomThenFloorInTurn(benchmark::State& state, bool crt, bool filmic, int floorPasses)
{
	using Clock = std::chrono::steady_clock;
	if (!HaveWindow(state))
		return;
	NTileRoom room(crt, filmic);
	NFloorPasses floor(floorPasses);
	if (!floor.Ready())
	{
		state.SkipWithError("the floor's GL passes could not be built");
		return;
	}
	double tileSeconds = 0.0, floorSeconds = 0.0;
	std::clock_t tileTicks = 0, floorTicks = 0;
	for (auto _ : state)
	{
		const std::clock_t startTicks = std::clock();
		const Clock::time_point start = Clock::now();
		room.Frame();
		const Clock::time_point between = Clock::now();
		const std::clock_t betweenTicks = std::clock();
		floor.Frame();
		const Clock::time_point end = Clock::now();
		tileTicks += betweenTicks - startTicks;
		floorTicks += std::clock() - betweenTicks;
		tileSeconds += std::chrono::duration<double>(between - start).count();
		floorSeconds += std::chrono::duration<double>(end - between).count();
	}
	const double frames = static_cast<double>(state.iterations());
	state.counters["tile_us"] = tileSeconds / frames * 1e6;
	state.counters["floor_us"] = floorSeconds / frames * 1e6;
	state.counters["ratio"] = floorSeconds > 0.0 ? tileSeconds / floorSeconds : 0.0;
	state.counters["cpu_ratio"] = floorTicks > 0 ? (double)tileTicks / (double)floorTicks : 0.0;
}

void BM_TileThenFloorInTurn(benchmark::State& state)
{
	RoomThenFloorInTurn(state, false, false, FloorPassCount);
}

void BM_CrtChain(benchmark::State& state)
{
	RoomThenFloorInTurn(state, true, false, CrtPassCount);
}

void BM_CrtChainFilmic(benchmark::State& state)
{
	RoomThenFloorInTurn(state, true, true, CrtPassCount + 1);
}

} // namespace

BENCHMARK(BM_TileFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FloorPasses)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TileThenFloorInTurn)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CrtChain)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CrtChainFilmic)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
