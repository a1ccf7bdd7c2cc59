#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "render/NCloneable.h"

class NGLObjectShaderParamHandle;
class NGLObjectTechniquePass;
class NRenderer;
class NShaderParamInformant;
class NVec4;
class NMat4;

// Types of declared shader parameters (the "Uniforms" words int, float, vector, matrix, bool, texture).
enum EShaderParamType : int32_t
{
	SPT_NONE = 0,
	SPT_INT = 1,
	SPT_FLOAT = 2,
	SPT_VECTOR = 3,
	SPT_MATRIX = 4,
	SPT_BOOL = 5,
	SPT_TEXTURE = 6,
};

// Who supplies a parameter: the material, the material instance, the renderable or the renderable
// instance ("material", "matinst", "renderable", "rendinst"/"instance").
enum EParamScope : int32_t
{
	PS_MATERIAL = 0,
	PS_MATINST = 1,
	PS_RENDERABLE = 2,
	PS_RENDINST = 3,
	PS_COUNT = 4,
};

// One declared uniform of one technique pass. The typed setters send their value straight to the
// GL uniform through the renderer (the pass's program must be in use); they do not look at Type.
// A mapping without a handle (the uniform is unknown to the pass) ignores every setter.
class NShaderParamMapping : public NCloneable
{
public:
	// Looks the handle up with NRenderer::getShaderParamHandle (exact case); the name is kept
	// hashed without regard to case.
	NShaderParamMapping(const char* name, NGLObjectTechniquePass* pass, EShaderParamType type, int count);
	// Removes the mapping's texture binding record.
	~NShaderParamMapping() override;

	// A new mapping with the same handle, name, type and count and no pass.
	NCloneable* Clone() override;

	virtual void SetBoolValue(bool value);
	virtual void SetBoolArrayValue(bool* values, unsigned count);
	virtual void SetIntValue(int value);
	virtual void SetIntArrayValue(int* values, unsigned count);
	virtual void SetFloatValue(float value);
	virtual void SetFloatArrayValue(float* values, unsigned count);
	virtual void SetVectorValue(const NVec4& value);
	virtual void SetVectorArrayValue(NVec4* values, unsigned count);
	virtual void SetMatrixValue(const NMat4& value);
	virtual void SetMatrixArrayValue(NMat4* values, unsigned count);
	// Records the binding in the texture manager (a name it does not hold removes the record),
	// then binds the texture on every sampler the parameter feeds.
	virtual void SetStringValue(NHashedString texture);
	// Removes the texture binding record; the GL binding is left alone.
	virtual void Clear();

	// The pass's handle for the uniform, or null.
	NGLObjectShaderParamHandle* Handle = nullptr;
	// Declared name, hashed without regard to case; informants compare against it.
	NHashedString Name;
	EShaderParamType Type = SPT_NONE;
	// Declared element count.
	int32_t Count = 0;
	// The pass it was made for (null for a clone).
	NGLObjectTechniquePass* Pass = nullptr;

	// The renderer the setters talk to; set by the first mapping constructed.
	static NRenderer* TheRenderer;
};

// The mappings of one scope of one pass, owned, in the order reflection added them.
class NShaderParamSet : public NCloneable
{
public:
	NShaderParamSet() = default;
	~NShaderParamSet() override;

	NCloneable* Clone() override;

	// Offers every mapping, in order, to the informant (with itself as requester).
	void SetParams(NShaderParamInformant* informant, NHashedString passName);
	// Clear() of every mapping.
	void ClearAllParams();
	// Deletes every mapping and empties the list.
	void Deinitialize();

	NUtilVector<NShaderParamMapping*> Mappings;
};

// The four scope sets of one pass, indexed by EParamScope; owned.
class NShaderParamSetWrapper
{
public:
	NShaderParamSetWrapper();
	~NShaderParamSetWrapper();
	NShaderParamSetWrapper(const NShaderParamSetWrapper&) = delete;
	NShaderParamSetWrapper& operator=(const NShaderParamSetWrapper&) = delete;

	NShaderParamSet* Sets[PS_COUNT] = {};
};

// The EShaderParamType of a "Uniforms" type word (without regard to case); SPT_NONE for others.
EShaderParamType GetShaderParamTypeFromWord(const char* word);
// The EParamScope of a "Uniforms" scope word (without regard to case); PS_MATERIAL for others.
EParamScope GetParamScopeFromWord(const char* word);
