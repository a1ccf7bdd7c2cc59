#pragma once

struct SDL_Window;

// A window of the program. It owns the SDL window it wraps and destroys it with itself.
class NWindow
{
public:
	explicit NWindow(SDL_Window* window) : Window(window) {}
	virtual ~NWindow();
	NWindow(const NWindow&) = delete;
	NWindow& operator=(const NWindow&) = delete;

	virtual bool CanHaveMenu() const { return true; }
	virtual bool HasMenu() const { return false; }

	// Size and position follow the SDL window; these do nothing.
	void setSize(int, int) {}
	void setPosition(int, int) {}
	int getStyle() const { return 0; }
	int getExStyle() const { return 0; }

	// The wrapped window; null when SDL could not make it.
	SDL_Window* Window = nullptr;
};

// What a window is built from; callers zero it first. Only the width, height and title reach SDL.
struct NWindowParams
{
	void* AppHandle = nullptr;
	int X = 0;
	int Y = 0;
	int Width = 0;
	int Height = 0;
	const char* ClassName = nullptr;
	const char* Title = nullptr;
};

class NWindowFactory
{
public:
	// A new window centred on the display, hidden, resizable and ready for OpenGL, with the title. The
	// caller owns it; its Window is null when SDL refused. On X11 it logs "Window id: 0x...", the X
	// window's id in hexadecimal.
	static NWindow* BuildGameWindowOnly(const NWindowParams& params);
	// A new borderless, hidden window centred on the display. The caller owns it; its Window is null
	// when SDL refused.
	static NWindow* BuildSplashWindowOnly(const NWindowParams& params);
};
