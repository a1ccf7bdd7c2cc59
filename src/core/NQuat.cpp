/*
 * Builds rotation quaternions from an axis and angle, from a vector part or from a matrix, and
 * multiplies, converts and interpolates them. Component products are summed in long double and
 * rounded to float when stored. toMatrix normalises the object first and toVectors and toVector go
 * through it, so all three can change the quaternion they are called on. The matrix constructor
 * reads the element layout that toMatrix(false) writes.
 */
#include "core/NQuat.h"

#include <cmath>

namespace
{
typedef long double ld;
}

NQuat::NQuat(float w_, const NVec3& v) : w(w_), x(v.x), y(v.y), z(v.z) {}

NQuat::NQuat(const NVec3& axis, float angle)
{
	// A quaternion holds half the angle: a quarter turn about Z gives w and z of about 0.7071.
	const float half = angle / 2.0f;
	const ld s = std::sin(half);
	const ld inv = SafeInverseLength(static_cast<ld>(axis.x) * axis.x + static_cast<ld>(axis.y) * axis.y +
	                                 static_cast<ld>(axis.z) * axis.z);
	w = std::cos(half);
	x = static_cast<float>(s * axis.x * inv);
	y = static_cast<float>(s * axis.y * inv);
	z = static_cast<float>(s * axis.z * inv);
}

NQuat::NQuat(float x_, float y_, float z_) : x(x_), y(y_), z(z_)
{
	// Takes the non-negative root of 1 - |v|^2, so (0.6, 0, 0) gives w = 0.8.
	w = std::sqrt(
	    static_cast<float>(1.0L - (static_cast<ld>(x_) * x_ + static_cast<ld>(y_) * y_ + static_cast<ld>(z_) * z_)));
}

NQuat::NQuat(const NMat4& mat)
{
	const float* m = mat.m;
	// For a rotation matrix the diagonal sum plus 1 equals 4w^2; the identity gives 4 and so w =
	// 1.
	const ld s = static_cast<ld>(m[0]) + m[5] + m[10] + 1.0L;
	// Near a half turn w approaches 0 and dividing by it would magnify rounding errors. The other
	// branches divide by the component with the largest diagonal element instead.
	if (s > 0.0001L)
	{
		w = static_cast<float>(std::sqrt(s) / 2.0L);
		x = static_cast<float>((static_cast<ld>(m[9]) - m[6]) * 0.25L / w);
		y = static_cast<float>((static_cast<ld>(m[2]) - m[8]) * 0.25L / w);
		z = static_cast<float>((static_cast<ld>(m[4]) - m[1]) * 0.25L / w);
	}
	else if (m[0] >= m[5] && m[0] >= m[10])
	{
		// The root's argument equals 4x^2. A half turn about X has the diagonal 1, -1, -1, which
		// gives x = 1 and leaves y, z and w at 0.
		x = static_cast<float>(std::sqrt(1.0L + m[0] - m[5] - m[10]) / 2.0L);
		const ld k = 0.25L / x;
		y = static_cast<float>(k * (static_cast<ld>(m[4]) + m[1]));
		z = static_cast<float>(k * (static_cast<ld>(m[2]) + m[8]));
		w = static_cast<float>(k * (static_cast<ld>(m[9]) - m[6]));
	}
	else if (m[5] >= m[0] && m[5] >= m[10])
	{
		y = static_cast<float>(std::sqrt(1.0L + m[5] - m[0] - m[10]) / 2.0L);
		const ld k = 0.25L / y;
		x = static_cast<float>(k * (static_cast<ld>(m[4]) + m[1]));
		z = static_cast<float>(k * (static_cast<ld>(m[9]) + m[6]));
		w = static_cast<float>(k * (static_cast<ld>(m[2]) - m[8]));
	}
	else
	{
		// Reached when m[10] is the largest: a half turn about Z, with the diagonal -1, -1, 1,
		// gives z = 1.
		z = static_cast<float>(std::sqrt(1.0L + m[10] - m[0] - m[5]) / 2.0L);
		const ld k = 0.25L / z;
		x = static_cast<float>(k * (static_cast<ld>(m[2]) + m[8]));
		y = static_cast<float>(k * (static_cast<ld>(m[9]) + m[6]));
		w = static_cast<float>(k * (static_cast<ld>(m[4]) - m[1]));
	}
}

void NQuat::normalize()
{
	const ld inv = SafeInverseLength(static_cast<ld>(w) * w + static_cast<ld>(x) * x + static_cast<ld>(y) * y +
	                                 static_cast<ld>(z) * z);
	w = static_cast<float>(w * inv);
	x = static_cast<float>(x * inv);
	y = static_cast<float>(y * inv);
	z = static_cast<float>(z * inv);
}

NQuat NQuat::operator*(const NQuat& b) const
{
	const ld aw = w, ax = x, ay = y, az = z;
	NQuat out;
	out.w = static_cast<float>(aw * b.w - ax * b.x - ay * b.y - az * b.z);
	out.x = static_cast<float>(aw * b.x + b.w * ax + ay * b.z - b.y * az);
	out.y = static_cast<float>(aw * b.y - ax * b.z + b.w * ay + b.x * az);
	out.z = static_cast<float>(aw * b.z + ax * b.y - b.x * ay + b.w * az);
	return out;
}

NQuat& NQuat::operator*=(const NQuat& b)
{
	// The product is complete in a separate object before the assignment, so q *= q works.
	return *this = *this * b;
}

NQuat NQuat::getConjugate() const
{
	return NQuat(w, NVec3(-x, -y, -z));
}

NQuat NQuat::getInverse() const
{
	// Needs a non-zero quaternion: with length 0 each component becomes 0 / 0, which is NaN.
	const ld len =
	    std::sqrt(static_cast<ld>(w) * w + static_cast<ld>(x) * x + static_cast<ld>(y) * y + static_cast<ld>(z) * z);
	return NQuat(static_cast<float>(w / len),
	             NVec3(static_cast<float>(-x / len), static_cast<float>(-y / len), static_cast<float>(-z / len)));
}

NMat4 NQuat::toMatrix(bool transposed)
{
	// The formulas below give a pure rotation only for unit length.
	normalize();
	const ld qw = w, qx = x, qy = y, qz = z;
	NMat4 out;
	out.m[0] = static_cast<float>(1.0L - 2 * qy * qy - 2 * qz * qz);
	out.m[1] = static_cast<float>(2 * qx * qy - 2 * qw * qz);
	out.m[2] = static_cast<float>(2 * qx * qz + 2 * qw * qy);
	out.m[4] = static_cast<float>(2 * qx * qy + 2 * qw * qz);
	out.m[5] = static_cast<float>(1.0L - 2 * qx * qx - 2 * qz * qz);
	out.m[6] = static_cast<float>(2 * qy * qz - 2 * qw * qx);
	out.m[8] = static_cast<float>(2 * qx * qz - 2 * qw * qy);
	out.m[9] = static_cast<float>(2 * qy * qz + 2 * qw * qx);
	out.m[10] = static_cast<float>(1.0L - 2 * qx * qx - 2 * qy * qy);
	out.m[15] = 1.0f;
	// Swaps the three pairs across the diagonal; for a rotation the transpose is also the inverse.
	if (transposed)
	{
		for (int r = 0; r < 3; ++r)
		{
			for (int c = r + 1; c < 3; ++c)
			{
				const float t = out.m[4 * r + c];
				out.m[4 * r + c] = out.m[4 * c + r];
				out.m[4 * c + r] = t;
			}
		}
	}
	return out;
}

void NQuat::toVectors(NVec3& xAxis, NVec3& yAxis, NVec3& zAxis)
{
	const NMat4 m = toMatrix(false);
	xAxis = m * NVec3(1, 0, 0);
	yAxis = m * NVec3(0, 1, 0);
	zAxis = m * NVec3(0, 0, 1);
}

NVec3 NQuat::toVector()
{
	return toMatrix(false) * NVec3(1, 0, 0);
}

namespace
{
bool NearlyEqual(float a, float b)
{
	// The tolerance is relative to the smaller magnitude, so 0 matches only 0, while 1 and
	// 1.000005 count as equal.
	const float smaller = std::fabs(a) < std::fabs(b) ? std::fabs(a) : std::fabs(b);
	return std::fabs(static_cast<ld>(a) - b) <= static_cast<ld>(smaller) * 0.00001f;
}
} // namespace

NQuat Slerp(NQuat a, NQuat b, float t)
{
	if (NearlyEqual(a.w, b.w) && NearlyEqual(a.x, b.x) && NearlyEqual(a.y, b.y) && NearlyEqual(a.z, b.z))
		return a;
	float d = static_cast<float>(static_cast<ld>(a.w) * b.w + static_cast<ld>(a.x) * b.x + static_cast<ld>(a.y) * b.y +
	                             static_cast<ld>(a.z) * b.z);
	// q and -q are the same rotation, and a negative dot product means the longer arc. Flipping a
	// takes the shorter one, so t = 0 then returns -a.
	if (d < 0.0f)
	{
		d = -d;
		a = -a;
	}
	// Linear weights, kept when the sine form below cannot be used.
	float wa = 1.0f - t;
	float wb = t;
	// Rounding can push the dot product of unit quaternions just above 1, where acos gives NaN.
	if (d <= 1.0f)
	{
		const float theta = std::acos(d);
		const float sinTheta = std::sin(theta);
		// Avoids dividing by a sine near 0. At theta = 90 degrees and t = 0.5 both weights are
		// about 0.7071.
		if (sinTheta >= 0.00001f)
		{
			wa = std::sin(theta * (1.0f - t)) / sinTheta;
			wb = std::sin(theta * t) / sinTheta;
		}
	}
	NQuat out;
	out.w = static_cast<float>(static_cast<ld>(wa) * a.w + static_cast<ld>(wb) * b.w);
	out.x = static_cast<float>(static_cast<ld>(wa) * a.x + static_cast<ld>(wb) * b.x);
	out.y = static_cast<float>(static_cast<ld>(wa) * a.y + static_cast<ld>(wb) * b.y);
	out.z = static_cast<float>(static_cast<ld>(wa) * a.z + static_cast<ld>(wb) * b.z);
	return out;
}
