#pragma once

#include "core/NMat4.h"
#include "render/NMaterial.h"

class NShaderParamMapping;
class NTexture;

// The material of the title-screen menu's picture: the game view's title picture on the menu's unit
// quad ((-1, 1) to (1, -1)), keeping the picture's aspect, its height a fraction of the menu frame's,
// raised by the title offset (and the top menu's title override), sliding with the menu and fading
// with it (opaque first, then brightening from black). Loads its shader set and picture when built
// (needs a current GL context) and unloads both by name when deleted.
class NDefaultTitleScreenMaterial : public NMaterial
{
	NRTTI_DECLARE(NDefaultTitleScreenMaterial, NMaterial)

public:
	static constexpr const char* ShaderFile = "__Vorn_Default_Title.fxo";
	static constexpr const char* ShaderName = "__Default_Title Shader";
	static constexpr const char* TextureName = "__Default_Title Texture";

	explicit NDefaultTitleScreenMaterial(EEnforcement);
	~NDefaultTitleScreenMaterial() override;

	// "wvpMat": the placement; "OpacityColor": the fade colour from the menu colour's alpha;
	// "TitleTex": the picture's name; true for these. Any other name goes to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	// The picture's width over its height; 0 without a picture or with one of no height.
	float GetImageRatio() const;
	// The placement on screen: scale, then translation.
	NMat4 GetPlacement() const;
	// The fade colour for a menu alpha o: alpha o x 1.618034, brightness (o - 0.381966) x 1.618034,
	// each limited to [0, 1].
	static NVec4 GetFadeColor(float menuAlpha);

	// Not owned: a reference held in the texture manager.
	NTexture* TitleTexture = nullptr;
};

// The base of materials drawing a calibration picture: a menu asks it the picture's aspect.
class NCalibrationImageInterface : public NMaterial
{
	NRTTI_DECLARE(NCalibrationImageInterface, NMaterial)

public:
	explicit NCalibrationImageInterface(EEnforcement) : NMaterial(EEnforcement_None) {}
	~NCalibrationImageInterface() override = default;

	// The picture's width over its height.
	virtual float GetImageRatio() = 0;
};

// The material of the calibration picture behind the brightness and accessibility menus: placed as
// the title picture is, without the title's width limit, and multiplied by the menu colour as it is.
class NDefaultCalibrationMaterial : public NCalibrationImageInterface
{
	NRTTI_DECLARE(NDefaultCalibrationMaterial, NCalibrationImageInterface)

public:
	static constexpr const char* ShaderFile = "__Vorn_Default_Calibration.fxo";
	static constexpr const char* ShaderName = "__Default_Calibration Shader";
	static constexpr const char* TextureName = "__Default_Calibration Texture";

	explicit NDefaultCalibrationMaterial(EEnforcement);
	~NDefaultCalibrationMaterial() override;

	// Width over height; 0 without a picture or with one of no height.
	float GetImageRatio() override;
	// "wvpMat": the placement; "OpacityColor": the menu colour; "CalibrationTex": the picture's
	// name; true for these. Any other name goes to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
	NMat4 GetPlacement();

	// Not owned: a reference held in the texture manager.
	NTexture* CalibrationTexture = nullptr;
};

// The placement both pictures share: a picture of aspect ratio (width / height) on a screen of
// aspect a, its height scale x the menu frame's, raised by offset, moved sideways by the menu's
// slide. With limitWidth (the title) the picture shrinks uniformly so that ratio x scale stays
// within 0.9.
NMat4 GetTitlePicturePlacement(float ratio, float screenAspect, float scale, float offset, float slide,
                               bool limitWidth);
// Width over height of a texture; 0 without one or when its height is not positive.
float GetTexturePictureRatio(const NTexture* texture);
