#pragma once

#include <cstdint>

class NMersenne;
class NVec3;
class NVec4;

// Single-precision vector types, zero when default-constructed. Dot products and lengths are summed in
// extended precision and rounded to float.

class NVec2
{
public:
	constexpr NVec2() = default;
	constexpr NVec2(float x_, float y_) : x(x_), y(y_) {}
	// x, y of the source.
	explicit NVec2(const NVec3& v);
	explicit NVec2(const NVec4& v);

	constexpr NVec2 operator+(const NVec2& o) const { return NVec2(x + o.x, y + o.y); }
	constexpr NVec2 operator-(const NVec2& o) const { return NVec2(x - o.x, y - o.y); }
	constexpr NVec2 operator-() const { return NVec2(-x, -y); }
	// Component by component.
	constexpr NVec2 operator*(const NVec2& o) const { return NVec2(x * o.x, y * o.y); }
	constexpr NVec2 operator/(const NVec2& o) const { return NVec2(x / o.x, y / o.y); }
	constexpr NVec2 operator*(float s) const { return NVec2(x * s, y * s); }
	constexpr NVec2 operator/(float s) const { return NVec2(x / s, y / s); }
	NVec2& operator+=(const NVec2& o) { return *this = *this + o; }
	NVec2& operator-=(const NVec2& o) { return *this = *this - o; }
	NVec2& operator*=(float s) { return *this = *this * s; }
	NVec2& operator/=(float s) { return *this = *this / s; }
	constexpr bool operator==(const NVec2& o) const { return x == o.x && y == o.y; }
	constexpr bool operator!=(const NVec2& o) const { return !(*this == o); }

	float dot(const NVec2& o) const;
	float lengthSquared() const;
	float length() const;

	float x = 0.0f;
	float y = 0.0f;
};

class NVec3
{
public:
	constexpr NVec3() = default;
	constexpr NVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
	// (x, y, 0) and (x, y, z).
	explicit constexpr NVec3(const NVec2& v) : x(v.x), y(v.y), z(0.0f) {}
	constexpr NVec3(const NVec2& v, float z_) : x(v.x), y(v.y), z(z_) {}
	// x, y, z of the source.
	explicit NVec3(const NVec4& v);

	constexpr NVec3 operator+(const NVec3& o) const { return NVec3(x + o.x, y + o.y, z + o.z); }
	constexpr NVec3 operator-(const NVec3& o) const { return NVec3(x - o.x, y - o.y, z - o.z); }
	constexpr NVec3 operator-() const { return NVec3(-x, -y, -z); }
	constexpr NVec3 operator*(const NVec3& o) const { return NVec3(x * o.x, y * o.y, z * o.z); }
	constexpr NVec3 operator/(const NVec3& o) const { return NVec3(x / o.x, y / o.y, z / o.z); }
	constexpr NVec3 operator*(float s) const { return NVec3(x * s, y * s, z * s); }
	constexpr NVec3 operator/(float s) const { return NVec3(x / s, y / s, z / s); }
	NVec3& operator+=(const NVec3& o) { return *this = *this + o; }
	NVec3& operator-=(const NVec3& o) { return *this = *this - o; }
	NVec3& operator*=(float s) { return *this = *this * s; }
	NVec3& operator/=(float s) { return *this = *this / s; }
	constexpr bool operator==(const NVec3& o) const { return x == o.x && y == o.y && z == o.z; }
	constexpr bool operator!=(const NVec3& o) const { return !(*this == o); }

	float dot(const NVec3& o) const;
	NVec3 cross(const NVec3& o) const;
	float lengthSquared() const;
	float length() const;

	float x = 0.0f;
	float y = 0.0f;
	float z = 0.0f;
};

class NVec4
{
public:
	constexpr NVec4() = default;
	constexpr NVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
	// (x, y, 0, 0) and (x, y, z, w).
	explicit constexpr NVec4(const NVec2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
	constexpr NVec4(const NVec2& v, float z_, float w_) : x(v.x), y(v.y), z(z_), w(w_) {}
	// (x, y, z, 0): w is 0, not 1.
	explicit constexpr NVec4(const NVec3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
	constexpr NVec4(const NVec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

	constexpr NVec4 operator+(const NVec4& o) const { return NVec4(x + o.x, y + o.y, z + o.z, w + o.w); }
	constexpr NVec4 operator-(const NVec4& o) const { return NVec4(x - o.x, y - o.y, z - o.z, w - o.w); }
	constexpr NVec4 operator-() const { return NVec4(-x, -y, -z, -w); }
	constexpr NVec4 operator*(const NVec4& o) const { return NVec4(x * o.x, y * o.y, z * o.z, w * o.w); }
	constexpr NVec4 operator/(const NVec4& o) const { return NVec4(x / o.x, y / o.y, z / o.z, w / o.w); }
	constexpr NVec4 operator*(float s) const { return NVec4(x * s, y * s, z * s, w * s); }
	constexpr NVec4 operator/(float s) const { return NVec4(x / s, y / s, z / s, w / s); }
	NVec4& operator+=(const NVec4& o) { return *this = *this + o; }
	NVec4& operator-=(const NVec4& o) { return *this = *this - o; }
	NVec4& operator*=(float s) { return *this = *this * s; }
	NVec4& operator/=(float s) { return *this = *this / s; }
	constexpr bool operator==(const NVec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
	constexpr bool operator!=(const NVec4& o) const { return !(*this == o); }
	// Components by index 0 to 3 (x, y, z, w).
	float& operator[](int i) { return (&x)[i]; }
	float operator[](int i) const { return (&x)[i]; }

	float dot(const NVec4& o) const;
	float lengthSquared() const;
	float length() const;

	float x = 0.0f;
	float y = 0.0f;
	float z = 0.0f;
	float w = 0.0f;
};

inline NVec2::NVec2(const NVec3& v) : x(v.x), y(v.y) {}
inline NVec2::NVec2(const NVec4& v) : x(v.x), y(v.y) {}
inline NVec3::NVec3(const NVec4& v) : x(v.x), y(v.y), z(v.z) {}

constexpr NVec2 operator*(float s, const NVec2& v)
{
	return v * s;
}
constexpr NVec3 operator*(float s, const NVec3& v)
{
	return v * s;
}
constexpr NVec4 operator*(float s, const NVec4& v)
{
	return v * s;
}

// An integer grid position; ordered by y, then x (the order of map and set keys).
class NPoint
{
public:
	constexpr NPoint() = default;
	constexpr NPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}

	constexpr bool operator==(const NPoint& o) const { return x == o.x && y == o.y; }
	constexpr bool operator!=(const NPoint& o) const { return !(*this == o); }
	constexpr bool operator<(const NPoint& o) const { return y < o.y || (y == o.y && x < o.x); }

	int32_t x = 0;
	int32_t y = 0;
};

// 1 / sqrt(sumOfSquares) in extended precision, or 0 when that exceeds the largest float (so a zero
// vector scales to zero instead of to infinities).
long double SafeInverseLength(long double sumOfSquares);

// v scaled by its safe inverse length; a zero vector stays zero.
NVec3 Normalize(const NVec3& v);
NVec2 Normalize(const NVec2& v);

// Up to four numbers separated by spaces, read with strtod; missing ones are 0. Null text gives zeros.
NVec4 atov(const char* text);

// The unit axis least aligned with v; ties go to Z before Y before X, and a zero vector gives Z.
NVec3 GetFurthestAxis(const NVec3& v);
// Normalize(v) crossed with GetFurthestAxis's pick: perpendicular to v, not rescaled to unit length.
NVec3 GetOrthogonalAxis(const NVec3& v);

// A random unit direction, drawn from generator (angle, then height), or from the C library's rand when
// generator is null.
NVec3 RandomNormalOnUnitSphere(NMersenne* generator);
// A random point in the unit ball: a direction, then a radius cube-root distributed.
NVec3 RandomVectorInUnitSphere(NMersenne* generator);

class Vorn_Math_Info
{
public:
	// The math library's build string.
	static const char* GetConfigString();
};
