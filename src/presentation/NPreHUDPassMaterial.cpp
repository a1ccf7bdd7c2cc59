/*
 * Picks one of five shader sets by level, loads it on construction and answers its parameters on
 * request. The file and name lookups go through one clamped table, so both describe the same row
 * for a given level. The constructor stores the registration name in ShaderName, and the
 * destructor unloads by that stored name.
 */
#include "presentation/NPreHUDPassMaterial.h"

#include <algorithm>

#include "core/NVector.h"
#include "presentation/NGameView.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

namespace
{

struct NPreHUDShader
{
	const char* File;
	const char* Name;
};

constexpr NPreHUDShader Shaders[] = {
    {"__Vorn_FXAA_None.fxo", "__PreHUD_Pass Shader (FXAA: None)"},
    {"__Vorn_FXAA_Low.fxo", "__PreHUD_Pass Shader (FXAA: Low)"},
    {"__Vorn_FXAA_Medium.fxo", "__PreHUD_Pass Shader (FXAA: Medium)"},
    {"__Vorn_FXAA_High.fxo", "__PreHUD_Pass Shader (FXAA: High)"},
    {"__Vorn_FXAA_Ultra.fxo", "__PreHUD_Pass Shader (FXAA: Ultra)"},
};
constexpr int ShaderCount = (int)(sizeof(Shaders) / sizeof(Shaders[0]));

const NPreHUDShader& ShaderFor(int level)
{
	// Level -3 gives row 0 and level 9 gives row 4, so no level reads outside the table.
	return Shaders[std::clamp(level, 0, ShaderCount - 1)];
}

} // namespace

NPreHUDPassMaterial::NPreHUDPassMaterial(EEnforcement, int level)
    : NPostMaterial(EEnforcement_None), ShaderName(GetShaderName(level))
{
	NShader* shader = NRenderer::GetInstance()->loadShader(GetShaderFile(level), ShaderName);
	SetDefaultTechnique(shader, NHashedString("PreHUDPassTechnique"));
}

NPreHUDPassMaterial::~NPreHUDPassMaterial()
{
	NRenderer::GetInstance()->unloadShader(ShaderName);
}

const char* NPreHUDPassMaterial::GetShaderFile(int level)
{
	return ShaderFor(level).File;
}

const char* NPreHUDPassMaterial::GetShaderName(int level)
{
	return ShaderFor(level).Name;
}

bool NPreHUDPassMaterial::SetParam(NShaderParamMapping* mapping, NHashedString renderPass,
                                   NShaderParamInformant* informant)
{
	// The name is read from the mapping below, so a null one goes to the base class before that.
	if (mapping == nullptr)
		return NPostMaterial::SetParam(mapping, renderPass, informant);
	const NHashedString name = mapping->Name;
	if (name == NHashedString("PreHUDPassBackbuffer"))
		mapping->SetStringValue(NHashedString("__Vorn_PreHUD_Pass_Texture"));
	else if (name == NHashedString("rcpFrame"))
	{
		// The size is read on every call, so a changed one shows at the next request; 1920 by 1080
		// gives about 0.00052 and 0.00093.
		const NGameView& view = NGameView::Get();
		mapping->SetVectorValue(
		    NVec4(1.0f / (float)view.GetRenderWidth(), 1.0f / (float)view.GetRenderHeight(), 0.0f, 0.0f));
	}
	else if (name == NHashedString("bUseFXAA"))
		mapping->SetBoolValue(true);
	else if (name == NHashedString("FadeOut"))
		mapping->SetFloatValue(NGameView::Get().GetSceneFade());
	else
		return NPostMaterial::SetParam(mapping, renderPass, informant);
	return true;
}
