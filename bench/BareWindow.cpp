// The start-up benchmark's baseline: the least a GL program does before its first frame. It opens a
// 1280 x 720 SDL window with a compatibility GL context (as the game does), clears it, shows the frame
// and quits. With the argument "fullscreen" the window is a borderless one as large as the desktop, as
// the game's default settings make it (SDL waits for a window manager's answer on entering and leaving
// that state; on an X server without one it waits out its time both ways).
#include <SDL.h>
#include <SDL_opengl.h>

int main(int argc, char** argv)
{
	const bool fullscreen = argc > 1 && SDL_strcmp(argv[1], "fullscreen") == 0;
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
		return 1;
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
	SDL_Window* window =
	    SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
	                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
	if (window == nullptr)
	{
		SDL_Quit();
		return 1;
	}
	SDL_GLContext context = SDL_GL_CreateContext(window);
	int result = 1;
	if (context != nullptr)
	{
		glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		SDL_GL_SwapWindow(window);
		glFinish();
		SDL_GL_DeleteContext(context);
		result = 0;
	}
	SDL_DestroyWindow(window);
	SDL_Quit();
	return result;
}
