/*
 * Opens one GL window on the first call to either accessor and serves the renderer and the failure
 * text from it, so later callers share the same context. The matrix helpers use none of that
 * state.
 */
#include "presentation/PostPassTestSupport.h"

#include "data/NStreamMgr.h"
#include "render/GLTestWindow.h"
#include "support/TestSupport.h"

namespace posttest
{

namespace
{

const gltest::NGLTestWindow& Window()
{
	static const gltest::NGLTestWindow& window = []() -> const gltest::NGLTestWindow&
	{
		// The pack is added even when the window came up without a renderer.
		const gltest::NGLTestWindow& made = gltest::OpenGLTestWindow("post pass tests", 320, 240);
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
		return made;
	}();
	return window;
}

} // namespace

NRenderer* Renderer()
{
	return Window().Renderer;
}

const std::string& Failure()
{
	return Window().Failure;
}

bool SameMatrix(const NMat4& a, const NMat4& b)
{
	for (int i = 0; i < 16; ++i)
		if (a.m[i] != b.m[i])
			return false;
	return true;
}

NMat4 Identity()
{
	return NMat4(NVec4(1, 0, 0, 0), NVec4(0, 1, 0, 0), NVec4(0, 0, 1, 0), NVec4(0, 0, 0, 1));
}

} // namespace posttest
