#include "audio/NAudioEffect.h"

#include <cmath>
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
