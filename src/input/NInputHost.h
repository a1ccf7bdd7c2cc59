#pragma once

#include "input/NInputTypes.h"

// What the input layer asks of the game above it: its default bindings, word of a change of the
// primary device family, its pause and the device family demo mode forces on prompts. The base game
// installs its host while it runs; without a host the input layer answers the defaults named beside
// each static call. Main thread only.
class NInputHost
{
public:
	virtual ~NInputHost() = default;

	// Binds the default inputs; runs after every reset of the bindings.
	virtual void SetUpDefaultControlBindings() = 0;
	// Runs in a control tick when the primary device family changed.
	virtual void OnPrimaryDeviceChanged(EHighLevelDevice previous, EHighLevelDevice current) = 0;
	// Whether the game is paused (the recorder does not advance then).
	virtual bool GamePaused() = 0;
	// The device family demo mode forces for prompts, or 0 when demo mode is off.
	virtual int DemoModeDevice() = 0;

	// The installed host (not owned), or null.
	static NInputHost* Installed();
	// Installs host (null removes it).
	static void Install(NInputHost* host);

	// The installed host's answers, or without one: the engine's bindings, nothing, not paused, 0.
	static void CallSetUpDefaultControlBindings();
	static void CallOnPrimaryDeviceChanged(EHighLevelDevice previous, EHighLevelDevice current);
	static bool CallGamePaused();
	static int CallDemoModeDevice();
};
