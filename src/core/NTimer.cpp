#include "core/NTimer.h"

#include "core/NPlatform.h"

NTimer gTimerObj;
NTimer* gTimer = &gTimerObj;

bool NTimer::init()
{
	SecondsPerCount = 1.0 / static_cast<double>(NClockFrequency());
	StartCount = NClockCounter();
	LastCount = StartCount;
	return true;
}

void NTimer::update()
{
	const uint64_t now = NClockCounter();
	DeltaSeconds = bPaused ? 0.0 : static_cast<double>(now - LastCount) * SecondsPerCount;
	LastCount = now;
}

bool NTimer::pause()
{
	pause(!bPaused);
	return bPaused;
}

void NTimer::pause(bool bPause)
{
	// Pausing twice would restart the paused span and lose the part already paused; resuming a
	// running timer would take a span that never happened (from a stale or zero PauseStartCount)
	// out of the total.
	if (bPause == bPaused)
		return;
	const uint64_t now = NClockCounter();
	if (bPause)
	{
		PauseStartCount = now;
		bPaused = true;
	}
	else
	{
		PauseEndCount = now;
		StartCount += now - PauseStartCount;
		bPaused = false;
	}
}

float NTimer::getAbsoluteTime() const
{
	// The unsigned difference would wrap to centuries when a resume moved StartCount past LastCount.
	if (StartCount > LastCount)
		return 0.0f;
	return static_cast<float>(static_cast<double>(LastCount - StartCount) * SecondsPerCount);
}
