/*
 * Drives the engine's render path on a real GL window and reads the pixels back. The constructor
 * writes and loads a small shader, sets the screen size, points the renderer at the test window
 * and installs the default handlers, leaving an empty renderer with a root pass. A caller then
 * applies the engine path, supplies a scene colour and reads the back buffer after drawing. The
 * window outlives each rig, while handlers, shader and source folders are removed by the
 * destructor.
 */
#include "EnginePathRig.h"

#include <GL/glew.h>

#include "GLTestWindow.h"
#include "data/NStreamMgr.h"
#include "presentation/NColorBlind.h"
#include "presentation/NDefaultPostMaterialHandlers.h"
#include "presentation/NDefaultRenderPathHandlers.h"
#include "presentation/NPostMaterialApplicator.h"
#include "presentation/NRenderPathApplicator.h"
#include "render/NIndBuf.h"
#include "render/NPrimGen.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NShaderParam.h"
#include "render/NVertBuf.h"

namespace pipelinetest
{

namespace
{

const gltest::NGLTestWindow& State()
{
	// The lambda runs once, on first use, so the window is opened and the engine pack added a
	// single time. Without a renderer the pack is skipped and Failure can still be read.
	static const gltest::NGLTestWindow& state = []() -> const gltest::NGLTestWindow&
	{
		const gltest::NGLTestWindow& window = gltest::OpenGLTestWindow("pipeline", WindowWidth, WindowHeight);
		if (window.Renderer != nullptr)
			NStreamMgr::GetInstance()->AddSourcePack(TAVRIN_ENGINE_PACK);
		return window;
	}();
	return state;
}

const NHashedString Video("Video");
const NHashedString SolidName("__PipelineSolid");
const NHashedString SceneGroup("__Vorn_Default_Group");

} // namespace

NRenderer* Renderer()
{
	return State().Renderer;
}

const std::string& GLFailure()
{
	return State().Failure;
}

NSolidMaterial::NSolidMaterial(NShader* shader, NVec4 colour) : NMaterial(EEnforcement_None), Colour(colour)
{
	SetDefaultTechnique(shader, NHashedString("Main"));
}

bool NSolidMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	// "Color" matches the uniform in the rig's pixel shader and state file. Other names, and a
	// null mapping, go to the base class.
	if (mapping != nullptr && mapping->Name == NHashedString("Color"))
	{
		mapping->SetVectorValue(Colour);
		return true;
	}
	return NMaterial::SetParam(mapping, pass, requester);
}

NEnginePathRig::NEnginePathRig() : Fixture(1920, 1080), SceneQuad(EEnforcement_None)
{
	// The file names carry the technique "Main" and pass "P0" declared in this XML, so renaming
	// either means renaming the files too. NSolidMaterial also selects "Main".
	ShaderFolder.Write("__PipelineSolid_GLSL.xml", "<technique name=\"Main\"><pass name=\"P0\"/></technique>");
	ShaderFolder.Write("__PipelineSolid_Main_P0_VS.glsl", "#version 120\nattribute vec3 inPosition;\n"
	                                                      "void main() { gl_Position = vec4(inPosition, 1.0); }\n");
	ShaderFolder.Write("__PipelineSolid_Main_P0_PS.glsl",
	                   "#version 120\nuniform vec4 Color;\nvoid main() { gl_FragColor = Color; }\n");
	ShaderFolder.Write("__PipelineSolid_Main_P0_State.ini",
	                   "[Attributes]\ninPosition = POSITION\n[RenderStates]\nZEnable = False\nCullMode = None\n"
	                   "AlphaBlendEnable = False\n[Uniforms]\nColor = vector,1,material\n");
	NStreamMgr::GetInstance()->AddSourceFolder(ShaderFolder.Path().c_str());
	// The shader files and their source folder have to be in place before this load.
	SolidShader = NRenderer::GetInstance()->loadShader("__PipelineSolid.fxo", SolidName);

	// The screen as the framework's init computes it before it builds the render path.
	Config()->Access(Video, NHashedString("Fullscreen"))->Value.Bool = false;
	// These writes set the values directly; SetCurrentScreenRes below is what makes the game take
	// them up.
	Config()->Access(Video, NHashedString("WidthWindowed"))->Value.Int = WindowWidth;
	Config()->Access(Video, NHashedString("HeightWindowed"))->Value.Int = WindowHeight;
	Game()->SetCurrentScreenRes();
	// Registering the variables ran their video callbacks, which reset the renderer for the game's own
	// window (there is none here) at its default size: give the renderer the test window back.
	ResetRenderer();

	NColorBlind::InitMatrices();
	// The handler lists are static and outlast a rig, so they are emptied before the defaults are
	// added; otherwise handlers could pile up.
	NRenderPathApplicator::ClearHandlers();
	NRenderPathApplicator::AddHandler(NDefaultRenderPathHandlers::DefaultHandler);
	NPostMaterialApplicator::ClearHandlers();
	NPostMaterialApplicator::AddHandler(&NDefaultPostMaterialHandlers::DefaultHandler);
	ClearRenderer();
}

NEnginePathRig::~NEnginePathRig()
{
	// The scene material uses SolidShader, so it is released before the shader is unloaded. The
	// game is still alive here, because members are destroyed after this body.
	ClearRenderer();
	NRenderPathApplicator::ClearHandlers();
	NPostMaterialApplicator::ClearHandlers();
	NRenderer::GetInstance()->unloadShader(SolidName);
	// The folder is removed under both spellings, with and without the trailing slash.
	NStreamMgr::GetInstance()->RemoveSourceFolder((ShaderFolder.Path() + "/").c_str());
	NStreamMgr::GetInstance()->RemoveSourceFolder(ShaderFolder.Path().c_str());
}

void NEnginePathRig::RemoveSceneQuad()
{
	// The quad leaves the renderer before its buffers go, and the mesh drops its material pointer
	// before the delete, so neither refers to freed data. On a first call the material is null and
	// the delete does nothing.
	NRenderer::GetInstance()->RemoveRenderableFromAll(&SceneQuad);
	SceneQuad.DeleteBuffers();
	SceneQuad.Material = nullptr;
	delete SceneMaterial;
	SceneMaterial = nullptr;
}

void NEnginePathRig::ClearRenderer()
{
	// The rig owns this quad and material, so they are withdrawn before the renderer destroys its
	// own assets.
	RemoveSceneQuad();
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->DestroyAllAssets();
	renderer->CreateRootPass();
}

void NEnginePathRig::ApplyEnginePath()
{
	NRenderPathApplicator::LoadAndApplyRenderPathData("RenderPath_Engine.ndd");
	Game()->SetViewports();
	Game()->OnRenderPipelineChanged();
}

void NEnginePathRig::DrawSceneColour(NColor8 colour)
{
	RemoveSceneQuad();
	// Bytes become fractions of 1: 255 gives 1.0 and 51 gives 0.2.
	SceneMaterial = new NSolidMaterial(
	    SolidShader, NVec4(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f));
	NPrimGen::CreateFullscreenQuad(SceneQuad, 0, 0, false);
	SceneQuad.Material = SceneMaterial;
	NRenderer::GetInstance()->AddRenderableToRenderGroup(&SceneQuad, SceneGroup);
}

void NEnginePathRig::SetScreen(float fixedAspectRatio, int tate)
{
	Config()->Access(Video, NHashedString("FixedAspectRatio"))->Value.Float = fixedAspectRatio;
	Config()->Access(Video, NHashedString("Tate"))->Value.Int = tate;
	// The new sizes are computed before the reset, which rebuilds the render targets from them.
	Game()->SetCurrentScreenRes();
	ResetRenderer();
}

void NEnginePathRig::ResetRenderer()
{
	int width = WindowWidth;
	int height = WindowHeight;
	bool vsync = false;
	NRenderer::GetInstance()->reset(State().Window, width, height, vsync);
}

std::vector<NColor8> NEnginePathRig::ReadBackBuffer()
{
	// Pixel (x, y), with y counted from the bottom, is at y x 1280 + x, so (10, 2) is element
	// 2570. The read writes four bytes per pixel straight into the vector, so NColor8 must stay
	// four bytes in RGBA order.
	std::vector<NColor8> pixels((size_t)WindowWidth * WindowHeight);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
	glReadBuffer(GL_BACK);
	// Rows are packed without padding, matching the vector's layout.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	return pixels;
}

} // namespace pipelinetest
