#include "DrawTestGL.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "render/NRenderer.h"

namespace drawtest
{

namespace
{

struct NDrawGLState
{
	SDL_Window* Window = nullptr;
	NRenderer* Renderer = nullptr;
	std::string Failure;

	NDrawGLState()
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
		Window = SDL_CreateWindow("draw tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WindowWidth,
			WindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
		if (!Window)
		{
			Failure = std::string("SDL_CreateWindow: ") + SDL_GetError();
			return;
		}
		NRenderer* renderer = NRenderer::GetInstance();
		int width = WindowWidth, height = WindowHeight;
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

NDrawGLState& State()
{
	// Kept to the end of the program: the context must outlive every GL object the tests leave.
	static NDrawGLState* state = new NDrawGLState();
	return *state;
}

class NDrawGLEnvironment : public testing::Environment
{
public:
	void SetUp() override { State(); }
};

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
