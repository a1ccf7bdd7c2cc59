/*
 * Derives a tangent frame per vertex from one triangle, with no averaging over neighbours. Each
 * vertex's two edges are solved against their texture coordinate differences, and the results are
 * then made perpendicular to the unit normal. Positions and texture coordinates are only read,
 * while normals are rewritten in place.
 */
#include "render/NTangentStreams.h"

#include <cfloat>
#include <cmath>

#include "core/NVector.h"

namespace
{

struct V3
{
	float x, y, z;
};

V3 Sub(V3 a, V3 b)
{
	return {a.x - b.x, a.y - b.y, a.z - b.z};
}

V3 Scale(V3 a, float s)
{
	return {a.x * s, a.y * s, a.z * s};
}

float Dot(V3 a, V3 b)
{
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Multiplies by 1/length when that is a finite float, else by 0, so a zero or invalid vector
// becomes the zero vector.
V3 Normalise(V3 a)
{
	const float length = std::sqrt(Dot(a, a));
	const float s = 1.0f / length;
	// The negated test also catches NaN, which fails every comparison; a zero length gives
	// infinity, which is above FLT_MAX.
	if (!(s <= FLT_MAX))
		return {0.0f, 0.0f, 0.0f};
	return Scale(a, s);
}

V3 Load(const NVec3& v)
{
	return {v.x, v.y, v.z};
}

void Store(NVec3& out, V3 v)
{
	out.x = v.x;
	out.y = v.y;
	out.z = v.z;
}

} // namespace

void FillTangentStreams(int vertexCount, int indexCount, unsigned short* indices, NVec3* positions, NVec3* normals,
                        NVec2* texCoords, NVec3* tangents, NVec3* binormals)
{
	if (indices == nullptr || positions == nullptr || normals == nullptr || texCoords == nullptr ||
	    tangents == nullptr || binormals == nullptr)
		return;
	// Drops a trailing partial triangle: 8 indices leave 6 usable.
	const int usable = indexCount - indexCount % 3;
	for (int v = 0; v < vertexCount; ++v)
	{
		// A linear search per vertex, so the cost can grow with vertexCount times indexCount.
		int k = 0;
		while (k < usable && indices[k] != v)
			++k;
		if (k >= usable)
			continue;
		const int t = k / 3;
		const int c = k % 3;
		// The other two corners in winding order: for c = 2 they are corners 0 and 1.
		const int v1 = indices[3 * t + (c + 1) % 3];
		const int v2 = indices[3 * t + (c + 2) % 3];
		if (v1 >= vertexCount || v2 >= vertexCount)
			continue;

		const V3 e1 = Sub(Load(positions[v1]), Load(positions[v]));
		const V3 e2 = Sub(Load(positions[v2]), Load(positions[v]));
		const float du1 = texCoords[v1].x - texCoords[v].x;
		const float dv1 = texCoords[v1].y - texCoords[v].y;
		const float du2 = texCoords[v2].x - texCoords[v].x;
		const float dv2 = texCoords[v2].y - texCoords[v].y;

		// A degenerate texture mapping has no tangent direction: r stays 0 rather than infinite, which
		// would fill the frame with NaN.
		const float determinant = du1 * dv2 - du2 * dv1;
		float r = determinant != 0.0f ? 1.0f / determinant : 0.0f;
		if (!std::isfinite(r))
			r = 0.0f;
		// With du1 = 1, dv1 = 0, du2 = 0 and dv2 = 1, r is 1 and the two directions are simply e1
		// and e2, normalised.
		const V3 tangent = Normalise(Scale(Sub(Scale(e1, dv2), Scale(e2, dv1)), r));
		const V3 bitangent = Normalise(Scale(Sub(Scale(e2, du1), Scale(e1, du2)), r));
		const V3 normal = Normalise(Load(normals[v]));

		const V3 t1 = Sub(tangent, Scale(normal, Dot(normal, tangent)));
		// Built from the bitangent rather than a cross product, so mirrored texture coordinates
		// keep their handedness.
		const V3 b1 = Sub(Sub(bitangent, Scale(normal, Dot(normal, bitangent))), Scale(t1, Dot(t1, bitangent)));
		Store(tangents[v], Normalise(t1));
		Store(binormals[v], Normalise(b1));
		Store(normals[v], normal);
	}
}
