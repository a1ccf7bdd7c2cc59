/*
 * Checks the geometry builders in two stages: first the plain arrays of positions, texture
 * coordinates and indices, then the vertex and index buffers made from them on a mesh. Expected
 * counts follow from the divisions asked for, and winding is judged by the sign of triangle
 * normals. The upload tests also cover ownership: the mesh that made its buffers has to delete
 * them through DeleteBuffers, and the shared object list shows whether that happened. Counts that
 * cannot be built must give empty arrays, and a mesh without buffers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DrawTestGL.h"
#include "render/NGLObjMgr.h"
#include "render/NIndBuf.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NVertBuf.h"

namespace
{

float Length(const NVec3& v)
{
	return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

NVec3 Cross(const NVec3& a, const NVec3& b)
{
	return NVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

NVec3 Sub(const NVec3& a, const NVec3& b)
{
	return NVec3(a.x - b.x, a.y - b.y, a.z - b.z);
}

float Dot(const NVec3& a, const NVec3& b)
{
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Triangles of non-zero area whose winding does not point away from the centre.
int InwardTriangles(const NPrimGenGeometry& g)
{
	// The centre is the origin, so the direction from it to a triangle's middle stands for
	// outward. That holds for closed convex shapes around the origin, but not for a torus, whose
	// inner side rightly faces the axis.
	int inward = 0;
	for (size_t t = 0; t + 2 < g.Indices.size(); t += 3)
	{
		const NVec3 &p0 = g.Positions[g.Indices[t]], &p1 = g.Positions[g.Indices[t + 1]],
		            &p2 = g.Positions[g.Indices[t + 2]];
		const NVec3 n = Cross(Sub(p1, p0), Sub(p2, p0));
		// Triangles collapsed to a line or point, as at a sphere's poles, have no normal to judge.
		if (Length(n) < 1e-6f)
			continue;
		const NVec3 centre((p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3, (p0.z + p1.z + p2.z) / 3);
		// A product of 0 counts as inward too, so a triangle lying in a plane through the origin
		// would be reported.
		if (Dot(n, centre) <= 0.0f)
			++inward;
	}
	return inward;
}

} // namespace

TEST(NPrimGen, QuadAndFullscreenQuad)
{
	NPrimGenGeometry q = NPrimGen::BuildQuad(1, 1);
	ASSERT_EQ(q.Positions.size(), 4u);
	// Each row is x, y, u, v. The corners start at the top right; u grows as y falls and v grows
	// as x falls.
	const float expected[4][4] = {{1, 1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1}, {-1, -1, 1, 1}};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(q.Positions[i].x, expected[i][0]) << i;
		EXPECT_EQ(q.Positions[i].y, expected[i][1]) << i;
		EXPECT_EQ(q.TexCoords[i].x, expected[i][2]) << i;
		EXPECT_EQ(q.TexCoords[i].y, expected[i][3]) << i;
	}
	EXPECT_EQ(q.Indices, (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
	EXPECT_TRUE(q.Normals.empty());
	// Uses the first triangle in index order 0, 2, 1: the edges (-2, 0) and (0, -2) give a z of 4.
	const NVec3 n = Cross(Sub(q.Positions[2], q.Positions[0]), Sub(q.Positions[1], q.Positions[0]));
	EXPECT_GT(n.z, 0.0f) << "faces +z";

	NPrimGenGeometry plain = NPrimGen::BuildFullscreenQuad(false), flipped = NPrimGen::BuildFullscreenQuad(true);
	EXPECT_EQ(plain.TexCoords[0].y, 0.0f);
	EXPECT_EQ(flipped.TexCoords[0].y, 1.0f) << "flip swaps v at the bottom edge";
	EXPECT_EQ(flipped.TexCoords[2].y, 0.0f);
	// 3 by 2 cells make 6 squares of two triangles each, so 6 * 6 = 36 indices.
	EXPECT_EQ(NPrimGen::BuildQuad(3, 2).Indices.size(), 36u);
}

// The quad's extent: the sizes are the share of their screen it covers from the top-left corner; a
// size that is no part of its screen covers it whole, so the render path's post quads (which pass
// their own target's size, or nothing) stay full-screen.
TEST(NPrimGen, FullscreenQuadCoversTheSizeItIsGiven)
{
	// Right and Bottom are the expected edges in clip space; the left and top edges stay at -1 and
	// 1 in every case.
	struct Case
	{
		const char* Name;
		int Width, Height, ScreenWidth, ScreenHeight;
		float Right, Bottom;
	};
	// Clip space spans 2 units, so 32 of 240 rows reach 2 * 32 / 240 = 0.267 down from the top, to
	// about 0.733. 128 of 256 columns end at -1 + 2 * 0.5 = 0. Sizes of 0, below 0 or beyond the
	// screen fall back to the full quad.
	const Case cases[] = {
	    {"no sizes", 0, 0, 0, 0, 1.0f, -1.0f},
	    {"a target's own size, no screen", 1280, 720, 0, 0, 1.0f, -1.0f},
	    {"the whole screen", 256, 240, 256, 240, 1.0f, -1.0f},
	    {"the HUD's strip", 256, 32, 256, 240, 1.0f, 1.0f - 2.0f * 32.0f / 240.0f},
	    {"the left half", 128, 240, 256, 240, 0.0f, -1.0f},
	    {"larger than the screen", 512, 480, 256, 240, 1.0f, -1.0f},
	    {"negative sizes", -5, -5, 256, 240, 1.0f, -1.0f},
	};
	for (const Case& c : cases)
	{
		const NPrimGenGeometry g =
		    NPrimGen::BuildFullscreenQuad(c.Width, c.Height, c.ScreenWidth, c.ScreenHeight, false);
		ASSERT_EQ(g.Positions.size(), 4u) << c.Name;
		// The corners run bottom left, bottom right, top right, top left, and the index check
		// below relies on that order.
		const float expected[4][2] = {{-1.0f, c.Bottom}, {c.Right, c.Bottom}, {c.Right, 1.0f}, {-1.0f, 1.0f}};
		for (int i = 0; i < 4; ++i)
		{
			EXPECT_FLOAT_EQ(g.Positions[i].x, expected[i][0]) << c.Name << ", corner " << i;
			EXPECT_FLOAT_EQ(g.Positions[i].y, expected[i][1]) << c.Name << ", corner " << i;
		}
		EXPECT_EQ(g.TexCoords[0].y, 0.0f) << c.Name << ": v spans the quad";
		EXPECT_EQ(g.TexCoords[2].y, 1.0f) << c.Name;
		EXPECT_EQ(g.Indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3})) << c.Name;
	}
	// Compared exactly, without a float tolerance, so a full size must not bring in any rounding.
	const NPrimGenGeometry whole = NPrimGen::BuildFullscreenQuad(false);
	const NPrimGenGeometry sized = NPrimGen::BuildFullscreenQuad(1280, 720, 1280, 720, false);
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(whole.Positions[i].x, sized.Positions[i].x) << "a full size is the exact full quad, corner " << i;
		EXPECT_EQ(whole.Positions[i].y, sized.Positions[i].y) << "corner " << i;
	}
}

TEST(NPrimGen, GridLines)
{
	// 2 divisions need 3 lines and 1 division needs 2, so 5 lines of two points each make 10.
	// Points 2 and 4 start the second and third lines at y 0 and -1; points 6 and 8 start the two
	// lines at x 1 and -1.
	NPrimGenGeometry g = NPrimGen::BuildGrid(2, 1);
	ASSERT_EQ(g.Positions.size(), 10u);
	EXPECT_EQ(g.Positions[2].y, 0.0f);
	EXPECT_EQ(g.Positions[4].y, -1.0f);
	EXPECT_EQ(g.Positions[6].x, 1.0f);
	EXPECT_EQ(g.Positions[8].x, -1.0f);
	EXPECT_EQ(g.TexCoords[1].x, 0.0f);
	// Lines share no points, so the indices simply count up.
	EXPECT_EQ(g.Indices[9], 9);
}

TEST(NPrimGen, CubeFacesAndTangents)
{
	// Each face has four corners of its own, 24 and not 8, because corners shared between faces
	// could not hold a different tangent for each.
	NPrimGenGeometry c = NPrimGen::BuildCube();
	ASSERT_EQ(c.Positions.size(), 24u);
	ASSERT_EQ(c.Indices.size(), 36u);
	EXPECT_EQ(InwardTriangles(c), 0);
	// One direction per face, read from the face's first corner at index 4 * f.
	const float tangents[6][3] = {{0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}};
	for (int f = 0; f < 6; ++f)
	{
		EXPECT_NEAR(c.Tangents[4 * f].x, tangents[f][0], 1e-5f) << "face " << f;
		EXPECT_NEAR(c.Tangents[4 * f].y, tangents[f][1], 1e-5f) << "face " << f;
		EXPECT_NEAR(c.Tangents[4 * f].z, tangents[f][2], 1e-5f) << "face " << f;
	}
}

TEST(NPrimGen, SphereCountsPolesAndWinding)
{
	// The seam column and both pole rows are stored in full: (8 + 1) * (6 + 1) = 63 vertices, and
	// 8 * 6 squares of 6 indices make 288.
	NPrimGenGeometry s = NPrimGen::BuildSphere(8, 6, 2.0f);
	ASSERT_EQ(s.Positions.size(), 63u);
	ASSERT_EQ(s.Indices.size(), 288u);
	EXPECT_NEAR(s.Positions[0].z, 2.0f, 1e-6f);
	EXPECT_EQ(s.TexCoords[0].x, 0.0f);
	// Of the 96 triangles, one in each of the 8 squares touching either pole collapses, because
	// the pole row's vertices coincide: 96 - 16 = 80 keep an area.
	int nonZero = 0;
	for (size_t t = 0; t < s.Indices.size(); t += 3)
		if (Length(Cross(Sub(s.Positions[s.Indices[t + 1]], s.Positions[s.Indices[t]]),
		                 Sub(s.Positions[s.Indices[t + 2]], s.Positions[s.Indices[t]]))) > 1e-6f)
			++nonZero;
	EXPECT_EQ(nonZero, 80);
	EXPECT_EQ(InwardTriangles(s), 0);
}

TEST(NPrimGen, GeoSphere)
{
	NPrimGenGeometry ico = NPrimGen::BuildGeoSphere(0);
	ASSERT_EQ(ico.Positions.size(), 60u);
	ASSERT_EQ(ico.Indices.size(), 60u);
	// Face f owns vertices 3f to 3f + 2, whose sum is 9f + 3: face 1 gives 3 + 4 + 5 = 12. The sum
	// leaves their order open, so the winding is checked separately below.
	for (uint16_t face = 0; face < 20; ++face)
		EXPECT_EQ(ico.Indices[3 * face] + ico.Indices[3 * face + 1] + ico.Indices[3 * face + 2], 9 * face + 3)
		    << "one triangle per face over the face's own three vertices";
	EXPECT_EQ(InwardTriangles(ico), 0);

	// One subdivision splits each of the 20 faces into 4 triangles over 6 vertices: 120 vertices
	// and 20 * 4 * 3 = 240 indices.
	NPrimGenGeometry g = NPrimGen::BuildGeoSphere(1);
	ASSERT_EQ(g.Positions.size(), 120u);
	ASSERT_EQ(g.Indices.size(), 240u);
	EXPECT_NEAR(g.Positions[0].z, 1.0f, 1e-6f);
	EXPECT_NEAR(g.TexCoords[0].x, 0.1f, 1e-6f);
	EXPECT_NEAR(g.TexCoords[1].x, 0.2f, 1e-6f);
	EXPECT_NEAR(g.TexCoords[2].x, 0.2f, 1e-6f);
	EXPECT_NEAR(Length(g.Positions[1]), 1.0f, 1e-5f) << "the midpoint is normalised";
	EXPECT_EQ(g.Indices[0], 0);
	EXPECT_EQ(g.Indices[1], 3);
	EXPECT_EQ(g.Indices[2], 1);
	EXPECT_EQ(InwardTriangles(g), 0);
}

TEST(NPrimGen, CylindersCapsuleAndTorus)
{
	// A second argument of 1 draws one end in to a point. 6 sides plus the repeated seam give 7
	// pairs of vertices, and the even one of each pair must lie on the axis.
	NPrimGenGeometry cone = NPrimGen::BuildCylinder(6, 1.0f);
	ASSERT_EQ(cone.Positions.size(), 14u);
	for (size_t i = 0; i < cone.Positions.size(); i += 2)
		EXPECT_NEAR(Length(NVec3(cone.Positions[i].x, cone.Positions[i].y, 0)), 0.0f, 1e-6f);
	// 5 sides of two triangles each give 5 * 6 = 30 indices.
	EXPECT_EQ(NPrimGen::BuildHollowCylinder(5).Indices.size(), 30u);
	EXPECT_EQ(InwardTriangles(NPrimGen::BuildCylinder(8, 0.0f)), 0);

	// A second argument of n gives 2n + 2 rings: 2 gives 6 rings with 5 bands between them, and 0
	// still leaves 2 rings of 4 + 1 vertices. With a last argument of 0 the two caps meet, so
	// every vertex is at distance 1 from the origin.
	NPrimGenGeometry capsule = NPrimGen::BuildCappedCylinder(8, 2, 0.0f);
	ASSERT_EQ(capsule.Positions.size(), 9u * 6u);
	ASSERT_EQ(capsule.Indices.size(), 6u * 8u * 5u);
	for (const NVec3& p : capsule.Positions)
		EXPECT_NEAR(Length(p), 1.0f, 1e-5f);
	EXPECT_EQ(NPrimGen::BuildCappedCylinder(4, 0, 1.0f).Positions.size(), 10u) << "no middle rings is valid";

	NPrimGenGeometry torus = NPrimGen::BuildTorus(8, 6, 1.0f, 3.0f);
	ASSERT_EQ(torus.Positions.size(), 63u);
	EXPECT_NEAR(Length(torus.Positions[0]), 1.0f, 1e-5f) << "ring 0 on the inner equator";
	// Each ring holds 8 + 1 vertices, so index 27 starts ring 3 of 6, halfway round the tube and
	// on the outer equator.
	const NVec3& outer = torus.Positions[3 * 9];
	EXPECT_NEAR(Length(NVec3(outer.x, outer.y, 0)), 3.0f, 1e-5f);
	EXPECT_NEAR(outer.z, 0.0f, 1e-5f);
}

TEST(NPrimGen, CountsThatCannotBeBuiltGiveNothing)
{
	// The shapes are built while the table is filled, so a builder that fails on a bad count does
	// so before the loop starts. The 300 by 300 quad would need 301 * 301 = 90601 vertices, more
	// than a 16-bit index can address.
	struct Case
	{
		const char* Name;
		NPrimGenGeometry Geometry;
	} cases[] = {
	    {"quad with 0 columns", NPrimGen::BuildQuad(0, 1)},
	    {"grid with -1 divisions", NPrimGen::BuildGrid(-1, 2)},
	    {"sphere with 0 rings", NPrimGen::BuildSphere(4, 0, 1.0f)},
	    {"torus with 0 segments", NPrimGen::BuildTorus(0, 4, 1.0f, 2.0f)},
	    {"cylinder with 0 sides", NPrimGen::BuildCylinder(0, 0.0f)},
	    {"tube with -3 sides", NPrimGen::BuildHollowCylinder(-3)},
	    {"capsule with -1 rings", NPrimGen::BuildCappedCylinder(4, -1, 1.0f)},
	    {"geosphere with -2", NPrimGen::BuildGeoSphere(-2)},
	    {"more than 65535 vertices", NPrimGen::BuildQuad(300, 300)},
	};
	for (const Case& c : cases)
		EXPECT_TRUE(c.Geometry.IsEmpty() && c.Geometry.Indices.empty()) << c.Name;
}

TEST(NPrimGen, DeleteBuffersFreesWhatTheMeshMadeAndLeavesAClonesOriginal)
{
	REQUIRE_DRAW_GL();
	NUtilVector<NGLObject*>& objects = NGLObjMgr::GetInstance()->Objects;
	// The object list is shared with whatever else is alive, so the checks compare against this
	// count and not against 0.
	const uint32_t before = objects.Count;
	NMesh mesh(EEnforcement_None);
	NPrimGen::CreateSphere(mesh, 8, 6, 1.0f);
	ASSERT_NE(mesh.VertBuf, nullptr);
	ASSERT_NE(mesh.IndBuf, nullptr);
	const uint32_t made = objects.Count;
	EXPECT_GE(made, before + 5) << "four vertex streams and the index buffer";

	// A clone shares the buffers; only the mesh that made them deletes them.
	NMesh* clone = static_cast<NMesh*>(mesh.Clone());
	EXPECT_EQ(clone->VertBuf, mesh.VertBuf);
	delete clone;
	EXPECT_EQ(objects.Count, made) << "deleting a clone leaves the buffers alone";

	mesh.DeleteBuffers();
	EXPECT_EQ(mesh.VertBuf, nullptr);
	EXPECT_EQ(mesh.IndBuf, nullptr);
	EXPECT_EQ(objects.Count, before) << "every GL buffer of the mesh is released";
	// The first call nulled both pointers, which is what makes a repeat harmless.
	mesh.DeleteBuffers();
	EXPECT_EQ(objects.Count, before) << "a second call finds nothing to delete";
}

TEST(NPrimGen, CreateUploadsStreamsInOrder)
{
	REQUIRE_DRAW_GL();
	NMesh mesh(EEnforcement_None);
	NPrimGen::CreateSphere(mesh, 8, 6, 1.0f);
	ASSERT_NE(mesh.VertBuf, nullptr);
	ASSERT_EQ(mesh.VertBuf->StreamCount, 4);
	EXPECT_EQ(mesh.VertBuf->Usages[0], SU_POSITION);
	EXPECT_EQ(mesh.VertBuf->Usages[1], SU_NORMAL);
	EXPECT_EQ(mesh.VertBuf->Usages[2], SU_TANGENT);
	EXPECT_EQ(mesh.VertBuf->Usages[3], SU_TEXCOORD0);
	EXPECT_EQ(mesh.IndBuf->Count, 288);
	mesh.DeleteBuffers();

	// No geometry means no buffers: the mesh's pointer stays null, and there is nothing to delete.
	NMesh empty(EEnforcement_None);
	NPrimGen::CreateQuad(empty, 0, 0);
	EXPECT_EQ(empty.VertBuf, nullptr);
}

// What the screen quad's users (the backdrops, the reference card, the intro card) and the sprite quad
// rely on: positions and texture coordinates only, each corner with its (u, v), both triangles split
// along the diagonal from (u, v) = (0, 1) to (1, 0) and wound alike: counter-clockwise seen from +z for
// the screen quad (v grows downward), clockwise for a square whose v grows upward.
TEST(NPrimGen, TexturedQuadCornersCarryTheirTextureCornersAndWindAlike)
{
	REQUIRE_DRAW_GL();
	struct Case
	{
		const char* Name;
		float Corners[4][3];
		bool Screen;
		float Facing; // the sign of each triangle's normal's z
	};
	const Case cases[] = {
	    {"screen quad at z 0.25",
	     {{-1.0f, 1.0f, 0.25f}, {1.0f, 1.0f, 0.25f}, {-1.0f, -1.0f, 0.25f}, {1.0f, -1.0f, 0.25f}},
	     true,
	     1.0f},
	    {"unit sprite square",
	     {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
	     false,
	     -1.0f},
	};
	// Indexed by corner, in the same order as Corners: corner 1 is (1, 0) and corner 2 is (0, 1).
	const float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		NMesh mesh(EEnforcement_None);
		if (c.Screen)
			NPrimGen::CreateScreenQuad(mesh, c.Corners[0][2]);
		else
			NPrimGen::CreateTexturedQuad(mesh, c.Corners);
		ASSERT_NE(mesh.VertBuf, nullptr);
		ASSERT_NE(mesh.IndBuf, nullptr);
		ASSERT_EQ(mesh.VertBuf->StreamCount, 2) << "positions and texture coordinates only";
		EXPECT_EQ(mesh.VertBuf->Usages[0], SU_POSITION);
		EXPECT_EQ(mesh.VertBuf->Usages[1], SU_TEXCOORD0);
		ASSERT_EQ(mesh.IndBuf->Count, 6);

		// The copies take the streams as tightly packed: 4 * 12 bytes of positions, 4 * 8 of
		// texture coordinates and 6 indices of 16 bits.
		float positions[4][3];
		float texCoords[4][2];
		unsigned short indices[6];
		const void* p = mesh.VertBuf->lockStream(0, false, false);
		ASSERT_NE(p, nullptr);
		std::memcpy(positions, p, sizeof(positions));
		mesh.VertBuf->unlockStream(0);
		const void* t = mesh.VertBuf->lockStream(1, false, false);
		ASSERT_NE(t, nullptr);
		std::memcpy(texCoords, t, sizeof(texCoords));
		mesh.VertBuf->unlockStream(1);
		const void* i = mesh.IndBuf->lock();
		ASSERT_NE(i, nullptr);
		std::memcpy(indices, i, sizeof(indices));
		mesh.IndBuf->unlock();
		// From here on only the copies are read, so the buffers can go before the comparisons and
		// a failed one leaves nothing behind.
		mesh.DeleteBuffers();

		for (int v = 0; v < 4; ++v)
		{
			for (int k = 0; k < 3; ++k)
				EXPECT_EQ(positions[v][k], c.Corners[v][k]) << "corner " << v;
			EXPECT_EQ(texCoords[v][0], uvs[v][0]) << "corner " << v;
			EXPECT_EQ(texCoords[v][1], uvs[v][1]) << "corner " << v;
		}
		for (int tri = 0; tri < 2; ++tri)
		{
			const unsigned short* k = indices + 3 * tri;
			const NVec3 a(positions[k[0]][0], positions[k[0]][1], positions[k[0]][2]);
			const NVec3 b(positions[k[1]][0], positions[k[1]][1], positions[k[1]][2]);
			const NVec3 d(positions[k[2]][0], positions[k[2]][1], positions[k[2]][2]);
			// Multiplying by Facing turns the clockwise case positive as well, so one comparison
			// serves both. A triangle without area gives 0 and fails.
			EXPECT_GT(Cross(Sub(b, a), Sub(d, a)).z * c.Facing, 0.0f) << "triangle " << tri << " winding";
			// Each triangle must use corners 1 and 2 once each, and its third index must be
			// another corner. A split along the other diagonal would give a count of 1.
			int diagonal = 0;
			for (int n = 0; n < 3; ++n)
				diagonal += k[n] == 1 || k[n] == 2 ? 1 : 0;
			EXPECT_EQ(diagonal, 2) << "triangle " << tri << " holds the corners (1, 0) and (0, 1)";
		}
	}
}
