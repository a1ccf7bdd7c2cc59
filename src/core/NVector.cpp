/*
 * Small vector maths for two, three and four floats, with text parsing, axis selection and random
 * directions built on top. Sums of products are formed in long double and rounded to float once at
 * the end. Both Normalize overloads go through SafeInverseLength, and the axis and direction
 * functions go through Normalize, so its handling of zero length reaches them all.
 */
#include "core/NVector.h"

#include <cmath>
#include <cstdlib>

#include "core/NMersenne.h"

namespace
{
constexpr long double kLargestFloat = 3.4028235e38L;
// 2^-31, which maps a 31-bit rand() result onto the unit range.
constexpr long double kInv2Pow31 = 1.0L / 2147483648.0L;
} // namespace

float NVec2::dot(const NVec2& o) const
{
	return static_cast<float>(static_cast<long double>(x) * o.x + static_cast<long double>(y) * o.y);
}

float NVec2::lengthSquared() const
{
	return dot(*this);
}

float NVec2::length() const
{
	// Takes the root before rounding to float. Going through lengthSquared would overflow for x =
	// 1e20, whose square does not fit a float although the length does.
	return static_cast<float>(std::sqrt(static_cast<long double>(x) * x + static_cast<long double>(y) * y));
}

float NVec3::dot(const NVec3& o) const
{
	return static_cast<float>(static_cast<long double>(x) * o.x + static_cast<long double>(y) * o.y +
	                          static_cast<long double>(z) * o.z);
}

NVec3 NVec3::cross(const NVec3& o) const
{
	return NVec3(static_cast<float>(static_cast<long double>(y) * o.z - static_cast<long double>(z) * o.y),
	             static_cast<float>(static_cast<long double>(z) * o.x - static_cast<long double>(x) * o.z),
	             static_cast<float>(static_cast<long double>(x) * o.y - static_cast<long double>(y) * o.x));
}

float NVec3::lengthSquared() const
{
	return dot(*this);
}

float NVec3::length() const
{
	return static_cast<float>(
	    std::sqrt(static_cast<long double>(x) * x + static_cast<long double>(y) * y + static_cast<long double>(z) * z));
}

float NVec4::dot(const NVec4& o) const
{
	return static_cast<float>(static_cast<long double>(x) * o.x + static_cast<long double>(y) * o.y +
	                          static_cast<long double>(z) * o.z + static_cast<long double>(w) * o.w);
}

float NVec4::lengthSquared() const
{
	return dot(*this);
}

float NVec4::length() const
{
	return static_cast<float>(std::sqrt(static_cast<long double>(x) * x + static_cast<long double>(y) * y +
	                                    static_cast<long double>(z) * z + static_cast<long double>(w) * w));
}

long double SafeInverseLength(long double sumOfSquares)
{
	// The cutoff also catches tiny non-zero vectors: below a length of about 2.9e-39 the
	// reciprocal no longer fits a float, and the result is 0.
	const long double inv = 1.0L / std::sqrt(sumOfSquares);
	// A zero length gives an infinite reciprocal; scaling by 0 instead keeps zero vectors zero.
	if (inv > kLargestFloat)
		return 0.0L;
	return inv;
}

NVec3 Normalize(const NVec3& v)
{
	const long double inv =
	    SafeInverseLength(static_cast<long double>(v.x) * v.x + static_cast<long double>(v.y) * v.y +
	                      static_cast<long double>(v.z) * v.z);
	return NVec3(static_cast<float>(v.x * inv), static_cast<float>(v.y * inv), static_cast<float>(v.z * inv));
}

NVec2 Normalize(const NVec2& v)
{
	const long double inv =
	    SafeInverseLength(static_cast<long double>(v.x) * v.x + static_cast<long double>(v.y) * v.y);
	return NVec2(static_cast<float>(v.x * inv), static_cast<float>(v.y * inv));
}

// Only a space ends a token, and each token uses up a component even when strtod finds no number
// in it: "a 5" gives (0, 5, 0, 0).
NVec4 atov(const char* text)
{
	NVec4 result;
	if (text == nullptr)
		return result;
	const char* cursor = text;
	for (int i = 0; i < 4 && *cursor != 0; ++i)
	{
		result[i] = static_cast<float>(std::strtod(cursor, nullptr));
		while (*cursor != 0 && *cursor != ' ')
			++cursor;
		if (*cursor == 0)
			break;
		while (*cursor == ' ')
			++cursor;
	}
	return result;
}

namespace
{
const NVec3* Axes()
{
	static const NVec3 sAxes[3] = {NVec3(1, 0, 0), NVec3(0, 1, 0), NVec3(0, 0, 1)};
	return sAxes;
}

// Expects a normalized n; the smallest absolute dot product wins. (0.6, 0.8, 0) gives Z, and (0,
// 0, 1) ties X with Y and gives Y. With NaN components no test passes and the zero vector comes
// back.
NVec3 PickFurthestAxis(const NVec3& n)
{
	const NVec3* axes = Axes();
	const float dx = std::fabs(n.dot(axes[0]));
	const float dy = std::fabs(n.dot(axes[1]));
	const float dz = std::fabs(n.dot(axes[2]));
	// A later match replaces an earlier one, so ties go to Z, then Y.
	NVec3 axis;
	if (dx <= dy && dx <= dz)
		axis = axes[0];
	if (dy <= dz && dy <= dx)
		axis = axes[1];
	if (dz <= dx && dz <= dy)
		axis = axes[2];
	return axis;
}

float CRandUnit()
{
	// The largest 31-bit value rounds up to exactly 1 as a float, so the range includes 1.
	return static_cast<float>(static_cast<long double>(std::rand()) * kInv2Pow31);
}
} // namespace

NVec3 GetFurthestAxis(const NVec3& v)
{
	return PickFurthestAxis(Normalize(v));
}

NVec3 GetOrthogonalAxis(const NVec3& v)
{
	const NVec3 n = Normalize(v);
	// For (0, 0, 2), n is (0, 0, 1), the pick is Y and the result is (-1, 0, 0). A zero v gives
	// zero.
	return n.cross(PickFurthestAxis(Normalize(n)));
}

NVec3 RandomNormalOnUnitSphere(NMersenne* generator)
{
	float phi;
	float u;
	if (generator != nullptr)
	{
		phi = static_cast<float>(static_cast<long double>(generator->GetRand_1Exc()) * 3.1415927f * 2.0L);
		u = generator->GetRand_1Inc();
	}
	else
	{
		phi = static_cast<float>(static_cast<long double>(std::rand()) * kInv2Pow31 * 3.1415927f * 2.0L);
		u = CRandUnit();
	}
	// Spreading the cosine evenly over -1 to 1, rather than the angle itself, keeps directions
	// from crowding at the poles; u = 0.5 lands on the equator.
	const float theta = std::acos(2.0f * u - 1.0f);
	const float sinTheta = std::sin(theta);
	return Normalize(NVec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), std::cos(theta)));
}

NVec3 RandomVectorInUnitSphere(NMersenne* generator)
{
	const NVec3 d = RandomNormalOnUnitSphere(generator);
	const float s = generator != nullptr ? generator->GetRand_1Inc() : CRandUnit();
	// Volume grows with the cube of the radius, so the cube root fills the ball evenly: s = 0.125
	// gives radius 0.5, which encloses an eighth of the volume.
	const float r = std::pow(s, 0.33333334f);
	return d * r;
}

const char* Vorn_Math_Info::GetConfigString()
{
	return "Vorn Math:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n";
}
