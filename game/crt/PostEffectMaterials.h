#pragma once

// The full-size passes after the display: the filmic camera effects (grain, a seven-tap chromatic
// blur, the pause opacity), the bloom's downsample and upsample, and the game's pre-HUD pass, which
// adds the bloom, anti-aliases, and applies the pause opacity and the screen fade. Each loads its
// shader set by file under a name when built (a current GL context is needed) and releases it by that
// name when deleted; every value is read when the renderer asks for it.
#include "core/NHashedString.h"
#include "core/NVector.h"
#include "render/NPostMaterial.h"

class NShaderParamMapping;
class NTexture;

class CameraEffectsMaterial : public NPostMaterial
{
	NRTTI_DECLARE(CameraEffectsMaterial, NPostMaterial)

public:
	// Loads "cameffects.fxo" as "Camera Effects Shader" (technique "CameraEffects") and "filmgrain.dds"
	// as "Texture_FilmGrain".
	explicit CameraEffectsMaterial(EEnforcement);
	// Unloads the shader and "Texture_FilmGrain"; filmGrainTexture becomes null.
	~CameraEffectsMaterial() override;

	// The grain, the seven taps, "RcpVarelColorSum", "PreHUDBuffer", "BloomScale" and "PauseOpacity";
	// the downsample's own names set nothing; any other name goes to NPostMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// Tap k's (1..7) coordinate scale for filmic strength f and spread s.
	static NVec4 TapCoordScalar(int k, float f, float s);
	// Tap k's (1..7) tint for c = filmic strength x "ChrAbbColor".
	static NVec4 TapTint(int k, float c);
	// The reciprocals of the seven tints' sums for c.
	static NVec4 RcpTintSum(float c);

	// The grain texture (not owned); null when it did not load, and after destruction.
	NTexture* filmGrainTexture = nullptr;
};

class DownsampleMaterial : public NPostMaterial
{
	NRTTI_DECLARE(DownsampleMaterial, NPostMaterial)

public:
	// Loads "post_Low.fxo" as "Post Process Shader"; technique "PostProcessDownsample".
	explicit DownsampleMaterial(EEnforcement);
	~DownsampleMaterial() override;

	// "PreHUDBuffer" (the camera effects' output while the filmic look is on, else the pre-HUD
	// target), "BloomScale", "PauseOpacity"; the upsample's names set nothing.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;
};

class UpsampleMaterial : public NPostMaterial
{
	NRTTI_DECLARE(UpsampleMaterial, NPostMaterial)

public:
	// Loads "post_Low.fxo" as "Post Process Shader"; technique "PostProcessUpsample".
	explicit UpsampleMaterial(EEnforcement);
	~UpsampleMaterial() override;

	// "DownsampleBuffer", "DownsampleBufferSampleRegion", "RcpScreenSize", "DownsampleOffset",
	// "BloomScale", "PauseOpacity"; "PreHUDBuffer" sets nothing.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The share of the render size that the downsampled picture covers: scale rounded to whole pixels.
	static NVec4 SampleRegion(int width, int height, float scale);
};

class TavrinPreHUDPassMaterial : public NPostMaterial
{
	NRTTI_DECLARE(TavrinPreHUDPassMaterial, NPostMaterial)

public:
	// Loads the level's shader set (0 or less none, 1 low, 2 medium, 3 high, 4 or more ultra) under its
	// name, kept in shaderName; technique "PreHUDPassTechnique". The level is fixed for the material's life.
	TavrinPreHUDPassMaterial(EEnforcement, int level);
	// Unloads the shader named by shaderName.
	~TavrinPreHUDPassMaterial() override;

	// "PauseOpacity", "BloomScalar", "BloomPower", "PreHUDPassBackbuffer", "UpsampledBuffer",
	// "rcpFrame", "bUseFXAA", "FadeOut"; the upsample's "DownsampleBuffer",
	// "DownsampleBufferSampleRegion" and "BloomScale", as the upsample sets them (the pass lays the
	// bloom back to full size itself); any other name goes to NPostMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The shader file and name of a level.
	static const char* ShaderFileForLevel(int level);
	static const char* ShaderNameForLevel(int level);

	NHashedString shaderName;
};
