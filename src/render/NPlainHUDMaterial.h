#pragma once

#include "core/NHashedString.h"
#include "render/NMaterial.h"

class NShader;
class NShaderParamMapping;

// A screen-placed material for the engine's HUD shader sets ("HUD" technique): the element
// texture by name, the plain modulation texture "__Default_Mod", white modulation, no offsets,
// and a frame of width x height pixels. The shader is loaded under shaderName and unloaded with
// the material. Textures are looked up by name when drawn; the caller loads them.
class NPlainHUDMaterial : public NMaterial
{
public:
	NPlainHUDMaterial(const char* shaderFile, const char* shaderName, NHashedString elementTexture, int width,
	                  int height);
	~NPlainHUDMaterial() override;
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	// True when the shader set loaded and has the technique.
	bool IsUsable() const { return DefaultTechnique != nullptr; }

	NShader* Shader = nullptr;
	NHashedString ShaderName;
	NHashedString ElementTexture;
	int Width;
	int Height;
};
