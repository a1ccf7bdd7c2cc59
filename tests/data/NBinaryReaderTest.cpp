/*
 * Checks that NBinaryReader behaves the same over a plain file, a range of a file, a pack entry,
 * memory and a borrowed FILE. One block of known fields is read back through several sources, then
 * short reads, refused opens and length-prefixed strings are tried at their limits. Failing calls
 * are checked for the position and output they leave behind as well as for their result. The
 * fixture drops the stream manager around its tests, because opening by name searches the sources
 * registered there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/NString.h"
#include "data/NBinaryReader.h"
#include "data/NPackFile.h"
#include "data/NStreamMgr.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"

using testsupport::U16;
using testsupport::U16BE;
using testsupport::U32;
using testsupport::U32BE;

namespace
{

class NBinaryReaderTest : public ::testing::Test
{
protected:
	// The stream manager is shared by the whole process, so a pack added by one test would still
	// be searched in the next.
	void SetUp() override { NStreamMgr::DestroyInstance(); }
	void TearDown() override { NStreamMgr::DestroyInstance(); }

	testsupport::TempDir Dir;
};

// Reads every typed field of "fields" in order and checks each value.
void ExpectFields(NBinaryReader& reader)
{
	uint8_t u8 = 0;
	int8_t i8 = 0;
	uint16_t u16 = 0;
	int16_t i16 = 0;
	uint32_t u32 = 0;
	int32_t i32 = 0;
	float f32 = 0;
	// A failed ASSERT leaves only this function; the calling test goes on with its own checks.
	ASSERT_TRUE(reader.ReadU8(u8));
	ASSERT_TRUE(reader.ReadI8(i8));
	ASSERT_TRUE(reader.ReadU16LE(u16));
	ASSERT_TRUE(reader.ReadI16LE(i16));
	ASSERT_TRUE(reader.ReadU32LE(u32));
	ASSERT_TRUE(reader.ReadI32LE(i32));
	ASSERT_TRUE(reader.ReadF32LE(f32));
	EXPECT_EQ(u8, 0xABu);
	EXPECT_EQ(i8, -2);
	EXPECT_EQ(u16, 0x1234u);
	EXPECT_EQ(i16, -300);
	EXPECT_EQ(u32, 0xDEADBEEFu);
	EXPECT_EQ(i32, -70000);
	EXPECT_EQ(f32, 1.5f);
	ASSERT_TRUE(reader.ReadU16BE(u16));
	ASSERT_TRUE(reader.ReadU32BE(u32));
	EXPECT_EQ(u16, 0x1234u) << "big-endian word";
	EXPECT_EQ(u32, 0x89504E47u) << "big-endian long";
	EXPECT_EQ(reader.Remaining(), 0);
}

// The fields start at offsets 0, 1, 2, 4, 6, 10, 14, 18 and 20 and end at 24. The byte 0xFE reads
// as -2 when signed. Changing the order here means changing ExpectFields and the Seek(6) below.
const std::string kFields = testsupport::U8(0xAB) + testsupport::U8(0xFE) + U16(0x1234) + testsupport::I16(-300) +
                            U32(0xDEADBEEF) + testsupport::I32(-70000) + testsupport::F32(1.5f) + U16BE(0x1234) +
                            U32BE(0x89504E47);

} // namespace

TEST_F(NBinaryReaderTest, EverySourceReadsTheSameFields)
{
	const std::string path = Dir.Write("fields.bin", kFields);
	const std::string padded = Dir.Write("padded.bin", "HEAD" + kFields + "TAIL");
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForWrite(Dir.File("p.npk").c_str()));
	ASSERT_TRUE(pack.AddEntryFromData("A.bin", kFields.data(), static_cast<int>(kFields.size())));
	// A second entry gives the pack bytes that do not belong to A.bin, which a reader with a wrong
	// bound could return.
	ASSERT_TRUE(pack.AddEntryFromData("B.bin", "foreign", 7));
	ASSERT_TRUE(pack.Close());
	NStreamMgr::GetInstance()->AddSourcePack(Dir.File("p.npk").c_str());

	struct Case
	{
		const char* Name;
		// The lambdas capture nothing, so they convert to this plain function pointer; kFields is
		// reachable because it is not a local.
		bool (*Open)(NBinaryReader&, const std::string&, const std::string&);
	};
	// The range starts at 4 to step over "HEAD" and stops before "TAIL". The pack row asks for
	// "a.bin" while the entry is "A.bin", so the lookup has to ignore case.
	const Case cases[] = {
	    {"plain path",
	     [](NBinaryReader& r, const std::string& p, const std::string&) { return r.OpenPath(p.c_str()); }},
	    {"range of a file", [](NBinaryReader& r, const std::string&, const std::string& pad)
	     { return r.OpenRange(pad.c_str(), 4, static_cast<int64_t>(kFields.size())); }},
	    {"pack entry by name",
	     [](NBinaryReader& r, const std::string&, const std::string&) { return r.Open("a.bin"); }},
	    {"memory", [](NBinaryReader& r, const std::string&, const std::string&)
	     { return r.OpenMemory(kFields.data(), static_cast<int64_t>(kFields.size())); }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		NBinaryReader reader;
		ASSERT_TRUE(c.Open(reader, path, padded));
		EXPECT_EQ(reader.GetSize(), static_cast<int64_t>(kFields.size()));
		ExpectFields(reader);
		// A marker value shows that the failed read did not write to its output.
		uint8_t more = 0x55;
		EXPECT_FALSE(reader.ReadU8(more)) << "the next entry's or file's bytes are never read";
		EXPECT_EQ(more, 0x55);
		// Offset 6 is where the 32-bit field starts (1 + 1 + 2 + 2). Positions count from the
		// start of the source, so in the range case this is byte 10 of the padded file. Reading 4
		// bytes moves to 10, and Back(4) returns to 6.
		ASSERT_TRUE(reader.Seek(6));
		uint32_t again = 0;
		ASSERT_TRUE(reader.ReadU32LE(again));
		EXPECT_EQ(again, 0xDEADBEEFu) << "seek within the file";
		ASSERT_TRUE(reader.Back(4));
		EXPECT_EQ(reader.Tell(), 6);
	}
}

TEST_F(NBinaryReaderTest, ShortReadsFailAndLeaveTheReaderAtTheEnd)
{
	const std::string path = Dir.Write("short.bin", std::string("\x01\x02\x03", 3));
	NBinaryReader reader;
	ASSERT_TRUE(reader.OpenPath(path.c_str()));
	uint32_t value = 7;
	EXPECT_FALSE(reader.ReadU32LE(value));
	EXPECT_EQ(value, 7u) << "output untouched";
	EXPECT_EQ(reader.Remaining(), 0) << "no partial field; the reader stands at the end";
	EXPECT_TRUE(reader.Seek(0));
	// A Skip that is too long fails but still moves to the end, from 0 to 3 here, while a Back
	// that is too long fails and stays where it was.
	EXPECT_FALSE(reader.Skip(4));
	EXPECT_EQ(reader.Tell(), 3);
	EXPECT_FALSE(reader.Back(4)) << "cannot pass the start";
	EXPECT_EQ(reader.Tell(), 3);
	EXPECT_FALSE(reader.Seek(4));
	EXPECT_FALSE(reader.Skip(-1));
	EXPECT_FALSE(reader.ReadBytes(&value, -1));
	char some[8] = {};
	ASSERT_TRUE(reader.Seek(1));
	// Unlike the typed reads, ReadSome hands over what is left: from position 1 of 3 bytes, that
	// is 2.
	EXPECT_EQ(reader.ReadSome(some, 8), 2) << "short only at the end";
	EXPECT_EQ(std::string(some, 2), std::string("\x02\x03", 2));
}

TEST_F(NBinaryReaderTest, RefusedOpensLeaveAClosedReader)
{
	const std::string path = Dir.Write("ten.bin", "0123456789");
	struct Case
	{
		const char* Name;
		bool Opened;
		int64_t Offset;
		int64_t Size;
	};
	// A range may end exactly at the file's end, so offset 10 with size 0 opens. 4 + 7 = 11 is one
	// byte too far in a file of 10, and offset 11 is refused even for an empty range.
	const Case ranges[] = {
	    {"whole file", true, 0, 10},   {"empty tail", true, 10, 0},       {"past the end", false, 4, 7},
	    {"offset past", false, 11, 0}, {"negative offset", false, -1, 2}, {"negative size", false, 0, -1},
	};
	for (const Case& c : ranges)
	{
		NBinaryReader reader;
		EXPECT_EQ(reader.OpenRange(path.c_str(), c.Offset, c.Size), c.Opened) << c.Name;
		EXPECT_EQ(reader.IsOpen(), c.Opened) << c.Name;
	}
	NBinaryReader reader;
	EXPECT_FALSE(reader.OpenPath(Dir.File("absent.bin").c_str()));
	EXPECT_FALSE(reader.OpenPath(nullptr));
	EXPECT_FALSE(reader.Open("absent.bin"));
	EXPECT_FALSE(reader.Open(nullptr));
	EXPECT_FALSE(reader.OpenMemory(nullptr, 4));
	EXPECT_FALSE(reader.IsOpen());
	uint8_t b;
	EXPECT_FALSE(reader.ReadU8(b));
	EXPECT_FALSE(reader.Seek(0));
	// Close has to be allowed on a reader that is not open, and more than once.
	reader.Close();
	reader.Close();
}

TEST_F(NBinaryReaderTest, BorrowedFileIsReadFromItsPositionAndStaysOpen)
{
	const std::string path = Dir.Write("borrowed.bin", "ab" + U32(7) + U32(9) + "tail");
	FILE* file = std::fopen(path.c_str(), "rb");
	ASSERT_NE(file, nullptr);
	// Stepping over "ab" puts the 8-byte limit exactly around the two numbers.
	ASSERT_EQ(std::fseek(file, 2, SEEK_SET), 0);
	{
		NBinaryReader reader;
		ASSERT_TRUE(reader.OpenBorrowed(file, 8)) << "a limit inside the file";
		EXPECT_EQ(reader.GetSize(), 8);
		uint32_t value = 0;
		ASSERT_TRUE(reader.ReadU32LE(value));
		EXPECT_EQ(value, 7u);
		ASSERT_TRUE(reader.ReadU32LE(value));
		EXPECT_EQ(value, 9u);
		EXPECT_FALSE(reader.ReadU32LE(value)) << "the limit stops the read before the tail";
	}
	// The reader is destroyed by now. It started at 2 and read 8 bytes, which leaves the file at
	// 10, before "tail".
	EXPECT_EQ(std::ftell(file), 10L) << "closing leaves the file open after the bytes read";
	{
		NBinaryReader reader;
		ASSERT_TRUE(reader.OpenBorrowed(file, 1000)) << "a limit past the end";
		EXPECT_EQ(reader.GetSize(), 4) << "bounded by the file's end";
		// Opening again without Close is allowed, and without a limit the size is what remains: 14
		// bytes in the file less the 10 already passed.
		ASSERT_TRUE(reader.OpenBorrowed(file));
		EXPECT_EQ(reader.GetSize(), 4);
	}
	EXPECT_NE(std::fgetc(file), EOF) << "the file is still open";
	// The reader only borrowed the file, so closing it is left to the test.
	std::fclose(file);
	NBinaryReader reader;
	EXPECT_FALSE(reader.OpenBorrowed(nullptr));
}

TEST(NBinaryReaderStrings, LengthPrefixedTextsStopAtTheEnd)
{
	struct Case
	{
		const char* what;
		std::string bytes;
		bool ok;
		std::string text;
		int64_t position;
	};
	// The count takes 4 bytes, so "cave" ends at 8 and the "x" stays unread. A count of 9 with 3
	// bytes left fails at the end, 4 + 3 = 7, and so does the huge one. A negative count succeeds
	// as an empty text.
	const Case cases[] = {
	    {"a text", testsupport::LenStr("cave") + "x", true, "cave", 8},
	    {"empty", testsupport::I32(0), true, "", 4},
	    {"a negative count reads nothing more", testsupport::I32(-5) + "abc", true, "", 4},
	    {"a count past the end", testsupport::I32(9) + "abc", false, "", 7},
	    {"a huge count", testsupport::I32(0x7FFFFFFF) + "abc", false, "", 7},
	    {"no count", std::string("\x01\x00", 2), false, "", 2},
	};
	for (const Case& c : cases)
	{
		NBinaryReader reader;
		ASSERT_TRUE(reader.OpenMemory(c.bytes.data(), static_cast<int64_t>(c.bytes.size())));
		// The old text must be gone even when the read fails, whereas a failed number read leaves
		// its output alone.
		NString text("stale");
		EXPECT_EQ(reader.ReadLengthPrefixedString(text), c.ok) << c.what;
		EXPECT_EQ(std::string(text.getString() != nullptr ? text.getString() : ""), c.text) << c.what;
		EXPECT_EQ(reader.Tell(), c.position) << c.what;
	}
}
