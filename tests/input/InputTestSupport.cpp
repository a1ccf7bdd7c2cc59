#include "InputTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <SDL_syswm.h>

#include "data/NLocMgr.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "input/NInputBlocker.h"
#include "input/NInputHost.h"
#include "input/NInputRecorder.h"
#include "input/NInputTranslator.h"
#include "support/TestSupport.h"

namespace inputtest
{

void InitSDL()
{
	static bool done = false;
	if (done)
		return;
	done = true;
	SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
	SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void ResetInput()
{
	NInputRecorder::DestroyInstance();
	NControlConfig::DestroyInstance();
	NInputTranslator::DestroyInstance();
	if (NInputHandler::Instance != nullptr)
		NInputHandler::GetInstance()->UnassignJoystick();
	NInputHandler::DestroyInstance();
	NInputHost::Install(nullptr);
	NInputBlocker::Install(nullptr);
	NLocMgr::DestroyInstance();
}

FocusedWindow::FocusedWindow()
{
	InitSDL();
	// Keyboard focus is one per display: a window of another test program on the same display would
	// take the keys, so such programs take turns on a lock named for the display. (Under CTest each
	// case has a display of its own and never waits here.)
	std::string display;
	for (const char* c = std::getenv("DISPLAY"); c != nullptr && *c != '\0'; ++c)
		if ((*c >= '0' && *c <= '9') || *c == '.')
			display += *c;
	LockFile = open(testsupport::BuildPath("tavrin-input-tests." + display + ".lock").c_str(), O_CREAT | O_RDWR, 0666);
	if (LockFile >= 0)
		flock(LockFile, LOCK_EX);
	Window = SDL_CreateWindow("input test", 0, 0, 320, 240, SDL_WINDOW_SHOWN);
	if (Window == nullptr)
		return;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (SDL_GetWindowWMInfo(Window, &info) && info.subsystem == SDL_SYSWM_X11)
		XWindow = static_cast<unsigned long>(info.info.x11.window);
	for (int i = 0; i < 20; ++i)
	{
		SDL_PumpEvents();
		SDL_Delay(5);
	}
	if (!Focus())
		XWindow = 0;
}

FocusedWindow::~FocusedWindow()
{
	if (Window != nullptr)
		SDL_DestroyWindow(Window);
	SDL_PumpEvents();
	if (LockFile >= 0)
	{
		flock(LockFile, LOCK_UN);
		close(LockFile);
	}
}

bool FocusedWindow::Focus()
{
	if (XWindow == 0)
		return false;
	if (SDL_GetKeyboardFocus() == Window)
		return true;
	// A window that another test program maps meanwhile can take the focus back: ask again, a few times.
	// The X server refuses the focus to a window it has not mapped yet, which on a loaded machine can
	// take a while after SDL shows it: a refused request is asked again after a pause, for up to about
	// five seconds.
	int refused = 0;
	for (int attempt = 0; attempt < 5;)
	{
		char command[160];
		std::snprintf(command, sizeof(command), "xdotool windowraise %lu windowfocus --sync %lu >/dev/null 2>&1",
		              XWindow, XWindow);
		if (std::system(command) != 0)
		{
			if (++refused > 50)
				return false;
			for (int i = 0; i < 20; ++i)
			{
				SDL_PumpEvents();
				SDL_Delay(5);
			}
			continue;
		}
		++attempt;
		// Let SDL see the focus change before any key arrives.
		for (int i = 0; i < 200 && SDL_GetKeyboardFocus() != Window; ++i)
		{
			SDL_PumpEvents();
			SDL_Delay(5);
		}
		if (SDL_GetKeyboardFocus() == Window)
		{
			SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
			return true;
		}
	}
	return false;
}

bool FocusedWindow::WaitForKey(SDL_Scancode code, bool down)
{
	for (int i = 0; i < 400; ++i)
	{
		SDL_PumpEvents();
		const Uint8* keys = SDL_GetKeyboardState(nullptr);
		if ((keys[code] != 0) == down)
		{
			SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
			return true;
		}
		SDL_Delay(5);
	}
	return false;
}

bool FocusedWindow::KeyDown(const char* key, SDL_Scancode code)
{
	// Another program's window may have taken the focus; then the key went there, so it is
	// released and sent again once the focus is back.
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		if (!Focus())
			continue;
		const std::string command = std::string("xdotool keydown ") + key + " >/dev/null 2>&1";
		if (std::system(command.c_str()) != 0)
			return false;
		if (WaitForKey(code, true))
			return true;
		const std::string release = std::string("xdotool keyup ") + key + " >/dev/null 2>&1";
		if (std::system(release.c_str()) != 0)
			return false;
	}
	return false;
}

bool FocusedWindow::KeyUp(const char* key, SDL_Scancode code)
{
	const std::string command = std::string("xdotool keyup ") + key + " >/dev/null 2>&1";
	if (std::system(command.c_str()) != 0)
		return false;
	return WaitForKey(code, false);
}

bool FocusedWindow::MouseButton(int button, bool down)
{
	// X numbers the buttons left, middle, right; SDL's mask bits follow the same order.
	const Uint32 bit = SDL_BUTTON(button);
	// A window another test program mapped over ours under the pointer takes the button: raise ours, put
	// the pointer back on it and try again (a press that went elsewhere is released there first).
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		char command[200];
		std::snprintf(command, sizeof(command),
		              "xdotool windowraise %lu mousemove --window %lu 100 100 %s %d >/dev/null 2>&1", XWindow, XWindow,
		              down ? "mousedown" : "mouseup", button);
		if (std::system(command) != 0)
			return false;
		for (int i = 0; i < 400; ++i)
		{
			SDL_PumpEvents();
			if (((SDL_GetMouseState(nullptr, nullptr) & bit) != 0) == down)
			{
				SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
				return true;
			}
			SDL_Delay(5);
		}
		if (down)
		{
			std::snprintf(command, sizeof(command), "xdotool mouseup %d >/dev/null 2>&1", button);
			if (std::system(command) != 0)
				return false;
		}
	}
	return false;
}

bool FocusedWindow::WaitForEvent(Uint32 type, int code)
{
	for (int i = 0; i < 400; ++i)
	{
		SDL_PumpEvents();
		SDL_Event events[64];
		const int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, type, type);
		for (int e = 0; e < count; ++e)
		{
			const int got =
			    type == SDL_KEYUP ? static_cast<int>(events[e].key.keysym.scancode) : events[e].button.button;
			if (got == code)
			{
				SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
				return true;
			}
		}
		SDL_Delay(5);
	}
	return false;
}

bool FocusedWindow::Tap(const char* key, SDL_Scancode code)
{
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		if (!Focus())
			continue;
		const std::string command = std::string("xdotool key --delay 0 ") + key + " >/dev/null 2>&1";
		if (std::system(command.c_str()) != 0)
			return false;
		// Without the focus the key went to another window and no release comes here.
		if (WaitForEvent(SDL_KEYUP, code))
			return true;
	}
	return false;
}

bool FocusedWindow::Click(int button)
{
	// A click that went to another program's window brings no release here: raise ours and click again.
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		char command[200];
		std::snprintf(command, sizeof(command),
		              "xdotool windowraise %lu mousemove --window %lu 100 100 click %d >/dev/null 2>&1", XWindow,
		              XWindow, button);
		if (std::system(command) != 0)
			return false;
		if (WaitForEvent(SDL_MOUSEBUTTONUP, button))
			return true;
	}
	return false;
}

bool FocusedWindow::MoveMouse(int dx, int dy)
{
	// Other test programs share the display and may map a window over ours under the pointer, which then
	// takes the motion: raise ours, put the pointer back on it and try again, a few times.
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		char command[200];
		std::snprintf(command, sizeof(command),
		              "xdotool windowraise %lu mousemove --window %lu 100 100 >/dev/null 2>&1", XWindow, XWindow);
		if (std::system(command) != 0)
			return false;
		int x0 = 0;
		int y0 = 0;
		for (int i = 0; i < 20; ++i)
		{
			SDL_PumpEvents();
			SDL_Delay(5);
		}
		SDL_GetMouseState(&x0, &y0);
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		std::snprintf(command, sizeof(command), "xdotool mousemove_relative -- %d %d >/dev/null 2>&1", dx, dy);
		if (std::system(command) != 0)
			return false;
		for (int i = 0; i < 200; ++i)
		{
			SDL_PumpEvents();
			int x = 0;
			int y = 0;
			SDL_GetMouseState(&x, &y);
			if (x != x0 || y != y0)
				return true;
			SDL_Delay(5);
		}
	}
	return false;
}

bool FocusedWindow::MoveMouseTo(int x, int y)
{
	char command[160];
	std::snprintf(command, sizeof(command), "xdotool mousemove --window %lu %d %d >/dev/null 2>&1", XWindow, x, y);
	if (std::system(command) != 0)
		return false;
	for (int i = 0; i < 400; ++i)
	{
		SDL_PumpEvents();
		int nowX = 0;
		int nowY = 0;
		SDL_GetMouseState(&nowX, &nowY);
		if (nowX == x && nowY == y)
			return true;
		SDL_Delay(5);
	}
	return false;
}

bool FocusedWindow::FocusAwayAndBack()
{
	SDL_Window* other = SDL_CreateWindow("input test, other window", 330, 0, 160, 120, SDL_WINDOW_SHOWN);
	if (other == nullptr)
		return false;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	const bool x11 = SDL_GetWindowWMInfo(other, &info) && info.subsystem == SDL_SYSWM_X11;
	bool away = false;
	if (x11)
	{
		char command[160];
		std::snprintf(command, sizeof(command), "xdotool windowfocus --sync %lu >/dev/null 2>&1",
		              static_cast<unsigned long>(info.info.x11.window));
		if (std::system(command) == 0)
		{
			for (int i = 0; i < 400 && SDL_GetKeyboardFocus() != other; ++i)
			{
				SDL_PumpEvents();
				SDL_Delay(5);
			}
			away = SDL_GetKeyboardFocus() == other;
		}
	}
	const bool back = Focus();
	SDL_DestroyWindow(other);
	SDL_PumpEvents();
	return away && back;
}

VirtualPad::VirtualPad(uint16_t vendor, uint16_t product, int axes, int buttons, int hats, const char* name,
                       bool gamepadLayout)
{
	InitSDL();
	SDL_VirtualJoystickDesc desc;
	SDL_zero(desc);
	desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
	desc.type = gamepadLayout ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
	desc.naxes = static_cast<Uint16>(axes);
	desc.nbuttons = static_cast<Uint16>(buttons);
	desc.nhats = static_cast<Uint16>(hats);
	desc.vendor_id = vendor;
	desc.product_id = product;
	desc.name = name;
	if (gamepadLayout)
	{
		desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
		desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
	}
	Index = SDL_JoystickAttachVirtualEx(&desc);
	if (Index < 0)
		return;
	InstanceID = SDL_JoystickGetDeviceInstanceID(Index);
	Handle = SDL_JoystickOpen(Index);
}

VirtualPad::~VirtualPad()
{
	if (Handle != nullptr)
		SDL_JoystickClose(Handle);
	if (InstanceID >= 0)
	{
		for (int i = 0; i < SDL_NumJoysticks(); ++i)
		{
			if (SDL_JoystickGetDeviceInstanceID(i) == InstanceID)
			{
				SDL_JoystickDetachVirtual(i);
				break;
			}
		}
	}
	SDL_PumpEvents();
}

void VirtualPad::SetAxis(int axis, int16_t value)
{
	SDL_JoystickSetVirtualAxis(Handle, axis, value);
	SDL_JoystickUpdate();
}

void VirtualPad::SetButton(int button, uint8_t value)
{
	SDL_JoystickSetVirtualButton(Handle, button, value);
	SDL_JoystickUpdate();
}

void VirtualPad::SetHat(int hat, uint8_t value)
{
	SDL_JoystickSetVirtualHat(Handle, hat, value);
	SDL_JoystickUpdate();
}

NDefinedInput Key(int scancode)
{
	return NDefinedInput::Button(EBD_Keyboard, scancode);
}

} // namespace inputtest
