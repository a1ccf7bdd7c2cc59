#pragma once

// The display materials that put the finished game picture on the screen: in CRT mode the curved
// glass of the television (ScreenMaterial) and its casing (MonitorMaterial), seen through the game's
// main camera; in plain mode the flat picture (NoCRTMaterial), fitted to the screen's shape. Each loads
// its shader set by file under a name when built (a current GL context is needed) and unloads it by
// that name when deleted.
#include "core/NHashedString.h"
#include "core/NVector.h"
#include "crt/GameSceneMaterial.h"

class NShader;
class NShaderParamMapping;

// The camera terms of the display materials: "nearPlaneDepth", "invNearFarPlaneDepth" and, when
// withPosition, "camPos", from the game's main camera. True when the name is one of them (without a
// camera nothing is set, and the answer is still true).
bool SetCameraParam(NShaderParamMapping* mapping, bool withPosition);

class ScreenMaterial : public CRTBaseMaterial
{
	NRTTI_DECLARE(ScreenMaterial, CRTBaseMaterial)

public:
	// Loads "screen.fxo" as "Screen Shader"; technique "Screen".
	explicit ScreenMaterial(EEnforcement);
	// Unloads "Screen Shader".
	~ScreenMaterial() override;

	// The camera terms, "screenLookupMap" ("Screen Lookup", the glass's look-up) and "RcpLookupSize"
	// (one over the look-up's width and height in x and y; over the render size while it has none);
	// any other name goes to CRTBaseMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;
};

class MonitorMaterial : public CRTBaseMaterial
{
	NRTTI_DECLARE(MonitorMaterial, CRTBaseMaterial)

public:
	// Loads "monitor.fxo" as "Monitor Shader"; technique "MonitorTech".
	explicit MonitorMaterial(EEnforcement);
	// Unloads "Monitor Shader".
	~MonitorMaterial() override;

	// "MonitorColor" ("Lighting"/"BorderBrightness" in its first three components), then the camera
	// terms; any other name goes to CRTBaseMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;
};

class NoCRTMaterial : public GameSceneMaterial
{
	NRTTI_DECLARE(NoCRTMaterial, GameSceneMaterial)

public:
	// Loads "nocrt.fxo" as "No CRT Shader", keeps it in noCRTShader and chooses the technique.
	explicit NoCRTMaterial(EEnforcement);
	// Unloads "No CRT Shader".
	~NoCRTMaterial() override;

	// "NoCRTPointSample" when "CRT"/"PixelSharpness" is 1 or more or "HighPerfMode" is set, else
	// "NoCRT"; nothing without a shader.
	void UpdateTechnique();

	// "overscan", the picture fit "UVScalar" and "UVOffset", "compFrameMap" ("Fade Frame") and the
	// depth terms; any other name goes to GameSceneMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The picture fit for a screen aspect a and pixel aspect p: the scale in (x, y) and the offset in
	// (z, w) that keep the 256 x 240 picture's shape, centred.
	static NVec4 PictureFit(float a, float p);

	// The loaded shader (not owned); null when "nocrt.fxo" gave none.
	NShader* noCRTShader = nullptr;
};
