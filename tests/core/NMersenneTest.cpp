/*
 * Checks the Mersenne Twister against known outputs and the standard library's engine, then the
 * draws built on top of it and the ways of saving its position. Extract is the single source of
 * numbers, so range, float and normal draws are tested by planting chosen outputs in the state
 * through PlaceOutputs. A position can be carried over by the seed, regeneration count and index,
 * by copying, or by a file, and in each case the restored generator must continue with the same
 * outputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "core/NMersenne.h"

namespace
{
// Inverts the output tempering, so a test can place a chosen output in the state.
uint32_t Untemper(uint32_t y)
{
	// Tempering steps are undone in reverse order. A shift by 18 passes half the word, so one
	// application undoes it; the others recover 15, 7 and 11 more correct bits with each pass,
	// which makes 3, 5 and 3 passes enough for 32 bits.
	uint32_t x = y;
	x ^= x >> 18;
	uint32_t t = x;
	for (int i = 0; i < 3; ++i)
		t = x ^ ((t << 15) & 0xefc60000u);
	x = t;
	for (int i = 0; i < 5; ++i)
		t = x ^ ((t << 7) & 0x9d2c5680u);
	x = t;
	for (int i = 0; i < 3; ++i)
		t = x ^ (t >> 11);
	return t;
}

// A generator whose next outputs are exactly the given values.
void PlaceOutputs(NMersenne& g, std::initializer_list<uint32_t> outputs)
{
	// Index and the first slot written must agree, because Extract tempers the word at Index and
	// moves on.
	g.Index = 1;
	int i = 1;
	for (uint32_t y : outputs)
		g.State[i++] = Untemper(y);
}
} // namespace

TEST(NMersenne, Seed5489GivesThePublishedSequence)
{
	NMersenne g(5489);
	const uint32_t expected[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
	for (uint32_t e : expected)
		EXPECT_EQ(g.Extract(), e);

	// The standard library's engine implements the same published generator.
	std::mt19937 reference(123456789u);
	NMersenne mine(123456789u);
	for (int i = 0; i < 5000; ++i)
		ASSERT_EQ(mine.Extract(), reference()) << "output " << i;
}

TEST(NMersenne, TempersAsPlacedInTheState)
{
	NMersenne g(1);
	PlaceOutputs(g, {0xDEADBEEFu, 7u});
	EXPECT_EQ(g.Extract(), 0xDEADBEEFu);
	EXPECT_EQ(g.Extract(), 7u);
}

TEST(NMersenne, InitializersRestoreTheStreamAcrossRegenerations)
{
	// The counts lie on both sides of the 624-word boundary, and 1500 is two full sets plus 252.
	// The 1300 outputs compared afterwards cross further regenerations.
	for (int drawn : {0, 1, 623, 624, 625, 1500})
	{
		NMersenne g(77);
		for (int i = 0; i < drawn; ++i)
			g.Extract();
		uint32_t seed;
		int32_t regenerations;
		int32_t index;
		g.GetInitializers(seed, regenerations, index);
		EXPECT_EQ(seed, 77u);
		NMersenne restored(seed, regenerations, index);
		for (int i = 0; i < 1300; ++i)
			ASSERT_EQ(restored.Extract(), g.Extract()) << "after " << drawn << " draws, output " << i;
	}

	NMersenne copy(5489);
	copy.Extract();
	NMersenne other(copy);
	EXPECT_EQ(other.Extract(), 581869302u);
}

TEST(NMersenne, RestoredIndexOutsideTheStateStartsTheSetOver)
{
	// 624 is one past the last word, the closest index that must be rejected.
	for (int32_t badIndex : {-1, 624, 100000})
	{
		NMersenne g(5489, 0, badIndex);
		EXPECT_EQ(g.Index, 0) << badIndex;
		EXPECT_EQ(g.Extract(), 3499211612u) << badIndex;
	}
	NMersenne negative(5489, -3, 0);
	EXPECT_EQ(negative.Regenerations, 0);
}

TEST(NMersenne, GetRandMapsIntoTheRange)
{
	NMersenne g(5489);
	// The output is scaled as a fraction of 2^32: 3499211612 is about 0.815, times 6 is 4.89, cut
	// to 4, plus base 1 gives 5.
	const int32_t expected[] = {5, 1, 6, 6, 1};
	for (int32_t e : expected)
		EXPECT_EQ(g.GetRand(6, 1), e);

	NMersenne h(42);
	int64_t sum = 0;
	for (int i = 0; i < 20000; ++i)
	{
		EXPECT_EQ(h.GetRand(1, 7), 7);
		const int32_t d = h.GetRand(6, 1);
		ASSERT_GE(d, 1);
		ASSERT_LE(d, 6);
		sum += d;
		// The arguments are a count and a base, so the last possible value is -1000000000 +
		// 2000000000 - 1 = 999999999.
		const int32_t wide = h.GetRand(2000000000, -1000000000);
		ASSERT_GE(wide, -1000000000);
		ASSERT_LT(wide, 1000000000);
	}
	EXPECT_NEAR(static_cast<double>(sum) / 20000.0, 3.5, 0.05);
	EXPECT_EQ(h.GetRand(0, 10), 9) << "count 0 gives base - 1";

	NMersenne top(1);
	PlaceOutputs(top, {0xFFFFFFFFu, 0u});
	EXPECT_EQ(top.GetRand(100, 0), 99);
	EXPECT_EQ(top.GetRand(100, 0), 0);
}

TEST(NMersenne, FloatDrawsAtTheEndsOfTheOutputRange)
{
	struct Case
	{
		const char* Name;
		// The member pointer's type picks the overload of GetRand that takes no arguments.
		float (NMersenne::*Draw)();
		float AtZero;
		float AtMax;
	} cases[] = {
	    {"GetRand", &NMersenne::GetRand, 0.0f, 1.0f},
	    {"GetRand_1Exc", &NMersenne::GetRand_1Exc, 0.0f, 1.0f},
	    {"GetRand_1Inc", &NMersenne::GetRand_1Inc, 0.0f, 1.0f},
	    {"GetRand_0Exc", &NMersenne::GetRand_0Exc, static_cast<float>(1.0 / 4294967296.0), 1.0f},
	    {"GetRand_01Exc", &NMersenne::GetRand_01Exc, static_cast<float>(0.5 / 4294967296.0), 1.0f},
	};
	for (const Case& c : cases)
	{
		NMersenne g(1);
		PlaceOutputs(g, {0u, 0xFFFFFFFFu, 0x80000000u});
		EXPECT_EQ((g.*c.Draw)(), c.AtZero) << c.Name;
		EXPECT_EQ((g.*c.Draw)(), c.AtMax) << c.Name << ": values within 2^-25 of 1 round to 1";
		EXPECT_NEAR((g.*c.Draw)(), 0.5f, 1e-6f) << c.Name;
	}
}

TEST(NMersenne, NormalDrawsStayInsideTheClampAndFinite)
{
	NMersenne g(9);
	double sum = 0.0;
	for (int i = 0; i < 20000; ++i)
	{
		// The clamp is half the second argument to either side of the mean: 10 - 2 to 10 + 2.
		const float v = g.GetRandomNormal(10.0f, 4.0f, true);
		ASSERT_GE(v, 8.0f);
		ASSERT_LE(v, 12.0f);
		sum += v;
	}
	EXPECT_NEAR(sum / 20000.0, 10.0, 0.02);

	// The largest outputs make u1 round to 1; the result stays finite.
	NMersenne edge(1);
	// One normal draw uses two outputs, so two pairs serve the two calls. The unclamped 5.768
	// matches sqrt(-2 ln 2^-24) at a deviation of 1, a sixth of the 6 passed in; clamping cuts it
	// to 3.
	PlaceOutputs(edge, {0xFFFFFFFFu, 0u, 0xFFFFFFFFu, 0u});
	const float unclamped = edge.GetRandomNormal(0.0f, 6.0f, false);
	EXPECT_TRUE(std::isfinite(unclamped));
	EXPECT_NEAR(unclamped, 5.768f, 0.01f);
	EXPECT_EQ(edge.GetRandomNormal(0.0f, 6.0f, true), 3.0f);
}

TEST(NMersenne, FileRoundTripContinuesTheSequence)
{
	NMersenne g(2024);
	for (int i = 0; i < 700; ++i)
		g.Extract();
	FILE* file = std::tmpfile();
	ASSERT_NE(file, nullptr);
	ASSERT_TRUE(g.WriteToFile(file));
	// 624 state words and the index, at 4 bytes each, make 2500.
	EXPECT_EQ(std::ftell(file), 2500L);

	std::rewind(file);
	unsigned char first[4];
	ASSERT_EQ(std::fread(first, 1, 4, file), 4u);
	EXPECT_EQ(first[0], g.State[0] & 0xFFu) << "little-endian words";

	std::rewind(file);
	// A different seed shows that the read replaces the whole state.
	NMersenne loaded(1);
	ASSERT_TRUE(loaded.ReadFromFile(file));
	for (int i = 0; i < 1000; ++i)
		ASSERT_EQ(loaded.Extract(), g.Extract()) << i;
	std::fclose(file);
}

TEST(NMersenne, DamagedFilesAreRefusedAndChangeNothing)
{
	NMersenne source(3);
	FILE* shortFile = std::tmpfile();
	ASSERT_NE(shortFile, nullptr);
	ASSERT_TRUE(source.WriteToFile(shortFile));
	// Keep the first 1000 bytes only.
	std::rewind(shortFile);
	unsigned char bytes[2500];
	ASSERT_EQ(std::fread(bytes, 1, 2500, shortFile), 2500u);
	std::fclose(shortFile);

	struct Case
	{
		const char* Name;
		size_t Length;
		uint32_t Index;
	} cases[] = {{"truncated", 1000, 0}, {"no index", 2496, 0}, {"index past the state", 2500, 624}};
	for (const Case& c : cases)
	{
		FILE* file = std::tmpfile();
		ASSERT_NE(file, nullptr);
		// The index follows the 624 words at byte 2496, low byte first. Two bytes are enough for
		// 624, and the upper two keep the zeros written for a new generator.
		bytes[2496] = static_cast<unsigned char>(c.Index);
		bytes[2497] = static_cast<unsigned char>(c.Index >> 8);
		ASSERT_EQ(std::fwrite(bytes, 1, c.Length, file), c.Length);
		std::rewind(file);
		NMersenne target(5489);
		EXPECT_FALSE(target.ReadFromFile(file)) << c.Name;
		// This is the first output for seed 5489, so a partly applied read would show up here.
		EXPECT_EQ(target.Extract(), 3499211612u) << c.Name << ": state unchanged";
		std::fclose(file);
	}
	NMersenne g(1);
	EXPECT_FALSE(g.ReadFromFile(nullptr));
	EXPECT_FALSE(g.WriteToFile(nullptr));
}
