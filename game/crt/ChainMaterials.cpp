/*
 * Supplies the shaders, textures and parameter values for three successive passes of the picture
 * chain. Each constructor loads resources under fixed names, and the destructor releases them by
 * the same names through Unload. SetParam compares the requested name with the ones it knows,
 * writes the value into the mapping and returns true, or leaves the request to NPostMaterial. The
 * passes are linked only by frame names: fade reads "Clean Frame", NTSC reads "Fade Frame" and
 * composite reads "NTSC Frame" together with the composite frame it is not writing.
 */
#include "crt/ChainMaterials.h"

#include <string>

#include "core/NVector.h"
#include "crt/CRTSettings.h"
#include "crt/TavrinCRTMaterials.h"
#include "presentation/NSubPalMgr.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

namespace
{
// The same constants serve loading and unloading, so a name changed here stays matched; a literal
// used in one place only would leave the resource loaded.
const char* const FadeShaderName = "Fade Shader";
// Indexed by fade step, in the same order as the FadePal files.
const char* const FadeTextureNames[5] = {"Fade_LUT_Texture_0", "Fade_LUT_Texture_1", "Fade_LUT_Texture_2",
                                         "Fade_LUT_Texture_3", "Fade_LUT_Texture_4"};
const char* const NTSCShaderName = "NTSC Shader";
const char* const CompositeShaderName = "Composite Shader";
const char* const HackTextureName = "NTSCHackTex";

// Releases a shader when the flag is true, otherwise a texture. With no renderer instance it does
// nothing, so the materials can still be deleted then.
void Unload(bool shader, const char* name)
{
	NRenderer* renderer = NRenderer::Instance;
	if (renderer == nullptr)
		return;
	if (shader)
		renderer->unloadShader(NHashedString(name));
	else
		renderer->unloadTexture(NHashedString(name));
}
} // namespace

FadeMaterial::FadeMaterial(EEnforcement) : NPostMaterial(EEnforcement_None)
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader("fade.fxo", NHashedString(FadeShaderName));
	for (int k = 0; k < 5; ++k)
	{
		// File number and texture name share the index, so "FadePal3.dds" becomes
		// "Fade_LUT_Texture_3", the look-up for step 3.
		const std::string file = "FadePal" + std::to_string(k) + ".dds";
		renderer->loadTexture(file.c_str(), NHashedString(FadeTextureNames[k]), nullptr);
	}
	SetDefaultTechnique(shader, NHashedString("Fade"));
}

FadeMaterial::~FadeMaterial()
{
	Unload(true, FadeShaderName);
	for (const char* name : FadeTextureNames)
		Unload(false, name);
}

NHashedString FadeMaterial::LUTNameForStep(int step)
{
	// The range test also keeps the index inside the array: 3 selects entry 3, while 0, -1 and 5
	// all select entry 0.
	return NHashedString(FadeTextureNames[step >= 1 && step <= 4 ? step : 0]);
}

bool FadeMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	// Function statics, so the names are hashed on the first call only and later requests just
	// compare hashes.
	static const NHashedString Clean("cleanFrameTexture"), LUT("lutTexture"), Res("GradingRes");
	// A null mapping has no name to compare, so it goes to the base before anything reads it.
	if (mapping == nullptr)
		return NPostMaterial::SetParam(mapping, pass, informant);
	const NHashedString name = mapping->Name;
	// The look-up name is chosen anew at each request, so a change of the fade step shows without
	// rebuilding the material. The resolution is a fixed 32 here, whereas NTSCMaterial measures
	// its texture.
	if (name == Clean)
		mapping->SetStringValue(NHashedString("Clean Frame"));
	else if (name == LUT)
		mapping->SetStringValue(LUTNameForStep(NSubPalMgr::GetInstance()->GetFadeShift()));
	else if (name == Res)
		mapping->SetFloatValue(32.0f);
	else
		return NPostMaterial::SetParam(mapping, pass, informant);
	return true;
}

NTSCMaterial::NTSCMaterial(EEnforcement) : NPostMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader("ntsc.fxo", NHashedString(NTSCShaderName));
	SetDefaultTechnique(shader, NHashedString("NTSC"));
}

NTSCMaterial::~NTSCMaterial()
{
	Unload(true, NTSCShaderName);
}

bool NTSCMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const NHashedString Clean("cleanFrameTexture"), LUT("lutTexture"), Strength("Tuning_Strength"),
	    Res("GradingRes"), LUTTexture("NTSC_LUT_Texture");
	if (mapping == nullptr)
		return NPostMaterial::SetParam(mapping, pass, informant);
	const NHashedString name = mapping->Name;
	if (name == Clean)
		mapping->SetStringValue(NHashedString("Fade Frame"));
	else if (name == LUT)
		mapping->SetStringValue(LUTTexture);
	else if (name == Strength)
		mapping->SetFloatValue(CRTSettings::Float("CRT", "NTSCLUTBlend"));
	else if (name == Res)
	{
		// The game makes the look-up texture before the pass first draws; until then the cube's edge is
		// the size it will have.
		const NTexture* texture = NTexMgr::GetInstance()->get(LUTTexture);
		// A texture 16 high answers 16; a missing one, or one whose height is still 0, answers 32,
		// so the shader does not receive 0.
		mapping->SetFloatValue(texture != nullptr && texture->Height > 0 ? (float)texture->Height : 32.0f);
	}
	else
		return NPostMaterial::SetParam(mapping, pass, informant);
	return true;
}

CompositeMaterial::CompositeMaterial(EEnforcement) : NPostMaterial(EEnforcement_None)
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader("composite.fxo", NHashedString(CompositeShaderName));
	renderer->loadTexture("ntschack.bmp", NHashedString(HackTextureName), nullptr);
	SetDefaultTechnique(shader, NHashedString("Composite"));
}

CompositeMaterial::~CompositeMaterial()
{
	Unload(true, CompositeShaderName);
	Unload(false, HackTextureName);
}

float CompositeMaterial::NTSCLerp(bool vsync, bool secondFrame, float blend)
{
	// Without vsync both frames get the even mix and the blend has no effect.
	if (!vsync)
		return 0.5f;
	const float m = secondFrame ? 0.0f : 1.0f;
	// Blend moves both frames from their extremes towards 0.5: at 0 they give 1 and 0, at 0.5 they
	// give 0.75 and 0.25, and at 1 both give 0.5. The blend is not clamped, so a value above 1
	// would cross over.
	return m + (0.5f - m) * blend;
}

// The frame flag drives two answers, the previous frame and the mix, so it must not change while a
// frame's parameters are being collected.
bool CompositeMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const NHashedString Cur("curFrameMap"), Prev("prevFrameMap"), Sharp("Tuning_Sharp"),
	    Persistence("Tuning_Persistence"), Bleed("Tuning_Bleed"), NTSC("Tuning_NTSC"), Hack("NTSCHackTex"),
	    Lerp("NTSCLerp");
	if (mapping == nullptr)
		return NPostMaterial::SetParam(mapping, pass, informant);
	const NHashedString name = mapping->Name;
	// The previous frame is the buffer not being written: when this frame writes "Composite Frame
	// 2" it reads "Composite Frame 1", and the reverse. SetCameraParam is tried next and ends the
	// request if it recognises the name.
	if (name == Cur)
		mapping->SetStringValue(NHashedString("NTSC Frame"));
	else if (name == Prev)
		mapping->SetStringValue(NHashedString(bSecondCompositeFrame ? "Composite Frame 1" : "Composite Frame 2"));
	else if (SetCameraParam(mapping, false))
		return true;
	else if (name == Sharp)
		mapping->SetFloatValue(CRTSettings::Float("CRT", "Sharp"));
	else if (name == Persistence)
	{
		const float pers = CRTSettings::Float("CRT", "Pers");
		const NVec4 colour = CRTSettings::Vector("CRT", "PersColor");
		// Strength scales all four components, w included: 0.5 with a colour of (1, 0.8, 0.6, 1)
		// gives (0.5, 0.4, 0.3, 0.5).
		mapping->SetVectorValue(NVec4(pers * colour.x, pers * colour.y, pers * colour.z, pers * colour.w));
	}
	else if (name == Bleed)
		mapping->SetFloatValue(CRTSettings::Float("CRT", "Bleed"));
	else if (name == NTSC)
		mapping->SetFloatValue(CRTSettings::Float("CRT", "NTSC"));
	else if (name == Hack)
		mapping->SetStringValue(NHashedString(HackTextureName));
	else if (name == Lerp)
		mapping->SetFloatValue(NTSCLerp(CRTSettings::Bool("Video", "VSync"), bSecondCompositeFrame,
		                                CRTSettings::Float("CRT", "NTSCBlend")));
	else
		return NPostMaterial::SetParam(mapping, pass, informant);
	return true;
}
