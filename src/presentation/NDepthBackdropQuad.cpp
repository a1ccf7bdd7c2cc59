#include "presentation/NDepthBackdropQuad.h"

#include "core/NVector.h"
#include "presentation/NDepthBackdrop.h"
#include "render/NIndBuf.h"
#include "render/NPrimGen.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NVertBuf.h"

NDepthBackdropQuad::NDepthBackdropQuad(EEnforcement) : NMesh(EEnforcement_None)
{
	NPrimGen::CreateScreenQuad(*this, 1.0f);

	Material = NDepthBackdropHooks::GetNewDepthBackdropMaterial != nullptr
	               ? NDepthBackdropHooks::GetNewDepthBackdropMaterial()
	               : new NDepthBackdropMaterial(EEnforcement_None);
}

NDepthBackdropQuad::~NDepthBackdropQuad()
{
	delete Material;
	Material = nullptr;
	DeleteBuffers();
}

void NDepthBackdropQuad::AssignBackdropMaterial(NEntity* backdrop, NMaterialInterface* material)
{
	NRenderableInterface* renderable = nullptr;
	if (backdrop != nullptr && backdrop->IsA(NDepthBackdrop::StaticGetClassName()))
		renderable = static_cast<NDepthBackdrop*>(backdrop)->GetBackdropRenderable();
	if (renderable == nullptr)
	{
		delete material;
		return;
	}
	if (renderable->Material != material)
		delete renderable->Material;
	renderable->Material = material;
}

NDepthBackdropMaterial::NDepthBackdropMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader(ShaderFile, NHashedString(ShaderName));
	SetDefaultTechnique(shader, NHashedString("BackdropTech"));
}

NDepthBackdropMaterial::~NDepthBackdropMaterial()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(ShaderName));
}

bool NDepthBackdropMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                      NShaderParamInformant* requester)
{
	static const NHashedString BackdropColor("BackdropColor");
	if (mapping->Name != BackdropColor)
		return NMaterial::SetParam(mapping, pass, requester);
	mapping->SetVectorValue(NVec4(0.5f, 0.5f, 0.5f, 0.5f));
	return true;
}
