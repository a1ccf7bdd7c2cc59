/*
 * Keeps timed rumble waves and discards them when they are over. Each wave has two independent
 * strengths with a first phase, a hold and a release, all stored as absolute times on RumbleClock.
 * playRumble adds unnamed waves with a fixed end, while holdRumble adds a named one that
 * releaseRumble later brings to an end.
 */
#include "input/NInputHandler.h"

namespace
{

// A wave has ended once the clock is strictly past both release ends.
bool HasEnded(const NInputHandler::NRumbleWave& wave, float now)
{
	// At exactly the later release end the wave still counts as running.
	return now > wave.releaseEnd1 && now > wave.releaseEnd2;
}

// One day: a held wave lasts until it is released.
constexpr float HoldForever = 86400.0f;

} // namespace

void NInputHandler::playRumble(float strength1, float first1, float hold1, float release1, float strength2,
                               float first2, float hold2, float release2)
{
	const float now = RumbleClock;
	NRumbleWave wave;
	wave.start = now;
	wave.strength1 = strength1;
	// At clock 10 with first 0.5, hold 2 and release 1, the ends are 10.5, 12.5 and 13.5.
	wave.phaseEnd1 = now + first1;
	wave.holdEnd1 = wave.phaseEnd1 + hold1;
	wave.releaseEnd1 = wave.holdEnd1 + release1;
	wave.strength2 = strength2;
	wave.phaseEnd2 = now + first2;
	wave.holdEnd2 = wave.phaseEnd2 + hold2;
	wave.releaseEnd2 = wave.holdEnd2 + release2;
	AnonymousWaves.push(wave);
}

// Drops the unnamed waves only; held ones stay until they are released and run out.
void NInputHandler::stopRumble()
{
	AnonymousWaves.clear();
}

void NInputHandler::holdRumble(NHashedString name, float strength1, float first1, float strength2, float first2)
{
	const float now = RumbleClock;
	NRumbleWave wave;
	wave.start = now;
	wave.strength1 = strength1;
	wave.phaseEnd1 = now + first1;
	wave.holdEnd1 = wave.phaseEnd1 + HoldForever;
	wave.releaseEnd1 = wave.holdEnd1;
	wave.strength2 = strength2;
	wave.phaseEnd2 = now + first2;
	wave.holdEnd2 = wave.phaseEnd2 + HoldForever;
	wave.releaseEnd2 = wave.holdEnd2;
	NamedWaves.insert(wave, name);
}

void NInputHandler::releaseRumble(NHashedString name, float hold1, float release1, float hold2, float release2)
{
	const float now = RumbleClock;
	NRumbleWave& wave = NamedWaves[name];
	// Zero times put the first phase in the past, so the wave is in its hold part at once. The
	// strengths from holdRumble stay.
	wave.start = 0.0f;
	wave.phaseEnd1 = 0.0f;
	wave.phaseEnd2 = 0.0f;
	wave.holdEnd1 = now + hold1;
	wave.releaseEnd1 = wave.holdEnd1 + release1;
	wave.holdEnd2 = now + hold2;
	wave.releaseEnd2 = wave.holdEnd2 + release2;
}

void NInputHandler::updateRumble()
{
	if (ControllerSlot < 0)
		return;
	const float now = RumbleClock;
	for (uint32_t i = 0; i < AnonymousWaves.Count;)
	{
		// Erasing moves the next wave into position i, so i advances only when a wave is kept.
		if (HasEnded(AnonymousWaves.Data[i], now))
			AnonymousWaves.erase(i, 1);
		else
			++i;
	}
	// Collect first: removing while walking the tree would invalidate the walk.
	NUtilVector<NHashedString> ended;
	for (NUtilMapIter<NRumbleWave, NHashedString> it(NamedWaves); it.IsValid(); it.next())
	{
		if (HasEnded(it.GetValue(), now))
			ended.push(it.GetKey());
	}
	for (uint32_t i = 0; i < ended.Count; ++i)
		NamedWaves.remove(ended.Data[i]);
}
