#pragma once

#include <cstdint>

// A stopwatch on the high-resolution performance counter. gTimer is the engine's frame clock;
// other code keeps local instances to measure spans. Takes no lock: one thread per instance.
class NTimer
{
public:
	NTimer() = default;

	// Starts measuring from now; always succeeds.
	bool init();
	// Reads the counter: DeltaSeconds is 0 while paused, else the seconds since the last update.
	void update();
	// Toggles the pause; returns the new state. Resuming removes the paused span from the total.
	bool pause();
	// Sets the pause state: true pauses, false resumes and removes the paused span from the total.
	// Asking for the state the timer is already in changes nothing.
	void pause(bool bPause);
	// Seconds from init to the last update, less the paused spans; moves only on update. Between a
	// resume and the next update the removed span can exceed the time counted so far; the answer is
	// then 0.
	float getAbsoluteTime() const;

	uint64_t StartCount = 0;
	uint64_t LastCount = 0;
	double SecondsPerCount = 0.0;
	double DeltaSeconds = 0.0;
	bool bPaused = false;
	uint64_t PauseStartCount = 0;
	uint64_t PauseEndCount = 0;
};

extern NTimer gTimerObj;
extern NTimer* gTimer;
