#include "audio/NAudioEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(NAudioEffectTest, DCBiasWindowAndSettling)
{
	NDCBias bias(0.005f, 1.0f);
	EXPECT_EQ(bias.windowLength, 220);
	float first = 0.8f;
	bias.Apply(first, AudioEffectState_Committed);
	EXPECT_NEAR(first, 0.8f * (1.0f - 1.0f / 220.0f), 1e-6f);
	float last = 1.0f;
	for (int i = 1; i < 220; ++i)
	{
		last = 0.8f;
		bias.Apply(last, AudioEffectState_Committed);
	}
	EXPECT_NEAR(last, 0.0f, 1e-5f) << "a constant input settles to 0 once the window is full";
}

TEST(NAudioEffectTest, FilterCoefficientsAndResponse)
{
	NFIRFilter low(FilterType_LowPass, 14000.0f);
	NFIRFilter high(FilterType_HighPass, 90.0f);
	EXPECT_NEAR(low.alpha, 0.66607f, 1e-4f);
	EXPECT_NEAR(high.alpha, 0.98734f, 1e-4f);
	float lowOut = 0.0f;
	float highOut = 0.0f;
	float highFirst = 0.0f;
	for (int i = 0; i < 20000; ++i)
	{
		lowOut = 0.5f;
		low.Apply(lowOut, AudioEffectState_Committed);
		highOut = 0.5f;
		high.Apply(highOut, AudioEffectState_Committed);
		if (i == 0)
			highFirst = highOut;
	}
	EXPECT_NEAR(lowOut, 0.5f, 1e-5f);
	EXPECT_GT(highFirst, 0.4f);
	EXPECT_NEAR(highOut, 0.0f, 1e-3f);
}

TEST(NAudioEffectTest, ReverbLinkIsAFeedbackComb)
{
	NReverbLink dryOnly(10.0f, 0.7f, 0.0f, 0.0f);
	EXPECT_EQ(dryOnly.delayLength, 441);
	for (int i = 0; i < 1000; ++i)
	{
		float x = 0.3f;
		dryOnly.Apply(x, AudioEffectState_Committed);
		ASSERT_FLOAT_EQ(x, 0.21f);
	}
	// A comb of two samples: y[n] = x[n] + 0.5 y[n-2].
	NReverbLink comb(2000.0f / 44100.0f + 0.0001f, 1.0f, 0.5f, 0.0f);
	ASSERT_EQ(comb.delayLength, 2);
	const float inputs[] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	const float expected[] = {1.0f, 0.0f, 0.5f, 0.0f, 0.25f};
	for (int i = 0; i < 5; ++i)
	{
		float x = inputs[i];
		comb.Apply(x, AudioEffectState_Committed);
		EXPECT_FLOAT_EQ(x, expected[i]) << i;
	}
}

TEST(NAudioEffectTest, LookAheadAfterCycleMatchesCommittedWithoutTouchingIt)
{
	NReverbLink reverb(1.0f, 0.9f, 0.4f, 0.5f);
	NDCBias bias(0.001f, 0.8f);
	NFIRFilter filter(FilterType_LowPass, 3000.0f);
	NAudioEffect* chain[] = {&bias, &filter, &reverb};
	for (int i = 0; i < 300; ++i)
	{
		for (NAudioEffect* e : chain)
		{
			float x = std::sin(i * 0.1f);
			e->Apply(x, AudioEffectState_Committed);
		}
	}
	for (NAudioEffect* e : chain)
		e->Cycle();
	std::vector<float> ahead;
	for (int i = 0; i < 200; ++i)
	{
		float x = std::cos(i * 0.07f);
		for (NAudioEffect* e : chain)
			e->Apply(x, AudioEffectState_LookAhead);
		ahead.push_back(x);
	}
	// The committed state did not move: running the same inputs through it gives the same outputs.
	for (int i = 0; i < 200; ++i)
	{
		float x = std::cos(i * 0.07f);
		for (NAudioEffect* e : chain)
			e->Apply(x, AudioEffectState_Committed);
		ASSERT_FLOAT_EQ(x, ahead[static_cast<size_t>(i)]) << i;
	}
}

TEST(NAudioEffectTest, EffectsWithoutMemoryPassTheSampleThrough)
{
	NReverbLink tinyReverb(0.001f, 0.5f, 0.5f, 0.0f);
	NReverbLink defaultReverb;
	NDCBias tinyBias(0.00001f, 1.0f);
	NDCBias defaultBias;
	NAudioEffect* effects[] = {&tinyReverb, &defaultReverb, &tinyBias, &defaultBias};
	for (NAudioEffect* e : effects)
	{
		e->Cycle();
		for (AudioEffectState state : {AudioEffectState_Committed, AudioEffectState_LookAhead})
		{
			float x = 0.42f;
			e->Apply(x, state);
			EXPECT_FLOAT_EQ(x, 0.42f);
		}
	}
}

namespace
{

// One effect as the table builds it, twice: the reference runs sample by sample, the other through
// ApplyChain, which passes silence over.
struct SilenceCase
{
	const char* Name;
	std::function<std::unique_ptr<NAudioEffect>()> Make;
	// Whether a freshly built effect takes a run of silence without work.
	bool FreshTakesSilence;
};

// A burst of sound, silence long enough for the shortest tails to die out, a second burst (which
// tells whether the state after the silence was the same), then silence again.
std::vector<float> BurstsAndSilence()
{
	std::vector<float> signal;
	for (int burst = 0; burst < 2; ++burst)
	{
		for (int i = 0; i < 500; ++i)
			signal.push_back(0.6f * std::sin(static_cast<float>(i) * 0.05f) + 0.3f);
		signal.insert(signal.end(), 30000, 0.0f);
	}
	return signal;
}

uint32_t Bits(float value)
{
	uint32_t bits = 0;
	std::memcpy(&bits, &value, sizeof(bits));
	return bits;
}

// Runs the signal through the reference chain sample by sample and through the chain under test in
// blocks of blockLength, in the chosen state; the outputs must agree bit for bit, sample by sample.
void ExpectSameOutput(const std::vector<NAudioEffect*>& reference, const std::vector<NAudioEffect*>& tested,
                      const std::vector<float>& signal, uint32_t blockLength, AudioEffectState state,
                      const std::string& name)
{
	std::vector<float> expected = signal;
	for (float& sample : expected)
		for (NAudioEffect* e : reference)
			e->Apply(sample, state);
	std::vector<float> actual = signal;
	for (size_t at = 0; at < actual.size(); at += blockLength)
	{
		const uint32_t length = static_cast<uint32_t>(std::min<size_t>(blockLength, actual.size() - at));
		NAudioEffect::ApplyChain(tested.data(), static_cast<uint32_t>(tested.size()), actual.data() + at, length,
		                         state);
	}
	for (size_t i = 0; i < signal.size(); ++i)
		ASSERT_EQ(Bits(actual[i]), Bits(expected[i])) << name << ": sample " << i << " of " << signal.size();
}

} // namespace

TEST(NAudioEffectTest, SilencePassedOverGivesTheSameSamplesAsApplyingIt)
{
	const SilenceCase cases[] = {
	    {"DC bias", [] { return std::make_unique<NDCBias>(0.005f, 1.0f); }, true},
	    {"low-pass", [] { return std::make_unique<NFIRFilter>(FilterType_LowPass, 14000.0f); }, true},
	    {"high-pass", [] { return std::make_unique<NFIRFilter>(FilterType_HighPass, 90.0f); }, true},
	    {"short reverb", [] { return std::make_unique<NReverbLink>(2.0f, 1.0f, 0.6f, 0.0f); }, true},
	    {"damped reverb", [] { return std::make_unique<NReverbLink>(5.0f, 1.0f, 0.2f, 5.0f); }, true},
	    {"reverb longer than the silence", [] { return std::make_unique<NReverbLink>(800.0f, 0.9f, 0.5f, 1.0f); },
	     true},
	    // Negative gains turn +0.0 into -0.0: that is not silence, so the work is done.
	    {"inverting reverb", [] { return std::make_unique<NReverbLink>(2.0f, -1.0f, -0.3f, 0.0f); }, false},
	    {"reverb without a line", [] { return std::make_unique<NReverbLink>(0.001f, 0.5f, 0.5f, 0.0f); }, true},
	    {"DC bias without a window", [] { return std::make_unique<NDCBias>(0.00001f, 1.0f); }, true},
	};
	const std::vector<float> signal = BurstsAndSilence();
	for (const SilenceCase& c : cases)
	{
		EXPECT_EQ(c.Make()->ApplySilence(64, AudioEffectState_Committed), c.FreshTakesSilence) << c.Name;
		for (uint32_t blockLength : {256u, 37u})
		{
			const std::unique_ptr<NAudioEffect> reference = c.Make();
			const std::unique_ptr<NAudioEffect> tested = c.Make();
			const std::string name = std::string(c.Name) + ", blocks of " + std::to_string(blockLength);
			ExpectSameOutput({reference.get()}, {tested.get()}, signal, blockLength, AudioEffectState_Committed, name);
			// The look-ahead state starts from the committed one and moves on its own.
			reference->Cycle();
			tested->Cycle();
			ExpectSameOutput({reference.get()}, {tested.get()}, signal, blockLength, AudioEffectState_LookAhead,
			                 name + ", look-ahead");
			ExpectSameOutput({reference.get()}, {tested.get()}, signal, blockLength, AudioEffectState_Committed,
			                 name + ", committed after the look-ahead");
		}
	}
}

TEST(NAudioEffectTest, AnEffectWithSoundInItsStateIsNotSilent)
{
	struct Case
	{
		const char* Name;
		std::unique_ptr<NAudioEffect> Effect;
	};
	Case cases[] = {
	    {"DC bias", std::make_unique<NDCBias>(0.005f, 1.0f)},
	    {"high-pass", std::make_unique<NFIRFilter>(FilterType_HighPass, 90.0f)},
	    {"reverb", std::make_unique<NReverbLink>(5.0f, 1.0f, 0.2f, 0.0f)},
	};
	for (Case& c : cases)
	{
		float sound = 0.5f;
		c.Effect->Apply(sound, AudioEffectState_Committed);
		// One sample of silence later the sound is still in the window, the filter's memory or the line.
		float silence = 0.0f;
		c.Effect->Apply(silence, AudioEffectState_Committed);
		EXPECT_FALSE(c.Effect->ApplySilence(1, AudioEffectState_Committed)) << c.Name;
		// The look-ahead state copied from it holds the sound too; a fresh effect's look-ahead did not.
		c.Effect->Cycle();
		EXPECT_FALSE(c.Effect->ApplySilence(1, AudioEffectState_LookAhead)) << c.Name << ", look-ahead";
	}
	// A reverb's sound comes back a whole line's length later: until then the line is not silent.
	NReverbLink reverb(1.0f, 1.0f, 0.5f, 0.0f);
	ASSERT_EQ(reverb.delayLength, 44);
	float sound = 0.5f;
	reverb.Apply(sound, AudioEffectState_Committed);
	for (int i = 0; i < 43; ++i)
	{
		float silence = 0.0f;
		reverb.Apply(silence, AudioEffectState_Committed);
		ASSERT_EQ(silence, 0.0f) << i;
	}
	EXPECT_FALSE(reverb.ApplySilence(1, AudioEffectState_Committed)) << "the sound is still in the line";
	float echo = 0.0f;
	reverb.Apply(echo, AudioEffectState_Committed);
	EXPECT_FLOAT_EQ(echo, 0.25f) << "the echo of silence fed in";
}
