#pragma once

#include <cstdint>

// Orthonormal DCT-II of n floats, in place (direct sum, cost n^2); DCTi is its inverse.
void DCT(float* values, int n);
void DCTi(float* values, int n);
// The same transform along both dimensions of rowCount rows of columnCount floats, in place;
// DCT2i is its inverse.
void DCT2(float** rows, int rowCount, int columnCount);
void DCT2i(float** rows, int rowCount, int columnCount);

// Hexadecimal text to a number: every character shifts the value left by 4 bits and adds its digit
// value (1-9, A-F, a-f; anything else, '0' and 'x' included, adds 0). Null or empty text gives 0.
int32_t atox(const char* text);

// a + b held within the limits of int32_t: a sum past either limit stays at that limit.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b)
{
	const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
	return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
}

// The bit fields of a float as '0'/'1' texts, most significant bit first.
struct NFloatAnalysis
{
	char SignStr[2];
	char ExpoStr[9];
	char MantStr[24];
};
// Fills the function's static texts from f's 32 bits and returns them; the next call overwrites them.
const NFloatAnalysis& AnalyzeFloat(float f);

// Writes the low n bits of bits (n from 1 to 32), highest first, as n '0'/'1' characters and a zero.
// buffer must hold n + 1 characters; a negative n writes nothing, and positions above bit 31 are '0'.
void OutputFloatBits(uint32_t bits, char* buffer, int n);

// sin(2 pi i / 256) for i = 0 to 255, to six decimal places: the table the camera shake, the walk
// cycle and the lifetime flicker interpolate in.
extern const float gSineTable256[256];
