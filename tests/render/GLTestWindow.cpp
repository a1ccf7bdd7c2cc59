/*
 * Brings up SDL video, a hidden GL window and the renderer in that order, stopping at the first
 * step that fails. The outcome is kept in one state object for the whole process: Renderer is set
 * only after the last step succeeded, otherwise Failure names the step that stopped it.
 */
#include "GLTestWindow.h"

#include <SDL.h>

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "render/NRenderer.h"

namespace gltest
{

namespace
{

void Open(NGLTestWindow& state, const char* title, int width, int height)
{
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
	{
		state.Failure = std::string("SDL_Init: ") + SDL_GetError();
		return;
	}
	// SDL applies these attributes when it creates a window, so they must come before
	// SDL_CreateWindow.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
	SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	state.Window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
	                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
	if (state.Window == nullptr)
	{
		state.Failure = std::string("SDL_CreateWindow: ") + SDL_GetError();
		return;
	}
	NRenderer* renderer = NRenderer::GetInstance();
	bool vsync = false;
	NUtilVector<NHashedString> caps;
	if (!renderer->init(state.Window, width, height, vsync, caps))
	{
		state.Failure = "NRenderer::init failed";
		return;
	}
	state.Renderer = renderer;
}

} // namespace

const NGLTestWindow& OpenGLTestWindow(const char* title, int width, int height)
{
	// Never deleted, so no GL object a test leaves outlives its context.
	static NGLTestWindow* const state = [&]
	{
		NGLTestWindow* made = new NGLTestWindow();
		Open(*made, title, width, height);
		// A failed attempt is kept as well: later calls see the same Failure and nothing is
		// retried.
		return made;
	}();
	return *state;
}

} // namespace gltest
