#include "RenderTestGL.h"

#include "GLTestWindow.h"
#include "core/NLogger.h"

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

NLogCapture::NLogCapture() : Previous(NCore::Instance)
{
	NCore::Instance = this;
}

NLogCapture::~NLogCapture()
{
	NCore::Instance = Previous;
}

std::string NLogCapture::Text() const
{
	return testsupport::ReadFile(NLogger::GetInstance()->GetLogPath());
}

} // namespace rendertest
