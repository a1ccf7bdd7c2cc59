/*
 * Exercises a renderer's life cycle and its clears: refused and successful init, the frame flags,
 * the singleton, device loss and reset, the error texts, and how colour, depth and stencil clears
 * treat the write masks. Order is checked through one shared list of words, to which callbacks and
 * a recording resource append and which a test empties before the step it measures. Several tests
 * work on one shared renderer, so what they register or switch is taken back at their end. The
 * clear tests read straight from the back buffer after each clear, with no swap between.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "RenderTestGL.h"
#include "support/TestSupport.h"
#include "core/NColor.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NResource.h"

namespace
{

// The static outlives the tests and gives plain function callbacks, which take no argument, a
// place to write. Words from an earlier test stay in it until someone clears it.
std::vector<std::string>& Calls()
{
	static std::vector<std::string> calls;
	return calls;
}

void PreReset()
{
	Calls().push_back("pre");
}
void PostReset()
{
	Calls().push_back("post");
}
void LostDevice()
{
	Calls().push_back("lost");
}

// When set, the recording resource also notes whether this target has its GL objects.
NRenderTarget*& ProbeTarget()
{
	// Handed out by reference so that a test sets the probe by assignment. It must be null again
	// before the target leaves scope, or the next record would read a dead object.
	static NRenderTarget* target = nullptr;
	return target;
}

// The probe is followed without a null check, so it has to be set; the recording resource tests it
// first.
const char* TargetState()
{
	return ProbeTarget()->RenderTarget != nullptr ? "(target built)" : "(target freed)";
}

class NRecordingResource : public NResource
{
public:
	// With a probe set, the word also carries the target's state at the moment of the call, so a
	// single list shows both the order and what existed then.
	void ReleaseDynamic() override
	{
		Calls().push_back(ProbeTarget() ? std::string("release ").append(TargetState()) : "release");
	}
	void RenewDynamic() override
	{
		Calls().push_back(ProbeTarget() ? std::string("renew ").append(TargetState()) : "renew");
	}
};

TEST(NRendererDevice, InitRefusesAWindowWithoutGLAndStaysUninitialised)
{
	REQUIRE_GL();
	// The window lacks SDL_WINDOW_OPENGL, and SDL makes no GL context for such a window. The
	// failure therefore comes from context creation and not from a null window.
	SDL_Window* plain = SDL_CreateWindow("no gl", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
	ASSERT_NE(plain, nullptr) << SDL_GetError();
	// Boxes are emptied and the log capture opened before init, so the single box and the log text
	// counted below belong to this init.
	testsupport::ClearShownBoxes();
	testsupport::NLogCapture log;
	NRenderer renderer;
	int width = 16;
	int height = 16;
	bool vsync = false;
	NUtilVector<NHashedString> caps;
	EXPECT_FALSE(renderer.init(plain, width, height, vsync, caps));
	EXPECT_FALSE(renderer.IsInitialised());
	EXPECT_EQ(renderer.GLContext, nullptr);
	EXPECT_EQ(renderer.RootPass, nullptr);
	const auto boxes = testsupport::ShownBoxes();
	ASSERT_EQ(boxes.size(), 1u);
	EXPECT_EQ(boxes[0].Style, 1);
	EXPECT_NE(log.Text().find("Dev Error: NRenderer::init: Could not create an OpenGL context."), std::string::npos)
	    << log.Text();
	EXPECT_EQ(log.Text().find("init succeeded"), std::string::npos) << log.Text();
	SDL_DestroyWindow(plain);
	// The shared renderer's context is current again for the tests that follow.
	SDL_GL_MakeCurrent(rendertest::Window(), rendertest::Renderer()->GLContext);
}

TEST(NRendererDevice, InitBindsTheWindowAndMakesTheRootPass)
{
	REQUIRE_GL();
	NRenderer* renderer = rendertest::Renderer();
	EXPECT_TRUE(renderer->IsInitialised());
	EXPECT_EQ(renderer, NRenderer::GetInstance());
	ASSERT_NE(renderer->RootPass, nullptr);
	EXPECT_EQ(renderer->BackBufferWidth, rendertest::WindowWidth);
	EXPECT_EQ(renderer->RenderHeight, rendertest::WindowHeight);
	// These are read live from the context, so a test that ran earlier and left one of them
	// disabled would make this one fail.
	EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
	EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
	EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST(NRendererDevice, FrameBracketSwapsOnlyOutsideAFrame)
{
	NRenderer renderer; // no window: Present only moves the flags
	// Begin lowers bReadyToBegin and raises bInFrame; End lowers bInFrame alone. The second Begin
	// is thus refused until a Present outside the frame raises bReadyToBegin again.
	renderer.Begin();
	EXPECT_TRUE(renderer.bInFrame);
	EXPECT_FALSE(renderer.bReadyToBegin);
	renderer.Present();
	EXPECT_FALSE(renderer.bReadyToBegin) << "Present inside a frame does nothing";
	renderer.End();
	renderer.Begin(); // not ready again until presented: no change
	EXPECT_FALSE(renderer.bInFrame);
	renderer.Present();
	EXPECT_TRUE(renderer.bReadyToBegin);
	renderer.Begin();
	EXPECT_TRUE(renderer.bInFrame);
}

TEST(NRendererDevice, DestroyInstanceDeletesAndClearsTheRendererAndIsSafeWithoutOne)
{
	// The shared test renderer stands aside while a windowless one is made and destroyed.
	NRenderer* const shared = NRenderer::Instance;
	// GetInstance creates a renderer when Instance is null, and DestroyInstance deletes whatever
	// Instance holds. Without this line the shared renderer would be the one deleted.
	NRenderer::Instance = nullptr;
	NRenderer* made = NRenderer::GetInstance();
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(NRenderer::GetInstance(), made) << "created once, then the same renderer";
	NRenderer::DestroyInstance();
	EXPECT_EQ(NRenderer::Instance, nullptr);
	NRenderer::DestroyInstance(); // nothing to destroy: no effect
	EXPECT_EQ(NRenderer::Instance, nullptr);
	NRenderer::Instance = shared;
}

TEST(NRendererDevice, LostDeviceCallbacksRunOnceAndDynamicResourcesAreListedOnce)
{
	NRenderer renderer;
	renderer.LostDeviceCallbacks.push(&LostDevice);
	Calls().clear();
	// Only the step from not lost to lost runs the callbacks: false changes nothing here, the
	// first true runs them, and the second finds the flag already up. Three calls give one "lost".
	renderer.SetLostDevice(false);
	renderer.SetLostDevice(true);
	renderer.SetLostDevice(true);
	EXPECT_EQ(Calls(), std::vector<std::string>({"lost"}));
	EXPECT_TRUE(renderer.bDeviceLost);

	NRecordingResource a;
	NRecordingResource b;
	renderer.RegisterDynamicResource(&a);
	renderer.RegisterDynamicResource(&b);
	renderer.RegisterDynamicResource(&a);
	EXPECT_EQ(renderer.DynamicResources.Count, 2u);
	// The double registration was stored once, so one removal is enough and the second finds
	// nothing. Of three registrations a single entry is left, b at index 0.
	renderer.UnregisterDynamicResource(&a);
	renderer.UnregisterDynamicResource(&a);
	ASSERT_EQ(renderer.DynamicResources.Count, 1u);
	EXPECT_EQ(renderer.DynamicResources.Data[0], &b);
}

TEST(NRendererDevice, ResetRunsItsStepsInOrder)
{
	REQUIRE_GL();
	NRenderer* renderer = rendertest::Renderer();
	NRecordingResource resource;
	renderer->PreResetCallbacks.push(&PreReset);
	renderer->PostResetCallbacks.push(&PostReset);
	renderer->RegisterDynamicResource(&resource);
	int width = rendertest::WindowWidth;
	int height = rendertest::WindowHeight;
	bool vsync = false;

	// Resources release before the targets are freed and renew after they are rebuilt.
	NRenderTarget target(EEnforcement_None, gNullStr, 4, 4, NTF_ARGB8, false, false);
	// Set after the target is constructed and with the list emptied last, so the first comparison
	// sees nothing but the records of reset itself.
	ProbeTarget() = &target;
	Calls().clear();
	renderer->reset(rendertest::Window(), width, height, vsync);
	// With the probe null the second reset records the bare words "release" and "renew", as its
	// comparison expects.
	ProbeTarget() = nullptr;
	EXPECT_EQ(Calls(), std::vector<std::string>({"pre", "release (target built)", "renew (target built)", "post"}));

	// A lost device skips the pre-reset callbacks; the reset clears the flag, so the rest runs.
	renderer->bDeviceLost = true;
	Calls().clear();
	renderer->reset(rendertest::Window(), width, height, vsync);
	EXPECT_EQ(Calls(), std::vector<std::string>({"release", "renew", "post"}));
	EXPECT_FALSE(renderer->bDeviceLost);

	// The shared renderer holds the address of a local object. If it stayed registered, a later
	// reset would call into it after this test has returned.
	renderer->UnregisterDynamicResource(&resource);
	renderer->PreResetCallbacks.clear();
	renderer->PostResetCallbacks.clear();
}

TEST(NRendererDevice, GLErrorTexts)
{
	// 0x0502 has a name in the table, while 0x0506 has none there and takes the fallback text in
	// both functions.
	EXPECT_STREQ(GLGetErrorString(0), "GL_NO_ERROR");
	EXPECT_STREQ(GLGetErrorString(0x0502), "GL_INVALID_OPERATION");
	EXPECT_STREQ(GLGetErrorString(0x0506), "Unknown GL error code");
	EXPECT_STREQ(GLGetErrorDescription(0x0506), "Unknown GL error");
	EXPECT_STREQ(GLGetErrorDescription(0x0505),
	             "There is not enough memory left to execute the function. The state of OpenGL is undefined, except "
	             "for the state of the error flags, after this error is recorded.");
	EXPECT_STREQ(Vorn_Renderer_Info::GetConfigString(), "Vorn Renderer:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n");
}

// The back buffer's pixel at (x, y) from the bottom-left, read before any swap.
NColor8 BackBufferPixel(int x, int y)
{
	// Zeroed so that a read that fails yields alpha 0, which no caller expects: the colours
	// compared all have alpha 255.
	uint8_t rgba[4] = {};
	glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
	return NColor8(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// Opens the write masks before and after each test. glClear obeys them, so a mask left closed by
// one test would keep the next one's clear from writing.
class NClearTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (rendertest::Renderer() == nullptr)
			GTEST_SKIP() << rendertest::GLFailure();
		rendertest::Renderer()->restoreBackBuffer();
		glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
		glDepthMask(GL_TRUE);
		glStencilMask(0xFF);
	}
	void TearDown() override
	{
		glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
		glDepthMask(GL_TRUE);
		glStencilMask(0xFF);
	}
};

TEST_F(NClearTest, ClearColorKeepsDepthWritesOff)
{
	NRenderer* renderer = rendertest::Renderer();
	// Depth is stored as 0.25 while writing is still allowed, then the mask is closed. clearColor
	// has to leave both the value and the closed mask.
	renderer->clearDepth(0.25f);
	glDepthMask(GL_FALSE);
	renderer->clearColor(NColor8(0, 255, 0, 255));
	GLboolean depthMask = GL_TRUE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
	EXPECT_EQ(depthMask, GL_FALSE);
	EXPECT_EQ(BackBufferPixel(3, 3), NColor8(0, 255, 0, 255));
	float depth = 0.0f;
	glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
	EXPECT_NEAR(depth, 0.25f, 1e-3f) << "clearColor must not touch depth";
}

TEST_F(NClearTest, ClearDepthLeavesColourAndRestoresAPartialColourMask)
{
	NRenderer* renderer = rendertest::Renderer();
	renderer->clearColor(NColor8(10, 20, 30, 255));
	// An uneven pattern: a restore that opened or closed all four channels would fail on two of
	// them.
	glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
	glClearStencil(7);
	glClear(GL_STENCIL_BUFFER_BIT);
	renderer->clearDepth(0.5f);

	GLboolean mask[4] = {};
	glGetBooleanv(GL_COLOR_WRITEMASK, mask);
	EXPECT_EQ(mask[0], GL_TRUE);
	EXPECT_EQ(mask[1], GL_FALSE);
	EXPECT_EQ(mask[2], GL_TRUE);
	EXPECT_EQ(mask[3], GL_FALSE);
	EXPECT_EQ(BackBufferPixel(5, 5), NColor8(10, 20, 30, 255));
	float depth = 0.0f;
	glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
	EXPECT_NEAR(depth, 0.5f, 1e-3f);
	// 99 is neither the 7 written earlier nor the 0 expected, so a failed read cannot pass.
	uint8_t stencil = 99;
	glReadPixels(5, 5, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
	EXPECT_EQ(stencil, 0) << "stencil is cleared together with depth";
}

TEST_F(NClearTest, StencilClearKeepsToTheStencilWriteMask)
{
	NRenderer* renderer = rendertest::Renderer();
	// All eight bits are set and then the low four opened for writing, so clearing to 0 gives 0xFF
	// & ~0x0F = 0xF0.
	glClearStencil(0xFF);
	glClear(GL_STENCIL_BUFFER_BIT);
	glStencilMask(0x0F);
	renderer->clear(NColor8(0, 0, 0, 255), 1.0f);
	uint8_t stencil = 0;
	glReadPixels(2, 2, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
	EXPECT_EQ(stencil, 0xF0) << "only the bits the mask allows are cleared";
	GLint stencilMask = 0;
	glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
	EXPECT_EQ(stencilMask & 0xFF, 0x0F) << "the stencil write mask is restored";
}

TEST_F(NClearTest, ClearWithNeitherFlagChangesNothing)
{
	NRenderer* renderer = rendertest::Renderer();
	renderer->clear(NColor8(1, 2, 3, 255), 1.0f);
	glDepthMask(GL_FALSE);
	// The colour offered differs from the pixel already there, so a clear that slipped through
	// would show. The closed depth mask must also survive the call.
	renderer->clearInternal(false, false, NColor8(200, 200, 200, 255), 0.0f);
	EXPECT_EQ(BackBufferPixel(1, 1), NColor8(1, 2, 3, 255));
	GLboolean depthMask = GL_TRUE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
	EXPECT_EQ(depthMask, GL_FALSE);
}

} // namespace
