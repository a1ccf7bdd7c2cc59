#include "input/NInputHandler.h"

#include <cstdlib>

namespace
{

float SignOf(float v)
{
	return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

float SignOf(int v)
{
	return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// Whether a list element is newly nonzero; an element the previous state lacks counts as released.
template <typename T> bool NewlyPressed(const NUtilVector<T>& now, const NUtilVector<T>& before, uint32_t i)
{
	if (i >= now.Count || now.Data[i] == 0)
		return false;
	return i >= before.Count || before.Data[i] == 0;
}

// Whether a magnitude crossed the threshold outward between two polls.
bool Crossed(int now, int before, int threshold)
{
	return std::abs(now) > threshold && std::abs(before) <= threshold;
}

} // namespace

bool NInputHandler::GetAnyChangedInput(NDefinedInput& input) const
{
	const CompleteInputState& now = CurrentState;
	const CompleteInputState& before = PreviousState;
	const CompleteInputState& rest = RestingState;

	bool haveCandidate = false;
	NDefinedInput candidate;

	// 1. Horizontal mouse motion.
	if (std::abs(now.Mouse.x) > 10)
	{
		candidate = NDefinedInput::Axis(EIA_MouseX, SignOf(now.Mouse.x));
		haveCandidate = true;
	}
	// 2. Mouse buttons 0 to 7.
	for (int b = 0; !haveCandidate && b < 8; ++b)
	{
		if (now.Mouse.rgbButtons(b) != 0 && before.Mouse.rgbButtons(b) == 0)
		{
			candidate = NDefinedInput::Button(EBD_Mouse, b);
			haveCandidate = true;
		}
	}
	// 3. Keys.
	for (int k = 0; !haveCandidate && k < 256; ++k)
	{
		if (now.Keys[k] != 0 && before.Keys[k] == 0)
		{
			candidate = NDefinedInput::Button(EBD_Keyboard, k);
			haveCandidate = true;
		}
	}

	if (IsGameControllerSelected())
	{
		// An axis that crosses its threshold wins over a key or mouse event of the same poll. The
		// previous state of the first poll after opening may hold fewer axes: missing ones count as 0.
		if (now.PadAxes.Count > 5)
		{
			auto previousAxis = [&before](uint32_t a) -> int
			{ return a < before.PadAxes.Count ? before.PadAxes.Data[a] : 0; };
			if (now.PadAxes.Data[4] > 64 && previousAxis(4) <= 64)
			{
				input = NDefinedInput::Axis(EIA_XboxLT, 1.0f);
				return true;
			}
			if (now.PadAxes.Data[5] > 64 && previousAxis(5) <= 64)
			{
				input = NDefinedInput::Axis(EIA_XboxRT, 1.0f);
				return true;
			}
			for (uint32_t a = 0; a < 4; ++a)
			{
				if (Crossed(now.PadAxes.Data[a], previousAxis(a), 16384))
				{
					input = NDefinedInput::Axis(static_cast<EInputAxis>(EIA_XboxLSX + a), SignOf(now.PadAxes.Data[a]));
					return true;
				}
			}
		}
		if (haveCandidate)
		{
			input = candidate;
			return true;
		}
		for (uint32_t b = 0; b < NumPadButtons; ++b)
		{
			if (NewlyPressed(now.PadButtons, before.PadButtons, b))
			{
				input = NDefinedInput::Button(EBD_Xbox, static_cast<int32_t>(b));
				return true;
			}
		}
		return false;
	}

	// A plain joystick, or no device. Axes the previous state lacks are skipped; a resting state
	// shorter than the current one counts its missing axes as centred.
	for (uint32_t i = 0; i < now.JoyAxes.Count && i < 24; ++i)
	{
		if (i >= before.JoyAxes.Count)
			continue;
		const int restValue = i < rest.JoyAxes.Count ? rest.JoyAxes.Data[i] : 0;
		const int nowDiff = now.JoyAxes.Data[i] - restValue;
		const int beforeDiff = before.JoyAxes.Data[i] - restValue;
		if (Crossed(nowDiff, beforeDiff, 16384))
		{
			input = NDefinedInput::Axis(static_cast<EInputAxis>(CodeOfJoystickAxis(static_cast<int32_t>(i))),
			                            SignOf(static_cast<int>(now.JoyAxes.Data[i])));
			return true;
		}
	}
	if (haveCandidate)
	{
		input = candidate;
		return true;
	}
	if (now.JoyHats.Count > 0 && before.JoyHats.Count > 0 && now.JoyHats.Data[0] != 0)
	{
		const float x = QeskHatValues[now.JoyHats.Data[0] & 15][0];
		const float y = QeskHatValues[now.JoyHats.Data[0] & 15][1];
		const float px = QeskHatValues[before.JoyHats.Data[0] & 15][0];
		const float py = QeskHatValues[before.JoyHats.Data[0] & 15][1];
		if (std::abs(x) > 0.01f && std::abs(px) <= 0.01f)
		{
			input = NDefinedInput::Axis(EIA_JoyPOVHatX, SignOf(x));
			return true;
		}
		if (std::abs(y) > 0.01f && std::abs(py) <= 0.01f)
		{
			input = NDefinedInput::Axis(EIA_JoyPOVHatY, SignOf(y));
			return true;
		}
	}
	for (uint32_t b = 0; b < now.JoyButtons.Count && b < before.JoyButtons.Count; ++b)
	{
		if (now.JoyButtons.Data[b] != 0 && before.JoyButtons.Data[b] == 0)
		{
			input = NDefinedInput::Button(EBD_Joystick, static_cast<int32_t>(b));
			return true;
		}
	}
	return false;
}
