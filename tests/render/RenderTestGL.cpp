/*
 * Hands out the renderer, window and failure text of one shared test window; each accessor asks
 * the same opener with the same title and size.
 */
#include "RenderTestGL.h"

#include "GLTestWindow.h"

namespace rendertest
{

namespace
{

const gltest::NGLTestWindow& State()
{
	return gltest::OpenGLTestWindow("render tests", WindowWidth, WindowHeight);
}

} // namespace

NRenderer* Renderer()
{
	return State().Renderer;
}

SDL_Window* Window()
{
	return State().Window;
}

const std::string& GLFailure()
{
	return State().Failure;
}

std::string FixtureFolder()
{
	return testsupport::SourcePath("tests/render/fixtures");
}

} // namespace rendertest
