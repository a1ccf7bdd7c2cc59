/*
 * Opens the drawing tests' window through a global environment registered during static
 * initialisation, before any test runs; the accessors read the renderer and failure text from that
 * window.
 */
#include "DrawTestGL.h"

#include <gtest/gtest.h>

#include "GLTestWindow.h"

namespace drawtest
{

namespace
{

const gltest::NGLTestWindow& State()
{
	return gltest::OpenGLTestWindow("draw tests", WindowWidth, WindowHeight);
}

class NDrawGLEnvironment : public testing::Environment
{
public:
	void SetUp() override { State(); }
};

// googletest owns the environment and deletes it.
const testing::Environment* const Registered = testing::AddGlobalTestEnvironment(new NDrawGLEnvironment());

} // namespace

NRenderer* Renderer()
{
	return State().Renderer;
}

const std::string& GLFailure()
{
	return State().Failure;
}

} // namespace drawtest
