/*
 * Holds the function pointers through which the input code calls up into the game, and the
 * wrappers that test them. Each pointer starts null, and a wrapper then falls back to its default,
 * so callers should use the wrappers and not the pointers.
 */
#include "input/NInputHooks.h"

#include "input/NEngineControls.h"

void (*NInputHooks::SetUpDefaultControlBindings)() = nullptr;
void (*NInputHooks::OnPrimaryDeviceChanged)(EHighLevelDevice, EHighLevelDevice) = nullptr;
bool (*NInputHooks::GamePaused)() = nullptr;
bool (*NInputHooks::IsBlockingInput)() = nullptr;
int (*NInputHooks::DemoModeDevice)() = nullptr;

void NInputHooks::CallSetUpDefaultControlBindings()
{
	if (SetUpDefaultControlBindings != nullptr)
		SetUpDefaultControlBindings();
	else
		NEngineControls::SetUpDefaultControlBindings();
}

void NInputHooks::CallOnPrimaryDeviceChanged(EHighLevelDevice previous, EHighLevelDevice current)
{
	if (OnPrimaryDeviceChanged != nullptr)
		OnPrimaryDeviceChanged(previous, current);
}

bool NInputHooks::CallGamePaused()
{
	// The null test must come first, since it keeps an empty pointer from being called.
	return GamePaused != nullptr && GamePaused();
}

bool NInputHooks::CallIsBlockingInput()
{
	return IsBlockingInput != nullptr && IsBlockingInput();
}

int NInputHooks::CallDemoModeDevice()
{
	return DemoModeDevice != nullptr ? DemoModeDevice() : 0;
}

// Afterwards the wrappers answer with their defaults again.
void NInputHooks::Reset()
{
	SetUpDefaultControlBindings = nullptr;
	OnPrimaryDeviceChanged = nullptr;
	GamePaused = nullptr;
	IsBlockingInput = nullptr;
	DemoModeDevice = nullptr;
}
