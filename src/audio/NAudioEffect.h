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
	// When the chosen state holds no sound and turns a +0.0 sample into +0.0, advances it over count
	// samples of +0.0 exactly as Apply would and returns true (the output is count samples of +0.0);
	// otherwise changes nothing and returns false.
	[[nodiscard]] virtual bool ApplySilence(uint32_t count, AudioEffectState state) = 0;

	// Runs count samples through the effects in order, each sample leaving exactly as Apply would leave
	// it effect by effect; a run of +0.0 reaching an effect whose state holds no sound costs no work.
	// Returns true when every sample left the chain as +0.0.
	static bool ApplyChain(NAudioEffect* const* effects, uint32_t effectCount, float* samples, uint32_t count,
	                       AudioEffectState state);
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
	bool ApplySilence(uint32_t count, AudioEffectState state) override;

	float damping = 0.0f;
	float dryGain = 1.0f;
	float wetGain = 0.0f;
	int32_t delayLength = 0;
	float* delayLine = nullptr;
	float* lookAheadLine = nullptr;
	int32_t position = 0;
	int32_t lookAheadPosition = 0;
	// How many of the latest outputs written into each line were +0.0, at most delayLength: the line
	// holds nothing but +0.0 when it reaches delayLength.
	int32_t zeroRun = 0;
	int32_t lookAheadZeroRun = 0;

private:
	// The output for input x and the line's sample d.
	float Mix(float x, float d) const;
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
	bool ApplySilence(uint32_t count, AudioEffectState state) override;

	FilterType filterType = FilterType_HighPass;
	float cutoff = 0.0f;
	float RC = 0.0f;
	float alpha = 0.0f;
	float prevInput = 0.0f;
	float prevOutput = 0.0f;
	float lookAheadPrevInput = 0.0f;
	float lookAheadPrevOutput = 0.0f;

private:
	// The output for input x after input xp and output yp.
	float Step(float x, float xp, float yp) const;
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
	bool ApplySilence(uint32_t count, AudioEffectState state) override;

	float strength = 0.0f;
	int32_t windowLength = 0;
	float reciprocal = 0.0f;
	float* history = nullptr;
	int32_t position = 0;
	float sum = 0.0f;
	float* lookAheadHistory = nullptr;
	int32_t lookAheadPosition = 0;
	float lookAheadSum = 0.0f;
	// How many of the latest inputs written into each window were +0.0, at most windowLength.
	int32_t zeroRun = 0;
	int32_t lookAheadZeroRun = 0;

private:
	// The output for input x once the window's total is total.
	float Remove(float x, float total) const;
};
