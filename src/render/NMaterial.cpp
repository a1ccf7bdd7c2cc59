/*
 * Chooses the technique a material draws with for a given pass. A template looks in its per-pass
 * map and falls back to its default, while an instance forwards the question to the template it is
 * bound to. Bindings are counted on the template through AddInstance and ReleaseInstance, which
 * must be called in pairs, and the first and last binding trigger the two hooks.
 */
#include "render/NMaterial.h"

#include "render/NShader.h"

NTechnique* NMaterialInterface::GetTechniqueForPass(NHashedString)
{
	return nullptr;
}

void NMaterialInterface::FlushParams() {}

bool NMaterialInterface::LeavesDrawTargetAsIs()
{
	return false;
}

NMaterialInst* NMaterialInterface::GetInstance()
{
	return nullptr;
}

NMaterial* NMaterialInterface::GetTemplate()
{
	return nullptr;
}

NCloneable* NMaterialInterface::Clone()
{
	return new NMaterialInterface(EEnforcement_None);
}

NMaterial::~NMaterial()
{
	Deinitialize();
}

void NMaterial::SetDefaultTechnique(NShader* shader, NHashedString techniqueName)
{
	NTechnique* technique = shader ? shader->GetTechnique(techniqueName) : nullptr;
	if (technique)
		DefaultTechnique = technique;
}

void NMaterial::AddTechniqueForPass(NShader* shader, NHashedString techniqueName, NHashedString passName)
{
	NTechnique* technique = shader ? shader->GetTechnique(techniqueName) : nullptr;
	if (technique)
		PassTechniques.insert(technique, passName);
}

NTechnique* NMaterial::GetTechniqueForPass(NHashedString passName)
{
	NTechnique** entry = PassTechniques(passName);
	return entry ? *entry : DefaultTechnique;
}

void NMaterial::FlushParams()
{
	if (DefaultTechnique && DefaultTechnique->Shader)
		DefaultTechnique->Shader->ClearAllParams();
	// A shader that serves several entries is cleared once for each of them.
	for (NUtilMapIter<NTechnique*, NHashedString> it(PassTechniques); it.IsValid(); it.next())
	{
		NTechnique* technique = it.GetValue();
		if (technique && technique->Shader)
			technique->Shader->ClearAllParams();
	}
}

NMaterialInst* NMaterial::GetInstance()
{
	return nullptr;
}

NMaterial* NMaterial::GetTemplate()
{
	return this;
}

NCloneable* NMaterial::Clone()
{
	// As the default is not carried over, the clone answers null for a pass without an entry until
	// SetDefaultTechnique is called on it.
	NMaterial* clone = new NMaterial(EEnforcement_None);
	for (NUtilMapIter<NTechnique*, NHashedString> it(PassTechniques); it.IsValid(); it.next())
		clone->PassTechniques.insert(it.GetValue(), it.GetKey());
	return clone;
}

void NMaterial::OnFirstInstanceAdded() {}

void NMaterial::OnLastInstanceReleased() {}

NMaterialInst* NMaterial::CreateInstance()
{
	NMaterialInst* instance = new NMaterialInst(EEnforcement_None);
	AddInstance(instance);
	return instance;
}

// The hook runs before the binding and the count change, so it still sees a count of 0. An earlier
// binding is not released here; SetTemplate does that first.
void NMaterial::AddInstance(NMaterialInst* instance)
{
	if (InstanceCount == 0)
		OnFirstInstanceAdded();
	if (instance)
		instance->Template = this;
	++InstanceCount;
}

void NMaterial::ReleaseInstance(NMaterialInst*)
{
	--InstanceCount;
	if (InstanceCount == 0)
		OnLastInstanceReleased();
}

void NMaterial::Deinitialize()
{
	PassTechniques.clear();
}

NMaterialInst::~NMaterialInst()
{
	Deinitialize();
}

void NMaterialInst::SetTemplate(NMaterial* material)
{
	// Rebinding a sole instance to the same template takes the count from 1 to 0 and back to 1, so
	// both hooks run.
	if (Template)
	{
		Template->ReleaseInstance(this);
		Template = nullptr;
	}
	if (material)
		material->AddInstance(this);
}

void NMaterialInst::Deinitialize()
{
	if (Template)
	{
		Template->ReleaseInstance(this);
		// Clearing the field makes a second call, or the destructor after this one, do nothing, so
		// the binding is uncounted just once.
		Template = nullptr;
	}
}

NTechnique* NMaterialInst::GetTechniqueForPass(NHashedString passName)
{
	return Template ? Template->GetTechniqueForPass(passName) : nullptr;
}

void NMaterialInst::FlushParams()
{
	if (Template)
		Template->FlushParams();
}

NMaterialInst* NMaterialInst::GetInstance()
{
	return this;
}

NMaterial* NMaterialInst::GetTemplate()
{
	return Template;
}

NCloneable* NMaterialInst::Clone()
{
	NMaterialInst* clone = new NMaterialInst(EEnforcement_None);
	// Going through AddInstance counts the clone: a template with one instance then has two.
	if (Template)
		Template->AddInstance(clone);
	return clone;
}
