#pragma once

#include <cstdint>
#include <vector>

#include "core/NVector.h"

class NMesh;

// Generated geometry before it becomes GPU buffers. Streams that a shape does not have are empty.
struct NPrimGenGeometry
{
	std::vector<NVec3> Positions;
	std::vector<NVec3> Normals;
	std::vector<NVec3> Tangents;
	std::vector<NVec2> TexCoords;
	std::vector<uint16_t> Indices;

	bool IsEmpty() const { return Positions.empty(); }
};

// Fills meshes with generated geometry: new static vertex and index buffers become the mesh's
// (buffers it had are not released; whoever owns the mesh deletes its buffers). A division
// count that must be positive and is not, or a shape of more than 65535 vertices, gives an empty
// geometry, leaves the mesh unchanged and logs a developer error.
namespace NPrimGen
{

// Largest vertex count 16-bit indices can address.
constexpr int MaxVertices = 65535;

// The geometry of each generator; the Create functions upload these.
NPrimGenGeometry BuildQuad(int columns, int rows);
NPrimGenGeometry BuildFullscreenQuad(bool flip);
NPrimGenGeometry BuildFullscreenQuad(int width, int height, int screenWidth, int screenHeight, bool flip);
NPrimGenGeometry BuildGrid(int horizontal, int vertical);
NPrimGenGeometry BuildCube();
NPrimGenGeometry BuildSphere(int segments, int rings, float radius);
NPrimGenGeometry BuildGeoSphere(int subdivision);
NPrimGenGeometry BuildCylinder(int segments, float taper);
NPrimGenGeometry BuildHollowCylinder(int segments);
NPrimGenGeometry BuildCappedCylinder(int segments, int capRings, float length);
NPrimGenGeometry BuildTorus(int segments, int rings, float innerRadius, float outerRadius);

// Uploads geometry into new buffers of the mesh; nothing for an empty geometry.
void Upload(NMesh& mesh, const NPrimGenGeometry& geometry);

// A quad over [-1, 1]^2 in the z = 0 plane, a x b cells, facing +z.
void CreateQuad(NMesh& mesh, int columns, int rows);
// The quad over the top-left width x height pixels of a screen of screenWidth x screenHeight pixels,
// v from 0 to 1 over the quad (flip swaps v between its bottom and top edges). A size that is not
// positive or not smaller than its screen's (and so every size without a screen, as the render path's
// post quads pass their own target's size) covers the screen whole in that direction.
void CreateFullscreenQuad(NMesh& mesh, int width, int height, bool flip, int screenWidth = 0, int screenHeight = 0);
// A quad of positions and texture coordinates only: the four corners in the order (u, v) = (0, 0),
// (1, 0), (0, 1), (1, 1), drawn as the triangles (0, 2, 1) and (1, 2, 3).
void CreateTexturedQuad(NMesh& mesh, const float (&corners)[4][3]);
// The screen quad of the backdrops and splashes: the textured quad of corners (-1, 1, z), (1, 1, z),
// (-1, -1, z), (1, -1, z), v 0 at the top edge.
void CreateScreenQuad(NMesh& mesh, float z);
// a + 1 horizontal and b + 1 vertical lines over [-1, 1]^2 as line pairs.
void CreateGrid(NMesh& mesh, int horizontal, int vertical);
void CreateCube(NMesh& mesh);
void CreateSphere(NMesh& mesh, int segments, int rings, float radius);
// A subdivided icosahedron; 0 gives the icosahedron itself.
void CreateGeoSphere(NMesh& mesh, int subdivision);
// An open cylinder from z = 1 (radius 1 - taper) to z = -1 (radius 1).
void CreateCylinder(NMesh& mesh, int segments, float taper);
void CreateHollowCylinder(NMesh& mesh, int segments);
// A unit sphere cut at its equator and pushed apart by length along z; capRings may be 0.
void CreateCappedCylinder(NMesh& mesh, int segments, int capRings, float length);
void CreateTorus(NMesh& mesh, int segments, int rings, float innerRadius, float outerRadius);

} // namespace NPrimGen
