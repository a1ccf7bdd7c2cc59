/*
 * Converts colours between bytes, floats and hexadecimal text, and scales byte colours by float
 * ones. The conversion to bytes and the arithmetic go through TruncateToByte, so results drop
 * their fraction and stay within 0 to 255. FromHex reads its channels in turn through one shared
 * cursor, which FromHexHelper_Byte moves forward past the digits it takes.
 */
#include "core/NColor.h"

#include "core/NAscii.h"

namespace
{
// Truncates toward zero and clamps to a byte. Comparing before converting keeps NaN and values far
// outside the int range from reaching an undefined conversion; NaN gives 0.
uint8_t TruncateToByte(long double v, bool oneOrMoreNeeded)
{
	// Both tests are negated because comparisons with NaN are false, so NaN lands here.
	if (oneOrMoreNeeded ? !(v >= 1.0L) : !(v > 0.0L))
		return 0;
	if (v >= 255.0L)
		return 255;
	return static_cast<uint8_t>(static_cast<int>(v));
}

// A byte that is not a hexadecimal digit counts as 0.
uint8_t HexDigitValue(char c)
{
	const int value = NAsciiHexValue(c);
	return static_cast<uint8_t>(value < 0 ? 0 : value);
}
} // namespace

// A channel of 0.5 gives 127.5, stored as 127.
NColor8::NColor8(const NColor32f& f)
    : r(TruncateToByte(static_cast<long double>(f.r) * 255.0L, true)),
      g(TruncateToByte(static_cast<long double>(f.g) * 255.0L, true)),
      b(TruncateToByte(static_cast<long double>(f.b) * 255.0L, true)),
      a(TruncateToByte(static_cast<long double>(f.a) * 255.0L, true))
{
}

NColor8 NColor8::operator*(const NColor32f& f) const
{
	return NColor8(TruncateToByte(static_cast<long double>(r) * f.r, false),
	               TruncateToByte(static_cast<long double>(g) * f.g, false),
	               TruncateToByte(static_cast<long double>(b) * f.b, false),
	               TruncateToByte(static_cast<long double>(a) * f.a, false));
}

NColor8& NColor8::operator*=(const NColor32f& f)
{
	*this = *this * f;
	return *this;
}

// A zero divisor needs no test of its own: with IEEE floats 10 / 0.0 is infinite and gives 255,
// and 0 / 0.0 is NaN and gives 0.
NColor8 NColor8::operator/(const NColor32f& f) const
{
	return NColor8(TruncateToByte(static_cast<long double>(r) / f.r, false),
	               TruncateToByte(static_cast<long double>(g) / f.g, false),
	               TruncateToByte(static_cast<long double>(b) / f.b, false),
	               TruncateToByte(static_cast<long double>(a) / f.a, false));
}

NColor8& NColor8::operator/=(const NColor32f& f)
{
	*this = *this / f;
	return *this;
}

NColor32f::NColor32f(const NColor8& c)
    : r(c.r * 0.003921569f), g(c.g * 0.003921569f), b(c.b * 0.003921569f), a(c.a * 0.003921569f)
{
}

uint8_t FromHexHelper_HalfByte(const char*& cursor)
{
	if (cursor == nullptr || *cursor == 0)
		return 0;
	return HexDigitValue(*cursor++);
}

uint8_t FromHexHelper_Byte(const char*& cursor, uint8_t fallback)
{
	if (cursor == nullptr || *cursor == 0)
		return fallback;
	uint8_t v = static_cast<uint8_t>(HexDigitValue(*cursor++) * 16);
	if (*cursor != 0)
		v = static_cast<uint8_t>(v + HexDigitValue(*cursor++));
	return v;
}

NColor8 FromHex(const char* text)
{
	const char* cursor = text;
	if (cursor != nullptr && *cursor == '#')
		++cursor;
	NColor8 c;
	// Order matters, as each call continues where the last stopped: "#FF8" gives r 255, g 128 from
	// the lone digit, b 0 and a 255.
	c.r = FromHexHelper_Byte(cursor, 0);
	c.g = FromHexHelper_Byte(cursor, 0);
	c.b = FromHexHelper_Byte(cursor, 0);
	c.a = FromHexHelper_Byte(cursor, 255);
	return c;
}
