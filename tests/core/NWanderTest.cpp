/*
 * Checks NWander, which adds up several taps moving round a closed loop of control points into one
 * 2D offset. The tests set the taps, phases and scales directly to get positions that can be
 * worked out by hand, then compare the offset or the tap state after a tick. The fixture seeds
 * std::rand with a fixed number before each test, so what draws on it repeats from run to run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "core/NTickableManager.h"
#include "core/NWander.h"

namespace
{
class NWanderTest : public testing::Test
{
protected:
	void SetUp() override { std::srand(12345); }
};

// The control point a tap with phase 0 reads, times its amplitude, summed and scaled.
NVec2 ExpectedAtZeroPhase(const NWander& wander)
{
	NVec2 sum;
	// With the default falloff of about 0.618 the three taps weigh 1, 0.618 and 0.382.
	for (uint32_t i = 0; i < wander.Taps.Count; ++i)
		sum += wander.Points.Data[wander.Taps.Data[i].PointIndex] * std::pow(wander.Falloff, static_cast<float>(i));
	return sum * wander.OutputScale;
}
} // namespace

TEST_F(NWanderTest, ConstructionUsesTheFixedLoop)
{
	NWander wander;
	EXPECT_FLOAT_EQ(wander.OutputScale, 0.5f);
	EXPECT_EQ(wander.SpeedScale, 1.0f);
	ASSERT_EQ(wander.Points.Count, 32u);
	for (uint32_t i = 0; i < 32; ++i)
		EXPECT_EQ(wander.Points.Data[i], NWander::FIXED_TAPS[i]) << "point " << i;
	EXPECT_EQ(NWander::FIXED_TAPS[13], NVec2(0.925003409f, 0.127618119f));
	ASSERT_EQ(wander.Taps.Count, 3u);
	for (uint32_t i = 0; i < 3; ++i)
	{
		EXPECT_GE(wander.Taps.Data[i].PointIndex, 0);
		EXPECT_LT(wander.Taps.Data[i].PointIndex, 32);
		// Phase is the fraction of the way from one point to the next, so 1 itself already belongs
		// to the next point.
		EXPECT_GE(wander.Taps.Data[i].Phase, 0.0f);
		EXPECT_LT(wander.Taps.Data[i].Phase, 1.0f);
	}
}

TEST_F(NWanderTest, ZeroPhaseReadsTheControlPoints)
{
	NWander wander;
	// Points 0 and 31 lie on either side of the loop's seam, where a neighbour has to be looked up
	// round the end.
	const int32_t spots[3] = {0, 31, 17};
	for (uint32_t i = 0; i < 3; ++i)
	{
		wander.Taps.Data[i].PointIndex = spots[i];
		wander.Taps.Data[i].Phase = 0.0f;
	}
	const NVec2 got = wander.GetWander();
	const NVec2 expected = ExpectedAtZeroPhase(wander);
	EXPECT_NEAR(got.x, expected.x, 1e-6f);
	EXPECT_NEAR(got.y, expected.y, 1e-6f);
}

TEST_F(NWanderTest, CurveReachesTheNextPointAtTheEndOfTheSpan)
{
	NWander wander;
	// A single tap has weight 1, and with an output scale of 1 the offset is the bare curve.
	wander.Taps.setSize(1);
	wander.OutputScale = 1.0f;
	// The phase stays just below 1 on the span from point 5, so the curve must all but touch point
	// 6.
	wander.Taps.Data[0] = {5, 0.9999999f};
	const NVec2 nearEnd = wander.GetWander();
	EXPECT_NEAR(nearEnd.x, NWander::FIXED_TAPS[6].x, 1e-5f);
	EXPECT_NEAR(nearEnd.y, NWander::FIXED_TAPS[6].y, 1e-5f);
}

TEST_F(NWanderTest, TicksAdvanceWrapAndFreeze)
{
	NWander wander;
	wander.Taps.setSize(2);
	// The position 30.25 plus 3.5 is 33.75, which wraps to point 1 with phase 0.75.
	wander.Taps.Data[0] = {30, 0.25f};
	wander.Taps.Data[1] = {0, 0.0f};

	// Tap 0 moves 3.5 points; tap 1 runs faster by 1 / Falloff.
	wander.Tick_CalcUpdate(3.5f, 1);
	EXPECT_EQ(wander.Taps.Data[0].PointIndex, 1) << "30 + 3 whole points, wrapped modulo 32";
	EXPECT_NEAR(wander.Taps.Data[0].Phase, 0.75f, 1e-5f);
	// About 5.663 points from the start, so the second tap ends at index 5 with phase 0.663.
	const double fast = 3.5 / 0.618034;
	EXPECT_EQ(wander.Taps.Data[1].PointIndex, static_cast<int>(fast));
	EXPECT_NEAR(wander.Taps.Data[1].Phase, fast - std::floor(fast), 1e-4);

	wander.SpeedScale = 0.0f;
	const NVec2 before = wander.GetWander();
	wander.Tick_CalcUpdate(10.0f, 1);
	EXPECT_EQ(wander.GetWander(), before) << "a speed scale of 0 freezes the offset";
}

TEST_F(NWanderTest, IsTickedByTheEngineGroup)
{
	NWander wander;
	wander.Taps.setSize(1);
	wander.Taps.Data[0] = {4, 0.0f};
	// The test never registers the object; being constructed is enough for the manager to tick it,
	// and only in group 1.
	NTickableManager::GetInstance()->Tick(0.5f, 2);
	EXPECT_EQ(wander.Taps.Data[0].Phase, 0.0f) << "not in group 2";
	NTickableManager::GetInstance()->Tick(0.5f, 1);
	EXPECT_NEAR(wander.Taps.Data[0].Phase, 0.5f, 1e-6f);
}

TEST_F(NWanderTest, InitGeneratesACentredLoopThatReachesTheRim)
{
	NWander wander;
	NWanderParams params;
	params.PointCount = 32;
	params.TapCount = 4;
	params.Speed = 2.0f;
	params.OutputScale = 0.25f;
	// Set before Init, so that the check afterwards shows Init leaves this one setting alone while
	// it takes the others from the parameters.
	wander.SpeedScale = 3.0f;
	wander.Init(params);
	EXPECT_EQ(wander.SpeedScale, 3.0f) << "kept";
	EXPECT_EQ(wander.Speed, 2.0f);
	EXPECT_EQ(wander.OutputScale, 0.25f);
	ASSERT_EQ(wander.PointCount, 32);
	ASSERT_EQ(wander.Points.Count, 32u);
	ASSERT_EQ(wander.Taps.Count, 4u);
	// Init falls back to the fixed loop when it finds none, so a first point that differs shows
	// the search succeeded.
	EXPECT_NE(wander.Points.Data[0], NWander::FIXED_TAPS[0]) << "a generated loop, not the fixed one";
	// The limits start at the opposite ends of the unit range, so the points move both.
	float loX = 1.0f, hiX = -1.0f, sumX = 0.0f;
	for (uint32_t j = 0; j < 32; ++j)
	{
		const NVec2& p = wander.Points.Data[j];
		// The small excess over 1 leaves room for float rounding at the rim.
		EXPECT_LE(p.x * p.x + p.y * p.y, 1.0001f) << "inside the unit disc";
		loX = std::fmin(loX, p.x);
		hiX = std::fmax(hiX, p.x);
		sumX += p.x;
	}
	// The loop must come close to both sides in x while its mean stays near 0; a loop pushed to
	// one side fails one of these checks.
	EXPECT_LT(loX, -0.9f);
	EXPECT_GT(hiX, 0.9f);
	EXPECT_LT(std::fabs(sumX / 32.0f), 0.05f);
	for (uint32_t i = 0; i < 4; ++i)
		EXPECT_LT(wander.Taps.Data[i].PointIndex, 32);
}

TEST_F(NWanderTest, InitWithTooFewOrNoPointsFallsBackToTheFixedLoop)
{
	// Each of these counts is refused, the negative one included, and must end in the fixed loop
	// of 32 points.
	for (int count : {0, 3, 12, -4})
	{
		NWander wander;
		NWanderParams params;
		params.PointCount = count;
		const auto start = std::chrono::steady_clock::now();
		wander.Init(params);
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		// A generous bound: the 32-bit run goes through an emulator, often on a busy machine.
		EXPECT_LT(seconds, 60.0) << "the search is bounded for " << count << " points";
		// PointCount has to change along with the points, as tap positions wrap by the number of
		// points.
		ASSERT_EQ(wander.PointCount, 32) << count << " points";
		ASSERT_EQ(wander.Points.Count, 32u);
		EXPECT_EQ(wander.Points.Data[7], NWander::FIXED_TAPS[7]);
		for (uint32_t i = 0; i < wander.Taps.Count; ++i)
			EXPECT_LT(wander.Taps.Data[i].PointIndex, 32);
		// One tick and one read use the loop after the fallback; a leftover count of 0 or -4 could
		// not serve for wrapping.
		wander.Tick_CalcUpdate(1.5f, 1);
		const NVec2 offset = wander.GetWander();
		EXPECT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y));
	}
}
