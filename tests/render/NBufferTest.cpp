/*
 * Tests vertex and index buffers against a live GL context, and the tangent calculation on plain
 * arrays. The buffer tests judge ownership by the number of live GL objects, which must rise by
 * what a buffer creates and fall back once it is released. They read contents and access modes
 * through mappings, and each successful lock is paired with an unlock because GL refuses to map a
 * buffer that is already mapped. The FillTangentStreams tests use no fixture and need no window.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <cstring>
#include <string>

#include "RenderTestGL.h"
#include "core/NVector.h"
#include "render/NGLObjMgr.h"
#include "render/NGLObject.h"
#include "render/NIndBuf.h"
#include "render/NRenderer.h"
#include "render/NTangentStreams.h"
#include "render/NVertBuf.h"

namespace
{

// Skips its tests, giving the reason, when no renderer could be made; a skip in SetUp keeps the
// test body from running.
class NBufferTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (rendertest::Renderer() == nullptr)
			GTEST_SKIP() << rendertest::GLFailure();
	}
	// The manager is shared by the whole process, so tests compare with a count taken just before,
	// not with zero.
	static uint32_t LiveObjects() { return NGLObjMgr::GetInstance()->Objects.Count; }
};

TEST_F(NBufferTest, VertexStreamsAreFoundByUsageAndHoldTheirData)
{
	float positions[3 * 3] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
	float uvs[3 * 2] = {0, 0, 1, 0, 0, 1};
	float second[3 * 2] = {5, 5, 6, 6, 7, 7};
	NVertStr streams[3];
	// Each entry gives the data, the stride in bytes, the usage and whether the stream is dynamic:
	// 12 bytes are three floats, 8 are two.
	streams[0] = {positions, 12, SU_POSITION, false};
	streams[1] = {uvs, 8, SU_TEXCOORD0, false};
	streams[2] = {second, 8, SU_TEXCOORD0, false};
	const uint32_t before = LiveObjects();
	{
		NVertBuf buffer(streams, 3, 3, false);
		EXPECT_EQ(LiveObjects(), before + 4) << "three buffers and a declaration";
		EXPECT_EQ(buffer.getStreamNumByUsage(SU_POSITION), 0);
		EXPECT_EQ(buffer.getStreamNumByUsage(SU_TEXCOORD0), 1) << "the first stream of a usage wins";
		EXPECT_EQ(buffer.getStreamNumByUsage(SU_NORMAL), -1);
		EXPECT_FALSE(buffer.bDynamic);
		EXPECT_FALSE(static_cast<NGLObjectVertexBuffer*>(buffer.Buffers[0])->bDynamic);
		const NGLObjectVertexDeclaration* declaration =
		    static_cast<const NGLObjectVertexDeclaration*>(buffer.Declaration);
		ASSERT_EQ(declaration->Streams.Count, 3u);
		EXPECT_EQ(declaration->Streams.Data[2].Usage, SU_TEXCOORD0);

		// The contents are going to be read, so the mapping is not asked for as write-only.
		const float* mapped = static_cast<const float*>(buffer.lockStreamByUsage(SU_TEXCOORD0, false, true));
		ASSERT_NE(mapped, nullptr);
		EXPECT_EQ(memcmp(mapped, uvs, sizeof(uvs)), 0);
		buffer.unlockStreamByUsage(SU_TEXCOORD0);
		EXPECT_EQ(buffer.lockStreamByUsage(SU_NORMAL, false, true), nullptr) << "absent usage maps nothing";
		// Only streams 0 to 2 exist; an index past them is answered with null, like an absent
		// usage.
		EXPECT_EQ(buffer.lockStream(7, false, true), nullptr);
	}
	// The closing brace above destroyed the buffer, which must have released all four objects.
	EXPECT_EQ(LiveObjects(), before);
}

TEST_F(NBufferTest, DynamicStreamsMakeTheWholeBufferDynamic)
{
	float a[2] = {1, 2};
	float b[2] = {3, 4};
	NVertStr streams[2];
	streams[0] = {a, 8, SU_TEXCOORD0, false};
	streams[1] = {b, 8, SU_TEXCOORD1, true};
	NVertBuf buffer(streams, 2, 1, false);
	EXPECT_TRUE(buffer.bDynamic);
	EXPECT_TRUE(static_cast<NGLObjectVertexBuffer*>(buffer.Buffers[1])->bDynamic);
	// Stream 0 was itself declared static; writing goes through a write-only mapping and reading
	// through a second one, since reading from a write-only mapping is undefined in GL.
	float* mapped = static_cast<float*>(buffer.lockStream(0, true, true));
	ASSERT_NE(mapped, nullptr);
	mapped[0] = 9.0f;
	mapped[1] = 8.0f;
	buffer.unlockStream(0);
	const float* again = static_cast<const float*>(buffer.lockStream(0, false, true));
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(again[0], 9.0f);
	buffer.unlockStream(0);
}

// The access of the current mapping of a vertex buffer handle.
GLint MappedAccess(void* handle)
{
	// GL reports the access of whichever buffer is bound to the target, so the handle's buffer is
	// bound for the query. The answer describes a mapping only while one is open, so call this
	// between lock and unlock.
	glBindBuffer(GL_ARRAY_BUFFER, static_cast<NGLObject*>(handle)->GLName);
	GLint access = 0;
	glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_ACCESS, &access);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	return access;
}

TEST_F(NBufferTest, StreamMapsWriteOnlyOnlyWhenTheBufferIsDynamic)
{
	float a[2] = {1, 2};
	float b[2] = {3, 4};
	NVertStr staticStreams[1];
	staticStreams[0] = {a, 8, SU_TEXCOORD0, false};
	NVertStr mixedStreams[2];
	mixedStreams[0] = {a, 8, SU_TEXCOORD0, false};
	mixedStreams[1] = {b, 8, SU_TEXCOORD1, true};
	NVertBuf allStatic(staticStreams, 1, 1, false);
	NVertBuf mixed(mixedStreams, 2, 1, false);
	// What decides is the flag of the whole buffer, not that of the stream: stream 0 of the mixed
	// buffer is static, yet it maps write-only because stream 1 is dynamic. In an all-static
	// buffer the write-only request is dropped and the mapping stays read-write.
	struct Row
	{
		const char* Case;
		NVertBuf* Buffer;
		int Stream;
		bool WriteOnly;
		GLint Access;
	};
	const Row rows[] = {
	    {"static buffer, write-only asked", &allStatic, 0, true, GL_READ_WRITE},
	    {"static stream of a dynamic buffer", &mixed, 0, true, GL_WRITE_ONLY},
	    {"dynamic stream, write-only asked", &mixed, 1, true, GL_WRITE_ONLY},
	    {"dynamic stream, read-write asked", &mixed, 1, false, GL_READ_WRITE},
	};
	for (const Row& row : rows)
	{
		ASSERT_NE(row.Buffer->lockStream(row.Stream, row.WriteOnly, true), nullptr) << row.Case;
		// Must come before the unlock, while the mapping is still open.
		EXPECT_EQ(MappedAccess(row.Buffer->Buffers[row.Stream]), row.Access) << row.Case;
		row.Buffer->unlockStream(row.Stream);
	}
}

TEST_F(NBufferTest, EmptyAndOversizedStreamListsGiveNoStreams)
{
	NVertBuf empty(nullptr, 0, 10, false);
	EXPECT_EQ(empty.StreamCount, 0);
	EXPECT_EQ(empty.getStreamNumByUsage(SU_POSITION), -1);

	float data[4] = {};
	// One more than the 16 streams a buffer accepts.
	NVertStr streams[17];
	for (NVertStr& stream : streams)
		stream = {data, 4, SU_TEXCOORD0, false};
	// Taken after the empty buffer was built, so whatever that one holds does not count.
	const uint32_t before = LiveObjects();
	NVertBuf tooMany(streams, 17, 1, false);
	EXPECT_EQ(tooMany.StreamCount, 0) << "more than 16 streams are refused";
	// A refused list leaves no GL object behind, not even a declaration.
	EXPECT_EQ(LiveObjects(), before);

	// The limit itself is accepted; all sixteen share one usage, so the lookup gives stream 0.
	NVertBuf sixteen(streams, 16, 1, false);
	EXPECT_EQ(sixteen.StreamCount, 16);
	EXPECT_EQ(sixteen.getStreamNumByUsage(SU_TEXCOORD0), 0);
}

TEST_F(NBufferTest, IndexBufferHoldsItsIndicesAndIsReleasedOnce)
{
	// 65535 is the largest 16-bit index and must come back unchanged.
	unsigned short indices[6] = {0, 1, 2, 2, 1, 65535};
	const uint32_t before = LiveObjects();
	{
		NIndBuf buffer(indices, 6, false);
		EXPECT_EQ(buffer.Count, 6);
		EXPECT_EQ(LiveObjects(), before + 1);
		const unsigned short* mapped = static_cast<const unsigned short*>(buffer.lock());
		ASSERT_NE(mapped, nullptr);
		EXPECT_EQ(memcmp(mapped, indices, sizeof(indices)), 0);
		buffer.unlock();

		// Releasing by hand clears Handle, and the null handle is what later calls find.
		buffer.free();
		EXPECT_EQ(buffer.Handle, nullptr);
		EXPECT_EQ(LiveObjects(), before);
		buffer.free(); // a second free finds nothing to release
		EXPECT_EQ(buffer.lock(), nullptr);
	} // nor does the destructor
	EXPECT_EQ(LiveObjects(), before);

	// Zero indices still make a GL object, and it keeps the dynamic flag.
	NIndBuf empty(indices, 0, true);
	EXPECT_EQ(empty.Count, 0);
	EXPECT_NE(empty.Handle, nullptr);
	EXPECT_TRUE(static_cast<NGLObjectIndexBuffer*>(empty.Handle)->bDynamic);
}

TEST_F(NBufferTest, AFailedMapAnswersNull)
{
	float data[3] = {1, 2, 3};
	NVertStr stream = {data, 12, SU_POSITION, false};
	NVertBuf buffer(&stream, 1, 1, false);
	// This mapping is left open on purpose, so that the next lock of the same stream fails.
	ASSERT_NE(buffer.lockStream(0, false, true), nullptr);
	{
		// The capture lives only for this block, so the text it holds comes from the failing map.
		testsupport::NLogCapture log;
		// The buffer is mapped already: a second map fails and must not hand out a stale pointer.
		EXPECT_EQ(buffer.lockStream(0, false, true), nullptr);
		EXPECT_NE(log.Text().find("Dev Error: could not map a GL buffer"), std::string::npos) << log.Text();
	}
	// Ends the first mapping; the failed second one opened nothing that needs closing.
	buffer.unlockStream(0);

	unsigned short indices[3] = {0, 1, 2};
	NIndBuf indexBuffer(indices, 3, false);
	ASSERT_NE(indexBuffer.lock(), nullptr);
	EXPECT_EQ(indexBuffer.lock(), nullptr);
	indexBuffer.unlock();
	// Mapping a mapped buffer raises a GL error, and glGetError clears one flag per call, so the
	// loop runs until none is left for a later test to trip over.
	while (glGetError() != GL_NO_ERROR)
	{
	}
}

// A unit quad in the plane z = 0 facing +z, u along +x and v along +y.
struct NQuad
{
	// Two triangles use the first four vertices; the fifth belongs to neither and shows what
	// happens to unused ones.
	NVec3 Positions[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {9, 9, 9}};
	// Lengths 2 and 3 make it visible which normals were normalised.
	NVec3 Normals[5] = {{0, 0, 2}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 3}};
	NVec2 UVs[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
	NVec3 Tangents[5];
	NVec3 Binormals[5];
	unsigned short Indices[6] = {0, 1, 2, 0, 2, 3};
};

TEST(FillTangentStreams, TangentFollowsUAndBinormalFollowsV)
{
	NQuad quad;
	FillTangentStreams(5, 6, quad.Indices, quad.Positions, quad.Normals, quad.UVs, quad.Tangents, quad.Binormals);
	// Vertex 0 is the telling one for the normals: its (0, 0, 2) must come back as (0, 0, 1).
	for (int v = 0; v < 4; ++v)
	{
		EXPECT_NEAR(quad.Tangents[v].x, 1.0f, 1e-5f) << v;
		EXPECT_NEAR(quad.Tangents[v].y, 0.0f, 1e-5f) << v;
		EXPECT_NEAR(quad.Binormals[v].y, 1.0f, 1e-5f) << v;
		EXPECT_NEAR(quad.Normals[v].z, 1.0f, 1e-5f) << "normal written back normalised";
	}
	// Vertex 4 is used by no triangle: untouched, its normal not normalised.
	EXPECT_EQ(quad.Normals[4].z, 3.0f);
	EXPECT_EQ(quad.Tangents[4].x, 0.0f);
}

TEST(FillTangentStreams, DegenerateTextureMappingGivesZeroNotNaN)
{
	NQuad quad;
	// With all corners at one texture point the UV determinant is 0, and dividing by it would give
	// infinities or NaN.
	for (NVec2& uv : quad.UVs)
		uv = NVec2(0.5f, 0.5f);
	FillTangentStreams(4, 6, quad.Indices, quad.Positions, quad.Normals, quad.UVs, quad.Tangents, quad.Binormals);
	for (int v = 0; v < 4; ++v)
	{
		EXPECT_FALSE(std::isnan(quad.Tangents[v].x) || std::isnan(quad.Binormals[v].y)) << v;
		EXPECT_EQ(quad.Tangents[v].x, 0.0f);
		EXPECT_EQ(quad.Binormals[v].y, 0.0f);
		// The normals are still normalised although no tangent could be derived.
		EXPECT_NEAR(quad.Normals[v].z, 1.0f, 1e-5f);
	}
}

TEST(FillTangentStreams, EachVertexTakesTheFirstTriangleThatUsesIt)
{
	// The second triangle maps u along -x; vertex 0 appears in it first only when listed first.
	NVec3 positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
	NVec3 normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
	NVec2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}};
	NVec3 tangents[4];
	NVec3 binormals[4];
	// Vertices 0 and 2 are in both triangles and take their values from the first listed. There u
	// grows from vertex 0 at x = 0 to vertex 3 at x = -1, so the tangent is -x. Vertex 1 is only
	// in the second, where u grows along +x.
	unsigned short indices[6] = {0, 2, 3, 0, 1, 2};
	FillTangentStreams(4, 6, indices, positions, normals, uvs, tangents, binormals);
	EXPECT_NEAR(tangents[0].x, -1.0f, 1e-5f) << "from triangle 0, 2, 3 where u grows along -x";
	EXPECT_NEAR(tangents[1].x, 1.0f, 1e-5f);
}

} // namespace
