#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "input/NInputTypes.h"

// One physical input: a button of a device, or one half of an axis. A plain 16-byte value.
struct NDefinedInput
{
	EInputType type = EIT_None;
	// Button: the EButtonDevice. Axis: the EInputAxis code.
	int32_t input = 0;
	// Button: key, button or controller-button number. Axis: the sign picks the half of the axis
	// that counts, the magnitude scales it.
	union
	{
		int32_t index = 0;
		float speed;
	};
	// Time of the last change while active, stamped by NInputControl::GetState; never compared.
	float changeTime = 0.0f;

	static NDefinedInput Button(EButtonDevice device, int32_t index);
	static NDefinedInput Axis(EInputAxis code, float speed);

	// Same type; buttons: same device and index; axes: same code and same sign of speed
	// (positive, negative, zero); two inputs of any other type are always equal.
	bool operator==(const NDefinedInput& other) const;
	bool operator!=(const NDefinedInput& other) const { return !(*this == other); }

	// Writes this input's value on state into value (callers pass 0; where the input cannot be
	// read the value is left as passed), ORs active (nonzero value) and mouseDriven (nonzero mouse
	// motion) and returns active. Reads the input handler's device kind, mouse scale and inverse
	// frame delta.
	bool GetState_Inner(const CompleteInputState* state, const CompleteInputState* resting, float& value, bool& active,
	                    bool& mouseDriven) const;

	EHighLevelDevice GetHighLevelDevice() const;

	// The input's name ("Qesk_Key41", "XboxLSX(-)"); writes its section, or leaves it alone for a
	// bad device or axis code.
	NHashedString GetString_Inner(NHashedString& section) const;
	// The name of the layout input that this (translated) input stands for on the selected device.
	NHashedString GetString_Outer(NHashedString& section) const;
	// Section and key as GetString_Outer; isPad stays set or becomes true for joystick and
	// controller inputs.
	void GetDisplayString(NHashedString& section, NHashedString& key, bool& isPad) const;

	static NHashedString KeyboardSectionString;
	static NHashedString MouseSectionString;
	static NHashedString JoystickSectionString;
	static NHashedString XboxSectionString;
};
static_assert(sizeof(NDefinedInput) == 16, "defined inputs are 16-byte values");

// Hat position (x, y) by SDL hat mask; y grows downward.
extern const float QeskHatValues[16][2];
