/*
 * Loads the world shader by name and answers the four parameters it asks its material for, passing
 * any other name on. The constructor's load and the destructor's unload use the same name, so each
 * material gives back the one load it took.
 */
#include "world/WorldMaterial.h"

#include "core/NVector.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "world/WorldMesh.h"

WorldMaterial::WorldMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader(ShaderFile, NHashedString(ShaderName));
	SetDefaultTechnique(shader, NHashedString("WorldTech"));
}

WorldMaterial::~WorldMaterial()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(ShaderName));
}

bool WorldMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString MaskColor("MaskColor"), DiffuseMap("DiffuseMap"),
	    SubpaletteAtlasMap("SubpaletteAtlasMap"), RcpSubPalAtlasDims("RcpSubPalAtlasDims");
	const NHashedString name = mapping->Name;
	// The reciprocal width is read from WorldMesh on every request, so a table uploaded after this
	// material was made still takes effect.
	if (name == MaskColor)
		mapping->SetVectorValue(NVec4(1.0f, 0.0f, 1.0f, 1.0f));
	else if (name == DiffuseMap)
		mapping->SetStringValue(NHashedString("Texture_WorldTiles"));
	else if (name == SubpaletteAtlasMap)
		mapping->SetStringValue(NHashedString("Texture_Subpalette_Atlas"));
	else if (name == RcpSubPalAtlasDims)
		mapping->SetFloatValue(WorldMesh::RcpSubPalAtlasWidth);
	else
		return NShaderParamInformant::SetParam(mapping, pass, requester);
	return true;
}
