/*
 * Checks the reader of font glyph files against files assembled byte by byte. GlyphFile writes the
 * current or the legacy form, and Read stores the bytes in a source folder, opens them by name and
 * parses them. The tests then compare the resulting tables, or check that a damaged file is
 * refused with the output unchanged.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "support/Bytes.h"
#include "data/NBinaryReader.h"
#include "render/NFontGlyphFile.h"

using namespace drawtest;

namespace
{

// One glyph record with the field types of the file: the width is unsigned, the spacings are
// signed.
struct Rec
{
	uint16_t Code;
	uint32_t Width;
	float U0, V0, U1, V1;
	int32_t Pre, Post;
};

// The count is passed apart from the records, so a test can write a header that promises more than
// the file holds.
std::string GlyphFile(bool legacy, int32_t lineHeight, const std::vector<Rec>& records, uint32_t count)
{
	std::string f;
	// Only the current form opens with a tag and a number; the legacy one starts straight at the
	// count.
	if (!legacy)
	{
		f += "font";
		testsupport::PutU32(f, 7);
	}
	testsupport::PutU32(f, count);
	f += testsupport::I32(lineHeight);
	// Thirteen more header words, 101 to 113, each different so that a shifted read would show.
	for (int i = 1; i < 14; ++i)
		f += testsupport::I32(100 + i);
	for (const Rec& r : records)
	{
		// The code takes one byte in the legacy form and two in the current one, making records of
		// 29 and 30 bytes.
		if (legacy)
			f += testsupport::U8((uint8_t)r.Code);
		else
			testsupport::PutU16(f, r.Code);
		testsupport::PutU32(f, r.Width);
		f += testsupport::F32(r.U0);
		f += testsupport::F32(r.V0);
		f += testsupport::F32(r.U1);
		f += testsupport::F32(r.V1);
		f += testsupport::I32(r.Pre);
		f += testsupport::I32(r.Post);
	}
	return f;
}

bool Read(const SourceFolder& folder, const std::string& name, const std::string& bytes, NFontGlyphFile& out)
{
	folder.Put(name, bytes);
	NBinaryReader file;
	if (!file.Open(name.c_str()))
		return false;
	return ReadFontGlyphFile(file, out);
}

} // namespace

TEST(NFontGlyphFile, CurrentAndLegacyFormsGiveTheSameTable)
{
	SourceFolder folder;
	// The second width has its top bit set; read as signed it would come out negative.
	const std::vector<Rec> records = {{'A', 5, 0.0f, 0.0f, 0.25f, 0.5f, -1, 2},
	                                  {'b', 0x80000000u, 0.5f, 0.5f, 1, 1, 0, 1}};
	NFontGlyphFile current, legacy;
	ASSERT_TRUE(Read(folder, "cur.uv", GlyphFile(false, 8, records, 2), current));
	ASSERT_TRUE(Read(folder, "old.uv", GlyphFile(true, 8, records, 2), legacy));
	ASSERT_EQ(current.Records.size(), 2u);
	ASSERT_EQ(legacy.Records.size(), 2u);
	for (size_t i = 0; i < 2; ++i)
	{
		EXPECT_EQ(current.Records[i].Code, legacy.Records[i].Code);
		EXPECT_EQ(current.Records[i].Mapping.Width, legacy.Records[i].Mapping.Width);
		EXPECT_EQ(current.Records[i].Mapping.U1, legacy.Records[i].Mapping.U1);
		EXPECT_EQ(current.Records[i].Mapping.PreSpacing, legacy.Records[i].Mapping.PreSpacing);
	}
	EXPECT_EQ(current.HeaderWords[0], 8);
	EXPECT_EQ(current.HeaderWords[13], 113);
	EXPECT_EQ(current.Records[0].Mapping.PreSpacing, -1.0f) << "negative spacings stay negative";
	EXPECT_EQ(current.Records[1].Mapping.Width, 2147483648.0f) << "widths are unsigned";
}

TEST(NFontGlyphFile, ZeroCountSetsOnlyTheHeader)
{
	SourceFolder folder;
	NFontGlyphFile out;
	ASSERT_TRUE(Read(folder, "empty.uv", GlyphFile(false, 12, {}, 0), out));
	EXPECT_EQ(out.HeaderWords[0], 12);
	EXPECT_TRUE(out.Records.empty());
}

TEST(NFontGlyphFile, CountsBeyondTheFileAreRefusedBeforeAllocating)
{
	SourceFolder folder;
	const std::vector<Rec> one = {{'A', 5, 0, 0, 1, 1, 0, 1}};
	NFontGlyphFile out;
	// A marker value that the refused reads below must not overwrite.
	out.HeaderWords[0] = 99;
	// That many 30-byte records would need about 64 GB, while the file holds one.
	EXPECT_FALSE(Read(folder, "huge.uv", GlyphFile(false, 8, one, 0x7FFFFFFF), out));
	EXPECT_FALSE(Read(folder, "two.uv", GlyphFile(false, 8, one, 2), out)) << "one record short";
	std::string cut = GlyphFile(false, 8, {}, 0);
	// The full header takes 4 + 4 + 4 + 14 x 4 = 68 bytes, so 30 bytes end inside the fifth header
	// word.
	cut.resize(30);
	EXPECT_FALSE(Read(folder, "cut.uv", cut, out)) << "header cut short";
	EXPECT_EQ(out.HeaderWords[0], 99) << "a refused file leaves the output alone";
}
