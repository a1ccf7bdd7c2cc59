/*
 * Produces a smoothly wandering 2D offset by running several taps around a closed loop of points
 * and summing a curve sample from each. Initialisation fills the loop, either from random points
 * that pass a spread test or from a fixed table, and places the taps at random. Tick_CalcUpdate
 * then advances the taps, and GetWander reads the current offset without changing anything. Each
 * tap's PointIndex has to stay below PointCount, so changing the number of points means placing
 * the taps again.
 */
#include "core/NWander.h"

#include <cmath>
#include <cstdlib>

namespace
{
// 2^-31: rand() runs from 0 to 2^31 - 1.
const double RandScale = 1.0 / 2147483648.0;
const float TwoPi = 6.2831855f;
} // namespace

// Neighbours in this table are joined by the curve and the last entry connects back to the first,
// so the order shapes the path as much as the values do.
const NVec2 NWander::FIXED_TAPS[32] = {
    {0.0328318104f, -0.966995001f}, {-0.598084331f, 0.738533914f},  {0.158727169f, 0.853431761f},
    {0.4410353f, 0.855660021f},     {0.794372559f, -0.501538217f},  {0.0374852903f, -0.754178584f},
    {0.165502846f, -0.162421614f},  {0.0353941768f, -0.936538458f}, {-0.929435074f, -0.180988565f},
    {0.280416012f, 0.696548045f},   {0.431718111f, -0.262602538f},  {0.220918402f, 0.229557216f},
    {0.524335444f, 0.116687827f},   {0.925003409f, 0.127618119f},   {0.0774064958f, 0.038536232f},
    {-0.139131188f, -0.489940763f}, {-0.187346548f, -0.612942398f}, {-0.236656129f, -0.235659957f},
    {-0.495722115f, 0.790522575f},  {-0.197162658f, 0.654018879f},  {-0.828477383f, -0.490972847f},
    {-0.916552424f, -0.338094324f}, {-0.223490074f, -0.31412226f},  {-0.706839383f, -0.526964188f},
    {0.44311291f, 0.110903718f},    {-0.606088579f, 0.557209551f},  {-0.0623645857f, 0.917354405f},
    {-0.516632259f, 0.729097724f},  {0.702749789f, -0.597088814f},  {0.691724122f, 0.60179317f},
    {-0.279385865f, -0.818231106f}, {0.634866536f, 0.159025803f},
};

// A loop of 32 points passes about once in 4000 tries and one of 24 about once in 25000; a dozen
// points or fewer practically never pass, so the bound is what ends the search for them.
const int NWander::MaxLoopAttempts = 200000;

NWander::NWander()
{
	InitDefault();
}

NWander::~NWander()
{
	Points.free();
	Taps.free();
}

void NWander::InitDefault()
{
	TapCount = 3;
	PointCount = 32;
	Speed = 1.0f;
	SpeedScale = 1.0f;
	Taps.setSize(3);
	Points.setSize(32);
	// Needs both arrays sized first, since it reads their counts; the point values themselves may
	// follow later.
	RandomizeTaps();

	float sum = 0.0f;
	for (int32_t i = 0; i < TapCount; ++i)
		sum += static_cast<float>(std::pow(static_cast<double>(Falloff), i));
	// Makes the tap weights add up to 1. With a Falloff of 0.5 and three taps the sum is 1.75 and
	// the scale about 0.571.
	OutputScale = 1.0f / sum;

	for (uint32_t i = 0; i < 32; ++i)
		Points.Data[i] = FIXED_TAPS[i];
}

void NWander::Init(const NWanderParams& params)
{
	// Negative counts become 0 here because the casts below would turn them into huge unsigned
	// sizes.
	PointCount = params.PointCount > 0 ? params.PointCount : 0;
	TapCount = params.TapCount > 0 ? params.TapCount : 0;
	Falloff = params.Falloff;
	Speed = params.Speed;
	OutputScale = params.OutputScale;
	Taps.setSize(static_cast<uint32_t>(TapCount));
	Points.setSize(static_cast<uint32_t>(PointCount));
	RandomizeTaps();
	if (!GenerateLoop())
		UseFixedLoop();
}

void NWander::UseFixedLoop()
{
	PointCount = 32;
	Points.setSize(32);
	for (uint32_t i = 0; i < 32; ++i)
		Points.Data[i] = FIXED_TAPS[i];
	// The taps were placed for the old count.
	RandomizeTaps();
}

// Rejection sampling: draws whole loops until one is well spread and centred. On failure Points
// still holds the last rejected loop, which Init replaces through UseFixedLoop.
bool NWander::GenerateLoop()
{
	// No points: no loop, and the mean below would divide by zero.
	if (PointCount <= 0)
		return false;

	static const NVec2 Directions[4] = {
	    {1.0f, 0.0f}, {0.0f, 1.0f}, {0.70710677f, 0.70710677f}, {-0.70710677f, 0.70710677f}};

	for (int attempt = 0; attempt < MaxLoopAttempts; ++attempt)
	{
		for (int32_t j = 0; j < PointCount; ++j)
		{
			const int r1 = std::rand();
			const int r2 = std::rand();
			// The square root spreads points evenly over the disc's area: 0.25 gives radius 0.5.
			// Adding 1 keeps the radius above 0 and at most 1.
			const float radius = std::sqrt(static_cast<float>((r2 + 1.0) * RandScale));
			const float angle = static_cast<float>(r1 * RandScale) * TwoPi;
			Points.Data[j] = NVec2(radius * std::cos(angle), radius * std::sin(angle));
		}

		bool bAccepted = true;
		for (const NVec2& d : Directions)
		{
			float lo = 1.0f;
			float hi = -1.0f;
			float sum = 0.0f;
			for (int32_t j = 0; j < PointCount; ++j)
			{
				const float projection = d.x * Points.Data[j].x + d.y * Points.Data[j].y;
				if (projection < lo)
					lo = projection;
				if (projection > hi)
					hi = projection;
				sum += projection;
			}
			const float mean = std::fabs(sum / static_cast<float>(PointCount));
			// Along each direction the points must reach past 0.9 both ways and average close to
			// 0, so the loop neither leaves a side empty nor drifts off centre.
			if (!(lo < -0.9f && hi > 0.9f && mean < 0.05f))
			{
				bAccepted = false;
				break;
			}
		}
		if (bAccepted)
			return true;
	}
	return false;
}

void NWander::RandomizeTaps()
{
	const double count = static_cast<double>(Points.Count);
	for (uint32_t i = 0; i < Taps.Count; ++i)
	{
		// The half keeps the product below count even for the largest rand(), so with 32 points
		// the index stops at 31.
		const double spot = (std::rand() + 0.5) * RandScale * count;
		Taps.Data[i].PointIndex = static_cast<int32_t>(spot);
		Taps.Data[i].Phase = static_cast<float>(std::rand() * RandScale);
	}
}

void NWander::Tick_CalcUpdate(float dt, unsigned char)
{
	if (PointCount <= 0)
		return;
	const double step = static_cast<double>(dt) * Speed * SpeedScale;
	for (uint32_t i = 0; i < Taps.Count; ++i)
	{
		NWanderTap& tap = Taps.Data[i];
		// Later taps run faster when Falloff is below 1: at 0.5 the first three move at 1, 2 and 4
		// times the step, while GetWander weights them 1, 0.5 and 0.25.
		double phase = tap.Phase + std::pow(1.0 / Falloff, static_cast<double>(i)) * step;
		// Every whole point passed moves the tap on by one; taken at once for long frames.
		if (phase >= 1.0)
		{
			const double whole = std::floor(phase);
			phase -= whole;
			// With 32 points, index 30 and phase 3.2, three points pass: the index becomes 33,
			// wraps to 1 below, and the phase keeps 0.2. The fmod keeps the sum small enough for
			// an int32_t after a very long frame.
			tap.PointIndex = static_cast<int32_t>((tap.PointIndex + std::fmod(whole, PointCount)));
		}
		tap.Phase = static_cast<float>(phase);
		tap.PointIndex %= PointCount;
	}
}

// Nothing is left to commit, as Tick_CalcUpdate writes the taps in place.
void NWander::Tick_CommitUpdate(float, unsigned char) {}

NVec2 NWander::GetWander() const
{
	NVec2 sum;
	const int32_t n = PointCount;
	if (n <= 0 || static_cast<int32_t>(Points.Count) < n)
		return sum;
	for (uint32_t i = 0; i < Taps.Count; ++i)
	{
		const int32_t k = Taps.Data[i].PointIndex;
		// Adding n before the modulo keeps the index non-negative: k = 0 with 32 points gives 31.
		const NVec2& pm = Points.Data[(k + n - 1) % n];
		const NVec2& p0 = Points.Data[k];
		const NVec2& p1 = Points.Data[(k + 1) % n];
		const NVec2& p2 = Points.Data[(k + 2) % n];

		// Works out to (p1 - pm) / 2, and t1 to (p2 - p0) / 2. Segments that meet at a point
		// therefore share its tangent, and the path has no corner there.
		const NVec2 t0 = (p0 - pm) + ((p1 - p0) - (p0 - pm)) * 0.5f;
		const NVec2 t1 = (p1 - p0) + ((p2 - p1) - (p1 - p0)) * 0.5f;
		// Bezier controls with the full tangent, so the curve overshoots between points.
		const NVec2 b0 = p0;
		const NVec2 b1 = p0 + t0;
		const NVec2 b2 = p1 - t1;
		const NVec2 b3 = p1;

		// Polynomial form of the Bezier curve. At t = 0 it yields b0 and at t = 1 it yields b3, so
		// a tap moving on to the next point does not jump.
		const NVec2 c = (b1 - b0) * 3.0f;
		const NVec2 b = (b2 - b1) * 3.0f - c;
		const NVec2 a = b3 - b0 - c - b;
		const float t = Taps.Data[i].Phase;
		const NVec2 value = ((a * t + b) * t + c) * t + b0;

		const float amplitude = static_cast<float>(std::pow(static_cast<double>(Falloff), static_cast<double>(i)));
		sum += value * amplitude;
	}
	return sum * OutputScale;
}
