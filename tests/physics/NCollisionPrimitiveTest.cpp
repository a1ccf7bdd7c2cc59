/*
 * Checks single collision primitives: default settings, filter and delegate answers, the bounds
 * they report, and how a triangle mesh is read from an M3D file. Small builders assemble M3D bytes
 * in memory; the mesh fixture writes them to a temporary folder registered with the stream
 * manager, loads them by name, and counts the usable triangles by asking for a point mover's
 * features. Primitives that need a place get a controller, either a fixed one or an entity's
 * spatial component. Facing matters just while a facing host object is alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "PhysicsTestSupport.h"
#include "data/NStreamMgr.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "support/Bytes.h"
#include "support/LogCapture.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

using physicstest::FakeFacingHost;
using physicstest::PhysicsTest;
using testsupport::F32;
using testsupport::I32;
using testsupport::U16;
using testsupport::U32;
using testsupport::U8;

namespace
{

void ExpectVec(const NVec3& actual, const NVec3& expected, const char* what, float tolerance = 1e-5f)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
	EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
	EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
}

// Walks the whole list instead of stopping at the first match, so a double registration would show
// as 2.
uint32_t TimesListed(NCollisionInterface* primitive)
{
	uint32_t count = 0;
	const NUtilVector<NCollisionInterface*>& list = NCollisionSpace::GetInstance()->Primitives;
	for (uint32_t i = 0; i < list.Count; ++i)
		count += list.Data[i] == primitive ? 1u : 0u;
	return count;
}

// Ignores both primitives and agrees; paired with Second, which refuses, it shows which entry of a
// delegate list decides.
bool First(NCollisionInterface*, NCollisionInterface*)
{
	return true;
}

bool Second(NCollisionInterface*, NCollisionInterface*)
{
	return false;
}

// Per-axis factors: x is negated while y and z stay, so an offset of (4, 0, 0) becomes (-4, 0, 0).
NVec3 FacesOpposite(NEntity*)
{
	return NVec3(-1.0f, 1.0f, 1.0f);
}

// An M3D file: header, the optional tangent byte, the index block, then the streams given.
struct M3DStream
{
	int32_t Usage;
	uint32_t ElementSize;
	std::string Data;
};

// Writes the counts and element sizes exactly as given, without checking them against the data, so
// a test can claim more vertices or indices than the bytes hold.
std::string M3DFile(uint8_t version, uint8_t minor, uint32_t vertexCount, uint32_t indexCount, uint32_t indexSize,
                    const std::string& indices, const std::vector<M3DStream>& streams)
{
	std::string out = ".m3d" + U8(version) + U8(minor) + U16(0) + U32(static_cast<uint32_t>(streams.size())) +
	                  U32(vertexCount) + U32(indexCount);
	// Version 2 with minor 0 has no such byte, and neither has version 1; there the index size
	// follows the counts directly.
	if (version >= 2 && minor != 0)
		out += U8(0);
	out += U32(indexSize) + indices;
	// A stream carries no byte length of its own: a reader has to work it out as vertex count
	// times element size.
	for (const M3DStream& stream : streams)
		out += I32(stream.Usage) + U32(stream.ElementSize) + stream.Data;
	return out;
}

std::string Positions(std::initializer_list<NVec3> vertices)
{
	std::string out;
	for (const NVec3& v : vertices)
		out += F32(v.x) + F32(v.y) + F32(v.z);
	return out;
}

std::string Indices(std::initializer_list<uint16_t> indices)
{
	std::string out;
	for (uint16_t i : indices)
		out += U16(i);
	return out;
}

// Two triangles over four vertices, with a normal stream before the positions.
std::string TwoTriangleMesh()
{
	// Usage 1 comes first, so a loader must step over 4 * 12 = 48 bytes to reach usage 0. Taking
	// the first stream as positions would put all four vertices at (0, 0, 1).
	return M3DFile(2, 1, 4, 6, 2, Indices({0, 1, 2, 0, 2, 3}),
	               {{1, 12, Positions({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}})},
	                {0, 12, Positions({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}})}});
}

class NCollisionMeshTest : public PhysicsTest
{
protected:
	void SetUp() override
	{
		PhysicsTest::SetUp();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		testsupport::ClearShownBoxes();
	}
	void TearDown() override
	{
		// The manager goes before the base class tears down, so the folder registered in SetUp
		// does not carry over into the next test.
		NStreamMgr::DestroyInstance();
		PhysicsTest::TearDown();
	}

	// Features a point mover gets from the mesh: one triangle per usable mesh triangle.
	static uint32_t PointFeatures(NCollisionTriMesh& mesh)
	{
		// The point gets no controller, since just the number of features is read and not where
		// they lie.
		NCollisionPoint point(EEnforcement_None);
		NUtilVector<NCollisionResult> none;
		NUtilVector<NExpandedCollision> out;
		(void)mesh.GatherExpandedGeometry(none, out, &point, &point, NAABB());
		return out.Count;
	}

	testsupport::TempDir Dir;
};

} // namespace

// The constructor itself registers the box: the count is already 1 before AddCollision is called.
TEST_F(PhysicsTest, ANewBoxStartsWithTheDefaultsAndIsListedOnce)
{
	NCollisionBox box(EEnforcement_None);
	EXPECT_EQ(box.GetCollisionResponseType(), CollisionResponse_Slide);
	EXPECT_EQ(box.GetDefaultCollisionResponseType(), CollisionResponse_Slide);
	EXPECT_EQ(box.GetCollisionFilterType(), 1u);
	EXPECT_TRUE(box.GetCollision());
	EXPECT_FALSE(box.GetPrimary());
	ExpectVec(box.GetLocalOffset(), NVec3(), "offset");
	EXPECT_TRUE(box.IsTracePrimitive()) << "no controller yet";
	EXPECT_EQ(TimesListed(&box), 1u);
	NCollisionSpace::GetInstance()->AddCollision(&box);
	EXPECT_EQ(TimesListed(&box), 1u) << "adding again changes nothing";
	EXPECT_TRUE(box.IsA(NHashedString("NCollisionInterface", false)));
	EXPECT_EQ(box.GetClassName(), NHashedString("NCollisionBox", false));
}

// Setting the default also overwrites the current response, so a caller that wants the two to
// differ must set the default first and the current one after it.
TEST_F(PhysicsTest, TheDefaultResponseSetsTheCurrentOneButNotTheOtherWay)
{
	NCollisionBox box(EEnforcement_None);
	box.SetDefaultCollisionResponseType(CollisionResponse_Bounce);
	EXPECT_EQ(box.GetCollisionResponseType(), CollisionResponse_Bounce);
	box.SetCollisionResponseType(CollisionResponse_Stop);
	EXPECT_EQ(box.GetDefaultCollisionResponseType(), CollisionResponse_Bounce);
	EXPECT_EQ(box.GetCollisionResponseType(), CollisionResponse_Stop);
}

TEST_F(PhysicsTest, FiltersAndTheDelegateQuestions)
{
	NCollisionBox box(EEnforcement_None);
	NCollisionBox other(EEnforcement_None);
	// A new box has filter type 1. Against mask 2 they share no bit and it fails, against mask 3
	// they share bit 1 and it passes; the first argument changes neither answer.
	EXPECT_FALSE(box.PassesFilters(0xffffffffu, 2u)) << "filter 1 against mask 2";
	EXPECT_TRUE(box.PassesFilters(0u, 3u));
	box.SetCollision(false);
	EXPECT_FALSE(box.PassesFilters(0u, 0xffffffffu)) << "collision off";

	NCollisionResult result;
	EXPECT_FALSE(box.BlocksOther(&other, nullptr));
	EXPECT_FALSE(box.PingsOther(&other, nullptr));
	EXPECT_FALSE(box.BlocksOtherResult(&other, result));

	// A null entry is passed over without being called, and a list holding nothing else answers
	// like an empty one: no.
	box.dIBlockOther.Functions.push(nullptr);
	EXPECT_FALSE(box.BlocksOther(&other, nullptr)) << "only null entries give the default";
	box.dIBlockOther.Functions.push(&First);
	EXPECT_TRUE(box.BlocksOtherResult(&other, result)) << "one blocking entry, no result entries";
	// The list now holds null, First, Second. The answers are true, then false, and each replaces
	// the one before it instead of being combined with it.
	box.dIBlockOther.Functions.push(&Second);
	EXPECT_FALSE(box.BlocksOther(&other, nullptr)) << "true then false: the last one called wins";
}

TEST_F(PhysicsTest, BoundingBoxesOfBoxesSpheresAndTraversals)
{
	NCollisionBox box(EEnforcement_None);
	// A negative half extent counts by its size: -2 still gives bounds from -2 to 2, so Min stays
	// below Max.
	box.HalfExtents = NVec3(-2.0f, 3.0f, 1.0f);
	NAABB plain = box.GetBoundingAABB();
	ExpectVec(plain.Min, NVec3(-2, -3, -1), "box min");
	ExpectVec(plain.Max, NVec3(2, 3, 1), "box max");
	// The argument 1 widens the box by 0.015 on each side, as in 3 + 0.015 = 3.015; with 0, as in
	// the traversal below, nothing is added.
	NAABB grown = box.GetStandardBoundingAABB(1);
	ExpectVec(grown.Min, NVec3(-2.015f, -3.015f, -1.015f), "grown min");
	ExpectVec(grown.Max, NVec3(2.015f, 3.015f, 1.015f), "grown max");

	physicstest::FixedController scaled;
	scaled.Scale = NVec3(2.0f, 0.5f, 3.0f);
	NCollisionSphere sphere(EEnforcement_None);
	// Of the scale factors 2, 0.5 and 3 the radius takes 0.5, giving 0.4 on all axes, so the ball
	// stays round under uneven scale.
	sphere.Radius = 0.8f;
	sphere.SetController(&scaled);
	NAABB ball = sphere.GetBoundingAABB();
	ExpectVec(ball.Min, NVec3(-0.4f, -0.4f, -0.4f), "sphere min");
	ExpectVec(ball.Max, NVec3(0.4f, 0.4f, 0.4f), "sphere max");

	NCollisionBox unit(EEnforcement_None);
	unit.HalfExtents = NVec3(1, 1, 1);
	// The motion runs backwards in x, from 5 to 1, so the ends must be ordered per axis: x spans 1
	// - 1 = 0 to 5 + 1 = 6, and y spans 0 - 1 = -1 to 2 + 1 = 3.
	NAABB swept = unit.GetStandardTraversalAABB(NVec3(5, 0, 0), NVec3(1, 2, 0), 0);
	ExpectVec(swept.Min, NVec3(0, -1, -1), "traversal min");
	ExpectVec(swept.Max, NVec3(6, 3, 1), "traversal max");
}

TEST_F(PhysicsTest, TheLocalOffsetMirrorsWithTheOwnersFacing)
{
	NEntity entity(EEnforcement_None);
	NSpatialComponent* spatial = entity.AddComponent<NSpatialComponent>();
	spatial->Game_Curr.Position = NVec3(10, 0, 0);
	NCollisionBox box(EEnforcement_None);
	box.SetController(spatial);
	box.SetLocalOffset(NVec3(4, 0, 0));
	ExpectVec(box.GetStandardOffset(), NVec3(4, 0, 0), "no facing host");
	// Creating the host is enough to change the answer: the same box now reports -4, and its
	// position becomes 10 - 4 = 6.
	FakeFacingHost facing(&FacesOpposite);
	ExpectVec(box.GetStandardOffset(), NVec3(-4, 0, 0), "facing opposite its source");
	ExpectVec(box.GetStandardPosition(), NVec3(6, 0, 0), "position");
	EXPECT_EQ(Resolve<NSpatialComponent>(&box), spatial) << "the core reaches the owner through the primitive";
	EXPECT_EQ(Resolve<NEntity>(&box), &entity);
}

TEST_F(PhysicsTest, TheRestingBoxIsTheTraversalBoxAtTheStandardPosition)
{
	// A sweep's first question reads this box for every primitive; it skips the owner's facing when the
	// offset has no x to mirror, and must still give the box the long way round gives.
	const struct
	{
		const char* Label;
		NVec3 Offset;
		bool bFacesOpposite;
		bool bControlled;
	} cases[] = {
	    {"no offset", NVec3(0, 0, 0), false, true},
	    {"an offset along y, facing its source", NVec3(0, -8, 2), false, true},
	    {"an offset along y, facing opposite", NVec3(0, -8, 2), true, true},
	    {"an offset along x, facing its source", NVec3(4, -1, 0), false, true},
	    {"an offset along x, facing opposite", NVec3(4, -1, 0), true, true},
	    {"a negative zero along x, facing opposite", NVec3(-0.0f, 3, 0), true, true},
	    {"no controller", NVec3(4, -1, 0), true, false},
	};
	// The row with -0.0f matters because it compares equal to zero: it counts as having no x to
	// mirror, and mirroring it would not move the box either.
	for (const auto& c : cases)
	{
		// Held in an optional so that the host exists just for the rows that face opposite and is
		// gone before the next row starts.
		std::optional<FakeFacingHost> facing;
		if (c.bFacesOpposite)
			facing.emplace(&FacesOpposite);
		NEntity entity(EEnforcement_None);
		NSpatialComponent* spatial = entity.AddComponent<NSpatialComponent>();
		spatial->Game_Curr.Position = NVec3(10.25f, -3.5f, 1.0f);
		NCollisionBox box(EEnforcement_None);
		box.HalfExtents = NVec3(3, 4, 1);
		if (c.bControlled)
			box.SetController(spatial);
		box.SetLocalOffset(c.Offset);
		const NVec3 position = box.GetStandardPosition();
		// Giving the same point as both ends makes a traversal without motion, which leaves the
		// box itself plus the skin.
		const NAABB expected = box.GetStandardTraversalAABB(position, position, 1);
		const NAABB resting = box.GetStandardRestingAABB();
		// Tolerance 0 demands equal floats, so the shortcut may not differ even by rounding.
		ExpectVec(resting.Min, expected.Min, c.Label, 0.0f);
		ExpectVec(resting.Max, expected.Max, c.Label, 0.0f);
	}
}

TEST_F(NCollisionMeshTest, AMeshLoadsPositionsAndIndicesAndScales)
{
	Dir.Write("mesh.m3d", TwoTriangleMesh());
	NCollisionTriMesh mesh(EEnforcement_None);
	EXPECT_FALSE(mesh.bAABBTransformed);
	mesh.LoadM3D("mesh.m3d", 2.0f);
	ASSERT_EQ(mesh.VertexCount, 4);
	ASSERT_EQ(mesh.IndexCount, 6);
	// Vertex 2 is (1, 1, 0) in the file and is doubled by the scale of 2; the bounding box below
	// is measured from the scaled vertices as well.
	ExpectVec(mesh.Vertices[2], NVec3(2, 2, 0), "scaled vertex");
	ExpectVec(mesh.BoundingBox.Min, NVec3(-2, -2, 0), "box min");
	ExpectVec(mesh.BoundingBox.Max, NVec3(2, 2, 0), "box max");
	EXPECT_EQ(PointFeatures(mesh), 2u);
	EXPECT_TRUE(testsupport::ShownBoxes().empty());
}

TEST_F(NCollisionMeshTest, AMeshWithoutPositionsKeepsItsIndicesAndTheWideBox)
{
	// Three vertices of 8 bytes make the 24 bytes of usage 5. With no usage 0 stream the mesh ends
	// with 0 vertices, although the header says 3.
	Dir.Write("uv.m3d", M3DFile(2, 0, 3, 3, 2, Indices({0, 1, 2}), {{5, 8, std::string(24, '\0')}}));
	NCollisionTriMesh mesh(EEnforcement_None);
	mesh.LoadM3D("uv.m3d", 1.0f);
	EXPECT_EQ(mesh.VertexCount, 0);
	EXPECT_EQ(mesh.Vertices, nullptr);
	EXPECT_EQ(mesh.IndexCount, 3) << "the indices of the file";
	ExpectVec(mesh.BoundingBox.Min, NVec3(-10000, -10000, -10000), "min");
	ExpectVec(mesh.BoundingBox.Max, NVec3(10000, 10000, 10000), "max");
	EXPECT_EQ(PointFeatures(mesh), 0u) << "indices naming no vertex give no triangle";
}

TEST_F(NCollisionMeshTest, MissingFilesLeaveTheMeshEmptyAndOldFilesAreAnnounced)
{
	NCollisionTriMesh mesh(EEnforcement_None);
	// A recognisable value, so that a failed load which resets the box would be noticed.
	mesh.BoundingBox.Min = NVec3(1, 2, 3);
	mesh.LoadM3D(nullptr, 1.0f);
	mesh.LoadM3D("absent.m3d", 1.0f);
	EXPECT_EQ(mesh.VertexCount, 0);
	EXPECT_EQ(mesh.IndexCount, 0);
	ExpectVec(mesh.BoundingBox.Min, NVec3(1, 2, 3), "box untouched");

	// Version 1 with minor 0 is written without the extra byte, so its bytes also fit the version
	// 2, minor 0 layout and the load can succeed after the message.
	Dir.Write("old.m3d",
	          M3DFile(1, 0, 3, 3, 2, Indices({0, 1, 2}), {{0, 12, Positions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})}}));
	mesh.LoadM3D("old.m3d", 1.0f);
	ASSERT_EQ(testsupport::ShownBoxes().size(), 1u);
	EXPECT_EQ(testsupport::ShownBoxes()[0].Message, "M3D versions below 2.0 are no longer supported.");
	EXPECT_EQ(testsupport::ShownBoxes()[0].Title, "Error");
	EXPECT_EQ(testsupport::ShownBoxes()[0].Style, 1);
	EXPECT_EQ(mesh.VertexCount, 3) << "the load goes on with the version-2 layout";
}

// Damaged files: each row names the damage and what the mesh holds afterwards.
TEST_F(NCollisionMeshTest, DamagedFilesAreBoundedAndUnusableTrianglesLeftOut)
{
	const std::string square = Positions({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
	struct Case
	{
		const char* What;
		std::string Bytes;
		int32_t Vertices;
		int32_t IndexCount;
		uint32_t Triangles;
		bool LogsIndexSize;
	};
	// An index size other than 2 gives up the whole load, positions included. Otherwise the counts
	// are cut to what the bytes hold: 6 bytes give 3 indices whatever the header claims, and 48
	// bytes give 4 vertices. IndexCount keeps unusable indices, while Triangles leaves them out:
	// index 9 with 4 vertices drops the second triangle, and 5 indices make 5 / 3 = 1.
	const Case cases[] = {
	    {"index size 4", M3DFile(2, 0, 4, 3, 4, std::string(12, '\0'), {{0, 12, square}}), 0, 0, 0, true},
	    {"index size 1", M3DFile(2, 0, 4, 3, 1, std::string(3, '\0'), {{0, 12, square}}), 0, 0, 0, true},
	    {"counts beyond the file", M3DFile(2, 0, 0x40000000u, 0x7fffffffu, 2, Indices({0, 1, 2}), {}), 0, 3, 0, false},
	    {"vertex count beyond the file", M3DFile(2, 0, 1000000, 3, 2, Indices({0, 1, 2}), {{0, 12, square}}), 4, 3, 1,
	     false},
	    {"an index past the vertices", M3DFile(2, 0, 4, 6, 2, Indices({0, 1, 2, 0, 2, 9}), {{0, 12, square}}), 4, 6, 1,
	     false},
	    {"a partial last triangle", M3DFile(2, 0, 4, 5, 2, Indices({0, 1, 2, 0, 2}), {{0, 12, square}}), 4, 5, 1,
	     false},
	};
	int index = 0;
	for (const Case& c : cases)
	{
		const std::string name = "case" + std::to_string(index++) + ".m3d";
		Dir.Write(name, c.Bytes);
		NCollisionTriMesh mesh(EEnforcement_None);
		// Opened before the load and closed with the row, so the text searched below belongs to
		// this file alone.
		testsupport::NLogCapture log;
		mesh.LoadM3D(name.c_str(), 1.0f);
		EXPECT_EQ(mesh.VertexCount, c.Vertices) << c.What;
		EXPECT_EQ(mesh.IndexCount, c.IndexCount) << c.What;
		EXPECT_EQ(PointFeatures(mesh), c.Triangles) << c.What;
		const bool logged = log.Text().find("index size") != std::string::npos;
		EXPECT_EQ(logged, c.LogsIndexSize) << c.What << ": " << log.Text();
	}

	// Seeded damage of a good file: every load stays within what the file holds.
	const std::string original = TwoTriangleMesh();
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 41))
	{
		const std::string name = "damaged" + std::to_string(index++) + ".m3d";
		Dir.Write(name, m.Bytes);
		NCollisionTriMesh mesh(EEnforcement_None);
		mesh.LoadM3D(name.c_str(), 1.0f);
		// A position takes 12 bytes and an index 2, so no load can hold more than the file has
		// room for. A negative count would turn into a huge size_t here and fail too.
		EXPECT_LE(static_cast<size_t>(mesh.VertexCount) * 12, m.Bytes.size()) << m.What;
		EXPECT_LE(static_cast<size_t>(mesh.IndexCount) * 2, m.Bytes.size()) << m.What;
		EXPECT_LE(PointFeatures(mesh), static_cast<uint32_t>(mesh.IndexCount / 3)) << m.What;
	}
	// A changed version byte can bring up the old-version message; the boxes are dropped so they
	// do not reach later tests.
	testsupport::ClearShownBoxes();
}
