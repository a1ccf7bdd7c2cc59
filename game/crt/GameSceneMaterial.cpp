/*
 * Answers shader parameters by name for the game picture's materials. A request enters at the most
 * derived class, which tests its own names and passes what it does not know one level down, from
 * the tube's parameters to the shared picture values and then to NPostMaterial. Settings are read
 * at the moment of the request and nothing is kept here, so the next request asks CRTSettings
 * again. The scanline texture is tied to the life of the tube material: loaded in its constructor,
 * bound by name on request and unloaded in its destructor.
 */
#include "crt/GameSceneMaterial.h"

#include "core/NVector.h"
#include "crt/CRTPictureHost.h"
#include "crt/CRTSettings.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

namespace
{
const char* const ScanlinesFile = "scanlines_tall_crt_wide.dds";
// The load, the unload and the "scanlinesMap" answer all go by this name; the file name matters to
// the load alone.
const char* const ScanlinesName = "Scanlines";
} // namespace

GameSceneMaterial::GameSceneMaterial(EEnforcement) : NPostMaterial(EEnforcement_None) {}

float GameSceneMaterial::SharpnessTerm(float pixelSharpness)
{
	// The setting is inverted: 0.3 gives 0.7. The ends are held off 0 and 1, so a setting of 1
	// gives 0.01 and a setting of 0 gives 0.99.
	const float s = 1.0f - pixelSharpness;
	if (s <= 0.01f)
		return 0.01f;
	if (s >= 0.99f)
		return 0.99f;
	return s;
}

bool GameSceneMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const NHashedString Size("ScreenSize"), RcpSize("RcpScreenSize"), Sharpness("PixelSharpness");
	// A null mapping goes straight to the base, because the name is read from it next.
	if (mapping == nullptr)
		return NPostMaterial::SetParam(mapping, pass, informant);
	const NHashedString name = mapping->Name;
	// The second pair is 1/256 and 1/240 written out, so a change of the picture size must be made
	// in both vectors.
	if (name == Size)
		mapping->SetVectorValue(NVec4(256.0f, 240.0f, 0.0f, 0.0f));
	else if (name == RcpSize)
		mapping->SetVectorValue(NVec4(0.00390625f, 0.004166667f, 0.0f, 0.0f));
	else if (name == Sharpness)
		mapping->SetFloatValue(SharpnessTerm(CRTSettings::Float("CRT", "PixelSharpness")));
	else
		return NPostMaterial::SetParam(mapping, pass, informant);
	return true;
}

CRTBaseMaterial::CRTBaseMaterial(EEnforcement) : GameSceneMaterial(EEnforcement_None)
{
	NRenderer::GetInstance()->loadTexture(ScanlinesFile, NHashedString(ScanlinesName), nullptr);
}

CRTBaseMaterial::~CRTBaseMaterial()
{
	// Reads the instance pointer and tests it, so destruction without a renderer skips the unload.
	if (NRenderer* renderer = NRenderer::Instance)
		renderer->unloadTexture(NHashedString(ScanlinesName));
}

bool CRTBaseMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	// Parameters answered by one "section"/"key" float, in the order they are tested.
	struct FloatParam
	{
		NHashedString Name;
		const char* Section;
		const char* Key;
	};
	// Built once, at the first call, so the names are not hashed again for every request. A
	// further plain float needs only a row here; values that are computed from a setting have
	// branches of their own below.
	static const FloatParam Floats[] = {
	    {NHashedString("Tuning_Dimming"), "CRT", "Dim"},
	    {NHashedString("Tuning_Satur"), "CRT", "Sat"},
	    {NHashedString("Tuning_ReflScalar"), "CRT", "Refl"},
	    {NHashedString("Tuning_ReflBlur"), "CRT", "ReflBlur"},
	    {NHashedString("Tuning_ReflBlurInnerAmt"), "CRT", "ReflBlurInnerAmt"},
	    {NHashedString("Tuning_ReflBlurInnerDir"), "CRT", "ReflBlurInnerDir"},
	    {NHashedString("Tuning_Barrel"), "CRT", "Barrel"},
	    {NHashedString("Tuning_Scanline_Brightness"), "CRT", "ScanBright"},
	    {NHashedString("Tuning_Scanline_Opacity"), "CRT", "ScanOpacity"},
	    {NHashedString("Tuning_Diff_Brightness"), "Lighting", "DiffuseLight"},
	    {NHashedString("Tuning_Spec_Brightness"), "Lighting", "SpecularLight"},
	    {NHashedString("Tuning_Spec_Power"), "Lighting", "SpecularPower"},
	    {NHashedString("Tuning_Fres_Brightness"), "Lighting", "FresnelLight"},
	};
	static const NHashedString Overscan("Tuning_Overscan"), LightPos("Tuning_LightPos"), UVScalar("UVScalar"),
	    UVOffset("UVOffset"), CompFrame("compFrameMap"), ScanMap("scanlinesMap"), MaskScale("CRTMask_Scale"),
	    MaskOffset("CRTMask_Offset");
	if (mapping == nullptr)
		return GameSceneMaterial::SetParam(mapping, pass, informant);
	const NHashedString name = mapping->Name;
	// Kept out of the table because the shader gets the reciprocal: an "Overscan" of 1.25 gives
	// 0.8.
	if (name == Overscan)
	{
		// Used as configured: an "Overscan" of 0 gives an infinite scale (the tuner keeps it in 0.8..2).
		mapping->SetFloatValue(1.0f / CRTSettings::Float("CRT", "Overscan"));
		return true;
	}
	for (const FloatParam& param : Floats)
		if (name == param.Name)
		{
			mapping->SetFloatValue(CRTSettings::Float(param.Section, param.Key));
			return true;
		}
	// The two light settings land in y and z with their signs turned: 2 and 3 give (-10, -2, -3).
	// "UVScalar" and "UVOffset" belong together: with s = aspect x 0.8 the offset is (1 - s) / 2,
	// so v x s + offset leaves v = 0.5 in place. A pixel aspect of 1 gives s = 0.8 and offset 0.1,
	// which maps 0..1 to 0.1..0.9.
	if (name == LightPos)
		mapping->SetVectorValue(NVec4(-10.0f, -CRTSettings::Float("Lighting", "LightPosX"),
		                              -CRTSettings::Float("Lighting", "LightPosY"), 0.0f));
	else if (name == UVScalar)
		mapping->SetVectorValue(NVec4(1.0f, CRTPictureHost::PixelAspectRatio() * 0.8f, 0.0f, 0.0f));
	else if (name == UVOffset)
		mapping->SetVectorValue(NVec4(0.0f, (1.0f - CRTPictureHost::PixelAspectRatio() * 0.8f) * 0.5f, 0.0f, 0.0f));
	else if (name == CompFrame)
		mapping->SetStringValue(NHashedString(bSecondCompositeFrame ? "Composite Frame 2" : "Composite Frame 1"));
	else if (name == ScanMap)
		mapping->SetStringValue(NHashedString(ScanlinesName));
	else if (name == MaskScale)
		mapping->SetVectorValue(NVec4(128.0f, 240.0f, 0.0f, 0.0f));
	else if (name == MaskOffset)
		mapping->SetVectorValue(NVec4(0.0f, 0.0f, 0.0f, 0.0f));
	else
		return GameSceneMaterial::SetParam(mapping, pass, informant);
	return true;
}
