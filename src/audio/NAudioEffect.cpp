#include "audio/NAudioEffect.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kSamplePeriod = 2.2675737e-05f;
} // namespace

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
}

NReverbLink::~NReverbLink()
{
	delete[] delayLine;
	delete[] lookAheadLine;
}

void NReverbLink::Cycle()
{
	if (delayLength > 0)
		std::memcpy(lookAheadLine, delayLine, sizeof(float) * static_cast<size_t>(delayLength));
	lookAheadPosition = position;
}

void NReverbLink::Apply(float& sample, AudioEffectState state)
{
	// Without a delay line there is no echo to add.
	if (delayLength <= 0)
		return;
	float* line = state == AudioEffectState_LookAhead ? lookAheadLine : delayLine;
	int32_t& pos = state == AudioEffectState_LookAhead ? lookAheadPosition : position;
	const float x = sample;
	const float d = line[pos];
	const float y = dryGain * x + wetGain * d / (1.0f + damping * std::fabs(d - x));
	sample = y;
	line[pos] = y;
	pos = (pos + 1) % delayLength;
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

void NFIRFilter::Apply(float& sample, AudioEffectState state)
{
	float& xp = state == AudioEffectState_LookAhead ? lookAheadPrevInput : prevInput;
	float& yp = state == AudioEffectState_LookAhead ? lookAheadPrevOutput : prevOutput;
	const float x = sample;
	float y = x;
	if (filterType == FilterType_LowPass)
		y = yp + alpha * (x - yp);
	else if (filterType == FilterType_HighPass)
		y = alpha * (yp + x - xp);
	xp = x;
	yp = y;
	sample = y;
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
}

NDCBias::~NDCBias()
{
	delete[] history;
	delete[] lookAheadHistory;
}

void NDCBias::Cycle()
{
	if (windowLength > 0)
		std::memcpy(lookAheadHistory, history, sizeof(float) * static_cast<size_t>(windowLength));
	lookAheadPosition = position;
	lookAheadSum = sum;
}

void NDCBias::Apply(float& sample, AudioEffectState state)
{
	// Without a window there is no mean to remove.
	if (windowLength <= 0)
		return;
	float* ring = state == AudioEffectState_LookAhead ? lookAheadHistory : history;
	int32_t& pos = state == AudioEffectState_LookAhead ? lookAheadPosition : position;
	float& total = state == AudioEffectState_LookAhead ? lookAheadSum : sum;
	const float x = sample;
	total = total - ring[pos];
	ring[pos] = x;
	total = total + x;
	pos = (pos + 1) % windowLength;
	sample = x - total * reciprocal * strength;
}
