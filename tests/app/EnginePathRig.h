#pragma once

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "core/NColor.h"
#include "core/NVector.h"
#include "render/NMaterial.h"
#include "render/NMesh.h"
#include "support/TestSupport.h"

class NRenderer;
class NShader;

// The engine's render path on the real renderer, as the framework sets it up: a base game object at a
// 1280 x 720 window, the engine's render-path and post-material handlers, "RenderPath_Engine.ndd" from
// the built "Engine.npk" applied, the final viewport fitted and the pipeline switch applied. Shared by
// the pipeline tests and the render-path benchmark, so it needs no test framework.
namespace pipelinetest
{

constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 720;

// The renderer on the shared hidden 1280 x 720 GL window with "Engine.npk" added as a stream source
// (made on the first call, kept to the program's end); null when there is none, failure then tells why.
NRenderer* Renderer();
const std::string& GLFailure();

// A material drawing one colour with a shader set the rig writes into a stream folder of its own
// ("__PipelineSolid": clip-space positions, a "Color" uniform, no depth test).
class NSolidMaterial : public NMaterial
{
public:
	NSolidMaterial(NShader* shader, NVec4 colour);
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
	NVec4 Colour;
};

class NEnginePathRig
{
public:
	// Needs Renderer(). The game sits on a 1920 x 1080 desktop, windowed at 1280 x 720.
	NEnginePathRig();
	~NEnginePathRig();
	NEnginePathRig(const NEnginePathRig&) = delete;
	NEnginePathRig& operator=(const NEnginePathRig&) = delete;

	NBaseGame* Game() const { return Fixture.Game; }
	NConfigFile* Config() const { return Fixture.Config; }

	// Empties the renderer (passes, groups, targets, managed quads and materials) and makes a new
	// root pass; the rig's own scene quad goes too.
	void ClearRenderer();
	// Applies "RenderPath_Engine.ndd", then fits the viewport and applies the pipeline switch.
	void ApplyEnginePath();
	// A full-screen quad of one colour in the scene group "__Vorn_Default_Group" (replacing the last).
	void DrawSceneColour(NColor8 colour);
	// Stores Video.FixedAspectRatio and Video.Tate without their callbacks (which would reset the
	// renderer on the game's own window) and applies them as the framework's video options do: the
	// screen maths (the viewport fitted, the resolution-sensitive objects told), then a renderer reset
	// on the test window, which rebuilds the render targets at their new sizes.
	void SetScreen(float fixedAspectRatio, int tate);
	// Resets the renderer on the test window at its size, as NBaseGame::ResetRenderer does on the
	// game's own window.
	static void ResetRenderer();
	// The back buffer, bottom row first, read before any swap.
	static std::vector<NColor8> ReadBackBuffer();

private:
	void RemoveSceneQuad();

	apptest::GameFixture Fixture;
	testsupport::TempDir ShaderFolder;
	NShader* SolidShader = nullptr;
	NMesh SceneQuad;
	NSolidMaterial* SceneMaterial = nullptr;
};

} // namespace pipelinetest
