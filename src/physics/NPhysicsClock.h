#pragma once

// The game clock as the physics reads it. The application layer installs its implementation once
// its fixed step exists; tests install their own. Main thread only.
class NPhysicsClock
{
public:
	virtual ~NPhysicsClock() = default;
	// The game time in seconds (advanced by each fixed step).
	virtual float GetGameTime() const = 0;
	// The length of the current fixed step in seconds.
	virtual float GetStepLength() const = 0;
	// The part of a fixed step elapsed since the last one (0 to 1); 1 without a fixed step.
	virtual float GetInterpolationFraction() const = 0;
	// The engine time in seconds: the game time plus the frame's part of a fixed step, stored once
	// per pass of the main loop. The game time where a clock keeps no separate engine time.
	virtual float GetEngineTime() const { return GetGameTime(); }

	// The installed clock (not owned), or null. Without one: time 0, step length 0, fraction 1.
	static NPhysicsClock* Installed;
	static float GameTime();
	static float StepLength();
	static float InterpolationFraction();
	static float EngineTime();
};
