#pragma once

// What a shader's parameters were given, by name: for drawing something again only when what it is
// drawn from has changed. A ShaderParamRecorder stands in for the mapping an informant is asked to
// fill: it passes every value on to that mapping unchanged and keeps a copy in a record.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/NHashedString.h"
#include "render/NShaderParam.h"

class NMat4;
class NVec4;

class ShaderParamRecord
{
public:
	// Keeps the words as the value of name, in place of an earlier value of that name.
	void Set(NHashedString name, const void* words, size_t bytes);
	// Forgets every value.
	void Clear() { Values.clear(); }

	// Equal when both hold the same names with the same values bit for bit (a NaN equals itself).
	bool operator==(const ShaderParamRecord& other) const { return Values == other.Values; }
	bool operator!=(const ShaderParamRecord& other) const { return !(*this == other); }

	// The values by the name's id, each as 32-bit words.
	std::map<int32_t, std::vector<uint32_t>> Values;
};

class ShaderParamRecorder : public NShaderParamMapping
{
public:
	ShaderParamRecorder();
	~ShaderParamRecorder() override = default;

	// Stands in for target (its name, type and count) from now on: values go on to target and into
	// record. Both are not owned and must outlive their use.
	void Begin(NShaderParamMapping* target, ShaderParamRecord* record);

	void SetBoolValue(bool value) override;
	void SetBoolArrayValue(bool* values, unsigned count) override;
	void SetIntValue(int value) override;
	void SetIntArrayValue(int* values, unsigned count) override;
	void SetFloatValue(float value) override;
	void SetFloatArrayValue(float* values, unsigned count) override;
	void SetVectorValue(const NVec4& value) override;
	void SetVectorArrayValue(NVec4* values, unsigned count) override;
	void SetMatrixValue(const NMat4& value) override;
	void SetMatrixArrayValue(NMat4* values, unsigned count) override;
	// Records the texture's name (its id), then binds it through the target.
	void SetStringValue(NHashedString texture) override;
	// Records the parameter as cleared, then clears the target's binding.
	void Clear() override;

private:
	NShaderParamMapping* Target = nullptr;
	ShaderParamRecord* Record = nullptr;
};
