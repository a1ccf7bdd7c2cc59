/*
 * Provides cosine transforms in one and two dimensions, hexadecimal parsing, a textual view of a
 * float's bits and a sine table. The transforms share one scale factor and one cosine function,
 * and differ in which index is the sample and which the frequency. Each copies its input first and
 * then overwrites the caller's data. The float view cuts the 32 bits into three fields and has
 * each one written out as text.
 */
#include "core/NMathUtil.h"

#include <cmath>
#include <cstring>

#include "core/NAscii.h"

namespace
{
// Half of pi as the float the transforms have always used.
constexpr double kHalfPi = 1.5707964f;

// These factors give every basis vector unit length, which is what lets the inverse reuse them
// unchanged. For n = 4 they are 0.5 for j = 0 and about 0.7071 otherwise.
float Coefficient(int j, int n)
{
	return j == 0 ? std::sqrt(1.0f / static_cast<float>(n)) : std::sqrt(2.0f / static_cast<float>(n));
}

// cos((2k + 1) j pi / (2n)) in double precision.
double Basis(int k, int j, int n)
{
	return std::cos(static_cast<double>(2 * k + 1) * j * kHalfPi / n);
}
} // namespace

void DCT(float* values, int n)
{
	if (values == nullptr || n <= 0)
		return;
	// Every output needs all the original inputs, while values is overwritten from the first j on.
	float* input = new float[n];
	std::memcpy(input, values, sizeof(float) * static_cast<size_t>(n));
	for (int j = 0; j < n; ++j)
	{
		float sum = 0.0f;
		for (int k = 0; k < n; ++k)
			sum = static_cast<float>(sum + input[k] * Basis(k, j, n));
		// For {1, 1} the sums are 2 and 0, so the result is about {1.4142, 0}; DCTi turns that
		// back into {1, 1}.
		values[j] = Coefficient(j, n) * sum;
	}
	delete[] input;
}

void DCTi(float* values, int n)
{
	if (values == nullptr || n <= 0)
		return;
	float* input = new float[n];
	std::memcpy(input, values, sizeof(float) * static_cast<size_t>(n));
	for (int j = 0; j < n; ++j)
	{
		float sum = 0.0f;
		for (int k = 0; k < n; ++k)
			sum = static_cast<float>(sum + Coefficient(k, n) * input[k] * Basis(j, k, n));
		values[j] = sum;
	}
	delete[] input;
}

namespace
{
// Each output sums over the whole input, so the cost is the square of rowCount * columnCount. That
// product must fit in an int, and every row pointer must refer to columnCount floats.
void Transform2(float** rows, int rowCount, int columnCount, bool inverse)
{
	if (rows == nullptr || rowCount <= 0 || columnCount <= 0)
		return;
	const int total = rowCount * columnCount;
	float* input = new float[total];
	// The rows may be separate blocks; they are gathered into one array because rows[j][k] is
	// overwritten while later outputs still need the old values.
	for (int r = 0; r < rowCount; ++r)
		std::memcpy(input + r * columnCount, rows[r], sizeof(float) * static_cast<size_t>(columnCount));
	for (int j = 0; j < rowCount; ++j)
	{
		for (int k = 0; k < columnCount; ++k)
		{
			float sum = 0.0f;
			for (int l = 0; l < rowCount; ++l)
			{
				for (int m = 0; m < columnCount; ++m)
				{
					const float x = input[l * columnCount + m];
					if (inverse)
						sum = static_cast<float>(sum + Coefficient(l, rowCount) * Coefficient(m, columnCount) * x *
						                                   Basis(j, l, rowCount) * Basis(k, m, columnCount));
					else
						sum = static_cast<float>(sum + x * Basis(l, j, rowCount) * Basis(m, k, columnCount));
				}
			}
			// The forward factors depend on the output position alone, so they are applied once
			// after the sum; the inverse has already applied its own per term.
			rows[j][k] = inverse ? sum : Coefficient(j, rowCount) * Coefficient(k, columnCount) * sum;
		}
	}
	delete[] input;
}
} // namespace

void DCT2(float** rows, int rowCount, int columnCount)
{
	Transform2(rows, rowCount, columnCount, false);
}

void DCT2i(float** rows, int rowCount, int columnCount)
{
	Transform2(rows, rowCount, columnCount, true);
}

int32_t atox(const char* text)
{
	if (text == nullptr)
		return 0;
	uint32_t value = 0;
	for (; *text != 0; ++text)
	{
		// A byte that is not a hexadecimal digit counts as 0.
		const int digit = NAsciiHexValue(*text);
		// "0x1F" gives 31, as '0' and 'x' add nothing. Beyond eight characters the earliest digits
		// are shifted out, so the last eight decide the value.
		value = (value << 4) + static_cast<uint32_t>(digit < 0 ? 0 : digit);
	}
	// Eight digits can set the sign bit: "FFFFFFFF" gives -1.
	return static_cast<int32_t>(value);
}

const NFloatAnalysis& AnalyzeFloat(float f)
{
	// One object serves all callers and threads, so copy the texts before another call can replace
	// them.
	static NFloatAnalysis analysis;
	uint32_t bits;
	std::memcpy(&bits, &f, sizeof(bits));
	// -2.0f gives "1", "10000000" and 23 zeros; the exponent text is the stored field with its
	// bias still in it.
	OutputFloatBits(bits >> 31, analysis.SignStr, 1);
	OutputFloatBits((bits >> 23) & 0xFFu, analysis.ExpoStr, 8);
	OutputFloatBits(bits & 0x7FFFFFu, analysis.MantStr, 23);
	return analysis;
}

void OutputFloatBits(uint32_t bits, char* buffer, int n)
{
	if (buffer == nullptr || n < 0)
		return;
	for (int i = 0; i < n; ++i)
	{
		const int bit = n - 1 - i;
		// The range test must come before the shift, since shifting a 32-bit value by 32 or more
		// is undefined. With bits = 5 and n = 4 the text is "0101".
		buffer[i] = (bit < 32 && ((bits >> bit) & 1u) != 0) ? '1' : '0';
	}
	buffer[n] = 0;
}

// Entries 64, 128 and 192 are 1, 0 and -1. The full turn is not repeated at the end, so
// interpolation past entry 255 must wrap to entry 0; a cosine is found 64 entries further on, also
// wrapped.
const float gSineTable256[256] = {
    0.000000f,  0.024541f,  0.049068f,  0.073565f,  0.098017f,  0.122411f,  0.146730f,  0.170962f,  0.195090f,
    0.219101f,  0.242980f,  0.266713f,  0.290285f,  0.313682f,  0.336890f,  0.359895f,  0.382683f,  0.405241f,
    0.427555f,  0.449611f,  0.471397f,  0.492898f,  0.514103f,  0.534998f,  0.555570f,  0.575808f,  0.595699f,
    0.615232f,  0.634393f,  0.653173f,  0.671559f,  0.689541f,  0.707107f,  0.724247f,  0.740951f,  0.757209f,
    0.773010f,  0.788346f,  0.803208f,  0.817585f,  0.831470f,  0.844854f,  0.857729f,  0.870087f,  0.881921f,
    0.893224f,  0.903989f,  0.914210f,  0.923880f,  0.932993f,  0.941544f,  0.949528f,  0.956940f,  0.963776f,
    0.970031f,  0.975702f,  0.980785f,  0.985278f,  0.989177f,  0.992480f,  0.995185f,  0.997290f,  0.998795f,
    0.999699f,  1.000000f,  0.999699f,  0.998795f,  0.997290f,  0.995185f,  0.992480f,  0.989177f,  0.985278f,
    0.980785f,  0.975702f,  0.970031f,  0.963776f,  0.956940f,  0.949528f,  0.941544f,  0.932993f,  0.923880f,
    0.914210f,  0.903989f,  0.893224f,  0.881921f,  0.870087f,  0.857729f,  0.844854f,  0.831470f,  0.817585f,
    0.803208f,  0.788346f,  0.773010f,  0.757209f,  0.740951f,  0.724247f,  0.707107f,  0.689541f,  0.671559f,
    0.653173f,  0.634393f,  0.615232f,  0.595699f,  0.575808f,  0.555570f,  0.534998f,  0.514103f,  0.492898f,
    0.471397f,  0.449611f,  0.427555f,  0.405241f,  0.382683f,  0.359895f,  0.336890f,  0.313682f,  0.290285f,
    0.266713f,  0.242980f,  0.219101f,  0.195090f,  0.170962f,  0.146730f,  0.122411f,  0.098017f,  0.073565f,
    0.049068f,  0.024541f,  0.000000f,  -0.024541f, -0.049068f, -0.073565f, -0.098017f, -0.122411f, -0.146730f,
    -0.170962f, -0.195090f, -0.219101f, -0.242980f, -0.266713f, -0.290285f, -0.313682f, -0.336890f, -0.359895f,
    -0.382683f, -0.405241f, -0.427555f, -0.449611f, -0.471397f, -0.492898f, -0.514103f, -0.534998f, -0.555570f,
    -0.575808f, -0.595699f, -0.615232f, -0.634393f, -0.653173f, -0.671559f, -0.689541f, -0.707107f, -0.724247f,
    -0.740951f, -0.757209f, -0.773010f, -0.788346f, -0.803208f, -0.817585f, -0.831470f, -0.844854f, -0.857729f,
    -0.870087f, -0.881921f, -0.893224f, -0.903989f, -0.914210f, -0.923880f, -0.932993f, -0.941544f, -0.949528f,
    -0.956940f, -0.963776f, -0.970031f, -0.975702f, -0.980785f, -0.985278f, -0.989177f, -0.992480f, -0.995185f,
    -0.997290f, -0.998795f, -0.999699f, -1.000000f, -0.999699f, -0.998795f, -0.997290f, -0.995185f, -0.992480f,
    -0.989177f, -0.985278f, -0.980785f, -0.975702f, -0.970031f, -0.963776f, -0.956940f, -0.949528f, -0.941544f,
    -0.932993f, -0.923880f, -0.914210f, -0.903989f, -0.893224f, -0.881921f, -0.870087f, -0.857729f, -0.844854f,
    -0.831470f, -0.817585f, -0.803208f, -0.788346f, -0.773010f, -0.757209f, -0.740951f, -0.724247f, -0.707107f,
    -0.689541f, -0.671559f, -0.653173f, -0.634393f, -0.615232f, -0.595699f, -0.575808f, -0.555570f, -0.534998f,
    -0.514103f, -0.492898f, -0.471397f, -0.449611f, -0.427555f, -0.405241f, -0.382683f, -0.359895f, -0.336890f,
    -0.313682f, -0.290285f, -0.266713f, -0.242980f, -0.219101f, -0.195090f, -0.170962f, -0.146730f, -0.122411f,
    -0.098017f, -0.073565f, -0.049068f, -0.024541f,
};
