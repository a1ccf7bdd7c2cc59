#pragma once

// The display materials' common bases. GameSceneMaterial answers what both display modes share (the
// 256 x 240 game picture's size, its reciprocal, the pixel-sharpness term); CRTBaseMaterial adds the
// simulated tube's parameters, read from the "CRT" and "Lighting" settings whenever the renderer asks.
#include "core/NHashedString.h"
#include "render/NPostMaterial.h"

class NShaderParamMapping;

class GameSceneMaterial : public NPostMaterial
{
	NRTTI_DECLARE(GameSceneMaterial, NPostMaterial)

public:
	explicit GameSceneMaterial(EEnforcement);
	~GameSceneMaterial() override = default;

	// "ScreenSize" (256, 240), "RcpScreenSize" and "PixelSharpness" (1 - "CRT"/"PixelSharpness" held
	// within 0.01..0.99); any other name goes to NPostMaterial::SetParam, whose answer is returned.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The pixel-sharpness term for a "CRT"/"PixelSharpness" value.
	static float SharpnessTerm(float pixelSharpness);
};

class CRTBaseMaterial : public GameSceneMaterial
{
	NRTTI_DECLARE(CRTBaseMaterial, GameSceneMaterial)

public:
	// Loads "scanlines_tall_crt_wide.dds" as "Scanlines" (a current GL context is needed).
	explicit CRTBaseMaterial(EEnforcement);
	// Unloads "Scanlines".
	~CRTBaseMaterial() override;

	// The tube's parameters ("Tuning_*", "UVScalar", "UVOffset", "compFrameMap", "scanlinesMap",
	// "CRTMask_Scale", "CRTMask_Offset"); any other name goes to GameSceneMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The composite target written this frame: "Composite Frame 2" when set, else "Composite Frame 1".
	// The game writes it once per frame before drawing.
	bool bSecondCompositeFrame = false;
};
