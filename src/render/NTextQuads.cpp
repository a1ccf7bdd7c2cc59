/*
 * Builds the buffers for text drawn as quads and fills them in. The vertex buffer starts with
 * zeroed positions and texture coordinates, the index buffer is complete from the start, and a
 * writer then locks the streams, places quads by their first vertex and unlocks. Stream numbers 0
 * to 3 tie creation and writing together, so a change of order must be made in both.
 */
#include "render/NTextQuads.h"

#include <cstddef>
#include <vector>

#include "render/NIndBuf.h"
#include "render/NVertBuf.h"

NVertBuf* CreateTextVertexBuffer(int vertexCount)
{
	std::vector<float> positions((size_t)vertexCount * 3, 0.0f);
	std::vector<float> uv0((size_t)vertexCount * 2, 0.0f);
	std::vector<float> uv1((size_t)vertexCount * 2, 0.0f);
	std::vector<NColor8> colours((size_t)vertexCount);
	NVertStr streams[4];
	streams[0].Data = positions.data();
	streams[0].ElementSize = 12;
	streams[0].Usage = SU_POSITION;
	streams[1].Data = uv0.data();
	streams[1].ElementSize = 8;
	streams[1].Usage = SU_TEXCOORD0;
	streams[2].Data = uv1.data();
	streams[2].ElementSize = 8;
	streams[2].Usage = SU_TEXCOORD1;
	streams[3].Data = colours.data();
	streams[3].ElementSize = 4;
	streams[3].Usage = SU_COLOR;
	for (NVertStr& s : streams)
		s.bDynamic = true;
	return new NVertBuf(streams, 4, vertexCount, false);
}

NIndBuf* CreateTextIndexBuffer(int quadCount)
{
	std::vector<unsigned short> indices((size_t)quadCount * 6);
	for (int q = 0; q < quadCount; ++q)
	{
		// Quad 1 has b = 4 and gives 4, 6, 5, 5, 6, 7. Indices are 16 bits wide, so quadCount may
		// be at most 16384, whose last vertex is 65535.
		const unsigned short b = (unsigned short)(4 * q);
		unsigned short* i = &indices[(size_t)q * 6];
		i[0] = b;
		i[1] = (unsigned short)(b + 2);
		i[2] = (unsigned short)(b + 1);
		i[3] = (unsigned short)(b + 1);
		i[4] = (unsigned short)(b + 2);
		i[5] = (unsigned short)(b + 3);
	}
	return new NIndBuf(indices.data(), quadCount * 6, false);
}

NTextQuadWriter::NTextQuadWriter(NVertBuf* buffer) : Buffer(buffer) {}

NTextQuadWriter::~NTextQuadWriter()
{
	Unlock();
}

void NTextQuadWriter::Lock()
{
	// A repeated call does nothing, which lets Quad call this for each quad.
	if (bLocked || !Buffer)
		return;
	// Set whatever the locks return: Quad skips a null stream, and Unlock still goes through all
	// four.
	bLocked = true;
	Positions = static_cast<float*>(Buffer->lockStream(0, true, true));
	TexCoords0 = static_cast<float*>(Buffer->lockStream(1, true, true));
	TexCoords1 = static_cast<float*>(Buffer->lockStream(2, true, true));
	Colours = static_cast<NColor8*>(Buffer->lockStream(3, true, true));
}

void NTextQuadWriter::Unlock()
{
	if (!bLocked)
		return;
	bLocked = false;
	for (int i = 0; i < 4; ++i)
		Buffer->unlockStream(i);
	// The mapped memory is no longer ours after unlocking; a later Quad locks again and gets new
	// pointers.
	Positions = TexCoords0 = TexCoords1 = nullptr;
	Colours = nullptr;
}

void NTextQuadWriter::Quad(int first, float left, float top, float width, float height, float u0, float v0, float u1,
                           float v1, float inset, NColor8 topColor, NColor8 bottomColor)
{
	Lock();
	// A quad is dropped whole if one of its vertices falls outside: with 8 vertices, first = 4 is
	// the last one accepted.
	if (!Buffer || first < 0 || first + 4 > Buffer->VertexCount)
		return;
	const float right = left + width;
	const float bottom = top - height;
	// In corner number k, bit 0 picks the right edge and bit 1 the bottom edge; the tables below
	// follow the same order.
	const float xs[4] = {left, right, left, right};
	const float ys[4] = {top, top, bottom, bottom};
	const float us[4] = {u0, u1, u0, u1};
	const float vs[4] = {v0, v0, v1, v1};
	const float s1[4] = {inset, 1.0f - inset, inset, 1.0f - inset};
	const float t1[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	for (int k = 0; k < 4; ++k)
	{
		const int v = first + k;
		if (Positions)
		{
			Positions[v * 3 + 0] = xs[k];
			Positions[v * 3 + 1] = ys[k];
			Positions[v * 3 + 2] = 0.0f;
		}
		if (TexCoords0)
		{
			TexCoords0[v * 2 + 0] = us[k];
			TexCoords0[v * 2 + 1] = vs[k];
		}
		if (TexCoords1)
		{
			TexCoords1[v * 2 + 0] = s1[k];
			TexCoords1[v * 2 + 1] = t1[k];
		}
		// Corners 0 and 1 are the top ones, so differing colours give a vertical gradient.
		if (Colours)
			Colours[v] = k < 2 ? topColor : bottomColor;
	}
}
