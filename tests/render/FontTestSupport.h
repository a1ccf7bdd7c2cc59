#pragma once

#include "core/NHashedString.h"
#include "render/NMaterial.h"

class NShader;
class NShaderParamMapping;

namespace drawtest
{

// Adds the built "Engine.npk" (the generated font and atlases, the authored shader sets) as a
// stream source once, and loads the textures the font tests draw with.
void UseEngineContent();

// A screen-placed text material for the engine's HUD shader sets: element texture by name, the
// plain modulation texture, no offsets, and a frame of width x height pixels.
class TestHUDMaterial : public NMaterial
{
public:
	TestHUDMaterial(const char* shaderFile, const char* shaderName, NHashedString elementTexture, int width,
	                int height);
	~TestHUDMaterial() override;
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	NShader* Shader = nullptr;
	NHashedString ShaderName;
	NHashedString ElementTexture;
	int Width;
	int Height;
};

} // namespace drawtest
