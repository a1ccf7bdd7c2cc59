/*
 * Ties one compiled shader set to its techniques and per-pass parameter sets. The constructor
 * compiles, then lets the renderer reflect the set into the object; AssignParams later fills
 * parameters for one scope of one pass at a time. The maps store bare pointers that this class
 * owns, so free() deletes the objects before the destructor clears the maps.
 */
#include "render/NShader.h"

#include "render/NRenderer.h"
#include "render/NShaderParamInformant.h"

NTechnique::NTechnique(NShader* shader, const char* name) : Shader(shader), Name(name, false)
{
	Handle = NRenderer::GetInstance()->getShaderTechniqueHandle(shader, name);
}

NShader::NShader(const char* file, NHashedString name)
{
	// The constructor's wrapper sits under the null key, which no pass uses.
	ParamSetWrappers.insert(new NShaderParamSetWrapper(), nullptr);
	Name = name;
	NRenderer* renderer = NRenderer::GetInstance();
	// Has to come first: it fills in Handle, which getShaderInfo takes.
	renderer->CompileShader(file, Handle);
	renderer->getShaderInfo(this, name, Handle);
}

NShader::~NShader()
{
	free();
	Techniques.clear();
	ParamSetWrappers.clear();
}

void NShader::AddTechnique(NTechnique* technique)
{
	if (technique == nullptr)
		return;
	// A later technique of the same name takes the entry; nothing else holds the earlier object.
	if (NTechnique** existing = Techniques(technique->Name))
		delete *existing;
	Techniques.insert(technique, technique->Name);
}

NTechnique* NShader::GetTechnique(NHashedString name)
{
	NTechnique** technique = Techniques(name);
	return technique != nullptr ? *technique : nullptr;
}

void NShader::AssignParams(EParamScope scope, NShaderParamInformant* informant, NHashedString passName, bool& assigned,
                           void* pass)
{
	if (scope < 0 || scope >= PS_COUNT)
		return;
	NShaderParamSetWrapper** wrapper = ParamSetWrappers(pass);
	if (wrapper == nullptr || *wrapper == nullptr)
		return;
	NShaderParamSet* set = (*wrapper)->Sets[scope];
	if (set == nullptr || set->Mappings.Count == 0)
		return;
	set->SetParams(informant, passName);
	// Set but never cleared here, so a caller can gather the answer over several scopes and must
	// start it at false.
	assigned = true;
}

void NShader::ClearAllParams()
{
	NRenderer::GetInstance()->setShader(this);
	for (NUtilMapIter<NShaderParamSetWrapper*, void*> it(ParamSetWrappers); it.IsValid(); it.next())
	{
		NShaderParamSetWrapper* wrapper = it.GetValue();
		if (wrapper == nullptr)
			continue;
		for (int scope = 0; scope < PS_COUNT; ++scope)
			if (wrapper->Sets[scope] != nullptr)
				wrapper->Sets[scope]->ClearAllParams();
	}
}

void NShader::free()
{
	Name = gNullStr;
	NRenderer::GetInstance()->FreeShader(Handle);
	for (NUtilMapIter<NTechnique*, NHashedString> it(Techniques); it.IsValid(); it.next())
	{
		delete it.GetValue();
		it.GetValue() = nullptr;
	}
	Techniques.clear();
	// Entries stay in this map with null values until the destructor clears it, which is why
	// AssignParams and ClearAllParams test for a null wrapper.
	for (NUtilMapIter<NShaderParamSetWrapper*, void*> it(ParamSetWrappers); it.IsValid(); it.next())
	{
		delete it.GetValue();
		it.GetValue() = nullptr;
	}
	// The compiled set is gone; a second free must not release it again.
	Handle = nullptr;
}

void NShader::OnLostDevice()
{
	NRenderer::GetInstance()->ShaderOnLostDevice(Handle);
}

void NShader::OnResetDevice()
{
	NRenderer::GetInstance()->ShaderOnResetDevice(Handle);
}
