#include "app/NWindow.h"

#include <SDL.h>

NWindow::~NWindow()
{
	if (Window != nullptr)
		SDL_DestroyWindow(Window);
}

namespace
{

NWindow* BuildWindow(const NWindowParams& params, uint32_t flags)
{
	SDL_Window* window = SDL_CreateWindow(params.Title != nullptr ? params.Title : "", SDL_WINDOWPOS_CENTERED,
	                                      SDL_WINDOWPOS_CENTERED, params.Width, params.Height, flags);
	return new NWindow(window);
}

} // namespace

NWindow* NWindowFactory::BuildGameWindowOnly(const NWindowParams& params)
{
	return BuildWindow(params, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
}

NWindow* NWindowFactory::BuildSplashWindowOnly(const NWindowParams& params)
{
	return BuildWindow(params, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
}
