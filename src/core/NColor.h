#pragma once

#include <cstdint>

class NColor32f;

// A colour of four bytes as stored in images, vertex colours and definition files.
class NColor8
{
public:
	constexpr NColor8() = default;
	constexpr NColor8(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
	// Each channel f * 255 truncated toward zero: below 1 gives 0, 255 and above give 255.
	explicit NColor8(const NColor32f& f);

	// Each channel c * f (or c / f) of the same channel, truncated toward zero and clamped to 0..255.
	NColor8 operator*(const NColor32f& f) const;
	NColor8& operator*=(const NColor32f& f);
	NColor8 operator/(const NColor32f& f) const;
	NColor8& operator/=(const NColor32f& f);

	constexpr bool operator==(const NColor8& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
	constexpr bool operator!=(const NColor8& o) const { return !(*this == o); }

	uint8_t r = 0;
	uint8_t g = 0;
	uint8_t b = 0;
	uint8_t a = 0;
};

// A colour of four floats, 1.0 meaning full intensity, as handed to shaders.
class NColor32f
{
public:
	constexpr NColor32f() = default;
	constexpr NColor32f(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
	// Each channel c * 0.003921569 (the float nearest 1/255).
	explicit NColor32f(const NColor8& c);

	float r = 0.0f;
	float g = 0.0f;
	float b = 0.0f;
	float a = 0.0f;
};

// Parses "#RRGGBBAA"-style hexadecimal text: an optional leading '#', then up to two digits per channel
// in the order r, g, b, a. A missing channel is 0 (255 for alpha); a lone last digit is the high nibble.
// Characters other than 1-9, A-F and a-f count as 0. A null text gives (0, 0, 0, 255).
NColor8 FromHex(const char* text);
// The value of the digit at the cursor, advancing it; 0 (cursor unchanged) at a null cursor or the end.
uint8_t FromHexHelper_HalfByte(const char*& cursor);
// Up to two digits at the cursor as one byte (a lone digit is the high nibble), advancing past them;
// fallback (cursor unchanged) at a null cursor or the end.
uint8_t FromHexHelper_Byte(const char*& cursor, uint8_t fallback);
