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
	std::string path = __FILE__;
	const size_t slash = path.find_last_of('/');
	return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/fixtures";
}

} // namespace rendertest
