#pragma once

class NVec2;
class NVec3;

// Per-vertex tangent frames for a triangle list. For each vertex, the first triangle in index order
// that uses it gives a tangent and binormal, both orthonormalised against the vertex normal; the
// normal is written back normalised. Vertices used by no triangle keep their normal, tangent and
// binormal. A triangle whose texture coordinates are degenerate gives a tangent and binormal of 0
// (never NaN). Indices at or above vertexCount are skipped. All arrays hold vertexCount elements.
void FillTangentStreams(int vertexCount, int indexCount, unsigned short* indices, NVec3* positions, NVec3* normals,
                        NVec2* texCoords, NVec3* tangents, NVec3* binormals);
