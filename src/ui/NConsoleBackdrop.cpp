/*
 * Builds a four-corner quad with a colour per vertex and feeds its scale matrix to the shader. The
 * constructor uploads positions as stream 0 and colours as stream 1; the menu variant relies on
 * that order when it overwrites stream 1. SetHeight changes just the matrix, so resizing never
 * touches the buffers.
 */
#include "ui/NConsoleBackdrop.h"

#include <cstring>

#include "core/NColor.h"
#include "core/NVector.h"
#include "render/NIndBuf.h"
#include "render/NShaderParam.h"
#include "render/NVertBuf.h"

namespace
{

const float Positions[4][3] = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
const NColor8 ConsoleColors[4] = {NColor8(0, 0, 0, 255), NColor8(0, 0, 0, 192), NColor8(32, 32, 32, 255),
                                  NColor8(32, 32, 32, 192)};
const NColor8 MenuColors[4] = {NColor8(0, 0, 0, 128), NColor8(0, 0, 0, 128), NColor8(0, 0, 0, 192),
                               NColor8(0, 0, 0, 192)};

} // namespace

NConsoleBackdrop::NConsoleBackdrop(EEnforcement) : NMesh(EEnforcement_None), HeightMatrix(CreateScaleMatrix(1.0f))
{
	// The vertex buffer copies the data, so the constants are handed over as scratch copies.
	float positions[4][3];
	NColor8 colors[4];
	std::memcpy(positions, Positions, sizeof(positions));
	std::memcpy(colors, ConsoleColors, sizeof(colors));
	NVertStr streams[2];
	streams[0].Data = positions;
	streams[0].ElementSize = 12;
	streams[0].Usage = SU_POSITION;
	streams[1].Data = colors;
	streams[1].ElementSize = 4;
	streams[1].Usage = SU_COLOR;
	VertBuf = new NVertBuf(streams, 2, 4, false);
	// Two triangles, 0-2-1 and 1-2-3, share the diagonal between vertices 1 and 2.
	unsigned short indices[6] = {0, 2, 1, 1, 2, 3};
	IndBuf = new NIndBuf(indices, 6, false);
}

void NConsoleBackdrop::SetHeight(float height)
{
	// The sign turns the quad downwards: with height 300, corner (1, 1, 0) becomes (1, -300, 0),
	// while the y = 0 edge stays put.
	HeightMatrix = CreateScaleMatrix(NVec3(1.0f, -height, 0.0f));
}

bool NConsoleBackdrop::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString WvpMat("wvpMat");
	if (mapping->Name != WvpMat)
		return NMesh::SetParam(mapping, pass, requester);
	mapping->SetMatrixValue(HeightMatrix);
	return true;
}

NMenuBackdrop::NMenuBackdrop(EEnforcement) : NConsoleBackdrop(EEnforcement_None)
{
	// The base constructor has already built the stream. It is not dynamic, so writeOnly has no
	// effect on the lock; if the lock fails, the console colours remain.
	void* colors = VertBuf->lockStream(1, true, false);
	if (colors == nullptr)
		return;
	std::memcpy(colors, MenuColors, sizeof(MenuColors));
	VertBuf->unlockStream(1);
}
