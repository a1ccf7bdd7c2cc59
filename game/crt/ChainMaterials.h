#pragma once

// The picture chain's colour and signal passes: the palette fade ("Clean Frame" to "Fade Frame"), the
// NTSC colour look-up ("Fade Frame" to "NTSC Frame") and the composite signal with persistence ("NTSC
// Frame" to one of the two composite frames). Each loads its shader set and textures by file under a
// name when built (a current GL context is needed) and releases them by that name when deleted; every
// value is read when the renderer asks for it.
#include "core/NHashedString.h"
#include "render/NPostMaterial.h"

class NShaderParamMapping;

class FadeMaterial : public NPostMaterial
{
	NRTTI_DECLARE(FadeMaterial, NPostMaterial)

public:
	// Loads "fade.fxo" as "Fade Shader", then "FadePal0.dds" to "FadePal4.dds" as "Fade_LUT_Texture_0"
	// to "_4"; technique "Fade".
	explicit FadeMaterial(EEnforcement);
	// Unloads the shader, then the five textures.
	~FadeMaterial() override;

	// "cleanFrameTexture" ("Clean Frame"), "lutTexture" (the look-up of the sub-palette manager's fade
	// step) and "GradingRes" (32); any other name goes to NPostMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The look-up texture's name for a fade step: steps 1 to 4 their own, anything else step 0's.
	static NHashedString LUTNameForStep(int step);
};

class NTSCMaterial : public NPostMaterial
{
	NRTTI_DECLARE(NTSCMaterial, NPostMaterial)

public:
	// Loads "ntsc.fxo" as "NTSC Shader"; technique "NTSC".
	explicit NTSCMaterial(EEnforcement);
	// Unloads "NTSC Shader".
	~NTSCMaterial() override;

	// "cleanFrameTexture" ("Fade Frame"), "lutTexture" ("NTSC_LUT_Texture"), "Tuning_Strength"
	// ("CRT"/"NTSCLUTBlend") and "GradingRes" (the look-up texture's height, 32 while it does not
	// exist); any other name goes to NPostMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;
};

class CompositeMaterial : public NPostMaterial
{
	NRTTI_DECLARE(CompositeMaterial, NPostMaterial)

public:
	// Loads "composite.fxo" as "Composite Shader" and "ntschack.bmp" as "NTSCHackTex"; technique
	// "Composite".
	explicit CompositeMaterial(EEnforcement);
	// Unloads "Composite Shader", then "NTSCHackTex".
	~CompositeMaterial() override;

	// "curFrameMap", "prevFrameMap", the depth terms, "Tuning_Sharp", "Tuning_Persistence",
	// "Tuning_Bleed", "Tuning_NTSC", "NTSCHackTex" and "NTSCLerp"; any other name goes to
	// NPostMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The artefact phase mix: 0.5 without synchronised presentation, else m + (0.5 - m) x blend with m
	// 1 on frames writing "Composite Frame 1" and 0 on frames writing "Composite Frame 2".
	static float NTSCLerp(bool vsync, bool secondFrame, float blend);

	// True when this frame writes "Composite Frame 2"; the game writes it once per frame.
	bool bSecondCompositeFrame = false;
};
