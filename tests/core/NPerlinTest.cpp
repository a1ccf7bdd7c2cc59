/*
 * Replays the noise generator's table construction with the C library's rand and compares the
 * result entry by entry, then checks values of the noise, its fractal sums and a fixed-size
 * running average. MakeNoise turns a seed into a generator that the tests own and delete.
 * Parameters take effect through SetParams, so a test edits its local copy and passes it in again
 * before sampling. The table check depends on the global rand state, so the order of seeding and
 * drawing matters there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/NPerlin.h"
#include "core/NRunningAverage.h"

namespace
{
NPerlin2D* MakeNoise(uint32_t seed)
{
	NPerlin2D* noise = new NPerlin2D();
	NPerlinParams params;
	params.Seed = seed;
	noise->SetParams(params);
	return noise;
}
} // namespace

TEST(NPerlin2D, TablesComeFromTheCLibraryRand)
{
	// The tables are reproducible only with the C library's own sequence; pin its first value.
	std::srand(1);
	ASSERT_EQ(std::rand(), 1804289383) << "the generated backgrounds rely on this rand sequence";

	// The generator is built before rand is seeded again, so numbers it draws cannot shift the
	// replay below.
	NPerlin2D* noise = MakeNoise(1234);
	std::srand(1234);
	uint8_t expected[256];
	for (int i = 0; i < 256; ++i)
		expected[i] = static_cast<uint8_t>(i);
	for (int i = 0; i < 256; ++i)
	{
		// Adding 0.5 and dividing by 2^31 keeps the quotient below 1, so j stays in 0-255. A draw
		// of 1804289383 gives 0.8402 * 256 = 215.09, hence 215.
		const int j = static_cast<int>((std::rand() + 0.5) / 2147483648.0 * 256.0);
		std::swap(expected[i], expected[j]);
	}
	bool seen[256] = {};
	for (int i = 0; i < 256; ++i)
	{
		EXPECT_EQ(noise->Permutation[i], expected[i]) << i;
		seen[noise->Permutation[i]] = true;
	}
	for (int i = 0; i < 256; ++i)
		EXPECT_TRUE(seen[i]) << "a permutation of 0-255 misses " << i;
	// The gradients continue the same sequence.
	const float theta = static_cast<float>(std::rand() / 2147483648.0L * 3.1415927f * 2.0L);
	EXPECT_EQ(noise->Gradients[0].x, std::cos(theta));
	for (const NVec2& g : noise->Gradients)
		EXPECT_NEAR(g.length(), 1.0f, 1e-5f);
	delete noise;
}

TEST(NPerlin2D, NoiseProperties)
{
	NPerlin2D* a = MakeNoise(77);
	NPerlin2D* b = MakeNoise(77);
	for (int x = -3; x <= 3; ++x)
	{
		for (int y = -3; y <= 3; ++y)
		{
			// Gradient noise is zero on integer lattice points: the offset to that corner is zero
			// and the other corners have no weight.
			EXPECT_EQ(a->Noise(NVec2(static_cast<float>(x), static_cast<float>(y)), 256), 0.0f) << x << "," << y;
			EXPECT_EQ(a->Fold(x, y, 16), a->Fold(-x, -y, 16));
		}
	}
	EXPECT_EQ(a->Fold(3, 5, 0), a->Fold(3, 5, 256)) << "periods outside 1-256 count as 256";
	EXPECT_EQ(a->Fold(3, 5, 300), a->Fold(3, 5, 256));
	EXPECT_EQ(a->Fold(INT32_MIN, 0, 7), a->Fold(INT32_MIN, 0, 7)) << "the most negative lattice value is folded safely";

	bool varied = false;
	for (int i = 0; i < 100; ++i)
	{
		// x runs from -17 to 19.63, so both sides of the mirror axis are sampled.
		const NVec2 p(i * 0.37f - 17.0f, i * 0.61f + 3.0f);
		const float v = a->Noise(p, 256);
		EXPECT_EQ(v, b->Noise(p, 256)) << "same seed, same noise";
		EXPECT_LE(std::fabs(v), 1.0f);
		varied = varied || std::fabs(v) > 0.05f;
	}
	// Away from the mirror axes the lattice repeats with the wrap period.
	for (int i = 0; i < 50; ++i)
	{
		// Both coordinates stay positive, and the tolerance covers the rounding of p.x + 8.
		const NVec2 p(1.0f + i * 0.37f, 2.0f + i * 0.61f);
		EXPECT_NEAR(a->Noise(p, 8), a->Noise(NVec2(p.x + 8.0f, p.y), 8), 1e-5f) << "wraps with the period " << i;
	}
	EXPECT_TRUE(varied);

	NPerlinParams params = a->Params;
	params.Seed = 78;
	b->SetParams(params);
	EXPECT_NE(a->Noise(NVec2(0.5f, 0.5f), 256), b->Noise(NVec2(0.5f, 0.5f), 256));
	delete a;
	delete b;
}

TEST(NPerlin2D, FractalModesAndOctaves)
{
	NPerlin2D* noise = MakeNoise(5);
	NPerlinParams params = noise->Params;
	EXPECT_EQ(params.Mode, 1);
	EXPECT_EQ(params.Octaves, 8);

	params.Octaves = 0;
	noise->SetParams(params);
	EXPECT_EQ(noise->FractalNoise(NVec2(0.3f, 0.7f), 256), 0.0f) << "weighted, no octaves";
	params.Mode = 0;
	noise->SetParams(params);
	EXPECT_EQ(noise->FractalNoise(NVec2(0.3f, 0.7f), 256), 0.5f) << "plain sum, signed shape";

	// One plain octave is the noise itself, scaled by persistence / total = 1, plus 0.5.
	params.Octaves = 1;
	noise->SetParams(params);
	const NVec2 p(2.3f, -4.6f);
	EXPECT_FLOAT_EQ(noise->FractalNoise(p, 256), noise->Noise(p, 256) + 0.5f);
	params.Shape = 2;
	noise->SetParams(params);
	EXPECT_FLOAT_EQ(noise->FractalNoise(p, 256), std::fabs(noise->Noise(p, 256)));
	params.Shape = 1;
	params.StartOctave = 2;
	noise->SetParams(params);
	// StartOctave 2 samples at 2^2 = 4 times the position: (2.3, -4.6) becomes (9.2, -18.4).
	const NVec2 scaled(p.x * 4.0f, p.y * 4.0f);
	EXPECT_FLOAT_EQ(noise->FractalNoise(p, 256), 1.0f - std::fabs(noise->Noise(scaled, 256)) - 0.5f)
	    << "the first octave at lacunarity^start";

	params = NPerlinParams();
	params.Seed = 5;
	params.Lacunarity = 1.618034f;
	noise->SetParams(params);
	for (int i = 0; i < 50; ++i)
		EXPECT_TRUE(std::isfinite(noise->FractalNoise(NVec2(i * 0.9f, i * 0.4f), 256)));
	delete noise;
}

TEST(NRunningAverage, EmptySlotsCountAsZeroAndOldSamplesLeave)
{
	NRunningAverage avg(4);
	// The sum is divided by the slot count, not by the number of samples added: 8 / 4 = 2.
	avg.AddSample(8.0f);
	EXPECT_EQ(avg.GetAverage(), 2.0f);
	for (float s : {1.0f, 1.0f, 1.0f})
		avg.AddSample(s);
	EXPECT_EQ(avg.GetAverage(), 11.0f / 4.0f);
	// The fifth sample replaces the 8 in slot 0 and leaves NextIndex at 1, so the sum is 4 and the
	// average 1.
	avg.AddSample(1.0f);
	EXPECT_EQ(avg.GetAverage(), 1.0f) << "the first sample no longer contributes";
	EXPECT_EQ(avg.NextIndex, 1u);

	NRunningAverage none(0);
	none.AddSample(3.0f); // no slots: nothing to replace
	EXPECT_EQ(none.GetAverage(), 0.0f);
}
