#include "app/NWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "core/NLog.h"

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

// Scripts that drive the program through the X server read the window from this line rather than
// search the server's window tree, which fails while other clients' windows come and go.
void LogX11WindowId(SDL_Window* window)
{
	if (window == nullptr)
		return;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
		NLogf("Window id: 0x%lx", static_cast<unsigned long>(info.info.x11.window));
}

} // namespace

NWindow* NWindowFactory::BuildGameWindowOnly(const NWindowParams& params)
{
	NWindow* window = BuildWindow(params, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
	LogX11WindowId(window->Window);
	return window;
}

NWindow* NWindowFactory::BuildSplashWindowOnly(const NWindowParams& params)
{
	return BuildWindow(params, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
}
