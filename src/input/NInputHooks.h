#pragma once

#include "input/NInputTypes.h"

// The calls the input layer makes up into the game and the layers above it. The application
// installs its functions at start-up; a null entry takes the default named beside it.
struct NInputHooks
{
	// Binds the default inputs after every reset of the bindings; default: the engine's bindings.
	static void (*SetUpDefaultControlBindings)();
	// Called by a control tick when the primary device family changed; default: nothing.
	static void (*OnPrimaryDeviceChanged)(EHighLevelDevice previous, EHighLevelDevice current);
	// Whether the game is paused (the recorder does not advance then); default: false.
	static bool (*GamePaused)();
	// Whether a running subroutine blocks input; default: false.
	static bool (*IsBlockingInput)();
	// The device family that demo mode forces for prompts, or 0 when demo mode is off; default: 0.
	static int (*DemoModeDevice)();

	// Calls through the hooks with their defaults.
	static void CallSetUpDefaultControlBindings();
	static void CallOnPrimaryDeviceChanged(EHighLevelDevice previous, EHighLevelDevice current);
	static bool CallGamePaused();
	static bool CallIsBlockingInput();
	static int CallDemoModeDevice();
	// Restores every hook to null.
	static void Reset();
};
