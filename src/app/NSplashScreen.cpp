#include "app/NSplashScreen.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/NWindow.h"
#include "data/NStreamMgr.h"
#include "render/NImage.h"

NWindow* NSplashScreen::SplashWindow = nullptr;

namespace
{

// Packs and folders.
constexpr unsigned char AnySource = 3;

// The loader keeps rows bottom-up; the window wants them top-down.
void FlipRows(NImage& image)
{
	const int stride = image.getStride();
	std::vector<uint8_t> swap(static_cast<size_t>(stride));
	for (int j = 0; j < image.getHeight() / 2; ++j)
	{
		uint8_t* a = image.Pixels + static_cast<size_t>(j) * stride;
		uint8_t* b = image.Pixels + static_cast<size_t>(image.getHeight() - 1 - j) * stride;
		memcpy(swap.data(), a, stride);
		memcpy(a, b, stride);
		memcpy(b, swap.data(), stride);
	}
}

} // namespace

void NSplashScreen::ShowSplashScreen(const char* path)
{
	DestroySplashWindow();
	if (path == nullptr || !NStreamMgr::GetInstance()->FileExistsS(path, AnySource))
		return;
	NImage image;
	if (!image.loadBMP(path))
		return;
	// The wrapper below reads whole pixels through 24-bit colour masks: a palette or 16-bit image
	// would be refused by SDL and leave an empty window, so it shows none.
	const int bytesPerPixel = image.getBytesPerPixel();
	if ((bytesPerPixel != 3 && bytesPerPixel != 4) || image.Pixels == nullptr)
		return;

	NWindowParams params;
	params.ClassName = "Splash Screen Window Class";
	params.Width = image.getWidth();
	params.Height = image.getHeight();
	NWindow* window = NWindowFactory::BuildSplashWindowOnly(params);
	if (window->Window == nullptr)
	{
		delete window;
		return;
	}
	SplashWindow = window;
	SDL_ShowWindow(window->Window);

	FlipRows(image);
	// The window's surface is a plain memory copy shown by the window system. Left to itself, SDL backs
	// it with a GL texture and a renderer of its own: a second GL context, its shaders and the driver's
	// start paid before the game's context is made, for one still picture. The environment can still
	// ask otherwise (a hint set there outranks this one).
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	SDL_Surface* source = SDL_CreateRGBSurfaceFrom(image.Pixels, image.getWidth(), image.getHeight(), bytesPerPixel * 8,
	                                               image.getStride(), 0xFF0000, 0x00FF00, 0x0000FF, 0);
	SDL_Surface* target = SDL_GetWindowSurface(window->Window);
	if (source != nullptr && target != nullptr)
	{
		SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
		SDL_SetSurfaceBlendMode(target, SDL_BLENDMODE_NONE);
		SDL_BlitSurface(source, nullptr, target, nullptr);
	}
	if (source != nullptr)
		SDL_FreeSurface(source);

	SDL_RaiseWindow(window->Window);
	SDL_UpdateWindowSurface(window->Window);
	// Drawing happens as the queued window events are handled.
	SDL_Event event;
	while (SDL_PollEvent(&event))
	{
	}
}

void NSplashScreen::HideSplashScreen()
{
	if (SplashWindow == nullptr)
		return;
	if (SplashWindow->Window != nullptr)
	{
		SDL_HideWindow(SplashWindow->Window);
		SDL_UpdateWindowSurface(SplashWindow->Window);
	}
	DestroySplashWindow();
}

void NSplashScreen::DestroySplashWindow()
{
	delete SplashWindow;
	SplashWindow = nullptr;
}
