#pragma once

#include "core/NMat4.h"
#include "core/NVector.h"

// A rotation quaternion, scalar part first. Converts to and from NMat4 with the rows convention of
// the rotation builders. Zero when default-constructed.
class NQuat
{
public:
	NQuat() = default;
	// (w, v.x, v.y, v.z) as given.
	NQuat(float w_, const NVec3& v);
	// The rotation by angle about axis (normalised here); a zero axis gives (cos(angle / 2), 0, 0, 0).
	NQuat(const NVec3& axis, float angle);
	// The unit quaternion with vector part (x, y, z); a vector longer than 1 gives a NaN w.
	NQuat(float x_, float y_, float z_);
	// The rotation held in the 3x3 block of m.
	explicit NQuat(const NMat4& m);

	// Scales to unit length; a zero quaternion stays zero.
	void normalize();
	// The Hamilton product this * b.
	NQuat operator*(const NQuat& b) const;
	NQuat& operator*=(const NQuat& b);
	NQuat operator-() const { return NQuat(-w, NVec3(-x, -y, -z)); }
	NQuat getConjugate() const;
	// The conjugate divided by the length (not its square): the inverse of a unit quaternion.
	NQuat getInverse() const;
	// Normalises this quaternion in place, then returns its rotation matrix (the 3x3 block
	// transposed when asked).
	NMat4 toMatrix(bool transposed);
	// The images of the unit axes X, Y and Z under toMatrix(false).
	void toVectors(NVec3& xAxis, NVec3& yAxis, NVec3& zAxis);
	// The image of the X axis under toMatrix(false).
	NVec3 toVector();

	float w = 0.0f;
	float x = 0.0f;
	float y = 0.0f;
	float z = 0.0f;
};

// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc; the result is not
// normalised. Nearly equal inputs return a.
NQuat Slerp(NQuat a, NQuat b, float t);
