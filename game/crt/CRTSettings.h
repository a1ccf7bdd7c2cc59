#pragma once

// Reads of the picture chain's configuration keys, as they are at the moment of asking.
#include "core/NHashedString.h"
#include "core/NVector.h"
#include "data/NConfigFile.h"

namespace CRTSettings
{
inline float Float(const char* section, const char* key)
{
	return NConfigFile::GetInstance()->GetVariableValue_Float(NHashedString(section), NHashedString(key));
}
inline bool Bool(const char* section, const char* key)
{
	return NConfigFile::GetInstance()->GetVariableValue_Bool(section != nullptr ? NHashedString(section) : gNullStr,
	                                                         NHashedString(key));
}
inline NVec4 Vector(const char* section, const char* key)
{
	return NConfigFile::GetInstance()->GetVariableValue_Vector(NHashedString(section), NHashedString(key));
}
} // namespace CRTSettings
