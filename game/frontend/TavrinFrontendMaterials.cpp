/*
 * Draws the tuner's quads with the mesh shader, supplying the texture, tint and transform the
 * shader asks for by name. The transform is worked out from Size and Position at each request, so
 * moving a quad needs no further call.
 */
#include "frontend/TavrinFrontendMaterials.h"

#include "core/NMat4.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

namespace
{
const char* const MeshShaderFile = "tavrin_mesh.fxo";
const char* const MeshShaderName = "Tavrin Mesh Shader";
} // namespace

TunerQuadMaterial::TunerQuadMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader(MeshShaderFile, NHashedString(MeshShaderName));
	SetDefaultTechnique(shader, NHashedString("MeshTech"));
}

TunerQuadMaterial::~TunerQuadMaterial()
{
	// The name has to be the one used for loading, which is why both take it from MeshShaderName.
	NRenderer::GetInstance()->unloadShader(NHashedString(MeshShaderName));
}

bool TunerQuadMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString Map("MeshMap"), Tint("MeshTint"), Wvp("wvpMat");
	if (mapping->Name == Map)
	{
		mapping->SetStringValue(TextureName);
	}
	else if (mapping->Name == Tint)
	{
		mapping->SetVectorValue(NVec4(1.0f, 1.0f, 1.0f, 1.0f));
	}
	else if (mapping->Name == Wvp)
	{
		// Game-screen pixels (256 x 240, y down) to clip space, row-vector form.
		NMat4 place = CreateScaleMatrix(1.0f);
		// A width of 32 becomes 32 * 2 / 256 = 0.25. The minus sign on the height turns y down
		// into y up.
		place.m[0] = Size.x * (2.0f / 256.0f);
		place.m[5] = -Size.y * (2.0f / 240.0f);
		place.m[10] = 1.0f;
		// Row-vector form keeps the translation in elements 12 to 14. Pixel x 0 maps to -1, 128 to
		// 0 and 256 to 1; pixel y 0 maps to 1 and 240 to -1.
		place.m[12] = Position.x * (2.0f / 256.0f) - 1.0f;
		place.m[13] = 1.0f - Position.y * (2.0f / 240.0f);
		place.m[14] = Position.z;
		mapping->SetMatrixValue(place);
	}
	else
	{
		return NMaterial::SetParam(mapping, pass, requester);
	}
	return true;
}
