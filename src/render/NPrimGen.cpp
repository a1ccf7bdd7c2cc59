/*
 * Computes vertex and index arrays for simple shapes on the CPU and turns them into static mesh
 * buffers. Most Create functions pass the result of their Build function to Upload; the textured
 * and screen quads fill their buffers directly. A Build function refuses bad counts by returning
 * before it adds a vertex, and Upload ignores such an empty geometry. Round shapes repeat their
 * first column of vertices at the end, because the same point needs u = 0 on one side of the seam
 * and u = 1 on the other. Tangents, where a shape has them, are computed last from the finished
 * arrays.
 */
#include "render/NPrimGen.h"

#include <cmath>
#include <cstring>

#include "core/NLog.h"
#include "render/NIndBuf.h"
#include "render/NMesh.h"
#include "render/NTangentStreams.h"
#include "render/NVertBuf.h"

namespace
{

// Single precision means sin(Pi) and sin(TwoPi) come out tiny but not zero, so poles and seam
// copies match their partners only to rounding; compare such positions with a tolerance.
constexpr float Pi = 3.14159274f;
constexpr float TwoPi = 6.28318548f;

// Refuses counts that would divide by zero or need indices beyond 16 bits.
bool Accept(const char* shape, bool countsValid, int64_t vertices)
{
	// The count arrives as 64 bits and is checked before any index is narrowed to uint16_t. A 255
	// by 255 sphere needs 256 * 256 = 65536 vertices and is refused; 255 by 254 needs 65280 and
	// passes.
	if (countsValid && vertices >= 1 && vertices <= NPrimGen::MaxVertices)
		return true;
	NLogDevErrorf("%s generator refused its parameters (a count is not positive or the mesh would need "
	              "more than 65535 vertices).",
	              shape);
	return false;
}

// Scales v to unit length; a zero vector stays zero.
NVec3 Normalised(NVec3 v)
{
	const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
	const float inverse = 1.0f / length;
	// A zero length makes the inverse infinite, which fails the comparison with the largest float,
	// so the scale becomes 0 instead of spreading infinities or NaNs.
	const float scale = inverse <= 3.40282347e38f ? inverse : 0.0f;
	return NVec3(v.x * scale, v.y * scale, v.z * scale);
}

// Call this only once positions, normals, texture coordinates and indices are complete, since all
// four are inputs.
void AddTangents(NPrimGenGeometry& g)
{
	g.Tangents.assign(g.Positions.size(), NVec3());
	// The fill writes both streams, but geometry keeps only tangents, so the binormals go into a
	// scratch array that is dropped here.
	std::vector<NVec3> binormals(g.Positions.size());
	FillTangentStreams((int)g.Positions.size(), (int)g.Indices.size(), g.Indices.data(), g.Positions.data(),
	                   g.Normals.data(), g.TexCoords.data(), g.Tangents.data(), binormals.data());
}

// Two triangles per cell of a (rows + 1) x (columns + 1) vertex lattice, row-major.
void LatticeIndices(NPrimGenGeometry& g, int rows, int columns)
{
	// One more vertex than cells per row. With 2 columns the stride is 3, and cell (0, 0) gives
	// the triangles 0, 3, 4 and 0, 4, 1.
	const int stride = columns + 1;
	for (int i = 0; i < rows; ++i)
		for (int j = 0; j < columns; ++j)
		{
			const uint16_t a = (uint16_t)(i * stride + j), b = (uint16_t)((i + 1) * stride + j);
			const uint16_t c = (uint16_t)((i + 1) * stride + j + 1), d = (uint16_t)(i * stride + j + 1);
			const uint16_t tri[6] = {a, b, c, a, c, d};
			g.Indices.insert(g.Indices.end(), tri, tri + 6);
		}
}

} // namespace

namespace NPrimGen
{

// The first count divides y and the second divides x: j steps x from 1 down to -1 while k steps y
// the same way. The index loop relies on this order, in which a + 1 vertices share each x.
NPrimGenGeometry BuildQuad(int a, int b)
{
	NPrimGenGeometry g;
	if (!Accept("Quad", a > 0 && b > 0, (int64_t)(a + 1LL) * (b + 1LL)))
		return g;
	for (int j = 0; j <= b; ++j)
		for (int k = 0; k <= a; ++k)
		{
			g.Positions.push_back(NVec3(1.0f - 2.0f * j / b, 1.0f - 2.0f * k / a, 0.0f));
			g.TexCoords.push_back(NVec2((float)k / a, (float)j / b));
		}
	for (int j = 0; j < b; ++j)
		for (int k = 0; k < a; ++k)
		{
			const uint16_t v00 = (uint16_t)(j * (a + 1) + k), v10 = (uint16_t)((j + 1) * (a + 1) + k);
			const uint16_t v01 = (uint16_t)(v00 + 1), v11 = (uint16_t)(v10 + 1);
			// For a 1 x 1 quad this gives 0, 2, 1 and 1, 2, 3, counter-clockwise seen from +z.
			// Swapping two indices would turn the quad to face -z.
			const uint16_t tri[6] = {v00, v10, v01, v01, v10, v11};
			g.Indices.insert(g.Indices.end(), tri, tri + 6);
		}
	return g;
}

NPrimGenGeometry BuildFullscreenQuad(bool flip)
{
	// Zero sizes select full coverage in both directions.
	return BuildFullscreenQuad(0, 0, 0, 0, flip);
}

NPrimGenGeometry BuildFullscreenQuad(int width, int height, int screenWidth, int screenHeight, bool flip)
{
	NPrimGenGeometry g;
	const float f = flip ? 1.0f : 0.0f;
	// The share of the screen in each direction; a size that is not a part of its screen is all of it,
	// so the whole quad keeps its exact corners at -1 and 1.
	const float across = width > 0 && width < screenWidth ? static_cast<float>(width) / screenWidth : 1.0f;
	const float down = height > 0 && height < screenHeight ? static_cast<float>(height) / screenHeight : 1.0f;
	// The left and top edges stay at -1 and 1; only the right and bottom edges move. A width of
	// 320 on a 1280 screen gives across = 0.25 and right = -0.5.
	const float right = -1.0f + 2.0f * across;
	const float bottom = 1.0f - 2.0f * down;
	g.Positions = {NVec3(-1, bottom, 0), NVec3(right, bottom, 0), NVec3(right, 1, 0), NVec3(-1, 1, 0)};
	// Without flip v is 0 at the bottom edge and 1 at the top; with flip it is 1 at the bottom and
	// 0 at the top.
	g.TexCoords = {NVec2(0, f), NVec2(1, f), NVec2(1, 1 - f), NVec2(0, 1 - f)};
	g.Indices = {0, 1, 2, 0, 2, 3};
	return g;
}

NPrimGenGeometry BuildGrid(int a, int b)
{
	NPrimGenGeometry g;
	// Each of the a + 1 and b + 1 lines has two vertices of its own, so a 1 x 1 grid has 8.
	if (!Accept("Grid", a > 0 && b > 0, 2LL * (a + b + 2LL)))
		return g;
	for (int i = 0; i <= a; ++i)
	{
		const float y = 1.0f - 2.0f * i / a;
		g.Positions.push_back(NVec3(1.0f, y, 0.0f));
		g.Positions.push_back(NVec3(-1.0f, y, 0.0f));
	}
	for (int i = 0; i <= b; ++i)
	{
		const float x = 1.0f - 2.0f * i / b;
		g.Positions.push_back(NVec3(x, -1.0f, 0.0f));
		g.Positions.push_back(NVec3(x, 1.0f, 0.0f));
	}
	for (size_t i = 0; i < g.Positions.size(); ++i)
	{
		const NVec3& p = g.Positions[i];
		g.TexCoords.push_back(NVec2((p.x + 1.0f) * 0.5f, (p.y + 1.0f) * 0.5f));
		// Consecutive pairs are line segments, so the indices simply count up and must be drawn as
		// a line list, not as triangles.
		g.Indices.push_back((uint16_t)i);
	}
	return g;
}

NPrimGenGeometry BuildCube()
{
	// Row f of this table is the normal for row f of corners; reorder both together.
	static const float faces[6][3] = {{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}};
	static const float corners[6][4][3] = {
	    {{-1, 1, -1}, {1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}},
	    {{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},     {{-1, -1, 1}, {-1, -1, -1}, {1, -1, 1}, {1, -1, -1}},
	    {{1, 1, 1}, {1, 1, -1}, {-1, 1, 1}, {-1, 1, -1}},     {{1, -1, 1}, {1, -1, -1}, {1, 1, 1}, {1, 1, -1}},
	};
	static const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
	NPrimGenGeometry g;
	for (int f = 0; f < 6; ++f)
	{
		for (int c = 0; c < 4; ++c)
		{
			// Faces do not share corners, because each corner needs a different normal on each of
			// its three faces. That makes 24 vertices for 8 cube corners.
			g.Positions.push_back(NVec3(corners[f][c][0], corners[f][c][1], corners[f][c][2]));
			g.Normals.push_back(NVec3(faces[f][0], faces[f][1], faces[f][2]));
			g.TexCoords.push_back(NVec2(uvs[c][0], uvs[c][1]));
		}
		const uint16_t b = (uint16_t)(4 * f);
		// The corner order of each face makes both triangles counter-clockwise seen from outside,
		// in agreement with the face normal.
		const uint16_t tri[6] = {
		    b, (uint16_t)(b + 1), (uint16_t)(b + 2), (uint16_t)(b + 2), (uint16_t)(b + 1), (uint16_t)(b + 3)};
		g.Indices.insert(g.Indices.end(), tri, tri + 6);
	}
	AddTangents(g);
	return g;
}

NPrimGenGeometry BuildSphere(int a, int b, float r)
{
	NPrimGenGeometry g;
	if (!Accept("Sphere", a > 0 && b > 0, (int64_t)(a + 1LL) * (b + 1LL)))
		return g;
	for (int i = 0; i <= b; ++i)
		for (int j = 0; j <= a; ++j)
		{
			// Rows run from the +z pole (i = 0) to the -z pole (i = b), columns around the z axis.
			// With a = 4 and b = 2, i = 1 and j = 1 give both angles as a quarter turn, which is
			// the point (0, r, 0).
			const float theta = Pi * i / b, phi = TwoPi * j / a;
			const NVec3 n(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
			// The normal is the unit direction before scaling, so it does not depend on the
			// radius.
			g.Normals.push_back(n);
			g.Positions.push_back(NVec3(r * n.x, r * n.y, r * n.z));
			g.TexCoords.push_back(NVec2((float)j / a, (float)i / b));
		}
	LatticeIndices(g, b, a);
	AddTangents(g);
	return g;
}

// Projects a subdivided icosahedron onto the unit sphere. Each of the 20 faces has its own
// vertices, even along shared edges, so that texture coordinates can differ from face to face
// across the seam.
NPrimGenGeometry BuildGeoSphere(int subdivision)
{
	NPrimGenGeometry g;
	const int64_t n = subdivision + 1LL;
	// Each face edge is cut into n parts, giving a triangle of 1 + 2 + ... + (n + 1) vertices.
	// Subdivision 0 makes 3 per face and 60 in all; 78 is the largest accepted, with 64800.
	const int64_t perFace = (n + 1) * (n + 2) / 2;
	if (!Accept("GeoSphere", subdivision >= 0, 20 * perFace))
		return g;
	// The cosine and sine of the latitude of the two vertex rings, so ring points already lie on
	// the unit sphere.
	const float c = 0.8944272f, s = 0.4472136f;
	NVec3 base[22];
	// The u of each base point. Entries 0 to 4 and 5 to 9 are copies of the two poles, one per cap
	// face, each with the u midway between its face's ring corners: face 0 has 0.1 between 0.0 and
	// 0.2.
	float baseU[22] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.0f,
	                   0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.1f};
	for (int k = 0; k < 5; ++k)
	{
		base[k] = NVec3(0, 0, 1);
		base[5 + k] = NVec3(0, 0, -1);
	}
	// A fifth of a turn and half of that: the lower ring is rotated by half a step against the
	// upper one.
	const float step = 1.2566371f, half = 0.62831855f;
	// Six points for five corners: 15 repeats 10 and 21 repeats 16, with u larger by 1, to close
	// the seam.
	for (int k = 0; k < 6; ++k)
	{
		const float a1 = step * k, a2 = half + step * k;
		base[10 + k] = NVec3(c * std::cos(a1), c * std::sin(a1), s);
		base[16 + k] = NVec3(c * std::cos(a2), c * std::sin(a2), -s);
	}
	for (NVec3& p : base)
		p = Normalised(p);
	// Faces 0 to 4 surround the +z pole, 5 to 9 the -z pole, and 10 to 19 form the band between
	// the rings. The u choices below test these numbers, so the order matters.
	static const int faces[20][3] = {{0, 10, 11},  {1, 11, 12},  {2, 12, 13},  {3, 13, 14},  {4, 14, 15},
	                                 {5, 17, 16},  {6, 18, 17},  {7, 19, 18},  {8, 20, 19},  {9, 21, 20},
	                                 {10, 16, 11}, {11, 16, 17}, {11, 17, 12}, {12, 17, 18}, {12, 18, 13},
	                                 {13, 18, 19}, {13, 19, 14}, {14, 19, 20}, {14, 20, 15}, {15, 20, 21}};
	const int nn = (int)n;
	// Offset of row l within a face. Rows shrink by one vertex each: with nn = 2 they start at 0,
	// 3 and 5, and hold 6 vertices together.
	auto rowStart = [nn](int l)
	{
		int o = 0;
		for (int r = 0; r < l; ++r)
			o += nn + 1 - r;
		return o;
	};
	for (int f = 0; f < 20; ++f)
	{
		const NVec3 A = base[faces[f][0]], B = base[faces[f][1]], C = base[faces[f][2]];
		const int first = (int)(f * perFace);
		for (int l = 0; l <= nn; ++l)
			for (int m = 0; m <= nn - l; ++m)
			{
				// l moves from A towards B and m from A towards C, so l = nn is corner B and m =
				// nn is corner C.
				const float fl = (float)l / nn, fm = (float)m / nn;
				const NVec3 p = Normalised(NVec3(A.x + fl * (B.x - A.x) + fm * (C.x - A.x),
				                                 A.y + fl * (B.y - A.y) + fm * (C.y - A.y),
				                                 A.z + fl * (B.z - A.z) + fm * (C.z - A.z)));
				float u;
				// In a cap face A is the pole, where the longitude is undefined, and the edges AB
				// and AC are meridians of constant u. Those points take u from the table; the rest
				// use the longitude, mapped to 0 to 1 from the +x axis.
				if (f >= 10 || (l > 0 && m > 0))
					u = std::atan2(-p.y, -p.x) / TwoPi + 0.5f;
				else if (m == 0 && l > 0)
					u = baseU[faces[f][1]];
				else if (l == 0 && m > 0)
					u = baseU[faces[f][2]];
				else
					u = baseU[faces[f][0]];
				// These faces touch the seam from its high side. A point that wraps round to u =
				// 0.05 becomes 1.05, so its triangle does not run backwards across the whole
				// texture.
				if ((f == 4 || f == 9 || f == 18 || f == 19) && u < 0.5f)
					u += 1.0f;
				// The faces on the low side get the opposite correction: a u that rounding puts
				// just under 1 becomes a value just under 0.
				if ((f == 0 || f == 5 || f == 10 || f == 11) && u > 0.5f)
					u -= 1.0f;
				// Here v is 1 at the +z pole and 0 at the -z pole, the reverse of BuildSphere.
				const float v = std::asin(p.z) / Pi + 0.5f;
				g.Positions.push_back(p);
				g.Normals.push_back(p);
				g.TexCoords.push_back(NVec2(u, v));
			}
		auto V = [&](int l, int m) { return (uint16_t)(first + rowStart(l) + m); };
		for (int l = 0; l <= nn; ++l)
			for (int m = 0; m <= nn - l; ++m)
			{
				// Triangles pointing the same way as the face; the second test fills the gaps with
				// inverted ones. With nn = 2 that is 3 + 1 = 4 triangles, nn * nn in general.
				if (l + m <= nn - 1)
				{
					const uint16_t tri[3] = {V(l, m), V(l + 1, m), V(l, m + 1)};
					g.Indices.insert(g.Indices.end(), tri, tri + 3);
				}
				if (l >= 1 && m >= 1)
				{
					const uint16_t tri[3] = {V(l, m), V(l - 1, m), V(l, m - 1)};
					g.Indices.insert(g.Indices.end(), tri, tri + 3);
				}
			}
	}
	AddTangents(g);
	return g;
}

NPrimGenGeometry BuildCylinder(int a, float t)
{
	NPrimGenGeometry g;
	if (!Accept("Cylinder", a > 0, 2LL * (a + 1LL)))
		return g;
	for (int s = 0; s <= a; ++s)
	{
		const float d = (float)s / a, phi = TwoPi * d;
		const float cx = std::cos(phi), sy = std::sin(phi);
		// The taper narrows only the top ring; t = 1 shrinks it to the single point (0, 0, 1).
		g.Positions.push_back(NVec3((1.0f - t) * cx, (1.0f - t) * sy, 1.0f));
		g.TexCoords.push_back(NVec2(d, 0.0f));
		g.Positions.push_back(NVec3(cx, sy, -1.0f));
		g.TexCoords.push_back(NVec2(d, 1.0f));
		g.Normals.push_back(NVec3(cx, sy, 0.0f));
		g.Normals.push_back(NVec3(cx, sy, 0.0f));
	}
	for (int k = 0; k < a; ++k)
	{
		// Vertices alternate top and bottom, so segment k starts at 2 * k and its neighbour's pair
		// follows directly.
		const uint16_t b = (uint16_t)(2 * k);
		const uint16_t tri[6] = {
		    b, (uint16_t)(b + 1), (uint16_t)(b + 2), (uint16_t)(b + 2), (uint16_t)(b + 1), (uint16_t)(b + 3)};
		g.Indices.insert(g.Indices.end(), tri, tri + 6);
	}
	return g;
}

NPrimGenGeometry BuildHollowCylinder(int a)
{
	NPrimGenGeometry g;
	if (!Accept("HollowCylinder", a > 0, 2LL * (a + 1LL)))
		return g;
	for (int ring = 0; ring < 2; ++ring)
		for (int j = 0; j <= a; ++j)
		{
			const float phi = TwoPi * j / a;
			g.Positions.push_back(NVec3(std::cos(phi), std::sin(phi), ring == 0 ? 1.0f : -1.0f));
			g.Normals.push_back(NVec3(std::cos(phi), std::sin(phi), 0.0f));
			g.TexCoords.push_back(NVec2((float)j / a, ring == 0 ? 0.0f : 1.0f));
		}
	for (int j = 0; j < a; ++j)
	{
		// Here the whole top ring comes first and the bottom ring starts at a + 1. With a = 4 the
		// first segment is 0, 5, 6 and 0, 6, 1.
		const uint16_t tri[6] = {(uint16_t)j, (uint16_t)(a + 1 + j), (uint16_t)(a + 2 + j),
		                         (uint16_t)j, (uint16_t)(a + 2 + j), (uint16_t)(j + 1)};
		g.Indices.insert(g.Indices.end(), tri, tri + 6);
	}
	return g;
}

NPrimGenGeometry BuildCappedCylinder(int a, int b, float length)
{
	NPrimGenGeometry g;
	if (!Accept("CappedCylinder", a > 0 && b >= 0, (int64_t)(a + 1LL) * (2LL * b + 2)))
		return g;
	// The odd number of rows leaves no ring on the equator, so the middle row of cells becomes the
	// straight wall when the halves move apart.
	const int rows = 2 * b + 1;
	for (int i = 0; i <= rows; ++i)
		for (int j = 0; j <= a; ++j)
		{
			const float theta = Pi * i / rows, phi = TwoPi * j / a;
			const float x = std::sin(theta) * std::cos(phi), y = std::sin(theta) * std::sin(phi);
			const float z = std::cos(theta);
			// With b = 1 and length = 2, rings 1 and 2 have z = 0.5 and -0.5 on the sphere and end
			// up at 1.5 and -1.5.
			g.Positions.push_back(NVec3(x, y, i <= b ? z + length / 2 : z - length / 2));
			// The two rings bordering the wall take horizontal normals so that the wall is lit as
			// upright.
			g.Normals.push_back((i == b || i == b + 1) ? NVec3(x, y, 0.0f) : NVec3(x, y, z));
			g.TexCoords.push_back(NVec2((float)j / a, 1.0f - (float)i / rows));
		}
	LatticeIndices(g, rows, a);
	return g;
}

NPrimGenGeometry BuildTorus(int a, int b, float c, float d)
{
	NPrimGenGeometry g;
	if (!Accept("Torus", a > 0 && b > 0, (int64_t)(a + 1LL) * (b + 1LL)))
		return g;
	// The tube's radius: c and d are the distances from the axis to the inner and outer edge of
	// the ring.
	const float rho = (d - c) / 2.0f;
	for (int i = 0; i <= b; ++i)
		for (int j = 0; j <= a; ++j)
		{
			const float theta = TwoPi * i / b, phi = TwoPi * j / a;
			// Starts at the inner edge. With c = 1 and d = 3, rho is 1 and D goes from 1 at theta
			// = 0 to 3 at half a turn.
			const float D = c + rho * (1.0f - std::cos(theta));
			g.Positions.push_back(NVec3(D * std::sin(phi), -D * std::cos(phi), rho * std::sin(theta)));
			// Points away from the tube's centre, hence towards the axis on the inner side.
			g.Normals.push_back(
			    NVec3(-std::cos(theta) * std::sin(phi), std::cos(theta) * std::cos(phi), std::sin(theta)));
			g.TexCoords.push_back(NVec2((float)j / a, (float)i / b));
		}
	LatticeIndices(g, b, a);
	AddTangents(g);
	return g;
}

void Upload(NMesh& mesh, const NPrimGenGeometry& g)
{
	if (g.IsEmpty())
		return;
	NVertStr streams[4];
	int count = 0;
	// Stores a pointer into g without copying, so g must stay alive until the vertex buffer is
	// built. The sizes below are bytes per vertex: 12 for three floats, 8 for two.
	auto add = [&](const void* data, uint32_t size, StreamUsage usage)
	{
		streams[count].Data = const_cast<void*>(data);
		streams[count].ElementSize = size;
		streams[count].Usage = usage;
		streams[count].bDynamic = false;
		++count;
	};
	add(g.Positions.data(), 12, SU_POSITION);
	// An empty stream is left out entirely, so the vertex layout differs between shapes.
	if (!g.Normals.empty())
		add(g.Normals.data(), 12, SU_NORMAL);
	if (!g.Tangents.empty())
		add(g.Tangents.data(), 12, SU_TANGENT);
	add(g.TexCoords.data(), 8, SU_TEXCOORD0);
	std::vector<unsigned short> indices(g.Indices.begin(), g.Indices.end());
	mesh.VertBuf = new NVertBuf(streams, count, (int)g.Positions.size(), false);
	mesh.IndBuf = new NIndBuf(indices.data(), (int)indices.size(), false);
}

void CreateQuad(NMesh& mesh, int columns, int rows)
{
	Upload(mesh, BuildQuad(columns, rows));
}

void CreateFullscreenQuad(NMesh& mesh, int width, int height, bool flip, int screenWidth, int screenHeight)
{
	// Note the argument order: flip comes before the screen size here but last in
	// BuildFullscreenQuad.
	Upload(mesh, BuildFullscreenQuad(width, height, screenWidth, screenHeight, flip));
}

void CreateTexturedQuad(NMesh& mesh, const float (&corners)[4][3])
{
	// The buffers copy the data, so it is handed over from scratch arrays.
	float positions[4][3];
	std::memcpy(positions, corners, sizeof(positions));
	float texCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
	NVertStr streams[2];
	streams[0].Data = positions;
	streams[0].ElementSize = 12;
	streams[0].Usage = SU_POSITION;
	streams[1].Data = texCoords;
	streams[1].ElementSize = 8;
	streams[1].Usage = SU_TEXCOORD0;
	mesh.VertBuf = new NVertBuf(streams, 2, 4, false);
	// Both triangles share the edge between corners 1 and 2 and, for the corners of
	// CreateScreenQuad, face +z.
	unsigned short indices[6] = {0, 2, 1, 1, 2, 3};
	mesh.IndBuf = new NIndBuf(indices, 6, false);
}

void CreateScreenQuad(NMesh& mesh, float z)
{
	const float corners[4][3] = {{-1.0f, 1.0f, z}, {1.0f, 1.0f, z}, {-1.0f, -1.0f, z}, {1.0f, -1.0f, z}};
	CreateTexturedQuad(mesh, corners);
}

void CreateGrid(NMesh& mesh, int horizontal, int vertical)
{
	Upload(mesh, BuildGrid(horizontal, vertical));
}

void CreateCube(NMesh& mesh)
{
	Upload(mesh, BuildCube());
}

void CreateSphere(NMesh& mesh, int segments, int rings, float radius)
{
	Upload(mesh, BuildSphere(segments, rings, radius));
}

void CreateGeoSphere(NMesh& mesh, int subdivision)
{
	Upload(mesh, BuildGeoSphere(subdivision));
}

void CreateCylinder(NMesh& mesh, int segments, float taper)
{
	Upload(mesh, BuildCylinder(segments, taper));
}

void CreateHollowCylinder(NMesh& mesh, int segments)
{
	Upload(mesh, BuildHollowCylinder(segments));
}

void CreateCappedCylinder(NMesh& mesh, int segments, int capRings, float length)
{
	Upload(mesh, BuildCappedCylinder(segments, capRings, length));
}

void CreateTorus(NMesh& mesh, int segments, int rings, float innerRadius, float outerRadius)
{
	Upload(mesh, BuildTorus(segments, rings, innerRadius, outerRadius));
}

} // namespace NPrimGen
