#pragma once

// The material of the world meshes: the world shader set with the tile atlas and the sub-palette
// atlas. Mask-coloured texels are holes; pure red, green and blue texels take the three colours of
// the tile's sub-palette.
#include "render/NMaterial.h"

class NShaderParamMapping;

class WorldMaterial : public NMaterial
{
	NRTTI_DECLARE(WorldMaterial, NMaterial)

public:
	static constexpr const char* ShaderFile = "world.fxo";
	static constexpr const char* ShaderName = "World Shader";

	// Loads the shader set (shared and counted by name) and draws with "WorldTech".
	explicit WorldMaterial(EEnforcement);
	// Unloads the shader once.
	~WorldMaterial() override;

	// "MaskColor" (1, 0, 1, 1), "DiffuseMap" "Texture_WorldTiles", "SubpaletteAtlasMap"
	// "Texture_Subpalette_Atlas", "RcpSubPalAtlasDims" the atlas width's reciprocal; any other name
	// goes to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};
