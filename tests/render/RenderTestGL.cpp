#include "RenderTestGL.h"

#include <SDL.h>

#include "core/NHashedString.h"
#include "core/NLogger.h"
#include "core/NUtilVector.h"
#include "render/NRenderer.h"

namespace rendertest
{

namespace
{

struct NGLTestState
{
	SDL_Window* Window = nullptr;
	NRenderer* Renderer = nullptr;
	std::string Failure;

	NGLTestState()
	{
		if (SDL_Init(SDL_INIT_VIDEO) != 0)
		{
			Failure = std::string("SDL_Init: ") + SDL_GetError();
			return;
		}
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
		SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
		SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
		SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
		Window = SDL_CreateWindow("render tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WindowWidth,
		                          WindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
		if (Window == nullptr)
		{
			Failure = std::string("SDL_CreateWindow: ") + SDL_GetError();
			return;
		}
		NRenderer* renderer = NRenderer::GetInstance();
		int width = WindowWidth;
		int height = WindowHeight;
		bool vsync = false;
		NUtilVector<NHashedString> caps;
		if (!renderer->init(Window, width, height, vsync, caps))
		{
			Failure = "NRenderer::init failed";
			return;
		}
		Renderer = renderer;
	}
};

NGLTestState& State()
{
	// Kept to the end of the program: the context must outlive every GL object the tests leave.
	static NGLTestState* state = new NGLTestState();
	return *state;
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
