#pragma once

#include "core/NHashedString.h"
#include "render/NPostMaterial.h"

// The material of the pass that finishes the scene before the HUD is drawn over it: edge
// anti-aliasing at a level fixed when it is made (0 or less none, 1 low, 2 medium, 3 high, 4 or
// more ultra) and the scene fade. A new level needs a new material.
class NPreHUDPassMaterial : public NPostMaterial
{
	NRTTI_DECLARE(NPreHUDPassMaterial, NPostMaterial)

public:
	// Loads the level's shader set under its registration name and draws with "PreHUDPassTechnique".
	NPreHUDPassMaterial(EEnforcement, int level);
	// Unloads the shader by ShaderName.
	~NPreHUDPassMaterial() override;

	// Answers "PreHUDPassBackbuffer", "rcpFrame" (one over the render size), "bUseFXAA" and
	// "FadeOut" (the scene fade); any other name goes to NPostMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString renderPass, NShaderParamInformant* informant) override;

	// The shader file and registration name of a level, the level clamped into 0..4.
	static const char* GetShaderFile(int level);
	static const char* GetShaderName(int level);

	// The registration name of the loaded shader.
	NHashedString ShaderName;
};
