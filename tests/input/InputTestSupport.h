#pragma once

#include <cstdint>
#include <string>

#include <SDL.h>

#include "input/NDefinedInput.h"

namespace inputtest
{

// Starts SDL's video, joystick and game-controller parts once per test program.
void InitSDL();

// Deletes every input singleton, closes the open device handles and removes the input host and
// blocker.
void ResetInput();

// A shown SDL window with keyboard focus, into which xdotool sends keys. Test programs running at
// the same time on one display take turns: the window holds a lock file in the build folder, named
// for the display, while it lives. CTest runs each case of a program that links this support on an X
// server of its own.
class FocusedWindow
{
public:
	FocusedWindow();
	~FocusedWindow();
	SDL_Window* Get() const { return Window; }
	bool Ok() const { return Window != nullptr && XWindow != 0; }
	// Presses or releases a key through the X server (xdotool key names); pumps SDL until its
	// keyboard state shows the change. Returns false when it never did.
	bool KeyDown(const char* key, SDL_Scancode code);
	bool KeyUp(const char* key, SDL_Scancode code);
	// Presses or releases an X mouse button (1 left, 2 middle, 3 right) over the window.
	bool MouseButton(int button, bool down);
	// Presses and releases a key with no delay between (xdotool key --delay 0), or clicks an X mouse
	// button over the window (xdotool click); pumps SDL until the release is queued, then empties
	// the queue without reading SDL's state into any snapshot. False when the release never came.
	bool Tap(const char* key, SDL_Scancode code);
	bool Click(int button);
	// Moves the pointer by (dx, dy) pixels and waits until SDL has seen the motion.
	bool MoveMouse(int dx, int dy);
	// Moves the pointer to (x, y) in the window and waits until SDL reports it there.
	bool MoveMouseTo(int x, int y);
	// Gives the keyboard focus to a second window of this program, then back, as switching windows does;
	// pumps SDL until it has seen both. False when either change never showed.
	bool FocusAwayAndBack();

private:
	bool WaitForKey(SDL_Scancode code, bool down);
	// Pumps SDL until an event of the type that matches is queued; then flushes the queue.
	bool WaitForEvent(Uint32 type, int code);
	bool Focus();
	SDL_Window* Window = nullptr;
	unsigned long XWindow = 0;
	int LockFile = -1;
};

// A virtual joystick attached for the test's lifetime.
class VirtualPad
{
public:
	VirtualPad(uint16_t vendor, uint16_t product, int axes, int buttons, int hats, const char* name,
	           bool gamepadLayout = false);
	~VirtualPad();
	int DeviceIndex() const { return Index; }
	// Sets a value through a handle of our own, then lets SDL deliver it.
	void SetAxis(int axis, int16_t value);
	void SetButton(int button, uint8_t value);
	void SetHat(int hat, uint8_t value);

private:
	int Index = -1;
	SDL_JoystickID InstanceID = -1;
	SDL_Joystick* Handle = nullptr;
};

// A keyboard button input of the scancode.
NDefinedInput Key(int scancode);

} // namespace inputtest
