/*
 * Carries parameter values from informants to GL uniforms. A mapping resolves its handle once,
 * when it is built, and each typed setter then forwards through the shared renderer pointer,
 * sending nothing while the handle is null. A set owns its mappings and offers them one by one to
 * an informant, which calls back into the setter that fits; a wrapper owns one set per scope.
 * Texture values are also recorded in the texture manager, so a mapping has to drop that record
 * when it is cleared or destroyed.
 */
#include "render/NShaderParam.h"

#include "core/NAscii.h"
#include "core/NMat4.h"
#include "core/NVector.h"
#include "render/NGLObject.h"
#include "render/NRenderer.h"
#include "render/NShaderParamInformant.h"
#include "render/NTexMgr.h"

NRenderer* NShaderParamMapping::TheRenderer = nullptr;

NShaderParamMapping::NShaderParamMapping(const char* name, NGLObjectTechniquePass* pass, EShaderParamType type,
                                         int count)
{
	if (TheRenderer == nullptr)
		TheRenderer = NRenderer::GetInstance();
	Handle = TheRenderer->getShaderParamHandle(pass, name);
	Name = NHashedString(name, false);
	Type = type;
	Count = count;
	Pass = pass;
}

NShaderParamMapping::~NShaderParamMapping()
{
	// Instance is tested directly because GetInstance would create a new manager if the mapping
	// outlives the old one. The record is keyed by this mapping's address, so leaving it behind
	// would keep a dangling key in Bindings.
	if (NTexMgr::Instance != nullptr)
		NTexMgr::Instance->BindTextureToParam(this, gNullStr);
}

NCloneable* NShaderParamMapping::Clone()
{
	// Made without a pass (no handle lookup), then given this mapping's handle and name.
	NShaderParamMapping* copy = new NShaderParamMapping(nullptr, nullptr, Type, Count);
	// The handle pointer is shared with the original; the destructor does not delete it.
	copy->Handle = Handle;
	copy->Name = Name;
	copy->Pass = nullptr;
	return copy;
}

void NShaderParamMapping::SetBoolValue(bool value)
{
	if (Handle != nullptr)
		TheRenderer->setShaderBool(Handle, value);
}

// The caller's count goes out as given and is not compared with the declared Count. The same holds
// for the other array setters.
void NShaderParamMapping::SetBoolArrayValue(bool* values, unsigned count)
{
	if (Handle != nullptr)
		TheRenderer->setShaderBoolArray(Handle, values, static_cast<int>(count));
}

void NShaderParamMapping::SetIntValue(int value)
{
	if (Handle != nullptr)
		TheRenderer->setShaderInt(Handle, value);
}

void NShaderParamMapping::SetIntArrayValue(int* values, unsigned count)
{
	if (Handle != nullptr)
		TheRenderer->setShaderIntArray(Handle, values, static_cast<int>(count));
}

void NShaderParamMapping::SetFloatValue(float value)
{
	if (Handle != nullptr)
		TheRenderer->setShaderFloat(Handle, value);
}

void NShaderParamMapping::SetFloatArrayValue(float* values, unsigned count)
{
	if (Handle != nullptr)
		TheRenderer->setShaderFloatArray(Handle, values, static_cast<int>(count));
}

void NShaderParamMapping::SetVectorValue(const NVec4& value)
{
	if (Handle != nullptr)
		TheRenderer->setShaderVector(Handle, value);
}

void NShaderParamMapping::SetVectorArrayValue(NVec4* values, unsigned count)
{
	if (Handle != nullptr)
		TheRenderer->setShaderVectorArray(Handle, values, static_cast<int>(count));
}

void NShaderParamMapping::SetMatrixValue(const NMat4& value)
{
	if (Handle != nullptr)
		TheRenderer->setShaderMatrix(Handle, value);
}

void NShaderParamMapping::SetMatrixArrayValue(NMat4* values, unsigned count)
{
	if (Handle != nullptr)
		TheRenderer->setShaderMatrixArray(Handle, values, static_cast<int>(count));
}

void NShaderParamMapping::SetStringValue(NHashedString texture)
{
	// Recorded even when Handle is null, so the texture manager can find this mapping when the
	// texture is released.
	NTexMgr::GetInstance()->BindTextureToParam(this, texture);
	if (Handle != nullptr)
		TheRenderer->setShaderTexture(Handle, texture);
}

void NShaderParamMapping::Clear()
{
	NTexMgr::GetInstance()->BindTextureToParam(this, gNullStr);
	if (Handle != nullptr)
		TheRenderer->clearShaderParam(Handle, Type);
}

NShaderParamSet::~NShaderParamSet()
{
	// The list holds raw pointers, so the mappings must be deleted before the list itself goes.
	Deinitialize();
	Mappings.free();
}

NCloneable* NShaderParamSet::Clone()
{
	NShaderParamSet* copy = new NShaderParamSet();
	// Each mapping is cloned rather than shared, so both sets can delete their own.
	for (uint32_t i = 0; i < Mappings.Count; ++i)
		copy->Mappings.push(static_cast<NShaderParamMapping*>(Mappings.Data[i]->Clone()));
	return copy;
}

void NShaderParamSet::SetParams(NShaderParamInformant* informant, NHashedString passName)
{
	if (informant == nullptr)
		return;
	// The answer is not checked: a parameter that no informant serves is left as it was.
	for (uint32_t i = 0; i < Mappings.Count; ++i)
		informant->SetParam(Mappings.Data[i], passName, informant);
}

void NShaderParamSet::ClearAllParams()
{
	for (uint32_t i = 0; i < Mappings.Count; ++i)
		Mappings.Data[i]->Clear();
}

void NShaderParamSet::Deinitialize()
{
	for (uint32_t i = 0; i < Mappings.Count; ++i)
		delete Mappings.Data[i];
	// The pointers dangle after the loop; emptying the list keeps a second call, such as the
	// destructor's, from deleting them twice.
	Mappings.clear();
}

NShaderParamSetWrapper::NShaderParamSetWrapper()
{
	// A set exists for each scope even if it stays empty, so Sets can be indexed by EParamScope
	// without a null test.
	for (int i = 0; i < PS_COUNT; ++i)
		Sets[i] = new NShaderParamSet();
}

NShaderParamSetWrapper::~NShaderParamSetWrapper()
{
	for (int i = 0; i < PS_COUNT; ++i)
	{
		delete Sets[i];
		Sets[i] = nullptr;
	}
}

EShaderParamType GetShaderParamTypeFromWord(const char* word)
{
	if (word == nullptr)
		return SPT_NONE;
	static const char* const words[] = {"int", "float", "vector", "matrix", "bool", "texture"};
	// The words follow the enum from SPT_INT on, so index plus one is the type: "matrix" at index
	// 3 gives 4, SPT_MATRIX. A new word must keep that order, and the bound of 6 must grow with
	// it.
	for (int i = 0; i < 6; ++i)
		if (NAsciiEqualNoCase(word, words[i]))
			return static_cast<EShaderParamType>(i + 1);
	return SPT_NONE;
}

EParamScope GetParamScopeFromWord(const char* word)
{
	if (word == nullptr)
		return PS_MATERIAL;
	if (NAsciiEqualNoCase(word, "matinst"))
		return PS_MATINST;
	if (NAsciiEqualNoCase(word, "renderable"))
		return PS_RENDERABLE;
	if (NAsciiEqualNoCase(word, "rendinst") || NAsciiEqualNoCase(word, "instance"))
		return PS_RENDINST;
	// Reached by "material" and by unknown words alike, so a misspelt scope goes unreported.
	return PS_MATERIAL;
}
