#include "audio/NAudioEffect.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kSamplePeriod = 2.2675737e-05f;

// Silence is +0.0 alone: -0.0 gives other signs of zero further down the chain.
bool IsSilent(float sample)
{
	return std::bit_cast<uint32_t>(sample) == 0u;
}

// The latest run of +0.0 written, after writing value, capped at length.
int32_t NextZeroRun(int32_t run, float value, int32_t length)
{
	return IsSilent(value) ? std::min(run + 1, length) : 0;
}

// The position count samples after pos in a ring of length slots.
int32_t Advance(int32_t pos, uint32_t count, int32_t length)
{
	return static_cast<int32_t>((static_cast<uint64_t>(pos) + count) % static_cast<uint64_t>(length));
}
} // namespace

bool NAudioEffect::ApplyChain(NAudioEffect* const* effects, uint32_t effectCount, float* samples, uint32_t count,
                              AudioEffectState state)
{
	// Each effect's output for a sample depends only on its own state and its inputs so far, so running
	// the whole block through one effect before the next gives every sample the same value as running
	// each sample through the whole chain.
	bool silent = std::all_of(samples, samples + count, IsSilent);
	for (uint32_t e = 0; e < effectCount; ++e)
	{
		if (silent && effects[e]->ApplySilence(count, state))
			continue;
		bool producedSilence = true;
		for (uint32_t k = 0; k < count; ++k)
		{
			effects[e]->Apply(samples[k], state);
			producedSilence = producedSilence && IsSilent(samples[k]);
		}
		silent = producedSilence;
	}
	return silent;
}

NReverbLink::NReverbLink() = default;

NReverbLink::NReverbLink(float delayMs, float dry, float wet, float damp) : damping(damp), dryGain(dry), wetGain(wet)
{
	const double length = static_cast<double>(delayMs) / 1000.0 * 44100.0;
	delayLength = length > 0.0 ? static_cast<int32_t>(length) : 0;
	if (delayLength > 0)
	{
		delayLine = new float[delayLength]();
		lookAheadLine = new float[delayLength]();
	}
	zeroRun = delayLength;
	lookAheadZeroRun = delayLength;
}

NReverbLink::~NReverbLink()
{
	delete[] delayLine;
	delete[] lookAheadLine;
}

float NReverbLink::Mix(float x, float d) const
{
	return dryGain * x + wetGain * d / (1.0f + damping * std::fabs(d - x));
}

void NReverbLink::Cycle()
{
	// Two lines of nothing but +0.0 are already equal.
	const bool bothSilent = zeroRun >= delayLength && lookAheadZeroRun >= delayLength;
	if (delayLength > 0 && !bothSilent)
		std::memcpy(lookAheadLine, delayLine, sizeof(float) * static_cast<size_t>(delayLength));
	lookAheadPosition = position;
	lookAheadZeroRun = zeroRun;
}

void NReverbLink::Apply(float& sample, AudioEffectState state)
{
	// Without a delay line there is no echo to add.
	if (delayLength <= 0)
		return;
	float* line = state == AudioEffectState_LookAhead ? lookAheadLine : delayLine;
	int32_t& pos = state == AudioEffectState_LookAhead ? lookAheadPosition : position;
	int32_t& run = state == AudioEffectState_LookAhead ? lookAheadZeroRun : zeroRun;
	const float y = Mix(sample, line[pos]);
	sample = y;
	line[pos] = y;
	run = NextZeroRun(run, y, delayLength);
	pos = (pos + 1) % delayLength;
}

bool NReverbLink::ApplySilence(uint32_t count, AudioEffectState state)
{
	if (delayLength <= 0)
		return true;
	int32_t& pos = state == AudioEffectState_LookAhead ? lookAheadPosition : position;
	const int32_t run = state == AudioEffectState_LookAhead ? lookAheadZeroRun : zeroRun;
	// A line of +0.0 fed +0.0 writes Mix(0, 0) back: the line stays as it is only when that is +0.0.
	if (run < delayLength || !IsSilent(Mix(0.0f, 0.0f)))
		return false;
	pos = Advance(pos, count, delayLength);
	return true;
}

NFIRFilter::NFIRFilter() = default;

NFIRFilter::NFIRFilter(FilterType type, float cutoffHz) : filterType(type), cutoff(cutoffHz)
{
	const double rc = 1.0 / (static_cast<double>(cutoffHz) * kTwoPi);
	RC = static_cast<float>(rc);
	const double dt = kSamplePeriod;
	if (type == FilterType_LowPass)
		alpha = static_cast<float>(dt / (rc + dt));
	else if (type == FilterType_HighPass)
		alpha = static_cast<float>(rc / (rc + dt));
}

void NFIRFilter::Cycle()
{
	lookAheadPrevInput = prevInput;
	lookAheadPrevOutput = prevOutput;
}

float NFIRFilter::Step(float x, float xp, float yp) const
{
	if (filterType == FilterType_LowPass)
		return yp + alpha * (x - yp);
	if (filterType == FilterType_HighPass)
		return alpha * (yp + x - xp);
	return x;
}

void NFIRFilter::Apply(float& sample, AudioEffectState state)
{
	float& xp = state == AudioEffectState_LookAhead ? lookAheadPrevInput : prevInput;
	float& yp = state == AudioEffectState_LookAhead ? lookAheadPrevOutput : prevOutput;
	const float x = sample;
	const float y = Step(x, xp, yp);
	xp = x;
	yp = y;
	sample = y;
}

bool NFIRFilter::ApplySilence(uint32_t, AudioEffectState state)
{
	const float xp = state == AudioEffectState_LookAhead ? lookAheadPrevInput : prevInput;
	const float yp = state == AudioEffectState_LookAhead ? lookAheadPrevOutput : prevOutput;
	// With +0.0 remembered on both sides and +0.0 out for +0.0 in, every further sample repeats that.
	return IsSilent(xp) && IsSilent(yp) && IsSilent(Step(0.0f, 0.0f, 0.0f));
}

NDCBias::NDCBias() = default;

NDCBias::NDCBias(float windowSeconds, float biasStrength) : strength(biasStrength)
{
	const double length = std::floor(static_cast<double>(windowSeconds) * 44100.0);
	windowLength = length > 0.0 ? static_cast<int32_t>(length) : 0;
	reciprocal = windowLength > 0 ? 1.0f / static_cast<float>(windowLength) : 0.0f;
	if (windowLength > 0)
	{
		history = new float[windowLength]();
		lookAheadHistory = new float[windowLength]();
	}
	zeroRun = windowLength;
	lookAheadZeroRun = windowLength;
}

NDCBias::~NDCBias()
{
	delete[] history;
	delete[] lookAheadHistory;
}

float NDCBias::Remove(float x, float total) const
{
	return x - total * reciprocal * strength;
}

void NDCBias::Cycle()
{
	// Two windows of nothing but +0.0 are already equal.
	const bool bothSilent = zeroRun >= windowLength && lookAheadZeroRun >= windowLength;
	if (windowLength > 0 && !bothSilent)
		std::memcpy(lookAheadHistory, history, sizeof(float) * static_cast<size_t>(windowLength));
	lookAheadPosition = position;
	lookAheadSum = sum;
	lookAheadZeroRun = zeroRun;
}

void NDCBias::Apply(float& sample, AudioEffectState state)
{
	// Without a window there is no mean to remove.
	if (windowLength <= 0)
		return;
	float* ring = state == AudioEffectState_LookAhead ? lookAheadHistory : history;
	int32_t& pos = state == AudioEffectState_LookAhead ? lookAheadPosition : position;
	float& total = state == AudioEffectState_LookAhead ? lookAheadSum : sum;
	int32_t& run = state == AudioEffectState_LookAhead ? lookAheadZeroRun : zeroRun;
	const float x = sample;
	total = total - ring[pos];
	ring[pos] = x;
	total = total + x;
	run = NextZeroRun(run, x, windowLength);
	pos = (pos + 1) % windowLength;
	sample = Remove(x, total);
}

bool NDCBias::ApplySilence(uint32_t count, AudioEffectState state)
{
	if (windowLength <= 0)
		return true;
	int32_t& pos = state == AudioEffectState_LookAhead ? lookAheadPosition : position;
	const float total = state == AudioEffectState_LookAhead ? lookAheadSum : sum;
	const int32_t run = state == AudioEffectState_LookAhead ? lookAheadZeroRun : zeroRun;
	// The running total can keep a rounding remainder after the window has emptied: then the output
	// is that remainder's mean, not silence, for as long as the total keeps it.
	if (run < windowLength || !IsSilent(total) || !IsSilent(Remove(0.0f, 0.0f)))
		return false;
	pos = Advance(pos, count, windowLength);
	return true;
}
