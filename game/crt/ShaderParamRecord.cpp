/*
 * Copies shader values into a record on their way to the real mapping. Begin aims the recorder at
 * one mapping and one record; each setter then writes to whichever of the two is not null, the
 * record first, and passes the arguments on unchanged. Values are stored as raw words, so records
 * can be compared without knowing the parameter types.
 */
#include "crt/ShaderParamRecord.h"

#include <cstring>

#include "core/NMat4.h"
#include "core/NVector.h"

void ShaderParamRecord::Set(NHashedString name, const void* words, size_t bytes)
{
	// The last word is padded with zeros, so values of a size that is not a whole number of words
	// (bools) still compare bit for bit.
	std::vector<uint32_t>& value = Values[name.getID()];
	// Rounds up to whole words: one bool takes 1 word, five take 2. Assigning also drops all of an
	// earlier, longer value.
	value.assign((bytes + 3) / 4, 0u);
	// An empty value still leaves an entry under the name, so a cleared parameter differs from one
	// that was never given.
	if (bytes > 0)
		std::memcpy(value.data(), words, bytes);
}

// Made without a pass, so with no handle of its own: Begin points it at the mapping it stands for.
ShaderParamRecorder::ShaderParamRecorder() : NShaderParamMapping(nullptr, nullptr, SPT_NONE, 0) {}

void ShaderParamRecorder::Begin(NShaderParamMapping* target, ShaderParamRecord* record)
{
	Target = target;
	Record = record;
	// Informants choose their answer by the mapping's own fields, so the recorder must carry the
	// target's name, type and count. The setters also file each value under this name.
	Name = target != nullptr ? target->Name : gNullStr;
	Type = target != nullptr ? target->Type : SPT_NONE;
	Count = target != nullptr ? target->Count : 0;
}

void ShaderParamRecorder::SetBoolValue(bool value)
{
	if (Record != nullptr)
		Record->Set(Name, &value, sizeof(value));
	if (Target != nullptr)
		Target->SetBoolValue(value);
}

void ShaderParamRecorder::SetBoolArrayValue(bool* values, unsigned count)
{
	// A null array is recorded as empty whatever its count, so nothing is read through it; the
	// target still gets both arguments as they came.
	if (Record != nullptr)
		Record->Set(Name, values, values != nullptr ? count * sizeof(bool) : 0);
	if (Target != nullptr)
		Target->SetBoolArrayValue(values, count);
}

void ShaderParamRecorder::SetIntValue(int value)
{
	if (Record != nullptr)
		Record->Set(Name, &value, sizeof(value));
	if (Target != nullptr)
		Target->SetIntValue(value);
}

void ShaderParamRecorder::SetIntArrayValue(int* values, unsigned count)
{
	if (Record != nullptr)
		Record->Set(Name, values, values != nullptr ? count * sizeof(int) : 0);
	if (Target != nullptr)
		Target->SetIntArrayValue(values, count);
}

void ShaderParamRecorder::SetFloatValue(float value)
{
	// The bits are what is compared later, so 0 and -0 count as different values.
	if (Record != nullptr)
		Record->Set(Name, &value, sizeof(value));
	if (Target != nullptr)
		Target->SetFloatValue(value);
}

void ShaderParamRecorder::SetFloatArrayValue(float* values, unsigned count)
{
	if (Record != nullptr)
		Record->Set(Name, values, values != nullptr ? count * sizeof(float) : 0);
	if (Target != nullptr)
		Target->SetFloatArrayValue(values, count);
}

void ShaderParamRecorder::SetVectorValue(const NVec4& value)
{
	if (Record != nullptr)
	{
		// The components are copied out one by one, so the record does not depend on how NVec4 is
		// laid out in memory.
		const float words[4] = {value.x, value.y, value.z, value.w};
		Record->Set(Name, words, sizeof(words));
	}
	if (Target != nullptr)
		Target->SetVectorValue(value);
}

void ShaderParamRecorder::SetVectorArrayValue(NVec4* values, unsigned count)
{
	if (Record != nullptr)
	{
		std::vector<float> words;
		for (unsigned i = 0; values != nullptr && i < count; ++i)
			words.insert(words.end(), {values[i].x, values[i].y, values[i].z, values[i].w});
		Record->Set(Name, words.data(), words.size() * sizeof(float));
	}
	if (Target != nullptr)
		Target->SetVectorArrayValue(values, count);
}

void ShaderParamRecorder::SetMatrixValue(const NMat4& value)
{
	if (Record != nullptr)
		Record->Set(Name, value.m, sizeof(value.m));
	if (Target != nullptr)
		Target->SetMatrixValue(value);
}

void ShaderParamRecorder::SetMatrixArrayValue(NMat4* values, unsigned count)
{
	if (Record != nullptr)
	{
		// Each matrix adds its 16 floats in order, so two matrices are kept as 32 words. A null
		// array leaves the list empty.
		std::vector<float> words;
		for (unsigned i = 0; values != nullptr && i < count; ++i)
			words.insert(words.end(), values[i].m, values[i].m + 16);
		Record->Set(Name, words.data(), words.size() * sizeof(float));
	}
	if (Target != nullptr)
		Target->SetMatrixArrayValue(values, count);
}

void ShaderParamRecorder::SetStringValue(NHashedString texture)
{
	if (Record != nullptr)
	{
		// Only the name's id is kept: new contents in a texture of the same name do not make the
		// records differ.
		const int32_t id = texture.getID();
		Record->Set(Name, &id, sizeof(id));
	}
	if (Target != nullptr)
		Target->SetStringValue(texture);
}

void ShaderParamRecorder::Clear()
{
	if (Record != nullptr)
		Record->Set(Name, nullptr, 0);
	if (Target != nullptr)
		Target->Clear();
}
