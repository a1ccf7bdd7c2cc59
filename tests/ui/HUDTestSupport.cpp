/*
 * Shares one GL window among the tests and turns render groups into a picture they can inspect.
 * State makes the window on its first call, and Renderer and GLFailure read from it. DrawGroups
 * hangs a temporary target, clear and draw pass under the renderer's root pass, renders once and
 * copies the pixels out.
 */
#include "HUDTestSupport.h"

#include <gtest/gtest.h>

#include "data/NStreamMgr.h"
#include "render/GLTestWindow.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "support/TestSupport.h"

namespace hudtest
{

namespace
{

const gltest::NGLTestWindow& State()
{
	// The static initialiser runs once, so the window is opened and the pack added a single time
	// however many tests call in.
	static const gltest::NGLTestWindow& state = []() -> const gltest::NGLTestWindow&
	{
		const gltest::NGLTestWindow& window = gltest::OpenGLTestWindow("hud tests", WindowWidth, WindowHeight);
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
		return window;
	}();
	return state;
}

class NHUDGLEnvironment : public testing::Environment
{
public:
	void SetUp() override { State(); }
};

// Registered during static initialisation so that SetUp runs before the first test; googletest
// owns and deletes the environment.
const testing::Environment* const Registered = testing::AddGlobalTestEnvironment(new NHUDGLEnvironment());

} // namespace

NRenderer* Renderer()
{
	return State().Renderer;
}

const std::string& GLFailure()
{
	return State().Failure;
}

Picture DrawGroups(const std::vector<NRenderGroup*>& groups, int width, int height, NColor8 clearColour)
{
	NRenderer* r = Renderer();
	NRenderTarget target(EEnforcement_None, NHashedString("__HUDTestTarget"), width, height, NTF_ARGB8, false, true);
	NRenderPass_SetTarget setTarget(EEnforcement_None);
	setTarget.Target = &target;
	NRenderPass_Clear clear(EEnforcement_None);
	clear.bClearColor = true;
	clear.Color = clearColour;
	NRenderPass_DrawGroups draw(EEnforcement_None);
	for (NRenderGroup* group : groups)
		draw.Groups.push(group);
	// Subpass order matters: clearing after the draw would wipe the groups.
	setTarget.AddSubpass(&clear);
	setTarget.AddSubpass(&draw);
	r->RootPass->AddSubpass(&setTarget);
	r->RenderAll();
	// The passes and the target are locals, so the root pass must drop its pointers before they go
	// out of scope.
	r->RootPass->Subpasses.clear();

	// The target reads back bottom row first.
	std::vector<NColor8> rows((size_t)width * (size_t)height);
	target.CopyToBuffer(rows.data(), (unsigned)(rows.size() * sizeof(NColor8)));
	Picture picture;
	picture.Width = width;
	picture.Height = height;
	picture.Pixels.resize(rows.size());
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			picture.Pixels[(size_t)y * width + x] = rows[(size_t)(height - 1 - y) * width + x];
	return picture;
}

} // namespace hudtest
