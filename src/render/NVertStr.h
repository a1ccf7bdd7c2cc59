#pragma once

#include <cstdint>

// What a vertex stream holds. The same numbers appear in M3D files, in vertex buffers and in the
// attribute maps of technique passes. 15 names nothing.
enum StreamUsage : int32_t
{
	SU_POSITION = 0,
	SU_NORMAL = 1,
	SU_TANGENT = 2,
	SU_BINORMAL = 3,
	SU_COLOR = 4,
	SU_TEXCOORD0 = 5,
	SU_TEXCOORD1 = 6,
	SU_TEXCOORD2 = 7,
	SU_TEXCOORD3 = 8,
	SU_TEXCOORD4 = 9,
	SU_TEXCOORD5 = 10,
	SU_TEXCOORD6 = 11,
	SU_TEXCOORD7 = 12,
	SU_BLENDINDICES = 13,
	SU_BLENDWEIGHT = 14,
	SU_NONE = 16,
};

// The description of one vertex stream handed to a vertex buffer or a vertex declaration.
// A freshly allocated array of descriptions holds null data, element size 0 and usage SU_NONE.
struct NVertStr
{
	// The caller's vertex data, element after element; the vertex buffer copies it at creation.
	void* Data = nullptr;
	// Bytes per vertex in this stream.
	uint32_t ElementSize = 0;
	StreamUsage Usage = SU_NONE;
	// Whether the stream's GL buffer is created for dynamic use.
	bool bDynamic = false;
};

// Bytes per component of a usage: 4 for float streams, 1 for COLOR and BLENDINDICES, 0 above 14.
int GetStreamElementSize(StreamUsage usage);
// GL component type: GL_UNSIGNED_BYTE (0x1401) for COLOR and BLENDINDICES, GL_FLOAT (0x1406) for
// every other value, including values outside the table.
unsigned GetStreamElementType(StreamUsage usage);
// Components per vertex: 3, 2 for texture coordinates, 4 for COLOR and the blend streams; -1 above 14.
int GetStreamElementCount(StreamUsage usage);
// True only for COLOR: its bytes reach the shader as 0..1.
bool GetStreamElementNormalization(StreamUsage usage);
