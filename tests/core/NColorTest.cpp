/*
 * Checks how 8-bit colours are made from hex text, from float colours and by scaling. The hex
 * parser reads digit pairs through a moving cursor and fills in whatever the text leaves out. The
 * float paths share one rule: results are clamped to 0..255 and the fraction is dropped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/NColor.h"

// Missing colour channels become 0 but a missing alpha becomes 255. A lone digit is the high half
// of its byte, so "F" gives 0xF0 = 240, and digits after the eighth are ignored.
TEST(NColor, FromHexCases)
{
	struct Case
	{
		const char* Text;
		NColor8 Expected;
	} cases[] = {
	    {"#FF8000", NColor8(255, 128, 0, 255)},
	    {"10203040", NColor8(16, 32, 48, 64)},
	    {"", NColor8(0, 0, 0, 255)},
	    {"#", NColor8(0, 0, 0, 255)},
	    {"F", NColor8(240, 0, 0, 255)},
	    {"zz", NColor8(0, 0, 0, 255)},
	    {"#abcdef12ff", NColor8(0xab, 0xcd, 0xef, 0x12)},
	    {"#1234567", NColor8(0x12, 0x34, 0x56, 0x70)},
	    {"##FF", NColor8(0x0F, 0xF0, 0, 255)}, // only one '#' is skipped; the second counts as 0
	};
	for (const Case& c : cases)
	{
		const NColor8 got = FromHex(c.Text);
		EXPECT_EQ(got, c.Expected) << "'" << c.Text << "' gave " << int(got.r) << "," << int(got.g) << "," << int(got.b)
		                           << "," << int(got.a);
	}
	EXPECT_EQ(FromHex(nullptr), NColor8(0, 0, 0, 255));

	const char* cursor = "";
	EXPECT_EQ(FromHexHelper_HalfByte(cursor), 0);
	// The fallback is used only when no digit is left; a half-present byte ignores it.
	EXPECT_EQ(FromHexHelper_Byte(cursor, 77), 77);
	const char* text = "C";
	cursor = text;
	EXPECT_EQ(FromHexHelper_Byte(cursor, 0), 0xC0);
	// The cursor stops on the terminating zero and does not step over it for the missing second
	// digit.
	EXPECT_EQ(cursor, text + 1);
	const char* nothing = nullptr;
	EXPECT_EQ(FromHexHelper_HalfByte(nothing), 0);
}

TEST(NColor, ConversionsTruncate)
{
	// 0.5 * 255 = 127.5 loses its fraction.
	EXPECT_EQ(NColor8(NColor32f(0.5f, 1.0f, 1.5f, -1.0f)), NColor8(127, 255, 255, 0)) << "0.5 becomes 127";
	// NaN must be handled before the cast, because converting NaN or an out-of-range float to an
	// integer is undefined in C++. 0.0039 * 255 is just under 1 and so gives 0.
	EXPECT_EQ(NColor8(NColor32f(std::nanf(""), 1e30f, -1e30f, 0.0039f)), NColor8(0, 255, 0, 0));

	for (int v = 0; v < 256; ++v)
	{
		const NColor8 c(static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), 0, 255);
		// With truncation, a float product that landed slightly below v would come back as v - 1,
		// so each byte value is tried.
		EXPECT_EQ(NColor8(NColor32f(c)), c) << "byte " << v << " survives the round trip";
	}
	EXPECT_FLOAT_EQ(NColor32f(NColor8(255, 0, 0, 0)).r, 1.0f);
}

TEST(NColor, ScalingByFloatColours)
{
	EXPECT_EQ(NColor8(200, 100, 50, 255) * NColor32f(0.5f, 2, 1, 1), NColor8(100, 200, 50, 255));
	// 100 * 3 = 300 is held at 255, and 50 * 0.999 = 49.95 drops to 49.
	EXPECT_EQ(NColor8(200, 100, 50, 255) * NColor32f(-1, 3, 0.999f, 0), NColor8(0, 255, 49, 0));
	NColor8 c(100, 100, 100, 100);
	c /= NColor32f(2, 0.5f, 0, 3);
	EXPECT_EQ(c, NColor8(50, 200, 255, 33)) << "division by zero saturates";
	EXPECT_EQ(NColor8(0, 0, 0, 0) / NColor32f(0, 0, 0, 0), NColor8(0, 0, 0, 0)) << "0/0 gives 0";
	NColor8 d(10, 10, 10, 10);
	d *= NColor32f(1.5f, 1.5f, 1.5f, 1.5f);
	EXPECT_EQ(d, NColor8(15, 15, 15, 15));
}
