#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NMat4.h"
#include "core/NQuat.h"
#include "core/NString.h"
#include "core/NVector.h"

// The kind of value a GenericData holds; the value selects the payload slot that means something.
enum GenDataType : int32_t
{
	GenDataType_None = 0,
	GenDataType_Int = 1,
	GenDataType_Float = 2,
	GenDataType_Bool = 3,
	GenDataType_Vec2 = 4,
	GenDataType_Vec3 = 5,
	GenDataType_Vec4 = 6,
	GenDataType_Mat4 = 7,
	GenDataType_Quat = 8,
	GenDataType_String = 9,
	GenDataType_HashedString = 10,
	GenDataType_Handle = 11,
	GenDataType_VoidPtr = 12,
	GenDataType_Callback = 13,
};

// The one typed value of the logic and of data components: a type tag and a record with a slot for
// every kind of value, side by side (not a union). Producers write the tag and the matching slot
// directly. Plain data, copied by value; only assignment changes a value. Main thread only.
class GenericData
{
public:
	// An opaque function pointer: carried, never called here.
	typedef void (*CallbackType)();

	struct GenDataStruct
	{
		// Every slot zero: the matrix and quaternion all zeros (not identity), an empty text, hashed
		// id 0, a null handle, pointer and callback.
		int32_t Int = 0;
		float Float = 0.0f;
		bool Bool = false;
		NVec2 Vec2;
		NVec3 Vec3;
		NVec4 Vec4;
		NMat4 Mat4;
		NQuat Quat;
		NString String;
		NHashedString HashedString = NHashedString::FromID(0);
		NHandle Handle;
		void* VoidPtr = nullptr;
		CallbackType Callback = nullptr;
	};

	// Type None, every slot zero.
	GenericData() = default;
	GenericData(const GenericData& other) = default;
	// Copies the tag and all thirteen slots, whatever the tag; the text by value.
	GenericData& operator=(const GenericData& other) = default;

	// Int, Float and Bool convert among themselves; every other type reads 0, 0.0 or false.
	// GetInt of a Float rounds halves up (floor(x + 0.5)); a NaN gives 0 and a value beyond the
	// 32-bit range saturates. GetBool of a Float is x != 0 (a NaN is true).
	int32_t GetInt() const;
	float GetFloat() const;
	bool GetBool() const;
	// The slot when the tag is its own type, else the default: zero vectors, the identity matrix
	// and rotation, an empty text, gNullStr, a null handle, pointer or callback.
	NVec2 GetVec2() const;
	NVec3 GetVec3() const;
	NVec4 GetVec4() const;
	NMat4 GetMat4() const;
	NQuat GetQuat() const;
	NString GetString() const;
	NHashedString GetHashedString() const;
	NHandle GetHandle() const;
	void* GetVoidPtr() const;
	CallbackType GetCallback() const;

	// A fresh value of type target whose slot holds the getter of that type applied to this value;
	// None for None or any target above Callback.
	GenericData CastTo(GenDataType target) const;

	// The left operand's tag alone picks the rule, and the right operand's slot of that type is
	// read whatever its tag (cast it first to compare mixed types). Int: signed; Float: IEEE (NaN
	// answers false except to !=); Bool: false < true; HashedString: ids as signed integers;
	// Handle: the resolved object addresses (two dead handles are equal). Any other type answers
	// false to all six, != included.
	bool operator==(const GenericData& other) const;
	bool operator!=(const GenericData& other) const;
	bool operator<(const GenericData& other) const;
	bool operator<=(const GenericData& other) const;
	bool operator>(const GenericData& other) const;
	bool operator>=(const GenericData& other) const;

	// Int: 32-bit wrapping arithmetic, division truncating towards zero; a division by zero and
	// INT_MIN / -1 give 0. Float: single-precision IEEE. Any other left type gives None.
	GenericData operator+(const GenericData& other) const;
	GenericData operator-(const GenericData& other) const;
	GenericData operator*(const GenericData& other) const;
	GenericData operator/(const GenericData& other) const;

	// Int: the smaller integer. Float: the argument unless it is greater than the value (so a NaN
	// on either side gives the argument). Any other type gives None.
	GenericData ClampMin(const GenericData& other) const;
	// Int: the larger integer. Float: the argument unless the value is greater (NaN: the argument).
	GenericData ClampMax(const GenericData& other) const;

	GenDataType Type = GenDataType_None;
	GenDataStruct Data;
};
