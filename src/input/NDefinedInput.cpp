/*
 * Turns one bound input, a button or one half of an axis, into a value or a name. GetState_Inner
 * takes the value from a captured device state, measuring joystick axes against a resting state.
 * Naming runs from GetDisplayString through GetString_Outer, which undoes the selected device's
 * translation, to GetString_Inner, which builds the section and key. The axis codes tie these
 * together: the name table is indexed by them, and the range checks and joystick conversions
 * depend on their numbering.
 */
#include "input/NDefinedInput.h"

#include <cmath>
#include <cstdio>

#include "input/NInputHandler.h"
#include "input/NInputTranslator.h"

NHashedString NDefinedInput::KeyboardSectionString("Keyboard", false);
NHashedString NDefinedInput::MouseSectionString("Mouse", false);
NHashedString NDefinedInput::JoystickSectionString("Joystick", false);
NHashedString NDefinedInput::XboxSectionString("Xbox", false);

namespace
{

// The nearest float just above the square root of one half.
constexpr float D = 0.707107f;

// Name formats and sections of the axis codes, indexed by code.
struct AxisName
{
	// The %s receives the direction, "(+)" or "(-)".
	const char* format;
	int section; // 0 mouse, 1 joystick, 2 xbox
};

// Rows must stay in the order of the axis codes, or a code gets another axis's name. Entry 0 has
// no format, which is why GetString_Inner turns code 0 away before using the table.
const AxisName AxisNames[EIA_Count] = {
    {nullptr, 0},          {"MouseX%s", 0},         {"MouseY%s", 0},       {"MouseZ%s", 0},       {"JoyPosX%s", 1},
    {"JoyPosY%s", 1},      {"JoyPosZ%s", 1},        {"JoyPosRotX%s", 1},   {"JoyPosRotY%s", 1},   {"JoyPosRotZ%s", 1},
    {"JoyPosSlider%s", 1}, {"JoyVelX%s", 1},        {"JoyVelY%s", 1},      {"JoyVelZ%s", 1},      {"JoyVelRotX%s", 1},
    {"JoyVelRotY%s", 1},   {"JoyVelRotZ%s", 1},     {"JoyVelSlider%s", 1}, {"JoyAccX%s", 1},      {"JoyAccY%s", 1},
    {"JoyAccZ%s", 1},      {"JoyAccRotX%s", 1},     {"JoyAccRotY%s", 1},   {"JoyAccRotZ%s", 1},   {"JoyAccSlider%s", 1},
    {"JoyForceX%s", 1},    {"JoyForceY%s", 1},      {"JoyForceZ%s", 1},    {"JoyForceRotX%s", 1}, {"JoyForceRotY%s", 1},
    {"JoyForceRotZ%s", 1}, {"JoyForceSlider%s", 1}, {"JoyPOVHatX%s", 1},   {"JoyPOVHatY%s", 1},   {"XboxLSX%s", 2},
    {"XboxLSY%s", 2},      {"XboxRSX%s", 2},        {"XboxRSY%s", 2},      {"XboxLT%s", 2},       {"XboxRT%s", 2},
};

// Zero and NaN both give 0, which matches neither direction.
int SpeedSign(float speed)
{
	return speed > 0.0f ? 1 : (speed < 0.0f ? -1 : 0);
}

// Stick and joystick-axis dead zone: 8192 and below read 0, 30720 and above read 1.
float DeadZone(int raw)
{
	const int m = raw < 0 ? -raw : raw;
	if (m <= 8192)
		return 0.0f;
	// Rescaling from the edge of the dead zone makes the value grow from 0 instead of jumping: a
	// raw 19456 gives 11264 / 22528 = 0.5.
	const float v = static_cast<float>((m < 30720 ? m : 30720) - 8192) / 22528.0f;
	return raw < 0 ? -v : v;
}

} // namespace

// Indexed by a hat mask with up 1, right 2, down 4 and left 8; each row holds x, then y growing
// downward. Masks with opposite directions read as centred, such as 5 for up and down.
const float QeskHatValues[16][2] = {
    {0.0f, 0.0f},                          // centred
    {0.0f, -1.0f},                         // up
    {1.0f, 0.0f},                          // right
    {D, -D},                               // right and up
    {0.0f, 1.0f},                          // down
    {0.0f, 0.0f},  {D, D},                 // right and down
    {0.0f, 0.0f},  {-1.0f, 0.0f},          // left
    {-D, -D},                              // left and up
    {0.0f, 0.0f},  {0.0f, 0.0f},  {-D, D}, // left and down
    {0.0f, 0.0f},  {0.0f, 0.0f},  {0.0f, 0.0f},
};

// Joystick codes start at 4 in blocks of six axes and a slider, while device axes are numbered
// without the sliders. Subtracting one per completed block turns code 11 into 7 - 1 = axis 6, and
// code 30 into 26 - 3 = axis 23. The result is -1 for a code that has no device axis.
int32_t JoystickAxisOfCode(int32_t code)
{
	if (code < EIA_JoyPosX || code > EIA_JoyForceRotZ)
		return -1;
	const int32_t c = code - 4;
	if (c % 7 == 6)
		return -1; // a slider
	return c - c / 7;
}

// The inverse of JoystickAxisOfCode for axes 0 to 23, with no range check: axis 6 gives 4 + 6 + 1
// = 11.
int32_t CodeOfJoystickAxis(int32_t axis)
{
	return 4 + axis + axis / 6;
}

NDefinedInput NDefinedInput::Button(EButtonDevice device, int32_t index)
{
	NDefinedInput result;
	result.type = EIT_Button;
	result.input = device;
	result.index = index;
	return result;
}

// The sign of speed selects the half of the axis and its size is a factor: with speed -2, a raw
// -0.5 reads as 1 and a raw 0.5 as 0.
NDefinedInput NDefinedInput::Axis(EInputAxis code, float speed)
{
	NDefinedInput result;
	result.type = EIT_Axis;
	result.input = code;
	result.speed = speed;
	return result;
}

bool NDefinedInput::operator==(const NDefinedInput& other) const
{
	if (type != other.type)
		return false;
	if (type == EIT_Button)
		return input == other.input && index == other.index;
	// Only the direction has to agree, so speeds 0.5 and 2 match while 0.5 and -0.5 do not.
	// GetString_Outer relies on this to find a translation whatever the scale.
	if (type == EIT_Axis)
		return input == other.input && SpeedSign(speed) == SpeedSign(other.speed);
	return true;
}

// The last three parameters are both input and output. A button or axis that cannot be read leaves
// value as the caller passed it, while active and mouseDriven are only ever raised, so they can
// gather results over several inputs.
bool NDefinedInput::GetState_Inner(const CompleteInputState* state, const CompleteInputState* resting, float& value,
                                   bool& active, bool& mouseDriven) const
{
	const NInputHandler* handler = NInputHandler::GetInstance();
	// Joystick inputs are read only while no game controller is selected, and Xbox inputs only
	// while one is.
	const bool pad = handler->IsGameControllerSelected();

	if (type == EIT_Button)
	{
		switch (input)
		{
		case EBD_Keyboard:
			// Indices outside the key table are left alone rather than read past it.
			if (index >= 0 && index < 256)
				value = state->Keys[index] != 0 ? 1.0f : 0.0f;
			break;
		case EBD_Mouse:
			value = state->Mouse.rgbButtons(index) != 0 ? 1.0f : 0.0f;
			break;
		case EBD_Joystick:
			if (!pad && index >= 0 && static_cast<uint32_t>(index) < state->JoyButtons.Count)
				value = state->JoyButtons.Data[index] != 0 ? 1.0f : 0.0f;
			break;
		case EBD_Xbox:
			if (pad && index >= 0 && static_cast<uint32_t>(index) < state->PadButtons.Count)
				value = state->PadButtons.Data[index] != 0 ? 1.0f : 0.0f;
			break;
		default:
			break;
		}
	}
	else if (type == EIT_Axis)
	{
		if (input == EIA_MouseX || input == EIA_MouseY)
		{
			const int32_t motion = input == EIA_MouseX ? state->Mouse.x : state->Mouse.y;
			// Dividing the motion by the frame time makes it a rate, so the value does not depend
			// on the frame length.
			value = static_cast<float>(motion) * handler->InvFrameDelta * handler->MouseScale;
			// Tested before the direction step, so motion toward the other half also counts as
			// mouse driven.
			mouseDriven = mouseDriven || value != 0.0f;
		}
		else if (input == EIA_JoyPOVHatX || input == EIA_JoyPOVHatY)
		{
			if (!pad)
			{
				value = 0.0f;
				// Only the first hat is read, and the mask of 15 keeps the index inside the table.
				if (state->JoyHats.Count > 0)
					value = QeskHatValues[state->JoyHats.Data[0] & 15][input == EIA_JoyPOVHatX ? 0 : 1];
			}
		}
		else if (input >= EIA_XboxLSX && input <= EIA_XboxRSY)
		{
			// The pad axes hold the four sticks in code order, then the left and right triggers at
			// 4 and 5.
			if (pad && state->PadAxes.Count >= 4)
				value = DeadZone(state->PadAxes.Data[input - EIA_XboxLSX]);
		}
		else if (input == EIA_XboxLT || input == EIA_XboxRT)
		{
			if (pad && state->PadAxes.Count >= 6)
			{
				// Thresholds in the controller's raw units: a trigger reads 1 from a raw 240 upward.
				const int t = state->PadAxes.Data[input == EIA_XboxLT ? 4 : 5];
				// Between the two thresholds the value rises linearly: a raw 152 gives 88 / 176 =
				// 0.5.
				if (t <= 64)
					value = 0.0f;
				else if (t < 240)
					value = static_cast<float>(t - 64) / 176.0f;
				else
					value = 1.0f;
			}
		}
		else
		{
			// Codes without a device axis, such as the sliders and MouseZ, give -1 here and change
			// nothing before the direction step.
			const int32_t axis = JoystickAxisOfCode(input);
			if (axis >= 0 && !pad && static_cast<uint32_t>(axis) < state->JoyAxes.Count)
			{
				// A resting state shorter than the current one counts its missing axes as centred.
				const int rest = resting != nullptr && static_cast<uint32_t>(axis) < resting->JoyAxes.Count
				                     ? resting->JoyAxes.Data[axis]
				                     : 0;
				value = DeadZone(static_cast<int>(state->JoyAxes.Data[axis]) - rest);
			}
		}
		// Direction step: the sign of speed picks the half, its magnitude scales it.
		if (speed > 0.0f)
			value = (value > 0.0f ? value : 0.0f) * speed;
		else
			value = (value < 0.0f ? value : 0.0f) * speed;
	}

	// NaN compares unequal to zero, so without its own test it would count as active.
	active = active || (value != 0.0f && !std::isnan(value));
	return active;
}

EHighLevelDevice NDefinedInput::GetHighLevelDevice() const
{
	if (type == EIT_Button)
	{
		switch (input)
		{
		case EBD_Keyboard:
		case EBD_Mouse:
			return EHLD_KeyboardMouse;
		case EBD_Joystick:
			return EHLD_Joystick;
		case EBD_Xbox:
			return EHLD_Xbox;
		default:
			return EHLD_None;
		}
	}
	if (type == EIT_Axis)
	{
		if (input >= 1 && input <= 3)
			return EHLD_KeyboardMouse;
		if (input >= 4 && input <= 33)
			return EHLD_Joystick;
		if (input >= 34 && input <= 39)
			return EHLD_Xbox;
	}
	return EHLD_None;
}

NHashedString NDefinedInput::GetString_Inner(NHashedString& section) const
{
	char text[64];
	if (type == EIT_Button)
	{
		switch (input)
		{
		case EBD_Keyboard:
			section = KeyboardSectionString;
			std::snprintf(text, sizeof(text), "Qesk_Key%d", index);
			break;
		case EBD_Mouse:
			section = MouseSectionString;
			std::snprintf(text, sizeof(text), "MB%d", index);
			break;
		case EBD_Joystick:
			section = JoystickSectionString;
			std::snprintf(text, sizeof(text), "JB%d", index);
			break;
		case EBD_Xbox:
			section = XboxSectionString;
			std::snprintf(text, sizeof(text), "Qesk_XB%d", index);
			break;
		default:
			std::snprintf(text, sizeof(text), "Bad button %d", input);
			break;
		}
		return NHashedString(text, false);
	}
	// Any type other than a button ends up here. A bad code leaves section untouched.
	if (input < 1 || input >= EIA_Count)
	{
		std::snprintf(text, sizeof(text), "Bad axis %d", input);
		return NHashedString(text, false);
	}
	const AxisName& name = AxisNames[input];
	section = name.section == 0 ? MouseSectionString : (name.section == 1 ? JoystickSectionString : XboxSectionString);
	std::snprintf(text, sizeof(text), name.format, speed >= 0.0f ? "(+)" : "(-)");
	return NHashedString(text, false);
}

NHashedString NDefinedInput::GetString_Outer(NHashedString& section) const
{
	// Works on a copy so that the binding itself keeps its translated input.
	NDefinedInput copy = *this;
	const NTranslatedDevice& device = NInputTranslator::GetInstance()->GetTranslationsForSelectedDevice();
	for (uint32_t i = 0; i < device.translations.Count; ++i)
	{
		if (device.translations.Data[i].newInput == copy)
		{
			// Stopping at the first match matters: later entries would otherwise be compared with
			// the replaced input and could translate it twice.
			copy = device.translations.Data[i].defInput;
			break;
		}
	}
	return copy.GetString_Inner(section);
}

void NDefinedInput::GetDisplayString(NHashedString& section, NHashedString& key, bool& isPad) const
{
	key = GetString_Outer(section);
	// A flag already set by the caller stays set; otherwise it becomes true for joysticks as well
	// as Xbox controllers.
	if (isPad)
		return;
	if (type == EIT_Axis)
		isPad = input >= 4 && input <= 39;
	else if (type == EIT_Button)
		isPad = input == EBD_Joystick || input == EBD_Xbox;
	else
		isPad = false;
}
