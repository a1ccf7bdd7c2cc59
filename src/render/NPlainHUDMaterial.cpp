/*
 * Supplies a HUD shader with one element texture and otherwise fixed parameters. The shader is
 * loaded on construction and unloaded by the same name on destruction, so the material must not be
 * drawn with afterwards.
 */
#include "render/NPlainHUDMaterial.h"

#include "core/NVector.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NShaderParam.h"

NPlainHUDMaterial::NPlainHUDMaterial(const char* shaderFile, const char* shaderName, NHashedString elementTexture,
                                     int width, int height)
    : NMaterial(EEnforcement_None), ShaderName(shaderName), ElementTexture(elementTexture), Width(width), Height(height)
{
	Shader = NRenderer::GetInstance()->loadShader(shaderFile, ShaderName);
	// If the shader is null or has no such technique, the default stays null and
	// GetTechniqueForPass returns null.
	SetDefaultTechnique(Shader, NHashedString("HUD"));
}

NPlainHUDMaterial::~NPlainHUDMaterial()
{
	NRenderer::GetInstance()->unloadShader(ShaderName);
}

// Names not handled here go to the base class. Width and Height must be nonzero, as they are
// divisors: a width of 1280 gives 0.0015625, which scales pixel 640 to 1.
bool NPlainHUDMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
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
	// The vertex shader maps pixels to clip space with these: 2 / size.
	else if (name == NHashedString("invHalfScreenWidth"))
		mapping->SetFloatValue(2.0f / (float)Width);
	else if (name == NHashedString("invHalfScreenHeight"))
		mapping->SetFloatValue(2.0f / (float)Height);
	else
		return NMaterial::SetParam(mapping, pass, requester);
	return true;
}
