/*
 * Builds, combines, inverts and applies 4x4 float matrices stored row by row. Operators and
 * builders fill a fresh matrix and return it, so the compound assignments can use an operand that
 * is also the target. Sums and products run in long double and are rounded on store. Inversion
 * goes through the determinant, which goes through the cofactors. The perspective, view and
 * orthographic builders place their terms so that each column yields one output component, the
 * reverse of the row-wise products.
 */
#include "core/NMat4.h"

#include <cmath>

namespace
{
// Where long double is no wider than double, the low bits of results can differ from those of a
// platform with a wider type.
typedef long double ld;

// Gives the builders a cleared matrix, so they set just their non-zero elements.
NMat4 Zero()
{
	return NMat4();
}

// Determinant of the 3x3 matrix left when row r and column c are removed.
ld Minor(const float* m, int r, int c)
{
	ld a[9];
	int k = 0;
	for (int i = 0; i < 4; ++i)
	{
		if (i == r)
			continue;
		for (int j = 0; j < 4; ++j)
		{
			if (j == c)
				continue;
			// r and c must be 0 to 3, so that exactly nine elements pass the two skips and fill a.
			// With r = 0 and c = 1, the first three are m[4], m[6] and m[7].
			a[k++] = m[4 * i + j];
		}
	}
	return a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) + a[2] * (a[3] * a[7] - a[4] * a[6]);
}
} // namespace

NMat4::NMat4()
{
	for (float& e : m)
		e = 0.0f;
}

NMat4::NMat4(const float* p)
{
	for (int i = 0; i < 16; ++i)
		m[i] = p[i];
}

NMat4::NMat4(const NVec4& r0, const NVec4& r1, const NVec4& r2, const NVec4& r3)
{
	const NVec4* rows[4] = {&r0, &r1, &r2, &r3};
	for (int r = 0; r < 4; ++r)
	{
		for (int c = 0; c < 4; ++c)
			m[4 * r + c] = (*rows[r])[c];
	}
}

NMat4 NMat4::operator+(const NMat4& o) const
{
	NMat4 out;
	for (int i = 0; i < 16; ++i)
		out.m[i] = static_cast<float>(static_cast<ld>(m[i]) + o.m[i]);
	return out;
}

NMat4 NMat4::operator-(const NMat4& o) const
{
	NMat4 out;
	for (int i = 0; i < 16; ++i)
		out.m[i] = static_cast<float>(static_cast<ld>(m[i]) - o.m[i]);
	return out;
}

NMat4& NMat4::operator+=(const NMat4& o)
{
	// The sum is complete before the assignment starts, so m += m doubles every element.
	return *this = *this + o;
}

NMat4& NMat4::operator-=(const NMat4& o)
{
	return *this = *this - o;
}

NMat4 NMat4::operator*(float s) const
{
	NMat4 out;
	for (int i = 0; i < 16; ++i)
		out.m[i] = static_cast<float>(static_cast<ld>(m[i]) * s);
	return out;
}

NMat4& NMat4::operator*=(float s)
{
	return *this = *this * s;
}

NMat4 NMat4::operator/(float s) const
{
	// A zero s makes inv infinite: non-zero elements become infinite and zero elements NaN.
	const ld inv = 1.0L / s;
	NMat4 out;
	for (int i = 0; i < 16; ++i)
		out.m[i] = static_cast<float>(m[i] * inv);
	return out;
}

NMat4& NMat4::operator/=(float s)
{
	return *this = *this / s;
}

NMat4 NMat4::operator*(const NMat4& b) const
{
	// The product needs its own storage: with a *= b, writing into a would destroy row elements
	// still to be read for later columns.
	NMat4 out;
	for (int r = 0; r < 4; ++r)
	{
		for (int c = 0; c < 4; ++c)
		{
			ld sum = 0.0L;
			for (int k = 0; k < 4; ++k)
				sum += static_cast<ld>(m[4 * r + k]) * b.m[4 * k + c];
			out.m[4 * r + c] = static_cast<float>(sum);
		}
	}
	return out;
}

NMat4& NMat4::operator*=(const NMat4& b)
{
	return *this = *this * b;
}

NVec4 NMat4::operator*(const NVec4& v) const
{
	NVec4 out;
	for (int r = 0; r < 4; ++r)
	{
		out[r] = static_cast<float>(static_cast<ld>(m[4 * r]) * v.x + static_cast<ld>(m[4 * r + 1]) * v.y +
		                            static_cast<ld>(m[4 * r + 2]) * v.z + static_cast<ld>(m[4 * r + 3]) * v.w);
	}
	return out;
}

NVec3 NMat4::operator*(const NVec3& v) const
{
	float out[3];
	for (int r = 0; r < 3; ++r)
	{
		// The point's w counts as 1, so m[3], m[7] and m[11] are added whole, and row 3 is not
		// read. A matrix from CreateTranslationMatrix keeps its offset in row 3; getTranspose
		// moves it to where this product finds it.
		out[r] = static_cast<float>(static_cast<ld>(m[4 * r]) * v.x + static_cast<ld>(m[4 * r + 1]) * v.y +
		                            static_cast<ld>(m[4 * r + 2]) * v.z + m[4 * r + 3]);
	}
	return NVec3(out[0], out[1], out[2]);
}

NVec2 NMat4::operator*(const NVec2& v) const
{
	return NVec2(static_cast<float>(static_cast<ld>(m[0]) * v.x + static_cast<ld>(m[1]) * v.y + m[2] + m[3]),
	             static_cast<float>(static_cast<ld>(m[4]) * v.x + static_cast<ld>(m[5]) * v.y + m[6] + m[7]));
}

NMat4 NMat4::getTranspose() const
{
	NMat4 out;
	for (int r = 0; r < 4; ++r)
	{
		for (int c = 0; c < 4; ++c)
			out.m[4 * c + r] = m[4 * r + c];
	}
	return out;
}

float NMat4::cofactor(int r, int c) const
{
	const ld minor = Minor(m, r, c);
	// The result is rounded to float here, so the determinant and the inverse work from rounded
	// cofactors.
	return static_cast<float>(((r + c) % 2 == 0) ? minor : -minor);
}

float NMat4::getDeterminant() const
{
	ld sum = 0.0L;
	for (int c = 0; c < 4; ++c)
		sum += static_cast<ld>(m[c]) * cofactor(0, c);
	return static_cast<float>(sum);
}

NMat4 NMat4::getInverse() const
{
	const ld inv = 1.0L / static_cast<ld>(getDeterminant());
	NMat4 out;
	for (int r = 0; r < 4; ++r)
	{
		// Row and column are swapped in the cofactor call, which gives the adjugate without a
		// separate transpose. For the diagonal 2, 4, 5, 1 the determinant is 40 and cofactor(0, 0)
		// is 20, so element 0 becomes 0.5.
		for (int c = 0; c < 4; ++c)
			out.m[4 * r + c] = static_cast<float>(cofactor(c, r) * inv);
	}
	return out;
}

// Reads back the rows that the three-vector CreateRotationMatrix writes.
void NMat4::GetAxes(NVec3& x, NVec3& y, NVec3& z) const
{
	x = NVec3(m[0], m[1], m[2]);
	y = NVec3(m[4], m[5], m[6]);
	z = NVec3(m[8], m[9], m[10]);
}

NVec3 NMat4::GetScale() const
{
	NVec3 x, y, z;
	GetAxes(x, y, z);
	// Lengths carry no sign, so a row scaled by -2 reports 2 and mirroring is lost.
	return NVec3(x.length(), y.length(), z.length());
}

NVec3 NMat4::GetTranslation() const
{
	// For a view matrix these are dot products with the camera position, not the position itself.
	return NVec3(m[12], m[13], m[14]);
}

NMat4 CreateScaleMatrix(const NVec3& s)
{
	NMat4 out = Zero();
	out.m[0] = s.x;
	out.m[5] = s.y;
	out.m[10] = s.z;
	out.m[15] = 1.0f;
	return out;
}

NMat4 CreateScaleMatrix(float s)
{
	return CreateScaleMatrix(NVec3(s, s, s));
}

NMat4 CreateTranslationMatrix(const NVec3& t)
{
	NMat4 out = CreateScaleMatrix(1.0f);
	out.m[12] = t.x;
	out.m[13] = t.y;
	out.m[14] = t.z;
	return out;
}

// Under M * v, a positive quarter turn takes (0, 1, 0) to (0, 0, 1).
NMat4 CreateRotationMatrixX(float angle)
{
	const float c = std::cos(angle);
	const float s = std::sin(angle);
	NMat4 out = Zero();
	out.m[0] = 1.0f;
	out.m[5] = c;
	out.m[6] = -s;
	out.m[9] = s;
	out.m[10] = c;
	out.m[15] = 1.0f;
	return out;
}

// Under M * v, a positive quarter turn takes (0, 0, 1) to (1, 0, 0); hence the sine signs sit
// opposite to those of the X and Z forms.
NMat4 CreateRotationMatrixY(float angle)
{
	const float c = std::cos(angle);
	const float s = std::sin(angle);
	NMat4 out = Zero();
	out.m[0] = c;
	out.m[2] = s;
	out.m[5] = 1.0f;
	out.m[8] = -s;
	out.m[10] = c;
	out.m[15] = 1.0f;
	return out;
}

// Under M * v, a positive quarter turn takes (1, 0, 0) to (0, 1, 0).
NMat4 CreateRotationMatrixZ(float angle)
{
	const float c = std::cos(angle);
	const float s = std::sin(angle);
	NMat4 out = Zero();
	out.m[0] = c;
	out.m[1] = -s;
	out.m[4] = s;
	out.m[5] = c;
	out.m[10] = 1.0f;
	out.m[15] = 1.0f;
	return out;
}

NMat4 CreateRotationMatrix(const NVec3& axis, float angle)
{
	const NVec3 n = Normalize(axis);
	const ld x = n.x, y = n.y, z = n.z;
	const ld c = std::cos(angle);
	const ld s = std::sin(angle);
	// The axis-angle formula: cosine on the diagonal, t times the axis products, and sine terms of
	// opposite sign across the diagonal. The axis (0, 0, 1) reduces it to CreateRotationMatrixZ.
	const ld t = 1.0L - c;
	NMat4 out = Zero();
	out.m[0] = static_cast<float>(c + t * x * x);
	out.m[1] = static_cast<float>(t * x * y - s * z);
	out.m[2] = static_cast<float>(t * x * z + s * y);
	out.m[4] = static_cast<float>(t * x * y + s * z);
	out.m[5] = static_cast<float>(c + t * y * y);
	out.m[6] = static_cast<float>(t * y * z - s * x);
	out.m[8] = static_cast<float>(t * x * z - s * y);
	out.m[9] = static_cast<float>(t * y * z + s * x);
	out.m[10] = static_cast<float>(c + t * z * z);
	out.m[15] = 1.0f;
	return out;
}

NMat4 CreateRotationMatrix(const NVec3& x, const NVec3& y, const NVec3& z)
{
	NMat4 out = Zero();
	out.m[0] = x.x;
	out.m[1] = x.y;
	out.m[2] = x.z;
	out.m[4] = y.x;
	out.m[5] = y.y;
	out.m[6] = y.z;
	out.m[8] = z.x;
	out.m[9] = z.y;
	out.m[10] = z.z;
	out.m[15] = 1.0f;
	return out;
}

namespace
{
// I - k n n^T in the 3x3 block, m[15] = 1.
NMat4 IdentityMinusOuter(const NVec3& n, ld k)
{
	const ld v[3] = {n.x, n.y, n.z};
	NMat4 out = Zero();
	for (int r = 0; r < 3; ++r)
	{
		// n must have unit length for a true projection or reflection. For n = (0, 0, 1) the
		// diagonal is 1, 1, 0 with k = 1 and 1, 1, -1 with k = 2.
		for (int c = 0; c < 3; ++c)
			out.m[4 * r + c] = static_cast<float>((r == c ? 1.0L : 0.0L) - k * v[r] * v[c]);
	}
	out.m[15] = 1.0f;
	return out;
}
} // namespace

NMat4 CreateProjectionMatrix(const NVec3& n)
{
	return IdentityMinusOuter(n, 1.0L);
}

NMat4 CreateReflectionMatrix(const NVec3& n)
{
	return IdentityMinusOuter(n, 2.0L);
}

NMat4 CreateProjMatrix(float fov, float aspect, float nearPlane, float farPlane, float targetAspect)
{
	const float h = fov * 0.5f;
	float xScale;
	float yScale;
	// With tan(h) = 1 and targetAspect 2, an aspect of 2 gives yScale 1 and xScale 0.5. An aspect
	// of 1 takes the other branch: xScale stays 0.5 and yScale falls to 0.5, showing more
	// vertically instead of cropping the sides.
	if (aspect >= targetAspect)
	{
		yScale = static_cast<float>(1.0L / std::tan(h));
		xScale = static_cast<float>(static_cast<ld>(yScale) / aspect);
	}
	else
	{
		const float b = std::atan(static_cast<float>(static_cast<ld>(targetAspect) * std::tan(h)));
		const float twoB = static_cast<float>(2.0L * b);
		xScale = static_cast<float>(1.0L / std::tan(twoB * 0.5f));
		yScale = static_cast<float>(static_cast<ld>(aspect) * xScale);
	}
	NMat4 out = Zero();
	out.m[0] = xScale;
	out.m[5] = yScale;
	// Taken by columns, depth is (z * m[10] + m[14]) / -z: z = -nearPlane gives 0 and z =
	// -farPlane gives 1. The two planes must differ, and m[15] stays 0 so that w is -z alone.
	out.m[10] = static_cast<float>(static_cast<ld>(farPlane) / (static_cast<ld>(nearPlane) - farPlane));
	out.m[11] = -1.0f;
	out.m[14] = static_cast<float>(static_cast<ld>(nearPlane) * farPlane / (static_cast<ld>(nearPlane) - farPlane));
	return out;
}

NMat4 CreateViewMatrix(const NVec3& p, const NVec3& f, const NVec3& s, const NVec3& u)
{
	NMat4 out = Zero();
	out.m[0] = -s.x;
	out.m[1] = u.x;
	out.m[2] = -f.x;
	out.m[4] = -s.y;
	out.m[5] = u.y;
	out.m[6] = -f.y;
	out.m[8] = -s.z;
	out.m[9] = u.z;
	out.m[10] = -f.z;
	// These terms move p to the origin. Points ahead along f get negative z, as the perspective
	// matrix expects: with p = (0, 0, 5) and f = (0, 0, -1), the world origin lands at z = -5.
	out.m[12] = s.dot(p);
	out.m[13] = -u.dot(p);
	out.m[14] = f.dot(p);
	out.m[15] = 1.0f;
	return out;
}

// Maps left and right to -1 and 1, bottom and top to -1 and 1, and z from -nearPlane to -farPlane
// onto 0 to 1. For left 0 and right 800, m[0] is 0.0025 and m[12] is -1, so x = 800 gives 1. Each
// pair of limits must differ, since their difference is a divisor.
NMat4 CreateOrthoMatrix(float left, float right, float top, float bottom, float nearPlane, float farPlane)
{
	NMat4 out = Zero();
	out.m[0] = static_cast<float>(2.0L / (static_cast<ld>(right) - left));
	out.m[5] = static_cast<float>(2.0L / (static_cast<ld>(top) - bottom));
	out.m[10] = static_cast<float>(1.0L / (static_cast<ld>(nearPlane) - farPlane));
	out.m[12] = static_cast<float>((static_cast<ld>(left) + right) / (static_cast<ld>(left) - right));
	out.m[13] = static_cast<float>((static_cast<ld>(top) + bottom) / (static_cast<ld>(bottom) - top));
	out.m[14] = static_cast<float>(static_cast<ld>(nearPlane) / (static_cast<ld>(nearPlane) - farPlane));
	out.m[15] = 1.0f;
	return out;
}

float HorizontalFOV(float vertical, float aspect)
{
	// The aspect scales the tangent of the half angle, not the angle: 90 degrees at aspect 2 gives
	// about 126.87. VerticalFOV undoes this for the same aspect.
	return 2.0f * std::atan(std::tan(vertical * 0.017453292f / 2.0f) * aspect) * 57.295776f;
}

float VerticalFOV(float horizontal, float aspect)
{
	return 2.0f * std::atan(std::tan(horizontal * 0.017453292f / 2.0f) / aspect) * 57.295776f;
}
