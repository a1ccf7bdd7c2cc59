/*
 * Builds a shuffled permutation and a table of unit gradients from the C library's rand, then
 * evaluates gradient noise from them. SetParams stores the parameters and runs the virtual Init,
 * which for NPerlin2D fills both tables. Noise picks the gradients of the four lattice corners
 * round a point through Fold, and FractalNoise sums Noise over octaves. Evaluation only reads the
 * tables and Params, while Init reseeds the process-wide rand sequence.
 */
#include "core/NPerlin.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr long double kInv2Pow31 = 1.0L / 2147483648.0L;

int32_t PeriodOf(int32_t n)
{
	return (n >= 1 && n <= 256) ? n : 256;
}

uint32_t AbsOf(int32_t v)
{
	// Negating as unsigned keeps the lowest int32_t defined: it gives 2147483648.
	return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

// The lattice cell below x: the floor for positive x, one below the truncation otherwise. Points
// beyond the int range are held at its edge so the conversion stays defined.
int32_t LatticeBelow(float x)
{
	// The negated comparison also catches NaN, whose conversion to an integer would be undefined.
	if (!(x > -2147483520.0f))
		x = -2147483520.0f;
	else if (x > 2147483520.0f)
		x = 2147483520.0f;
	// 2.5 gives 2 and -2.5 gives -3. Zero and negative whole numbers land one cell lower (-2 gives
	// -3), which puts the point at offset 1 of that cell.
	return static_cast<int32_t>(x) + (x > 0.0f ? 1 : 0) - 1;
}
} // namespace

void NPerlinInterface::SetParams(const NPerlinParams& params)
{
	Params = params;
	Init();
}

void NPerlinInterface::Init()
{
	std::srand(Params.Seed);
	for (int i = 0; i < 256; ++i)
		Permutation[i] = static_cast<uint8_t>(i);
	for (int i = 0; i < 256; ++i)
	{
		const int r = std::rand();
		const int j = static_cast<int>((static_cast<long double>(r) + 0.5L) * kInv2Pow31 * 256.0L);
		const uint8_t t = Permutation[i];
		Permutation[i] = Permutation[j];
		Permutation[j] = t;
	}
}

void NPerlin2D::Init()
{
	// Must come first: it calls srand, and the gradients continue that sequence.
	NPerlinInterface::Init();
	for (int j = 0; j < 256; ++j)
	{
		const int r = std::rand();
		const float theta = static_cast<float>(static_cast<long double>(r) * kInv2Pow31 * 3.1415927f * 2.0L);
		Gradients[j] = NVec2(std::cos(theta), std::sin(theta));
	}
}

uint8_t NPerlin2D::Fold(int32_t a, int32_t b, int32_t n) const
{
	const uint32_t period = static_cast<uint32_t>(PeriodOf(n));
	// Taking magnitudes gives cells -3 and 3 the same gradients, so the lattice is mirrored about
	// zero.
	return Permutation[(AbsOf(b) + Permutation[AbsOf(a) % period]) % period];
}

float NPerlin2D::Noise(const NVec2& point, int32_t wrap) const
{
	const int32_t n = PeriodOf(wrap);
	const int32_t x0 = LatticeBelow(point.x);
	const int32_t y0 = LatticeBelow(point.y);
	const int32_t x1 = x0 + 1;
	const int32_t y1 = y0 + 1;

	const NVec2& g00 = Gradients[Fold(x0, y0, n)];
	const NVec2& g10 = Gradients[Fold(x1, y0, n)];
	const NVec2& g01 = Gradients[Fold(x0, y1, n)];
	const NVec2& g11 = Gradients[Fold(x1, y1, n)];

	const float fx = point.x - static_cast<float>(x0);
	const float fy = point.y - static_cast<float>(y0);
	const float c00 = g00.x * fx + g00.y * fy;
	const float c10 = g10.x * (fx - 1.0f) + g10.y * fy;
	const float c01 = g01.x * fx + g01.y * (fy - 1.0f);
	const float c11 = g11.x * (fx - 1.0f) + g11.y * (fy - 1.0f);

	// The fade 6t^5 - 15t^4 + 10t^3 maps 0.5 to 0.5 and is flat at 0 and 1, so neighbouring cells
	// join smoothly.
	const float sx = fx * fx * fx * (fx * (6.0f * fx - 15.0f) + 10.0f);
	const float sy = fy * fy * fy * (fy * (6.0f * fy - 15.0f) + 10.0f);
	const float a = c00 + sx * (c10 - c00);
	const float b = c01 + sx * (c11 - c01);
	return a + sy * (b - a);
}

float NPerlin2D::FractalNoise(const NVec2& point, int32_t wrap) const
{
	// Dividing by this sum makes the octave amplitudes add up to 1: persistence 0.5 with two
	// octaves totals 0.75, giving 2/3 and 1/3.
	float total = 0.0f;
	for (int32_t k = 1; k <= Params.Octaves; ++k)
		total += std::pow(Params.Persistence, static_cast<float>(k));

	float f = 1.0f;
	if (Params.StartOctave != 0)
		f = 1.0f / static_cast<float>(1.0f / std::pow(Params.Lacunarity, static_cast<float>(Params.StartOctave)));

	float amplitude = Params.Persistence / total;
	float h = 1.0f;
	float result = 0.0f;
	for (int32_t octave = 0; octave < Params.Octaves; ++octave)
	{
		const float s = Noise(NVec2(point.x * f, point.y * f), wrap);
		if (Params.Mode == 0)
		{
			if (Params.Shape == 0)
				h = s;
			else if (Params.Shape == 1)
				h = 1.0f - std::fabs(s);
			else if (Params.Shape == 2)
				h = std::fabs(s);
		}
		else if (Params.Mode == 1)
		{
			// h still holds the previous octave's value, so low areas damp the detail added next;
			// the first octave starts from 1.
			float w = h * Params.Gain;
			if (w < 0.0f)
				w = 0.0f;
			else if (w > 1.0f)
				w = 1.0f;
			if (Params.Shape == 0)
				h = s + Params.Offset;
			else if (Params.Shape == 1)
				h = Params.Offset - std::fabs(s);
			else if (Params.Shape == 2)
				h = std::fabs(s) + Params.Offset;
			h = std::pow(h, Params.Exponent) * w;
		}
		result += h * amplitude;
		f *= Params.Lacunarity;
		amplitude *= Params.Persistence;
	}
	if (Params.Mode == 0)
	{
		if (Params.Shape == 0)
			result += 0.5f;
		else if (Params.Shape == 1)
			result -= 0.5f;
	}
	return result;
}
