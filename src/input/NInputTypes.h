#pragma once

#include <cstdint>

#include "core/NUtilVector.h"

// What a defined input is: nothing, a button of some device, or one half of an axis.
enum EInputType : int32_t
{
	EIT_None = 0,
	EIT_Button = 1,
	EIT_Axis = 2,
};

// The device of a button input.
enum EButtonDevice : int32_t
{
	EBD_None = 0,
	EBD_Keyboard = 1,
	EBD_Mouse = 2,
	EBD_Joystick = 3,
	EBD_Xbox = 4,
};

// Axis codes of an axis input. Codes 3 and the sliders (10, 17, 24, 31) are names only.
enum EInputAxis : int32_t
{
	EIA_None = 0,
	EIA_MouseX = 1,
	EIA_MouseY,
	EIA_MouseZ,
	EIA_JoyPosX,
	EIA_JoyPosY,
	EIA_JoyPosZ,
	EIA_JoyPosRotX,
	EIA_JoyPosRotY,
	EIA_JoyPosRotZ,
	EIA_JoyPosSlider,
	EIA_JoyVelX,
	EIA_JoyVelY,
	EIA_JoyVelZ,
	EIA_JoyVelRotX,
	EIA_JoyVelRotY,
	EIA_JoyVelRotZ,
	EIA_JoyVelSlider,
	EIA_JoyAccX,
	EIA_JoyAccY,
	EIA_JoyAccZ,
	EIA_JoyAccRotX,
	EIA_JoyAccRotY,
	EIA_JoyAccRotZ,
	EIA_JoyAccSlider,
	EIA_JoyForceX,
	EIA_JoyForceY,
	EIA_JoyForceZ,
	EIA_JoyForceRotX,
	EIA_JoyForceRotY,
	EIA_JoyForceRotZ,
	EIA_JoyForceSlider,
	EIA_JoyPOVHatX,
	EIA_JoyPOVHatY,
	EIA_XboxLSX,
	EIA_XboxLSY,
	EIA_XboxRSX,
	EIA_XboxRSY,
	EIA_XboxLT,
	EIA_XboxRT,
	EIA_Count,
};
static_assert(EIA_XboxRT == 39, "axis codes are stored in binding files");

// The device family of an input, or of the player's last input.
enum EHighLevelDevice : int32_t
{
	EHLD_None = 0,
	EHLD_KeyboardMouse = 1,
	EHLD_Xbox = 2,
	EHLD_Joystick = 3,
};

// Joystick axis number (0 to 23) of a joystick axis code, or -1 for any other code.
int32_t JoystickAxisOfCode(int32_t code);
// Axis code of joystick axis i (0 to 23).
int32_t CodeOfJoystickAxis(int32_t axis);

typedef int16_t QeskJoyAxisState;   // axis position as SDL reports it
typedef uint8_t QeskJoyButtonState; // 1 while pressed
typedef uint8_t QeskJoyHatState;    // SDL hat mask: up 1, right 2, down 4, left 8

struct QeskJoyBallState
{
	int32_t dx = 0;
	int32_t dy = 0;
};

struct QeskMouseState
{
	int32_t x = 0; // pixels moved since the previous poll
	int32_t y = 0;
	uint32_t buttons = 0; // SDL button mask

	// Nonzero while engine button i is held: 0 left, 1 right, 2 middle, others 1 << i.
	// Indices outside 0 to 31 read 0.
	uint32_t rgbButtons(int i) const;
};

// One raw snapshot of keyboard, mouse and the selected device. Default construction is at rest.
struct CompleteInputState
{
	uint8_t Keys[256] = {};       // SDL keyboard state by scancode
	uint8_t RepeatKey = 0;        // scancode text entry or the console auto-repeats
	float RepeatCountdown = 0.0f; // seconds until that key repeats; lowered by poll, never below 0
	QeskMouseState Mouse;
	NUtilVector<QeskJoyAxisState> JoyAxes;
	NUtilVector<QeskJoyButtonState> JoyButtons;
	NUtilVector<QeskJoyHatState> JoyHats;
	NUtilVector<QeskJoyBallState> JoyBalls;
	NUtilVector<QeskJoyAxisState> PadAxes;      // 6 while a game controller is open
	NUtilVector<QeskJoyButtonState> PadButtons; // 15 while a game controller is open
};

// Number of game-controller axes and buttons a snapshot keeps.
constexpr uint32_t NumPadAxes = 6;
constexpr uint32_t NumPadButtons = 15;
