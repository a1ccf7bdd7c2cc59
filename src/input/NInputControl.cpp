/*
 * Sums a control's translated inputs on one of the handler's snapshots and notes which of them
 * changed. GetState stamps the time on an input that differs from the previous poll, and
 * GetBestInput later picks the device family's latest stamp.
 */
#include "input/NInputControl.h"

#include "input/NInputHandler.h"

float NInputControl::GetState(bool previous, bool& active, bool& mouseDriven, EHighLevelDevice& device, float now)
{
	active = false;
	mouseDriven = false;
	NInputHandler* handler = NInputHandler::GetInstance();
	const CompleteInputState* state = previous ? &handler->PreviousState : &handler->CurrentState;
	const CompleteInputState* resting = &handler->RestingState;

	float sum = 0.0f;
	for (uint32_t i = 0; i < translatedInputs.Count; ++i)
	{
		NDefinedInput& input = translatedInputs.Data[i];
		// Starts at 0 for each input, because one that cannot be read leaves the value as passed.
		float v = 0.0f;
		input.GetState_Inner(state, resting, v, active, mouseDriven);
		sum += v;
		if (!previous && v != 0.0f)
		{
			float p = 0.0f;
			bool scratchActive = false;
			bool scratchMouse = false;
			input.GetState_Inner(&handler->PreviousState, resting, p, scratchActive, scratchMouse);
			// An input held steady keeps its old stamp and does not claim the device.
			if (p != v)
			{
				device = input.GetHighLevelDevice();
				input.changeTime = now;
			}
		}
	}
	return sum;
}

float NInputControl::GetDelta()
{
	bool active = false;
	bool mouseDriven = false;
	EHighLevelDevice device = EHLD_None;
	const float now = GetState(false, active, mouseDriven, device, 0.0f);
	const float before = GetState(true, active, mouseDriven, device, 0.0f);
	return now - before;
}

NDefinedInput NInputControl::GetBestInput(EHighLevelDevice device) const
{
	if (translatedInputs.Count == 0)
		return NDefinedInput();
	NDefinedInput result = translatedInputs.Data[0];
	// Below the initial stamp of 0, so an input that never changed can still win; the strict
	// comparison keeps the earliest on ties.
	float bestTime = -1.0f;
	for (uint32_t i = 0; i < translatedInputs.Count; ++i)
	{
		const NDefinedInput& input = translatedInputs.Data[i];
		if (input.GetHighLevelDevice() == device && input.changeTime > bestTime)
		{
			result = input;
			bestTime = input.changeTime;
		}
	}
	return result;
}
