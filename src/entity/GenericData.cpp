/*
 * Implements the typed value's conversions, comparisons and arithmetic. The getters read the slot
 * that the tag selects and fall back to a default, and CastTo builds its result from them. The six
 * comparison operators interpret one answer from Compare, and the four arithmetic operators go
 * through Arith. In both helpers, as in the clamps, the left operand's tag picks the slot read
 * from both sides, so callers cast the right operand first when the types may differ.
 */
#include "entity/GenericData.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "core/NRTTIBase.h"

namespace
{
// Needed because a default NMat4 is all zeros. Elements 0, 5, 10 and 15 are the diagonal whether
// the matrix is stored by rows or by columns.
NMat4 IdentityMatrix()
{
	NMat4 m;
	m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
	return m;
}

NQuat IdentityRotation()
{
	return NQuat(1.0f, NVec3(0.0f, 0.0f, 0.0f));
}

// Orders two values of the left operand's type: -1, 0 or 1, or 2 when they do not compare (a
// NaN, or a type without an order). Every operator below reads this one answer.
constexpr int kUnordered = 2;

// A NaN on either side fails all three tests and falls through to kUnordered.
template <class T> int Order(const T& a, const T& b)
{
	if (a < b)
		return -1;
	if (b < a)
		return 1;
	if (a == b)
		return 0;
	return kUnordered;
}

int Compare(const GenericData& left, const GenericData& right)
{
	switch (left.Type)
	{
	case GenDataType_Int:
		return Order(left.Data.Int, right.Data.Int);
	case GenDataType_Float:
		return Order(left.Data.Float, right.Data.Float);
	case GenDataType_Bool:
		return Order(static_cast<unsigned char>(left.Data.Bool), static_cast<unsigned char>(right.Data.Bool));
	case GenDataType_HashedString:
		// The order follows the ids, not the alphabet.
		return Order(left.Data.HashedString.getID(), right.Data.HashedString.getID());
	case GenDataType_Handle:
		// Two handles to one object are one value; handles to nothing are all null and order first.
		return Order(reinterpret_cast<uintptr_t>(left.Data.Handle.Get()),
		             reinterpret_cast<uintptr_t>(right.Data.Handle.Get()));
	// String ends up here too: two equal texts do not compare equal through these operators.
	default:
		return kUnordered;
	}
}

// Wrapping 32-bit arithmetic: computed on unsigned values, whose overflow is defined.
int32_t Wrap(uint32_t value)
{
	return static_cast<int32_t>(value);
}

int32_t DivideInt(int32_t a, int32_t b)
{
	// Neither quotient exists as an int32 and both trap on x86; scripts divide by values they
	// never check, so these give 0 and the game goes on.
	if (b == 0 || (a == INT32_MIN && b == -1))
		return 0;
	return a / b;
}

enum class EArith
{
	Add,
	Sub,
	Mul,
	Div,
};

// Sum, difference and product have the same low 32 bits signed or unsigned: -2 * 3 is 0xFFFFFFFE *
// 3, whose low bits 0xFFFFFFFA are -6. A quotient does not, so Div takes the signed values. For
// other left types the result stays None.
GenericData Arith(const GenericData& left, const GenericData& right, EArith op)
{
	GenericData result;
	if (left.Type == GenDataType_Int)
	{
		const uint32_t a = static_cast<uint32_t>(left.Data.Int);
		const uint32_t b = static_cast<uint32_t>(right.Data.Int);
		result.Type = GenDataType_Int;
		switch (op)
		{
		case EArith::Add:
			result.Data.Int = Wrap(a + b);
			break;
		case EArith::Sub:
			result.Data.Int = Wrap(a - b);
			break;
		case EArith::Mul:
			result.Data.Int = Wrap(a * b);
			break;
		case EArith::Div:
			result.Data.Int = DivideInt(left.Data.Int, right.Data.Int);
			break;
		}
	}
	else if (left.Type == GenDataType_Float)
	{
		const float a = left.Data.Float;
		const float b = right.Data.Float;
		result.Type = GenDataType_Float;
		switch (op)
		{
		case EArith::Add:
			result.Data.Float = a + b;
			break;
		case EArith::Sub:
			result.Data.Float = a - b;
			break;
		case EArith::Mul:
			result.Data.Float = a * b;
			break;
		case EArith::Div:
			// No zero check as in DivideInt: a zero divisor gives an infinity, or a NaN for 0 / 0.
			result.Data.Float = a / b;
			break;
		}
	}
	return result;
}
} // namespace

int32_t GenericData::GetInt() const
{
	switch (Type)
	{
	case GenDataType_Int:
		return Data.Int;
	case GenDataType_Float:
	{
		// In double, so that x + 0.5 is exact for every float and 0.49999997 does not round up.
		const double rounded = std::floor(static_cast<double>(Data.Float) + 0.5);
		// A NaN would fail both range tests below and reach the cast, which is undefined for it.
		if (std::isnan(rounded))
			return 0;
		// Converting a value outside the int32 range is undefined; saturate instead.
		if (rounded >= 2147483648.0)
			return INT32_MAX;
		// Strict, unlike the upper test: -2147483648 fits an int32 and 2147483648 does not.
		// Infinities saturate through the same two tests. For halves, 2.5 gives 3 and -2.5 gives
		// -2.
		if (rounded < -2147483648.0)
			return INT32_MIN;
		return static_cast<int32_t>(rounded);
	}
	case GenDataType_Bool:
		return Data.Bool ? 1 : 0;
	default:
		return 0;
	}
}

float GenericData::GetFloat() const
{
	switch (Type)
	{
	case GenDataType_Int:
		// A float has 24 significant bits, so larger integers may be rounded: 16777217 becomes
		// 16777216.
		return static_cast<float>(Data.Int);
	case GenDataType_Float:
		return Data.Float;
	case GenDataType_Bool:
		return Data.Bool ? 1.0f : 0.0f;
	default:
		return 0.0f;
	}
}

bool GenericData::GetBool() const
{
	switch (Type)
	{
	case GenDataType_Int:
		return Data.Int != 0;
	case GenDataType_Float:
		return Data.Float != 0.0f;
	case GenDataType_Bool:
		return Data.Bool;
	default:
		return false;
	}
}

NVec2 GenericData::GetVec2() const
{
	return Type == GenDataType_Vec2 ? Data.Vec2 : NVec2();
}

NVec3 GenericData::GetVec3() const
{
	return Type == GenDataType_Vec3 ? Data.Vec3 : NVec3();
}

NVec4 GenericData::GetVec4() const
{
	return Type == GenDataType_Vec4 ? Data.Vec4 : NVec4();
}

NMat4 GenericData::GetMat4() const
{
	return Type == GenDataType_Mat4 ? Data.Mat4 : IdentityMatrix();
}

NQuat GenericData::GetQuat() const
{
	return Type == GenDataType_Quat ? Data.Quat : IdentityRotation();
}

NString GenericData::GetString() const
{
	return Type == GenDataType_String ? Data.String : NString();
}

NHashedString GenericData::GetHashedString() const
{
	return Type == GenDataType_HashedString ? Data.HashedString : NHashedString();
}

NHandle GenericData::GetHandle() const
{
	return Type == GenDataType_Handle ? Data.Handle : NHandle();
}

void* GenericData::GetVoidPtr() const
{
	return Type == GenDataType_VoidPtr ? Data.VoidPtr : nullptr;
}

GenericData::CallbackType GenericData::GetCallback() const
{
	return Type == GenDataType_Callback ? Data.Callback : nullptr;
}

// A Float 2.6 cast to Int holds 3; cast to String it holds an empty text, yet carries the String
// tag, so the tag does not tell whether a conversion took place. The other slots of the result
// stay zero, even when target is the value's own type.
GenericData GenericData::CastTo(GenDataType target) const
{
	GenericData result;
	switch (target)
	{
	case GenDataType_Int:
		result.Data.Int = GetInt();
		break;
	case GenDataType_Float:
		result.Data.Float = GetFloat();
		break;
	case GenDataType_Bool:
		result.Data.Bool = GetBool();
		break;
	case GenDataType_Vec2:
		result.Data.Vec2 = GetVec2();
		break;
	case GenDataType_Vec3:
		result.Data.Vec3 = GetVec3();
		break;
	case GenDataType_Vec4:
		result.Data.Vec4 = GetVec4();
		break;
	case GenDataType_Mat4:
		result.Data.Mat4 = GetMat4();
		break;
	case GenDataType_Quat:
		result.Data.Quat = GetQuat();
		break;
	case GenDataType_String:
		result.Data.String = GetString();
		break;
	case GenDataType_HashedString:
		result.Data.HashedString = GetHashedString();
		break;
	case GenDataType_Handle:
		result.Data.Handle = GetHandle();
		break;
	case GenDataType_VoidPtr:
		result.Data.VoidPtr = GetVoidPtr();
		break;
	case GenDataType_Callback:
		result.Data.Callback = GetCallback();
		break;
	default:
		// Leaves before the tag is set, so the result is None.
		return result;
	}
	result.Type = target;
	return result;
}

bool GenericData::operator==(const GenericData& other) const
{
	return Compare(*this, other) == 0;
}

bool GenericData::operator!=(const GenericData& other) const
{
	// A NaN differs from everything; a type without an order is never different either.
	const int order = Compare(*this, other);
	// Of the types Compare orders, Float alone can yield kUnordered, so with that tag the answer
	// means a NaN.
	if (order == kUnordered)
		return Type == GenDataType_Float;
	return order != 0;
}

bool GenericData::operator<(const GenericData& other) const
{
	return Compare(*this, other) == -1;
}

bool GenericData::operator<=(const GenericData& other) const
{
	// Not written as the negation of >, which would answer true for kUnordered.
	const int order = Compare(*this, other);
	return order == -1 || order == 0;
}

bool GenericData::operator>(const GenericData& other) const
{
	// Tests for exactly 1, since kUnordered is 2 and a test for > 0 would accept it.
	return Compare(*this, other) == 1;
}

bool GenericData::operator>=(const GenericData& other) const
{
	const int order = Compare(*this, other);
	return order == 1 || order == 0;
}

GenericData GenericData::operator+(const GenericData& other) const
{
	return Arith(*this, other, EArith::Add);
}

GenericData GenericData::operator-(const GenericData& other) const
{
	return Arith(*this, other, EArith::Sub);
}

GenericData GenericData::operator*(const GenericData& other) const
{
	return Arith(*this, other, EArith::Mul);
}

GenericData GenericData::operator/(const GenericData& other) const
{
	return Arith(*this, other, EArith::Div);
}

// The argument acts as an upper limit: 7 with 5 gives 5, and 3 with 5 gives 3.
GenericData GenericData::ClampMin(const GenericData& other) const
{
	GenericData result;
	if (Type == GenDataType_Int)
	{
		result.Type = GenDataType_Int;
		result.Data.Int = Data.Int < other.Data.Int ? Data.Int : other.Data.Int;
	}
	else if (Type == GenDataType_Float)
	{
		result.Type = GenDataType_Float;
		// The order of the comparison matters: a NaN makes it false, which selects the argument.
		// Swapping the two results under a reversed test would return this value instead.
		result.Data.Float = other.Data.Float > Data.Float ? Data.Float : other.Data.Float;
	}
	return result;
}

// The argument acts as a lower limit: 3 with 5 gives 5, and 7 with 5 gives 7.
GenericData GenericData::ClampMax(const GenericData& other) const
{
	GenericData result;
	if (Type == GenDataType_Int)
	{
		result.Type = GenDataType_Int;
		result.Data.Int = Data.Int > other.Data.Int ? Data.Int : other.Data.Int;
	}
	else if (Type == GenDataType_Float)
	{
		result.Type = GenDataType_Float;
		result.Data.Float = Data.Float > other.Data.Float ? Data.Float : other.Data.Float;
	}
	return result;
}
