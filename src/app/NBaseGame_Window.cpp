/*
 * Creates the game's SDL window and keeps its size, position, fullscreen state and cursor grab in
 * step with the "Video" and "Input" settings. The sizes come from the Mode, Window and Desktop
 * fields, so SetCurrentScreenRes must have filled these before a window is built or resized. A
 * change of options runs through SetCurrentWindowStyle, ResetRenderer and SetCurrentWindowStyle
 * again. A null Window means there is no window, and the methods that touch it check for that
 * first.
 */
#include "app/NBaseGame.h"

#include <SDL.h>

#include "data/NConfigFile.h"
#include "app/NWindow.h"
#include "core/NLog.h"
#include "input/NInputHandler.h"
#include "render/NRenderer.h"

namespace
{
bool ConfigBool(const char* section, const char* name)
{
	return NConfigFile::GetInstance()->GetVariableValue_Bool(NHashedString(section), NHashedString(name));
}
int ConfigInt(const char* section, const char* name)
{
	return NConfigFile::GetInstance()->GetVariableValue_Int(NHashedString(section), NHashedString(name));
}
} // namespace

void NBaseGame::setupWindowClass(void*&)
{
	NLog("NBaseGame::setupWindowClass");
}

void NBaseGame::setupWindow()
{
	NLog("Window creation");
	NWindowParams params;
	params.ClassName = "Default Vorn Window Class";
	params.AppHandle = AppHandle;
	params.Title = GetProjectName();
	if (EffectivelyFullscreenWindowed())
	{
		params.Width = DesktopWidth;
		params.Height = DesktopHeight;
	}
	else
	{
		params.Width = ConfigInt("Video", "WidthWindowed");
		params.Height = ConfigInt("Video", "HeightWindowed");
	}
	// A second call replaces the window rather than leaking the first.
	delete Window;
	Window = NWindowFactory::BuildGameWindowOnly(params);
	// The wrapper comes back even when SDL made no window inside it. Dropping it here lets the
	// other methods test Window alone before they use the inner handle.
	if (Window->Window == nullptr)
	{
		NLogDevErrorf("the game window of %dx%d could not be created: %s", params.Width, params.Height, SDL_GetError());
		delete Window;
		Window = nullptr;
		return;
	}
	ResizeWindow();
	CenterWindow();
	LockCursor(false);
}

void NBaseGame::ResizeWindow()
{
	NLog("Window adjustment (resize)");
	if (Window == nullptr)
		return;
	int width = ModeWidth;
	int height = ModeHeight;
	if (EffectivelyFullscreenWindowed())
	{
		width = DesktopWidth;
		height = DesktopHeight;
	}
	NLogf("SDLDEBUG: Setting window size to %dx%d.", width, height);
	SDL_SetWindowSize(Window->Window, width, height);
	LockCursor(false);
}

void NBaseGame::CenterWindow()
{
	NLog("Window adjustment (center)");
	if (Window == nullptr)
		return;
	// Uses the computed window size, not the one SDL reports: a 1280x720 window on a 1920x1080
	// desktop goes to (320, 180).
	if (EffectivelyFullscreenWindowed())
		SDL_SetWindowPosition(Window->Window, 0, 0);
	else
		SDL_SetWindowPosition(Window->Window, (DesktopWidth - WindowWidth) / 2, (DesktopHeight - WindowHeight) / 2);
}

// Works in two phases around a renderer reset: true only switches SDL's fullscreen state, false
// only sets size and position.
void NBaseGame::SetCurrentWindowStyle(bool applyFullscreenState)
{
	if (Window == nullptr)
		return;
	if (!applyFullscreenState)
	{
		if (EffectivelyFullscreenWindowed())
		{
			ResizeWindow();
			CenterWindow();
		}
		else
		{
			int x = 0;
			int y = 0;
			int w = 0;
			int h = 0;
			// Read before ResizeWindow, so the test below judges the old rectangle. Its
			// comparisons are strict: a window touching a desktop edge, such as one at x = 0, is
			// centred again.
			SDL_GetWindowPosition(Window->Window, &x, &y);
			SDL_GetWindowSize(Window->Window, &w, &h);
			// A window wholly inside the desktop keeps the place the player gave it.
			ResizeWindow();
			if (!(x > 0 && y > 0 && x + w < DesktopWidth && y + h < DesktopHeight))
				CenterWindow();
		}
	}
	// Fullscreen is a borderless window as large as the desktop: the display mode is never changed.
	const uint32_t flags = ConfigBool("Video", "Fullscreen") ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
	if (applyFullscreenState)
		SDL_SetWindowFullscreen(Window->Window, flags);
}

void NBaseGame::ToggleFullscreen()
{
	NLog("ToggleFullscreen() called");
	NConfigFile* config = NConfigFile::GetInstance();
	ConfigVariable* fullscreen = config->Access(NHashedString("Video"), NHashedString("Fullscreen"));
	// The flip must come before ApplyAllVideoOptions, which reads this value to choose between the
	// fullscreen and windowed sizes.
	fullscreen->Value.Bool = !fullscreen->Value.Bool;
	fullscreen->TryCallback();
	ResaveConfig();
	ApplyAllVideoOptions();
}

void NBaseGame::SwitchToWindowed()
{
	if (ConfigBool("Video", "Fullscreen"))
		ToggleFullscreen();
}

void NBaseGame::ResetRenderer()
{
	NRenderer* renderer = NRenderer::Instance;
	if (renderer == nullptr || !renderer->IsInitialised())
		return;
	bool vsync = ConfigBool("Video", "VSync");
	int width = WindowWidth;
	int height = WindowHeight;
	renderer->reset(Window != nullptr ? Window->Window : nullptr, width, height, vsync);
	ConfigVariable* vsyncVar = NConfigFile::GetInstance()->Access(NHashedString("Video"), NHashedString("VSync"));
	// During SetAllVideoOptions the depth counter is still raised here, so a callback that leads
	// back there returns at once.
	vsyncVar->AssignBool(vsync);
}

void NBaseGame::OnPreResetRenderer()
{
	NLog("#### NBaseGame::OnPreResetRenderer");
}

void NBaseGame::OnPostResetRenderer()
{
	NLog("#### NBaseGame::OnPostResetRenderer");
}

void NBaseGame::OnLostDevice()
{
	NLog("#### NBaseGame::OnLostDevice");
}

// Needs no object, so it can serve as a plain callback; before a game instance exists it does
// nothing.
void NBaseGame::StaticOnPreResetRenderer()
{
	if (NBaseGame* game = GetInstance())
		game->OnPreResetRenderer();
}

void NBaseGame::StaticOnPostResetRenderer()
{
	if (NBaseGame* game = GetInstance())
		game->OnPostResetRenderer();
}

void NBaseGame::StaticOnLostDevice()
{
	if (NBaseGame* game = GetInstance())
		game->OnLostDevice();
}

// The argument is ignored. The grab is skipped only when the option is off and the mouse is
// released.
void NBaseGame::LockCursor(bool)
{
	if (Window == nullptr || !bWindowLive)
		return;
	// Without the LockCursor option the grab is still taken while no menu has released the mouse, forced
	// or not: the game's own mouse look needs it.
	if (!ConfigBool("Input", "LockCursor") && bMouseReleased)
		return;
	SDL_SetWindowGrab(Window->Window, SDL_TRUE);
}

void NBaseGame::UnlockCursor()
{
	if (Window != nullptr)
		SDL_SetWindowGrab(Window->Window, SDL_FALSE);
}

void NBaseGame::ActivateWindow(bool bKeepCursor)
{
	if (NRenderer::Instance != nullptr && NRenderer::Instance->IsInitialised())
		NLog("(D3DHasBeenInitialized)");
	NInputHandler::GetInstance();
	if (!bKeepCursor)
		LockCursor(true);
}

void NBaseGame::DeactivateWindow()
{
	UnlockCursor();
}

// True once a created window is held; input focus plays no part in the answer.
bool NBaseGame::AppWndHasFocus()
{
	return Window != nullptr && Window->Window != nullptr;
}

void NBaseGame::OpenDonationWindow()
{
	NLog("Opening donation window");
	OpenURL(NString(DonationSite));
}
