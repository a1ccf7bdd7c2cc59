/*
 * Checks that a record of (value, width) fields survives being packed into 32-bit words and read
 * back. Record builds the input signature and Unpack builds an equal one from widths alone,
 * because the packed bits store no widths: the reader must ask for the same widths in the same
 * order. Fields fill each word from its highest bit down. The later tests join the packer to the
 * Base32 coder and to byte input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NBaseCodes.h"
#include "core/NBitPacker.h"

namespace
{
NBitPackerSignature Record(std::vector<std::pair<uint32_t, int32_t>> fields)
{
	NBitPackerSignature record;
	for (const auto& [value, width] : fields)
		record.Data.push(NBitPackerDatum(value, width));
	return record;
}

std::vector<uint32_t> Unpack(const NPackedBits& bits, std::vector<int32_t> widths)
{
	NBitPackerSignature record;
	for (int32_t width : widths)
		record.Data.push(NBitPackerDatum(0xFFFFFFFFu, width));
	NBitPacker().UnpackBits(bits, record);
	std::vector<uint32_t> values;
	for (uint32_t i = 0; i < record.Data.Count; ++i)
		values.push_back(record.Data.Data[i].Value);
	return values;
}
} // namespace

TEST(NBitPacker, FieldsStraddleWords)
{
	NPackedBits bits;
	// The first two fields use 10 bits, so the third puts its upper 22 bits in word 0 and its
	// lower 10 at the top of word 1. The position is counted within the current word: 42 - 32 =
	// 10.
	NBitPacker().PackBits(bits, Record({{5, 3}, {0x55, 7}, {0xCAFEBABE, 32}}));
	EXPECT_EQ(bits.GetBitLength(), 42);
	EXPECT_EQ(bits.GetPosition(), 10);
	EXPECT_EQ(bits.GetCapacity(), 64);
	const uint32_t* words = bits.GetBits();
	EXPECT_EQ(words[0], (5u << 29) | (0x55u << 22) | (0xCAFEBABEu >> 10));
	EXPECT_EQ(words[1], 0xCAFEBABEu << 22) << "the low 10 bits begin word 1";
	EXPECT_EQ(Unpack(bits, {3, 7, 32}), (std::vector<uint32_t>{5, 0x55, 0xCAFEBABE}));
}

// A 32-bit field at position 0 leaves nothing over for the next word. The split has to treat this
// as its own case, since shifting a 32-bit value by 32 is undefined in C++.
TEST(NBitPacker, FullWordFieldThenNextWord)
{
	NPackedBits bits;
	NBitPacker().PackBits(bits, Record({{0x12345678, 32}, {1, 1}}));
	EXPECT_EQ(bits.GetBits()[0], 0x12345678u);
	EXPECT_EQ(bits.GetBits()[1], 0x80000000u);
	EXPECT_EQ(Unpack(bits, {32, 1}), (std::vector<uint32_t>{0x12345678, 1}));
}

TEST(NBitPacker, PackingEmptiesTheStringFirst)
{
	NPackedBits bits;
	NBitPacker().PackBits(bits, Record({{0xFFFFFFFF, 32}, {0xFFFFFFFF, 32}}));
	NBitPacker().PackBits(bits, Record({{1, 2}}));
	EXPECT_EQ(bits.GetBitLength(), 2);
	EXPECT_EQ(bits.GetCapacity(), 32);
	// The value 1 in two bits is 01 at the top of the word, hence 0x40000000.
	EXPECT_EQ(bits.GetBits()[0], 0x40000000u) << "no bits of the earlier record remain";
}

TEST(NBitPacker, ValuesWiderThanTheirFieldAreMasked)
{
	NPackedBits bits;
	// The 30-bit field starts at bit 8 and crosses into word 1, so masking is checked next to a
	// straddling field too.
	NBitPacker().PackBits(bits, Record({{0x1, 4}, {0xFF, 4}, {0x3, 30}, {0xFFFFFFFF, 2}}));
	EXPECT_EQ(Unpack(bits, {4, 4, 30, 2}), (std::vector<uint32_t>{0x1, 0xF, 0x3, 0x3}))
	    << "the wide values would otherwise spill into the fields before them";
}

TEST(NBitPacker, ReadingPastTheWordsGivesZero)
{
	NPackedBits bits;
	NBitPacker().PackBits(bits, Record({{0xF, 4}}));
	// The second field takes the 28 unused bits of word 0 and runs 4 bits past the end; the third
	// lies wholly past it.
	EXPECT_EQ(Unpack(bits, {4, 32, 32}), (std::vector<uint32_t>{0xF, 0, 0}));
}

TEST(NBitPacker, ShareCodeRoundTrip)
{
	NPackedBits bits;
	NBitPacker().PackBits(bits, Record({{0xDEADBEEF, 32}}));
	// On a little-endian machine 0xDEADBEEF lies in memory as EF BE AD DE. Swapping puts the
	// highest byte first, the order in which the encoder reads bytes; the decoded words need the
	// same swap before unpacking.
	bits.EndianSwapBits();
	// Rounds up to whole words, so that 42 bits would be encoded as 64.
	const int rounded = (bits.GetBitLength() + 31) / 32 * 32;
	unsigned char* text = nullptr;
	int textBits = 0;
	ASSERT_EQ(Base32Encode(reinterpret_cast<unsigned char*>(bits.GetBits()), rounded, text, textBits), 0);
	EXPECT_STREQ(reinterpret_cast<char*>(text), "WVQWYWS");

	unsigned char* data = nullptr;
	int dataBits = 0;
	ASSERT_EQ(Base32Decode(text, textBits, data, dataBits), 0);
	NPackedBits read(data, dataBits);
	// The decoder's 35 bits round up to 40, so the extra zero byte opens a second word, which
	// unpacking one 32-bit field ignores.
	EXPECT_EQ(read.GetBitLength(), 40);
	EXPECT_EQ(read.GetCapacity(), 64);
	read.EndianSwapBits();
	EXPECT_EQ(Unpack(read, {32}), (std::vector<uint32_t>{0xDEADBEEF}));
	delete[] text;
	delete[] data;
}

TEST(NBitPacker, BytesCopyOnlyWholeBytes)
{
	unsigned char bytes[] = {0x11, 0x22, 0x33, 0xFF};
	NPackedBits bits(bytes, 28);
	EXPECT_EQ(bits.GetCapacity(), 32);
	const unsigned char* stored = reinterpret_cast<const unsigned char*>(bits.GetBits());
	EXPECT_EQ(stored[0], 0x11);
	EXPECT_EQ(stored[2], 0x33);
	EXPECT_EQ(stored[3], 0x00) << "a trailing part-byte is not copied";
}
