#pragma once

#include <cstdint>
#include <limits>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NVector.h"

class NCollisionResult;

// An axis-aligned box: Min then Max.
class NAABB
{
public:
	NVec3 Min;
	NVec3 Max;
};

// What a blocking contact does to the rest of a sweep's motion. Stored in 32 bits.
enum CollisionResponse : int32_t
{
	CollisionResponse_Stop = 0,
	CollisionResponse_Slide = 1,
	CollisionResponse_Redirect = 2,
	CollisionResponse_Bounce = 3,
	CollisionResponse_Penetrate = 4,
};

// The value of a response word ("stop", "slide", "redirect", "bounce", "penetrate", any case);
// slide for any other word.
CollisionResponse CollisionResponseFromWord(const char* word);

// The feature sweeps: a point moved from `from` to `to` against one feature. Each returns false for
// a hit (result holds Position, Normal, Time, a null HitPrimitive) and true for a miss (result may
// hold partial values). flags are not read.
struct NExpColData_Sphere
{
	NVec3 Center;
	float Radius;
	bool Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to, const uint32_t& flags) const;
};
struct NExpColData_Cylinder
{
	NVec3 Start;
	NVec3 End;
	float Radius;
	bool Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to, const uint32_t& flags) const;
};
struct NExpColData_Triangle
{
	NVec3 V0;
	NVec3 V1;
	NVec3 V2;
	bool Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to, const uint32_t& flags) const;
};
// Reserved (type 4): carries nothing and always misses.
struct NExpColData_Circle
{
	bool Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to, const uint32_t& flags) const;
};
// A one-sided wall without limit along z; its normal is Normalize(End - Start) x (0, 0, 1).
struct NExpColData_Line
{
	NVec3 Start;
	NVec3 End;
	bool Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to, const uint32_t& flags) const;
};

// One sweepable feature of a primitive expanded by a mover's shape. The shape data of the types
// share one block of floats; the floats a type does not use are zero.
class NExpandedCollision
{
public:
	enum : int32_t
	{
		Type_None = 0,
		Type_Sphere = 1,
		Type_Cylinder = 2,
		Type_Triangle = 3,
		Type_Circle = 4,
		Type_Line = 5,
	};

	// The feature sweep of Type (false = hit); any other type misses.
	bool Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to, const uint32_t& flags) const;

	static NExpandedCollision MakeLine(const NVec3& start, const NVec3& end);
	static NExpandedCollision MakeTriangle(const NVec3& v0, const NVec3& v1, const NVec3& v2);
	static NExpandedCollision MakeSphere(const NVec3& center, float radius);
	static NExpandedCollision MakeCylinder(const NVec3& start, const NVec3& end, float radius);

	// The shape data of every type in one block; zero at construction.
	union ShapeData
	{
		ShapeData() : Raw{} {}
		float Raw[10];
		NExpColData_Sphere Sphere;
		NExpColData_Cylinder Cylinder;
		NExpColData_Triangle Triangle;
		NExpColData_Circle Circle;
		NExpColData_Line Line;
	};

	int32_t Type = Type_None;
	ShapeData Shape;
	// The physical material; the null name for engine shapes.
	NHashedString Surface;
	bool bHasFriction = false;
	float Friction = 0.0f;
};

// One contact of a collision query.
class NCollisionResult
{
public:
	// The primitive hit; null in a sweep's final entry and in raw feature hits.
	NHandle HitPrimitive;
	// Where the mover's reference point is at the contact (sweeps: the controller position).
	NVec3 Position;
	// From the surface toward the mover; the mover's controller may replace it.
	NVec3 Normal;
	// The geometric normal, copied before the controller could change Normal.
	NVec3 RawNormal;
	// Fraction (0 to 1) of the pass's segment at which the contact happens.
	float Time = std::numeric_limits<float>::infinity();
	// Overlap queries: the share of the mover, across the feature, that lies behind it. 0 in sweeps.
	float Fraction = 0.0f;
	// A copy of the feature that was hit.
	NExpandedCollision Feature;
};

// The physics globals. WorldUp is (0, 0, 1) until the game sets (0, -1, 0); the slide alphas are 0.
namespace NPhysicsGlobals
{
extern NVec3 WorldUp;
extern float SlideAlphaHorizontal;
extern float SlideAlphaVertical;
} // namespace NPhysicsGlobals

// b * (a.b) / (b.b) when b.b > 0, else a unchanged.
NVec3 Projection(const NVec3& a, const NVec3& b);

// Moves time to the fraction at which the segment from -> to reaches the plane through point pushed
// out by thickness along normal (never later than time). True when that fraction is at most 1 (a
// mover already within the thickness: time 0, true). A segment parallel to the plane leaves time
// and answers time <= 1.
bool ThickSurfaceTest(const NVec3& from, const NVec3& to, const NVec3& point, const NVec3& normal, float thickness,
                      float& time);
