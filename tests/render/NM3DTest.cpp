/*
 * Checks the reading of M3D mesh files, from raw bytes to GL buffers and back. A builder assembles
 * files from a version, counts, indices and vertex streams, and can be told to state counts or
 * sizes that disagree with the data. The first two tests parse these into an NM3DContent and need
 * no GL. The last one loads a mesh into vertex and index buffers, saves it, inspects the bytes and
 * loads the copy.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "DrawTestGL.h"
#include "DrawTestSupport.h"
#include "support/Bytes.h"
#include "data/NBinaryReader.h"
#include "render/NIndBuf.h"
#include "render/NM3D.h"
#include "render/NMesh.h"
#include "render/NVertBuf.h"

using namespace drawtest;

namespace
{

// One vertex stream as stored: usage, bytes per element, then the data. Nothing ties the length of
// Data to the element size and vertex count, so tests can make them disagree.
struct Stream
{
	int32_t Usage;
	uint32_t ElementSize;
	std::string Data;
};

// Stream, vertex and index counts sit at bytes 8, 12 and 16. A negative tangentFlag leaves out the
// byte at 20, as version 2.0 files do. With that byte present the index size is at 21 and the
// indices start at 25. An indexCount of 0xFFFFFFFF means the real number of indices, and any other
// value is written even if it is false.
std::string M3D(uint8_t major, uint8_t minor, int tangentFlag, uint32_t vertices, const std::vector<uint16_t>& indices,
                const std::vector<Stream>& streams, uint32_t indexSize = 2, uint32_t indexCount = 0xFFFFFFFF)
{
	std::string f = ".m3d";
	f += testsupport::U8(major);
	f += testsupport::U8(minor);
	testsupport::PutU16(f, 0);
	testsupport::PutU32(f, (uint32_t)streams.size());
	testsupport::PutU32(f, vertices);
	testsupport::PutU32(f, indexCount == 0xFFFFFFFF ? (uint32_t)indices.size() : indexCount);
	if (tangentFlag >= 0)
		f += testsupport::U8((uint8_t)tangentFlag);
	testsupport::PutU32(f, indexSize);
	for (uint16_t i : indices)
		testsupport::PutU16(f, i);
	for (const Stream& s : streams)
	{
		f += testsupport::I32(s.Usage);
		testsupport::PutU32(f, s.ElementSize);
		f += s.Data;
	}
	return f;
}

std::string Floats(std::initializer_list<float> values)
{
	std::string s;
	for (float v : values)
		s += testsupport::F32(v);
	return s;
}

// One triangle: positions, normals and texture coordinates.
std::vector<Stream> Triangle()
{
	return {
	    {0, 12, Floats({0, 0, 0, 1, 0, 0, 0, 1, 0})},
	    {1, 12, Floats({0, 0, 1, 0, 0, 1, 0, 0, 1})},
	    {5, 8, Floats({0, 0, 1, 0, 0, 1})},
	};
}

// Overwrites the same file on each call, and the caller may pass a content that was filled before,
// so a successful read has to replace what was there.
bool Read(const SourceFolder& folder, const std::string& bytes, NM3DContent& out)
{
	folder.Put("mesh.m3d", bytes);
	NBinaryReader file;
	return file.Open("mesh.m3d") && ReadM3D(file, out);
}

} // namespace

TEST(NM3D, VersionsAndTheTangentByte)
{
	SourceFolder folder;
	NM3DContent content;
	ASSERT_TRUE(Read(folder, M3D(2, 0, -1, 3, {0, 1, 2}, Triangle()), content)) << "2.0 has no tangent byte";
	EXPECT_EQ(content.Indices.size(), 3u);
	EXPECT_EQ(content.Descriptions.size(), 3u);

	// Boxes from earlier work are cleared first, so that the count of 1 belongs to this load
	// alone.
	testsupport::ClearShownBoxes();
	ASSERT_TRUE(Read(folder, M3D(1, 5, -1, 3, {0, 1, 2}, Triangle()), content)) << "old files are still read";
	auto boxes = testsupport::ShownBoxes();
	ASSERT_EQ(boxes.size(), 1u);
	EXPECT_EQ(boxes[0].Message, "M3D versions below 2.0 are no longer supported.");
	EXPECT_EQ(boxes[0].Title, "Error");
	EXPECT_EQ(boxes[0].Style, 1);

	// From vertex 0 to vertex 1 both position x and texture u grow by 1 with nothing else
	// changing, so the tangent is (1, 0, 0).
	ASSERT_TRUE(Read(folder, M3D(2, 1, 1, 3, {0, 1, 2}, Triangle()), content));
	ASSERT_EQ(content.Descriptions.size(), 4u) << "a tangent stream is added last";
	EXPECT_EQ(content.Descriptions[3].Usage, SU_TANGENT);
	float tangent[3];
	memcpy(tangent, content.Data[3].data(), 12);
	EXPECT_NEAR(tangent[0], 1.0f, 1e-5f);
	EXPECT_NEAR(tangent[1], 0.0f, 1e-5f);
}

TEST(NM3D, DamagedAndUnusualStreams)
{
	SourceFolder folder;
	NM3DContent content;
	// A colour stream of 8-byte elements keeps 4 bytes per vertex and the stream after it stays aligned.
	std::vector<Stream> streams = {
	    {4, 8, std::string("\x01\x02\x03\x04\xAA\xAA\xAA\xAA\x05\x06\x07\x08\xBB\xBB\xBB\xBB", 16)},
	    {99, 3, std::string(6, 'x')},
	    {6, 6, std::string(12, 'y')},
	    {0, 12, Floats({1, 2, 3, 4, 5, 6})}};
	ASSERT_TRUE(Read(folder, M3D(2, 1, 0, 2, {}, streams), content));
	// Skipped streams keep their slot and are marked SU_NONE. The position stream is therefore
	// still number 3 in both Descriptions and Data.
	ASSERT_EQ(content.Descriptions.size(), 4u);
	EXPECT_EQ(content.Descriptions[0].ElementSize, 4u);
	EXPECT_EQ(std::string((const char*)content.Data[0].data(), 8), std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
	EXPECT_EQ(content.Descriptions[1].Usage, SU_NONE) << "unknown usage skipped by its bytes";
	EXPECT_EQ(content.Descriptions[2].Usage, SU_NONE) << "texture coordinates of 6 bytes skipped";
	float position[6];
	memcpy(position, content.Data[3].data(), 24);
	EXPECT_EQ(position[3], 4.0f) << "the position stream after them is read at its own bytes";

	// Streams of zero-byte elements hold nothing to widen: they are skipped whatever the vertex
	// count says, so a huge count sizes no array and makes no tangents.
	const std::vector<Stream> zeroSized = {{0, 0, ""}, {1, 0, ""}, {4, 0, ""}, {5, 8, ""}};
	ASSERT_TRUE(Read(folder, M3D(2, 1, 1, 0, {}, zeroSized), content));
	ASSERT_TRUE(Read(folder, M3D(2, 1, 1, 0x40000000, {0, 1, 2}, {zeroSized[0], zeroSized[1], zeroSized[2]}), content))
	    << "a position, normal and colour stream of zero-byte elements";
	ASSERT_EQ(content.Descriptions.size(), 3u);
	for (size_t j = 0; j < 3; ++j)
	{
		EXPECT_EQ(content.Descriptions[j].Usage, SU_NONE) << j;
		EXPECT_TRUE(content.Data[j].empty()) << j;
	}
	// The file asks for tangents, but with the position and normal streams skipped there is
	// nothing to build them from, so the flag is cleared.
	EXPECT_EQ(content.TangentFlag, 0);

	// Tangents asked for with fewer than three streams: none are made.
	ASSERT_TRUE(Read(folder, M3D(2, 1, 1, 3, {0, 1, 2}, {Triangle()[0]}), content));
	EXPECT_EQ(content.Descriptions.size(), 1u);
	EXPECT_EQ(content.TangentFlag, 0);

	// Counts are checked against the file and the indices against the vertex count. With 3
	// vertices the valid indices are 0 to 2, so 3 is refused, and with none even 0 is. The replace
	// call overwrites the stream count at byte 8.
	struct Case
	{
		const char* Name;
		std::string Bytes;
	} refused[] = {
	    {"32-bit indices", M3D(2, 1, 0, 3, {0, 0, 1, 0, 2, 0}, Triangle(), 4, 3)},
	    {"index count beyond the file", M3D(2, 1, 0, 3, {0, 1, 2}, {}, 2, 100000)},
	    {"vertex count beyond the file", M3D(2, 1, 0, 0x10000000, {}, Triangle())},
	    {"stream count beyond the file", M3D(2, 1, 0, 0, {}, {}).replace(8, 4, std::string("\xFF\xFF\xFF\x0F", 4))},
	    {"vertex count beyond what a buffer counts", M3D(2, 1, 0, 0x80000000, {}, {})},
	    {"index past the last vertex", M3D(2, 1, 0, 3, {0, 1, 3}, Triangle())},
	    {"index into a mesh without vertices", M3D(2, 1, 0, 0, {0, 0, 0}, {})},
	    {"truncated header", std::string(".m3d\x02", 5)},
	};
	for (const Case& c : refused)
		EXPECT_FALSE(Read(folder, c.Bytes, content)) << c.Name;
}

TEST(NM3D, LoadSaveRoundTrip)
{
	// Stands first because everything below creates or maps GL buffers.
	REQUIRE_DRAW_GL();
	SourceFolder folder;
	// The indices are deliberately out of order, so the 2 found later at byte 27 shows that real
	// index data was copied.
	folder.Put("tri.m3d", M3D(2, 1, 1, 3, {0, 2, 1}, Triangle()));
	NMesh mesh(EEnforcement_None);
	LoadM3D("tri.m3d", mesh);
	ASSERT_NE(mesh.VertBuf, nullptr);
	ASSERT_NE(mesh.IndBuf, nullptr);
	// Three streams from the file plus the tangents made during the load.
	EXPECT_EQ(mesh.VertBuf->StreamCount, 4);
	EXPECT_EQ(mesh.VertBuf->VertexCount, 3);
	EXPECT_EQ(mesh.IndBuf->Count, 3);

	NM3DFileInfo info;
	PrepareM3D(mesh.VertBuf, mesh.IndBuf, info);
	ASSERT_TRUE(SaveM3D(folder.File("copy.m3d").c_str(), info));
	const std::string saved = testsupport::ReadFile(folder.File("copy.m3d"));
	ASSERT_GE(saved.size(), 31u);
	// The tangents are saved as an ordinary stream with the flag at 0, so the second load yields 4
	// streams again rather than adding a fifth.
	EXPECT_EQ(saved[20], 0) << "tangent flag byte";
	EXPECT_EQ(saved[21], 2) << "index element size";
	EXPECT_EQ((uint8_t)saved[25], 0);
	EXPECT_EQ((uint8_t)saved[27], 2) << "indices copied while the buffer was mapped";

	NMesh again(EEnforcement_None);
	LoadM3D("copy.m3d", again);
	ASSERT_NE(again.VertBuf, nullptr);
	EXPECT_EQ(again.VertBuf->StreamCount, 4);

	// A refused file, an absent one and a null name must each leave the mesh without a vertex
	// buffer.
	NMesh untouched(EEnforcement_None);
	folder.Put("bad.m3d", M3D(2, 1, 0, 3, {0, 1, 2}, Triangle(), 4));
	LoadM3D("bad.m3d", untouched);
	LoadM3D("absent.m3d", untouched);
	LoadM3D(nullptr, untouched);
	EXPECT_EQ(untouched.VertBuf, nullptr);

	// Both meshes that received buffers release them explicitly. The third never got a vertex
	// buffer.
	mesh.DeleteBuffers();
	again.DeleteBuffers();
}
