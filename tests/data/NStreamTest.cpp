/*
 * Covers NFileHeader's version tests and NStream's reading and writing of typed values. Values
 * carry no type marks in the file, so a reader must ask for them in the order they were written.
 * Copies of a stream share one counted file and one position. Reads that cannot be met give zero
 * or an empty string.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/NStream.h"
#include "data/NStreamMgr.h"
#include "support/TestSupport.h"

TEST(NFileHeader, VersionComparisons)
{
	const NFileHeader v12(0x54534554, 1, 2);
	EXPECT_TRUE(v12.IsFileType(0x54534554));
	EXPECT_TRUE(v12.IsVersion(1, 2));
	EXPECT_TRUE(v12.IsAtLeastVersion(1, 0));
	EXPECT_TRUE(v12.IsAtMostVersion(1, 3));
	EXPECT_FALSE(v12.IsAtLeastVersion(1, 3));
	EXPECT_FALSE(v12.IsExactlyVersion(2, 2));
	EXPECT_TRUE(NFileHeader(0, 1, 9).IsBetweenVersionsInclusive(1, 0, 1, 9));
	// Version 2.0 lies outside 1.0 to 1.9 although its minor number is within range, since the
	// major number decides first.
	EXPECT_FALSE(NFileHeader(0, 2, 0).IsBetweenVersionsInclusive(1, 0, 1, 9));
	EXPECT_TRUE(NFileHeader(0, -1, 0).IsAtMostVersion(0, 0)) << "signed 16-bit comparison";
}

TEST(NStream, TypedValuesRoundTrip)
{
	testsupport::TempDir dir;
	const std::string path = dir.File("values.bin");
	{
		// The braces end this stream's life before the file is read back; its bytes could
		// otherwise still be waiting in a buffer.
		NStream out(path.c_str(), STREAM_MODE_WRITE);
		ASSERT_TRUE(out.IsOpen());
		out.WriteHeader(NFileHeader(0x31414154, 1, 2));
		out.WriteInt(-5);
		out.WriteUInt(0xFFFFFFF0u);
		out.WriteShort(-2);
		out.WriteUShort(65000);
		out.WriteByte(200);
		out.WriteBool(true);
		out.WriteFloat(1.25f);
		out.WriteVec3(NVec3(1, 2, 3));
		out.WriteString(NString("text"));
		out.WriteString(NString());
		out.WriteHashedString(NHashedString("StreamName"));
		out.WriteHandle(NHandle());
	}
	const std::string bytes = testsupport::ReadFile(path);
	// The sum is 64. The 8 is "text" with its four-byte length, the 4 after it the empty string,
	// and the last 14 cover the hashed string and the handle together. The empty string thus
	// starts at 64 - 18 = 46.
	EXPECT_EQ(bytes.size(), 8u + 4 + 4 + 2 + 2 + 1 + 1 + 4 + 12 + 8 + 4 + 14);
	// Numbers are stored low byte first, so 0x31414154 appears as "TAA1" and version 1.2 as 01 00
	// 02 00.
	EXPECT_EQ(bytes.substr(0, 8), std::string("TAA1\x01\x00\x02\x00", 8));
	EXPECT_EQ(bytes.substr(bytes.size() - 18, 4), std::string(4, '\0')) << "an empty string is four zero bytes";

	NStreamMgr::DestroyInstance();
	NStream in(path.c_str(), STREAM_MODE_READ);
	ASSERT_TRUE(in.IsOpen()) << "a plain path is the last resort of a read";
	const NFileHeader header = in.ReadHeader();
	EXPECT_TRUE(header.IsExactlyVersion(1, 2));
	EXPECT_EQ(header.FileType, 0x31414154u);
	EXPECT_EQ(in.ReadInt(), -5);
	EXPECT_EQ(in.ReadUInt(), 0xFFFFFFF0u);
	EXPECT_EQ(in.ReadShort(), -2);
	EXPECT_EQ(in.ReadUShort(), 65000);
	EXPECT_EQ(in.ReadByte(), 200);
	EXPECT_TRUE(in.ReadBool());
	EXPECT_EQ(in.ReadFloat(), 1.25f);
	const NVec3 v = in.ReadVec3();
	// Gives 1 + 20 + 300, so swapped components would change the result.
	EXPECT_EQ(v.x + v.y * 10 + v.z * 100, 321.0f);
	EXPECT_TRUE(in.ReadString() == "text");
	EXPECT_TRUE(in.ReadString() == "");
	EXPECT_EQ(in.ReadHashedString(), NHashedString("streamname"));
	EXPECT_EQ(in.ReadInt(), 0) << "past the end reads zero";
	NStreamMgr::DestroyInstance();
}

TEST(NStream, CopiesShareOneFileUntilTheLastCloses)
{
	testsupport::TempDir dir;
	dir.Write("shared.bin", std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8));
	NStream a(dir.File("shared.bin").c_str(), STREAM_MODE_READ);
	ASSERT_TRUE(a.IsOpen());
	NStream b(a);
	NStream c;
	c = b;
	// Kept to watch the count after a is closed. It is valid while b or c still holds the file,
	// and is not read after the last Close.
	RefCtdFile* shared = a.File;
	EXPECT_EQ(shared->RefCt, 3);
	EXPECT_EQ(a.ReadInt(), 1);
	EXPECT_EQ(c.ReadInt(), 2) << "one position for all copies";
	a.Close();
	EXPECT_EQ(shared->RefCt, 2);
	EXPECT_NE(shared->File, nullptr) << "still open for the others";
	c = c;
	EXPECT_EQ(shared->RefCt, 2) << "self-assignment changes nothing";
	b.Close();
	c.Close();
	EXPECT_FALSE(c.IsOpen());
}

TEST(NStream, AMissingFileReadsZerosAndDamagedLengthsReadEmpty)
{
	testsupport::TempDir dir;
	NStreamMgr::DestroyInstance();
	NStream missing(dir.File("missing.bin").c_str(), STREAM_MODE_READ);
	EXPECT_FALSE(missing.IsOpen());
	EXPECT_EQ(missing.ReadInt(), 0);
	EXPECT_TRUE(missing.ReadString() == "");
	// Writing to a stream that did not open must simply return.
	missing.WriteInt(1);

	// The length field reads 0x7FFFFFFF with just three bytes behind it. The literal is split
	// because a hex escape takes in all hex digits that follow, and a, b and c are such digits.
	dir.Write("bad.bin", std::string("\xFF\xFF\xFF\x7F"
	                                 "abc",
	                                 7));
	NStream bad(dir.File("bad.bin").c_str(), STREAM_MODE_READ);
	EXPECT_TRUE(bad.ReadString() == "") << "a length beyond the file is not allocated";
	NStreamMgr::DestroyInstance();
}
