/*
 * Checks the Base32 and Base64 coders against fixed texts and byte lists, with most attention on
 * input that does not fill a whole group. Two helpers wrap the Base32 calls: they turn a vector or
 * string into the raw pointer and bit count those calls take, copy the result out and free it.
 * Base32 lengths are counted in bits on both sides, Base64 lengths in bytes or characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NBaseCodes.h"

namespace
{
std::string Base32(std::vector<unsigned char> data, int bits, int* textBits = nullptr)
{
	unsigned char* text = nullptr;
	// Starts at -1 so that an encoder which leaves the length unset is noticed.
	int outBits = -1;
	EXPECT_EQ(Base32Encode(data.data(), bits, text, outBits), 0);
	std::string result(reinterpret_cast<char*>(text));
	// The coders allocate their output with new[] and the caller owns it, so the text is copied
	// before it is freed.
	delete[] text;
	if (textBits != nullptr)
		*textBits = outBits;
	return result;
}

std::vector<unsigned char> Unbase32(std::string text, int* dataBits)
{
	unsigned char* data = nullptr;
	EXPECT_EQ(
	    Base32Decode(reinterpret_cast<unsigned char*>(text.data()), 8 * static_cast<int>(text.size()), data, *dataBits),
	    0);
	std::vector<unsigned char> result(data, data + *dataBits / 8);
	delete[] data;
	return result;
}
} // namespace

// A character carries five bits, highest first: 0xDEADBEEF splits into 27, 26, 22, 27, 29, 27 and
// a last 11 filled up to 11000 = 24. Seven characters of 8 bits make the 56 text bits.
TEST(Base32, EncodesShareCodes)
{
	int textBits = 0;
	EXPECT_EQ(Base32({0xDE, 0xAD, 0xBE, 0xEF}, 32, &textBits), "WVQWYWS");
	EXPECT_EQ(textBits, 56);
	EXPECT_EQ(Base32({0xFF}, 8), "-X") << "the last group reads zero bits past the data";
	EXPECT_EQ(Base32({0x00, 0x44}, 16), "0120");
	EXPECT_EQ(Base32({}, 0, &textBits), "");
	EXPECT_EQ(textBits, 0);
	EXPECT_EQ(Base32({0x12}, -8, &textBits), "");
}

TEST(Base32, DecodesAnyCaseAndUnknownCharactersAsZero)
{
	int bits = 0;
	// Seven characters carry 35 bits, which round up to 40, so a fifth zero byte appears that the
	// encoded data never had.
	EXPECT_EQ(Unbase32("WVQWYWS", &bits), (std::vector<unsigned char>{0xDE, 0xAD, 0xBE, 0xEF, 0x00}));
	EXPECT_EQ(bits, 40);
	EXPECT_EQ(Unbase32("wvqwyws", &bits), (std::vector<unsigned char>{0xDE, 0xAD, 0xBE, 0xEF, 0x00}));
	EXPECT_EQ(Unbase32("A1", &bits), (std::vector<unsigned char>{0x00, 0x40})) << "A is not in the table";
	EXPECT_EQ(bits, 16);
	EXPECT_EQ(Unbase32("", &bits), std::vector<unsigned char>{});
	EXPECT_EQ(bits, 0);

	unsigned char c = 'z';
	DecodeBase32Char(c);
	EXPECT_EQ(c, 30);
	c = '-';
	DecodeBase32Char(c);
	EXPECT_EQ(c, 31);
	c = 'U';
	DecodeBase32Char(c);
	EXPECT_EQ(c, 0);
}

TEST(Base32, TryClaimReadsOnlyWholeBytes)
{
	unsigned char data[] = {0xAB, 0xFF};
	unsigned char value = 0;
	EXPECT_TRUE(TryClaim(data, 16, 0, 5, value));
	EXPECT_EQ(value, 0x15);
	// Bits 5 to 7 of 0xAB are 011; the two missing bits read as zero, giving 01100 = 0x0C.
	EXPECT_TRUE(TryClaim(data, 8, 5, 5, value)) << "the second byte lies past 8 bits of data";
	EXPECT_EQ(value, 0x0C);
	// An eight-bit request returns false yet still stores the byte, so false does not mean that
	// value is untouched.
	EXPECT_FALSE(TryClaim(data, 16, 0, 8, value));
	EXPECT_EQ(value, 0xAB);
}

TEST(Base64, EncodesWithPadding)
{
	struct Case
	{
		std::vector<unsigned char> Data;
		const char* Expected;
	};
	const Case cases[] = {
	    {{'a', 'b', 'c'}, "YWJj"}, {{0x00}, "AA=="}, {{0x4D, 0x00, 0x00}, "TQAA"},
	    {{'a', 'b'}, "YWI="},      {{}, ""},         {{'u', 's', 'e', 'r', ':', 'p', 'w'}, "dXNlcjpwdw=="}};
	for (const Case& c : cases)
	{
		unsigned char* text = nullptr;
		unsigned int length = 99;
		std::vector<unsigned char> data = c.Data;
		EXPECT_TRUE(Base64Encode(data.data(), static_cast<unsigned int>(data.size()), text, length));
		EXPECT_STREQ(reinterpret_cast<char*>(text), c.Expected);
		EXPECT_EQ(length, std::string(c.Expected).size());
		delete[] text;
	}
}

// The reported length counts three bytes per group of four characters, with padding or missing
// characters decoded as zero bits. Callers can't learn the true data length from it: "YWJjZA"
// holds four bytes but reports six.
TEST(Base64, DecodingKeepsPaddingBytes)
{
	struct Case
	{
		const char* Text;
		std::vector<unsigned char> Expected;
	};
	const Case cases[] = {{"AA==", {0, 0, 0}},
	                      {"YWJj", {'a', 'b', 'c'}},
	                      {"YWI=", {'a', 'b', 0}},
	                      {"YWJjZA", {'a', 'b', 'c', 'd', 0, 0}},
	                      {"", {}}};
	for (const Case& c : cases)
	{
		std::string text = c.Text;
		unsigned char* data = nullptr;
		unsigned int length = 99;
		EXPECT_TRUE(Base64Decode(reinterpret_cast<unsigned char*>(text.data()), static_cast<unsigned int>(text.size()),
		                         data, length));
		EXPECT_EQ(std::vector<unsigned char>(data, data + length), c.Expected) << c.Text;
		EXPECT_EQ(data[length], 0) << "zero byte after the data";
		delete[] data;
	}
}
