/*
 * Ties the backdrop shader's lifetime to the material's and answers the shader's request for its
 * colour. ShaderName is shared by the load and the unload, so both act on the same entry in the
 * renderer.
 */
#include "frontend/TavrinBackdropMaterial.h"

#include "data/NConfigFile.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

namespace
{

NHashedString ShaderName()
{
	static const NHashedString name("Backdrop Shader");
	return name;
}

} // namespace

// The argument is ignored; the base is given EEnforcement_None whatever the caller passes.
TavrinBackdropMaterial::TavrinBackdropMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader("backdrop.fxo", ShaderName());
	SetDefaultTechnique(shader, NHashedString("BackdropTech"));
}

TavrinBackdropMaterial::~TavrinBackdropMaterial()
{
	NRenderer::GetInstance()->unloadShader(ShaderName());
}

bool TavrinBackdropMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                      NShaderParamInformant* requester)
{
	static const NHashedString BackdropColor("BackdropColor");
	if (mapping->Name != BackdropColor)
		return NShaderParamInformant::SetParam(mapping, pass, requester);
	// Nothing is cached here, so a changed setting or a cleared bFixedColor takes effect at the
	// next call.
	mapping->SetVectorValue(bFixedColor ? FixedColor
	                                    : NConfigFile::GetInstance()->GetVariableValue_Vector(
	                                          NHashedString("CRT"), NHashedString("BackgroundColor")));
	return true;
}
