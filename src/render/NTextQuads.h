#pragma once

#include "core/NColor.h"

class NIndBuf;
class NVertBuf;

// The vertex layout fonts and glyph sets draw with: four dynamic streams, POSITION (three
// floats), TEXCOORD0 (two floats), TEXCOORD1 (two floats) and COLOR (four bytes).
NVertBuf* CreateTextVertexBuffer(int vertexCount);
// A static index buffer of quads: for quad q with first vertex b = 4q the indices b, b+2, b+1,
// b+1, b+2, b+3.
NIndBuf* CreateTextIndexBuffer(int quadCount);

// Writes quads into the four streams of a text vertex buffer, locked write-only on first use
// and unlocked by Unlock or the destructor. A stream that fails to map is not written.
class NTextQuadWriter
{
public:
	explicit NTextQuadWriter(NVertBuf* buffer);
	~NTextQuadWriter();
	NTextQuadWriter(const NTextQuadWriter&) = delete;
	NTextQuadWriter& operator=(const NTextQuadWriter&) = delete;

	// Vertices first..first+3: top left, top right, bottom left, bottom right. (left, top) is in
	// vertex space (y up, so the bottom edge is top - height); texture coordinate 1 runs from
	// inset to 1 - inset across and 0 to 1 down. Vertices past the buffer are ignored.
	void Quad(int first, float left, float top, float width, float height, float u0, float v0, float u1, float v1,
	          float inset, NColor8 topColor, NColor8 bottomColor);
	// Locks the streams now (done by Quad otherwise).
	void Lock();
	void Unlock();

private:
	NVertBuf* Buffer = nullptr;
	bool bLocked = false;
	float* Positions = nullptr;
	float* TexCoords0 = nullptr;
	float* TexCoords1 = nullptr;
	NColor8* Colours = nullptr;
};
