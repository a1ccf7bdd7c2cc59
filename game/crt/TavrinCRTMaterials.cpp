#include "crt/TavrinCRTMaterials.h"

#include "core/NVector.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

namespace
{
const char* const MeshShaderFile = "tavrin_mesh.fxo";
const char* const MeshShaderName = "Tavrin Mesh Shader";
const char* const CopyShaderFile = "tavrin_copy.fxo";
const char* const CopyShaderName = "Tavrin Copy Shader";
const char* const NoCRTShaderFile = "nocrt.fxo";
const char* const NoCRTShaderName = "NoCRT Shader";

void UseMeshShader(NMaterial& material)
{
	NShader* shader = NRenderer::GetInstance()->loadShader(MeshShaderFile, NHashedString(MeshShaderName));
	material.SetDefaultTechnique(shader, NHashedString("MeshTech"));
}

bool AnswerMesh(NShaderParamMapping* mapping, NHashedString texture, const NVec4& tint)
{
	static const NHashedString Map("MeshMap"), Tint("MeshTint");
	if (mapping->Name == Map)
		mapping->SetStringValue(texture);
	else if (mapping->Name == Tint)
		mapping->SetVectorValue(tint);
	else
		return false;
	return true;
}
} // namespace

ScreenMaterial::ScreenMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	UseMeshShader(*this);
}

ScreenMaterial::~ScreenMaterial()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(MeshShaderName));
}

bool ScreenMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	if (AnswerMesh(mapping, FrameName, NVec4(1.0f, 1.0f, 1.0f, 1.0f)))
		return true;
	return NMaterial::SetParam(mapping, pass, requester);
}

MonitorMaterial::MonitorMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	UseMeshShader(*this);
}

MonitorMaterial::~MonitorMaterial()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(MeshShaderName));
}

bool MonitorMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	if (AnswerMesh(mapping, NHashedString("Fade Frame"), NVec4(0.08f, 0.08f, 0.08f, 1.0f)))
		return true;
	return NMaterial::SetParam(mapping, pass, requester);
}

NoCRTMaterial::NoCRTMaterial(EEnforcement) : NPostMaterial(EEnforcement_None)
{
	Shader = NRenderer::GetInstance()->loadShader(NoCRTShaderFile, NHashedString(NoCRTShaderName));
	SourceParam = NHashedString("SourceMap");
	SourceTexture = NHashedString("Fade Frame");
	UpdateTechnique();
}

NoCRTMaterial::~NoCRTMaterial()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(NoCRTShaderName));
}

void NoCRTMaterial::UpdateTechnique()
{
	SetDefaultTechnique(Shader, NHashedString("NoCRTTech"));
}

PassThroughMaterial::PassThroughMaterial(EEnforcement) : NPostMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader(CopyShaderFile, NHashedString(CopyShaderName));
	SetDefaultTechnique(shader, NHashedString("CopyTech"));
	SourceParam = NHashedString("SourceMap");
}

PassThroughMaterial::~PassThroughMaterial()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(CopyShaderName));
}

NPostMaterial* TavrinPostMaterials::Construct(NHashedString className, const NDefFileNode&)
{
	static const NHashedString NoCRT("NoCRTMaterial");
	static const NHashedString PassThrough[] = {
	    NHashedString("FadeMaterial"),    NHashedString("NTSCMaterial"),          NHashedString("CompositeMaterial"),
	    NHashedString("CRTBaseMaterial"), NHashedString("CameraEffectsMaterial"), NHashedString("DownsampleMaterial"),
	    NHashedString("UpsampleMaterial")};
	if (className == NoCRT)
		return new NoCRTMaterial(EEnforcement_None);
	for (const NHashedString& name : PassThrough)
		if (className == name)
			return new PassThroughMaterial(EEnforcement_None);
	return nullptr;
}
