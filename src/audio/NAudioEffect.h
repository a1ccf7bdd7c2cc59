#pragma once

#include <cstdint>

// Which copy of an effect's memory Apply advances: the committed state (samples that have been
// heard) or the look-ahead state (samples rendered ahead that may be rendered again).
enum AudioEffectState : int32_t
{
	AudioEffectState_Committed = 0,
	AudioEffectState_LookAhead = 1,
};

// A per-sample effect on float samples at 44100 Hz, keeping its memory twice.
class NAudioEffect
{
public:
	virtual ~NAudioEffect() = default;
	// Copies the committed state into the look-ahead state.
	virtual void Cycle() = 0;
	// Replaces the sample by the effect's output and advances the chosen state. An effect built
	// with no memory (zero length) passes the sample through unchanged.
	virtual void Apply(float& sample, AudioEffectState state) = 0;
};

// A feedback comb: y = dry x + wet d / (1 + damping |d - x|), where d is the output of
// delay-length samples earlier; y is fed back into the line.
class NReverbLink : public NAudioEffect
{
public:
	NReverbLink();
	// delayMs: delay in milliseconds (length = delayMs / 1000 * 44100, truncated).
	NReverbLink(float delayMs, float dry, float wet, float damp);
	~NReverbLink() override;
	NReverbLink(const NReverbLink&) = delete;
	NReverbLink& operator=(const NReverbLink&) = delete;

	void Cycle() override;
	void Apply(float& sample, AudioEffectState state) override;

	float damping = 0.0f;
	float dryGain = 1.0f;
	float wetGain = 0.0f;
	int32_t delayLength = 0;
	float* delayLine = nullptr;
	float* lookAheadLine = nullptr;
	int32_t position = 0;
	int32_t lookAheadPosition = 0;
};

enum FilterType : int32_t
{
	FilterType_LowPass = 0,
	FilterType_HighPass = 1,
};

// A one-pole RC filter, low-pass or high-pass.
class NFIRFilter : public NAudioEffect
{
public:
	NFIRFilter();
	NFIRFilter(FilterType type, float cutoffHz);

	void Cycle() override;
	void Apply(float& sample, AudioEffectState state) override;

	FilterType filterType = FilterType_HighPass;
	float cutoff = 0.0f;
	float RC = 0.0f;
	float alpha = 0.0f;
	float prevInput = 0.0f;
	float prevOutput = 0.0f;
	float lookAheadPrevInput = 0.0f;
	float lookAheadPrevOutput = 0.0f;
};

// Removes strength times the running mean of the last window-length inputs (current included).
class NDCBias : public NAudioEffect
{
public:
	NDCBias();
	NDCBias(float windowSeconds, float strength);
	~NDCBias() override;
	NDCBias(const NDCBias&) = delete;
	NDCBias& operator=(const NDCBias&) = delete;

	void Cycle() override;
	void Apply(float& sample, AudioEffectState state) override;

	float strength = 0.0f;
	int32_t windowLength = 0;
	float reciprocal = 0.0f;
	float* history = nullptr;
	int32_t position = 0;
	float sum = 0.0f;
	float* lookAheadHistory = nullptr;
	int32_t lookAheadPosition = 0;
	float lookAheadSum = 0.0f;
};
