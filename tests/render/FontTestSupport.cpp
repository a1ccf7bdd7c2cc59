#include "FontTestSupport.h"

#include "DrawTestGL.h"
#include "core/NVector.h"
#include "data/NStreamMgr.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NShaderParam.h"

namespace drawtest
{

void UseEngineContent()
{
	static bool bAdded = false;
	if (bAdded)
		return;
	bAdded = true;
	NStreamMgr::GetInstance()->AddSourcePack(TAVRIN_ENGINE_PACK);
	NRenderer* r = NRenderer::GetInstance();
	r->loadTexture("Font_Tahoma_8_256.dds", NHashedString("__Default_Font_Tahoma_8"), nullptr);
	r->loadTexture("mod_white.dds", NHashedString("__Default_Mod"), nullptr);
	r->loadTexture("xbox_dxt5.dds", NHashedString("XBOX_BUTTONS_GLYPHS"), nullptr);
}

TestHUDMaterial::TestHUDMaterial(const char* shaderFile, const char* shaderName, NHashedString elementTexture,
                                 int width, int height)
    : NMaterial(EEnforcement_None), ShaderName(shaderName), ElementTexture(elementTexture), Width(width), Height(height)
{
	Shader = NRenderer::GetInstance()->loadShader(shaderFile, ShaderName);
	SetDefaultTechnique(Shader, NHashedString("HUD"));
}

TestHUDMaterial::~TestHUDMaterial()
{
	NRenderer::GetInstance()->unloadShader(ShaderName);
}

bool TestHUDMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	const NHashedString name = mapping->Name;
	if (name == NHashedString("elemTex"))
		mapping->SetStringValue(ElementTexture);
	else if (name == NHashedString("modTex"))
		mapping->SetStringValue(NHashedString("__Default_Mod"));
	else if (name == NHashedString("modColor"))
		mapping->SetVectorValue(NVec4(1, 1, 1, 1));
	else if (name == NHashedString("xOffset") || name == NHashedString("yOffset"))
		mapping->SetFloatValue(0.0f);
	else if (name == NHashedString("invHalfScreenWidth"))
		mapping->SetFloatValue(2.0f / (float)Width);
	else if (name == NHashedString("invHalfScreenHeight"))
		mapping->SetFloatValue(2.0f / (float)Height);
	else
		return NMaterial::SetParam(mapping, pass, requester);
	return true;
}

} // namespace drawtest
