/*
 * Feeds the shaders of four post-processing passes: camera effects (film grain and tinted taps),
 * the bloom downsample and upsample, and the pre-HUD pass. A constructor loads the shader and
 * picks its technique, and the destructor unloads by the same name. In between, SetParam compares
 * the asked name with hashed names, sets a value taken from the settings, the view or the picture
 * host, and passes names it does not know to NPostMaterial. The passes refer to each other's
 * pictures by buffer name only, and whether the filmic scalar is above 0 decides which picture the
 * downsample and pre-HUD passes read.
 */
#include "crt/PostEffectMaterials.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "crt/CRTPictureHost.h"
#include "crt/CRTSettings.h"
#include "presentation/NGameView.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NTexture.h"
#include "ui/NMenuMgr.h"

namespace
{
const char* const CameraEffectsShaderName = "Camera Effects Shader";
const char* const GrainTextureName = "Texture_FilmGrain";
const char* const PostShaderName = "Post Process Shader";
const char* const PreHUDTexture = "__Vorn_PreHUD_Pass_Texture";
const char* const CameraEffectsBuffer = "Camera Effects Buffer";

// Tests Instance rather than calling GetInstance as the constructors do, so a material deleted
// when no renderer exists skips the unload.
void UnloadShader(const char* name)
{
	if (NRenderer* renderer = NRenderer::Instance)
		renderer->unloadShader(NHashedString(name));
}

// Without a menu manager there is no backdrop to allow for, so the opacity is 0.
float PauseOpacity()
{
	const NMenuMgr* menus = NMenuMgr::Instance;
	return menus != nullptr ? menus->GetOpacityForBackdrop(false) : 0.0f;
}

float RenderWidth()
{
	return (float)NGameView::Get().GetRenderWidth();
}

float RenderHeight()
{
	return (float)NGameView::Get().GetRenderHeight();
}

NVec4 BloomScale(const char* key)
{
	const float b = CRTSettings::Float("CRT", key);
	return NVec4(b * RenderHeight() / RenderWidth(), b, 0.0f, 0.0f);
}

// The seven numbered parameters "<stem>1" .. "<stem>7", hashed once.
struct TapNames
{
	explicit TapNames(const char* stem)
	{
		for (int k = 0; k < 7; ++k)
			Names[k] = NHashedString((std::string(stem) + std::to_string(k + 1)).c_str());
	}
	// The tap's number 1..7, or 0 when name is none of them.
	int Find(NHashedString name) const
	{
		for (int k = 0; k < 7; ++k)
			if (name == Names[k])
				return k + 1;
		return 0;
	}
	NHashedString Names[7];
};

// The names that only the bloom passes answer; asked of another of the three, they set nothing.
bool IsBloomOnlyName(NHashedString name)
{
	static const NHashedString Names[] = {NHashedString("DownsampleBuffer"),
	                                      NHashedString("DownsampleBufferSampleRegion"), NHashedString("RcpScreenSize"),
	                                      NHashedString("DownsampleOffset")};
	for (const NHashedString& n : Names)
		if (name == n)
			return true;
	return false;
}

struct PreHUDShader
{
	const char* File;
	const char* Name;
};

// Indexed by FXAA level, so the order matters, and the clamps to 0..4 in the two lookups below
// must follow any change in the number of rows. Each variant has its own name, under which it is
// loaded and unloaded.
const PreHUDShader PreHUDShaders[] = {
    {"Tavrin_FXAA_None.fxo", "Tavrin PreHUD_Pass Shader (FXAA: None)"},
    {"Tavrin_FXAA_Low.fxo", "Tavrin PreHUD_Pass Shader (FXAA: Low)"},
    {"Tavrin_FXAA_Medium.fxo", "Tavrin PreHUD_Pass Shader (FXAA: Medium)"},
    {"Tavrin_FXAA_High.fxo", "Tavrin PreHUD_Pass Shader (FXAA: High)"},
    {"Tavrin_FXAA_Ultra.fxo", "Tavrin PreHUD_Pass Shader (FXAA: Ultra)"},
};
} // namespace

CameraEffectsMaterial::CameraEffectsMaterial(EEnforcement) : NPostMaterial(EEnforcement_None)
{
	// The renderer is used without a test, so it must exist before the material is built.
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader("cameffects.fxo", NHashedString(CameraEffectsShaderName));
	SetDefaultTechnique(shader, NHashedString("CameraEffects"));
	// The shader is given the texture by name; this pointer serves SetParam for the texture's
	// size.
	filmGrainTexture = renderer->loadTexture("filmgrain.dds", NHashedString(GrainTextureName), nullptr);
}

CameraEffectsMaterial::~CameraEffectsMaterial()
{
	UnloadShader(CameraEffectsShaderName);
	if (NRenderer* renderer = NRenderer::Instance)
		renderer->unloadTexture(NHashedString(GrainTextureName));
	filmGrainTexture = nullptr;
}

// Scale factors for tap k, furthest from 1 at tap 1 and exactly 1 at tap 7, whose weight is 0.
// With f = 1 and s = 0.04, tap 1 gives (0.97, 0.96) and tap 4 (0.985, 0.98); x moves three
// quarters as far as y. A k outside 1..7 takes the nearest tap, and f or s of 0 leaves every tap
// at 1.
NVec4 CameraEffectsMaterial::TapCoordScalar(int k, float f, float s)
{
	static const float Weights[7] = {1.0f, 0.8333333f, 0.6666667f, 0.5f, 0.33333334f, 0.16666667f, 0.0f};
	const float w = Weights[std::clamp(k, 1, 7) - 1];
	return NVec4(1.0f - 0.75f * f * s * w, 1.0f - f * s * w, 0.0f, 0.0f);
}

NVec4 CameraEffectsMaterial::TapTint(int k, float c)
{
	// From red through green to blue; the factors are 0.333 and 0.667, not exact thirds.
	const float a = 0.333f * c, b = 0.667f * c;
	// At c = 0 all taps are white. At c = 1 tap 1 is pure red, tap 2 is (0.667, 0.333, 0), tap 4
	// pure green and tap 7 pure blue. The default covers tap 7 and any number outside 1..6.
	switch (k)
	{
	case 1:
		return NVec4(1.0f, 1.0f - c, 1.0f - c, 1.0f);
	case 2:
		return NVec4(1.0f - a, 1.0f - b, 1.0f - c, 1.0f);
	case 3:
		return NVec4(1.0f - b, 1.0f - a, 1.0f - c, 1.0f);
	case 4:
		return NVec4(1.0f - c, 1.0f, 1.0f - c, 1.0f);
	case 5:
		return NVec4(1.0f - c, 1.0f - a, 1.0f - b, 1.0f);
	case 6:
		return NVec4(1.0f - c, 1.0f - b, 1.0f - a, 1.0f);
	default:
		return NVec4(1.0f - c, 1.0f - c, 1.0f, 1.0f);
	}
}

NVec4 CameraEffectsMaterial::RcpTintSum(float c)
{
	// The first three components are one over the sum of the seven tints in that channel. Since a
	// + b = c, red and blue add up to 7 - 5c and green to 7 - 4c; at c = 1 that gives 1/2, 1/3 and
	// 1/2. These factors must change together with TapTint, or the tinted taps no longer balance
	// to white. For c in 0..1 no denominator falls below 1.
	return NVec4(1.0f / (7.0f - 5.0f * c), 1.0f / (7.0f - 4.0f * c), 1.0f / (7.0f - 5.0f * c),
	             1.0f / (7.0f - 6.0f * c));
}

bool CameraEffectsMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const TapNames CoordTaps("VarelCoordScalar"), ColourTaps("VarelColorScalar");
	static const NHashedString GrainTex("FilmGrainTexture"), GrainScalar("FilmGrainScalar"),
	    GrainOffset("FilmGrainOffset"), GrainIntensity("FilmGrainIntensity"), RcpSum("RcpVarelColorSum"),
	    PreHUD("PreHUDBuffer"), Bloom("BloomScale"), Pause("PauseOpacity");
	// A null mapping has no name to compare, so it goes to the base class before Name is read.
	if (mapping == nullptr)
		return NPostMaterial::SetParam(mapping, pass, informant);
	const NHashedString name = mapping->Name;
	// Multiplies the grain intensity, the tap spread and the tint, so at 0 the grain intensity is
	// 0, the taps coincide and their tints are white.
	const float f = CRTPictureHost::FilmicScalar();
	if (name == GrainTex)
		mapping->SetStringValue(NHashedString(GrainTextureName));
	else if (name == GrainScalar)
	{
		// Render size over texture size maps one grain texel to one pixel: 1920 across with a 256
		// texel texture gives 7.5 repeats. A texture that is missing or has no size gives 0
		// instead of a division by zero.
		if (filmGrainTexture != nullptr && filmGrainTexture->Width > 0 && filmGrainTexture->Height > 0)
			mapping->SetVectorValue(NVec4(RenderWidth() / (float)filmGrainTexture->Width,
			                              RenderHeight() / (float)filmGrainTexture->Height, 0.0f, 0.0f));
		else
			mapping->SetVectorValue(NVec4(0.0f, 0.0f, 0.0f, 0.0f));
	}
	else if (name == GrainOffset)
	{
		// A new offset every time it is asked: two draws of the C library's sequence, the first
		// going to the second component.
		const float u1 = (float)std::rand() * 4.656613e-10f;
		// Both draws go into named variables because C++ does not fix the order in which one
		// call's arguments are evaluated; drawn inside the NVec4 call, either could come first.
		const float u2 = (float)std::rand() * 4.656613e-10f;
		mapping->SetVectorValue(NVec4(u2, u1, 0.0f, 0.0f));
	}
	else if (name == GrainIntensity)
		mapping->SetFloatValue(f * CRTSettings::Float("CRT", "GrainIntensity"));
	else if (const int coordTap = CoordTaps.Find(name); coordTap != 0)
		mapping->SetVectorValue(TapCoordScalar(coordTap, f, CRTSettings::Float("CRT", "ChrAbbSpread")));
	else if (const int colourTap = ColourTaps.Find(name); colourTap != 0)
		mapping->SetVectorValue(TapTint(colourTap, f * CRTSettings::Float("CRT", "ChrAbbColor")));
	else if (name == RcpSum)
		mapping->SetVectorValue(RcpTintSum(f * CRTSettings::Float("CRT", "ChrAbbColor")));
	else if (name == PreHUD)
		mapping->SetStringValue(NHashedString(PreHUDTexture));
	else if (IsBloomOnlyName(name))
		return true;
	else if (name == Bloom)
		mapping->SetVectorValue(BloomScale("BloomDown"));
	else if (name == Pause)
		mapping->SetFloatValue(PauseOpacity());
	else
		return NPostMaterial::SetParam(mapping, pass, informant);
	return true;
}

DownsampleMaterial::DownsampleMaterial(EEnforcement) : NPostMaterial(EEnforcement_None)
{
	// UpsampleMaterial loads the same file under the same name and differs only in its technique,
	// so the destructors of both unload by one shared name.
	NShader* shader = NRenderer::GetInstance()->loadShader("post_Low.fxo", NHashedString(PostShaderName));
	SetDefaultTechnique(shader, NHashedString("PostProcessDownsample"));
}

DownsampleMaterial::~DownsampleMaterial()
{
	UnloadShader(PostShaderName);
}

bool DownsampleMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const NHashedString PreHUD("PreHUDBuffer"), Bloom("BloomScale"), Pause("PauseOpacity");
	if (mapping == nullptr)
		return NPostMaterial::SetParam(mapping, pass, informant);
	const NHashedString name = mapping->Name;
	// The pre-HUD pass makes the same choice for its backbuffer. Keep the two tests alike, so that
	// the bloom is taken from the picture that pass reads.
	if (name == PreHUD)
		mapping->SetStringValue(
		    NHashedString(CRTPictureHost::FilmicScalar() > 0.0f ? CameraEffectsBuffer : PreHUDTexture));
	else if (IsBloomOnlyName(name))
		return true;
	else if (name == Bloom)
		mapping->SetVectorValue(BloomScale("BloomDown"));
	else if (name == Pause)
		mapping->SetFloatValue(PauseOpacity());
	else
		return NPostMaterial::SetParam(mapping, pass, informant);
	return true;
}

UpsampleMaterial::UpsampleMaterial(EEnforcement) : NPostMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader("post_Low.fxo", NHashedString(PostShaderName));
	SetDefaultTechnique(shader, NHashedString("PostProcessUpsample"));
}

UpsampleMaterial::~UpsampleMaterial()
{
	UnloadShader(PostShaderName);
}

// The share of the full buffer that the scaled picture covers, rounded to whole pixels. At width
// 1366 and scale 0.25, 341.5 becomes 342 and the result is 342 / 1366, about 0.2504, not 0.25.
// Width and height are divisors and must not be 0.
NVec4 UpsampleMaterial::SampleRegion(int width, int height, float scale)
{
	const float w = (float)width, h = (float)height;
	return NVec4(std::floor(w * scale + 0.5f) / w, std::floor(h * scale + 0.5f) / h, 0.0f, 0.0f);
}

bool UpsampleMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const NHashedString PreHUD("PreHUDBuffer"), Down("DownsampleBuffer"), Region("DownsampleBufferSampleRegion"),
	    Rcp("RcpScreenSize"), Offset("DownsampleOffset"), Bloom("BloomScale"), Pause("PauseOpacity");
	if (mapping == nullptr)
		return NPostMaterial::SetParam(mapping, pass, informant);
	const NHashedString name = mapping->Name;
	const NGameView& view = NGameView::Get();
	// Accepted without setting a value, which keeps the name from reaching NPostMaterial.
	if (name == PreHUD)
		return true;
	// The pre-HUD pass asks for this buffer by the same string, so a rename has to be made in both
	// places.
	if (name == Down)
		mapping->SetStringValue(NHashedString("Downsampled Buffer"));
	else if (name == Region)
		mapping->SetVectorValue(
		    SampleRegion(view.GetRenderWidth(), view.GetRenderHeight(), CRTSettings::Float("CRT", "BloomBufferScale")));
	else if (name == Rcp)
		mapping->SetVectorValue(NVec4(1.0f / RenderWidth(), 1.0f / RenderHeight(), 0.0f, 0.0f));
	else if (name == Offset)
		mapping->SetVectorValue(NVec4(0.0f, 0.0f, 0.0f, 0.0f));
	else if (name == Bloom)
		mapping->SetVectorValue(BloomScale("BloomUp"));
	else if (name == Pause)
		mapping->SetFloatValue(PauseOpacity());
	else
		return NPostMaterial::SetParam(mapping, pass, informant);
	return true;
}

// Out-of-range levels take the nearest end: -1 gives the first row and 9 the last. The name lookup
// below clamps the same way, so a level's file and name come from one row.
const char* TavrinPreHUDPassMaterial::ShaderFileForLevel(int level)
{
	return PreHUDShaders[std::clamp(level, 0, 4)].File;
}

const char* TavrinPreHUDPassMaterial::ShaderNameForLevel(int level)
{
	return PreHUDShaders[std::clamp(level, 0, 4)].Name;
}

// The name depends on the level, so it is kept in a member for the destructor to unload by. The
// initialiser sets it before the body passes it to loadShader.
TavrinPreHUDPassMaterial::TavrinPreHUDPassMaterial(EEnforcement, int level)
    : NPostMaterial(EEnforcement_None), shaderName(ShaderNameForLevel(level))
{
	NShader* shader = NRenderer::GetInstance()->loadShader(ShaderFileForLevel(level), shaderName);
	SetDefaultTechnique(shader, NHashedString("PreHUDPassTechnique"));
}

TavrinPreHUDPassMaterial::~TavrinPreHUDPassMaterial()
{
	if (NRenderer* renderer = NRenderer::Instance)
		renderer->unloadShader(shaderName);
}

bool TavrinPreHUDPassMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                        NShaderParamInformant* informant)
{
	// Static, so the names are hashed on the first call only and later calls just compare hashes.
	static const NHashedString Pause("PauseOpacity"), BloomScalar("BloomScalar"), BloomPower("BloomPower"),
	    Backbuffer("PreHUDPassBackbuffer"), Upsampled("UpsampledBuffer"), RcpFrame("rcpFrame"), UseFXAA("bUseFXAA"),
	    Fade("FadeOut"), Down("DownsampleBuffer"), Region("DownsampleBufferSampleRegion"), Bloom("BloomScale");
	if (mapping == nullptr)
		return NPostMaterial::SetParam(mapping, pass, informant);
	const NHashedString name = mapping->Name;
	// BloomScalar is 0 whenever the CRT simulation is off, while BloomPower comes from the
	// settings either way. The sample region goes through UpsampleMaterial::SampleRegion so that
	// both passes round it alike. bUseFXAA is true at every level, including 0, because the level
	// is expressed by which shader file was loaded.
	if (name == Pause)
		mapping->SetFloatValue(PauseOpacity());
	else if (name == BloomScalar)
		mapping->SetFloatValue(CRTPictureHost::UseCRTSim() ? CRTSettings::Float("CRT", "Bloom") : 0.0f);
	else if (name == BloomPower)
		mapping->SetFloatValue(CRTSettings::Float("CRT", "BloomPower"));
	else if (name == Backbuffer)
		mapping->SetStringValue(
		    NHashedString(CRTPictureHost::FilmicScalar() > 0.0f ? CameraEffectsBuffer : PreHUDTexture));
	else if (name == Upsampled)
		mapping->SetStringValue(NHashedString("Upsampled Buffer"));
	else if (name == Down)
		mapping->SetStringValue(NHashedString("Downsampled Buffer"));
	else if (name == Region)
		mapping->SetVectorValue(UpsampleMaterial::SampleRegion(NGameView::Get().GetRenderWidth(),
		                                                       NGameView::Get().GetRenderHeight(),
		                                                       CRTSettings::Float("CRT", "BloomBufferScale")));
	else if (name == Bloom)
		mapping->SetVectorValue(BloomScale("BloomUp"));
	else if (name == RcpFrame)
		mapping->SetVectorValue(NVec4(1.0f / RenderWidth(), 1.0f / RenderHeight(), 0.0f, 0.0f));
	else if (name == UseFXAA)
		mapping->SetBoolValue(true);
	else if (name == Fade)
		mapping->SetFloatValue(NGameView::Get().GetSceneFade());
	else
		return NPostMaterial::SetParam(mapping, pass, informant);
	return true;
}
