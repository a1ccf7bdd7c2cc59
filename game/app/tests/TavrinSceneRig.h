#pragma once

// The game on the real renderer: a TavrinGame at a 1280 x 720 test window with "Engine.npk" and
// "Tavrin.npk" as its only stream sources (a fresh manager for each rig), the engine's and the game's
// callback tables, both render paths applied and the pipeline switch run, the monitor camera made as
// the framework makes it. The audio manager is a fresh one without a device (SDL's dummy driver).
// CreateAssets is left to the tests.
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "core/NColor.h"

class NRenderer;
class TavrinGame;
class TavrinWorld;

namespace scenetest
{

constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 720;

// The renderer on the shared hidden window (made on first use); null when there is none.
NRenderer* Renderer();
const char* GLFailure();

// The world's level as text, a line each: its rooms with their edges and a sum of their tiles, then its
// generated regions with their kinds and spawned flags. Two levels alike give the same text.
std::string LevelText(const TavrinWorld& world);

class TavrinSceneRig
{
public:
	// gamePath false applies only the engine's render path. game (null: a new TavrinGame) is the game the
	// rig runs and deletes.
	explicit TavrinSceneRig(bool gamePath = true, TavrinGame* game = nullptr);
	// The running subroutines end (as the program's quit ends them), then DeleteAssets, the persistent
	// entities, the hooks, the tables and the renderer's assets go.
	~TavrinSceneRig();
	TavrinSceneRig(const TavrinSceneRig&) = delete;
	TavrinSceneRig& operator=(const TavrinSceneRig&) = delete;

	TavrinGame* Game() const;
	// Ends a run the test started: the dynamic entities, the player and the session entities go.
	void EndRun();
	// Puts the engine's action verbs and query words ahead of the game's, as the program's start-up does
	// (the rig installs only the game's): for tests whose definitions' events run engine verbs.
	static void AddEngineVerbs();

	// Renders at width x height from now on: the windowed size set, the renderer reset (which rebuilds
	// the targets that follow the render size) and the viewports and pipeline switch run again. The
	// window itself keeps its size.
	void SetRenderSize(int width, int height);
	// One frame of every pass.
	static void RenderFrame();
	// Puts folder ahead of "Engine.npk" and "Tavrin.npk" among the stream sources (the first source
	// holding a name wins) and forgets the definitions read so far, so its files replace the packs'.
	static void PutSourceFolderFirst(const std::string& folder);
	// Takes the folder out of the stream sources again and forgets the definitions read so far.
	static void RemoveSourceFolder(const std::string& folder);
	// A render target's colour texture (or any texture) by name, bottom row first; empty when the
	// name is unknown. width and height receive its size.
	static std::vector<NColor8> ReadTexture(const char* name, int& width, int& height);
	// The window's back buffer from its lower left corner, width x height, bottom row first.
	static std::vector<NColor8> ReadBackBuffer(int width, int height);

private:
	apptest::GameFixture* Fixture = nullptr;
};

} // namespace scenetest
