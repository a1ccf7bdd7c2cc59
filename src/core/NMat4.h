#pragma once

#include "core/NVector.h"

// A 4x4 single-precision matrix stored row by row: m[4r + c] is row r, column c. Products read it in
// the column-vector sense (M * v takes dot products of rows with v; the translation of a point
// transform is m[3], m[7], m[11]), while the translation, view, projection and orthographic builders
// put their translation terms in m[12..14] and the perspective -1 in m[11]. Angles are in radians.
// Arithmetic is done in extended precision and rounded to float on store. Default: all zeros.
class NMat4
{
public:
	NMat4();
	// Copies p[0] to p[15].
	explicit NMat4(const float* p);
	// Rows r0 to r3.
	NMat4(const NVec4& r0, const NVec4& r1, const NVec4& r2, const NVec4& r3);

	NMat4 operator+(const NMat4& o) const;
	NMat4 operator-(const NMat4& o) const;
	NMat4& operator+=(const NMat4& o);
	NMat4& operator-=(const NMat4& o);
	NMat4 operator*(float s) const;
	NMat4& operator*=(float s);
	// Every element times 1 / s (the reciprocal taken once).
	NMat4 operator/(float s) const;
	NMat4& operator/=(float s);
	// The product this * b.
	NMat4 operator*(const NMat4& b) const;
	NMat4& operator*=(const NMat4& b);
	// Component r = row r . v.
	NVec4 operator*(const NVec4& v) const;
	// The point transform: rows 0-2 applied to (x, y, z, 1); no division by w.
	NVec3 operator*(const NVec3& v) const;
	// Rows 0-1 applied to (x, y, 1, 1): both m2 and m3 are added to the first component.
	NVec2 operator*(const NVec2& v) const;

	NMat4 getTranspose() const;
	// (-1)^(r + c) times the determinant of the 3x3 matrix without row r and column c.
	float cofactor(int r, int c) const;
	// Laplace expansion along row 0.
	float getDeterminant() const;
	// The adjugate times 1 / determinant; a singular matrix gives non-finite elements (no test is made).
	NMat4 getInverse() const;
	// The first three elements of rows 0, 1 and 2.
	void GetAxes(NVec3& x, NVec3& y, NVec3& z) const;
	// The lengths of GetAxes's three vectors.
	NVec3 GetScale() const;
	// (m[12], m[13], m[14]).
	NVec3 GetTranslation() const;

	float m[16];
};

// v * m is m * v; v *= m replaces v with m * v.
inline NVec4 operator*(const NVec4& v, const NMat4& m)
{
	return m * v;
}
inline NVec3 operator*(const NVec3& v, const NMat4& m)
{
	return m * v;
}
inline NVec2 operator*(const NVec2& v, const NMat4& m)
{
	return m * v;
}
inline NVec4& operator*=(NVec4& v, const NMat4& m)
{
	return v = m * v;
}
inline NVec3& operator*=(NVec3& v, const NMat4& m)
{
	return v = m * v;
}
inline NVec2& operator*=(NVec2& v, const NMat4& m)
{
	return v = m * v;
}

// Builders; every element not mentioned is 0.
NMat4 CreateScaleMatrix(const NVec3& s);
NMat4 CreateScaleMatrix(float s);
// Identity with t in m[12], m[13], m[14].
NMat4 CreateTranslationMatrix(const NVec3& t);
NMat4 CreateRotationMatrixX(float angle);
NMat4 CreateRotationMatrixY(float angle);
NMat4 CreateRotationMatrixZ(float angle);
// Rotation about axis (normalised here; a zero axis gives (0, 0, 0)).
NMat4 CreateRotationMatrix(const NVec3& axis, float angle);
// Rows x, y, z and m[15] = 1.
NMat4 CreateRotationMatrix(const NVec3& x, const NVec3& y, const NVec3& z);
// I - n n^T in the 3x3 block (n is used as given), m[15] = 1.
NMat4 CreateProjectionMatrix(const NVec3& n);
// I - 2 n n^T in the 3x3 block, m[15] = 1.
NMat4 CreateReflectionMatrix(const NVec3& n);
// Perspective from the vertical field of view fov; when aspect is narrower than targetAspect the
// horizontal field of view of targetAspect is kept instead.
NMat4 CreateProjMatrix(float fov, float aspect, float nearPlane, float farPlane, float targetAspect);
// View matrix from position p and the forward, side and up vectors, used as given.
NMat4 CreateViewMatrix(const NVec3& p, const NVec3& f, const NVec3& s, const NVec3& u);
NMat4 CreateOrthoMatrix(float left, float right, float top, float bottom, float nearPlane, float farPlane);

// Field-of-view conversions, degrees in and out.
float HorizontalFOV(float vertical, float aspect);
float VerticalFOV(float horizontal, float aspect);
