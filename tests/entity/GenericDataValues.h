#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "entity/GenericData.h"

// Values built the way producers build them: a fresh GenericData with the tag and its one slot.
namespace gendata
{
inline GenericData Int(int32_t v)
{
	GenericData d;
	d.Type = GenDataType_Int;
	d.Data.Int = v;
	return d;
}

inline GenericData Float(float v)
{
	GenericData d;
	d.Type = GenDataType_Float;
	d.Data.Float = v;
	return d;
}

inline GenericData Bool(bool v)
{
	GenericData d;
	d.Type = GenDataType_Bool;
	d.Data.Bool = v;
	return d;
}

inline GenericData String(const char* text)
{
	GenericData d;
	d.Type = GenDataType_String;
	d.Data.String = text;
	return d;
}

inline GenericData Handle(NHandle h)
{
	GenericData d;
	d.Type = GenDataType_Handle;
	d.Data.Handle = h;
	return d;
}
} // namespace gendata
