/*
 * Sweeps a point along a straight path against lines, triangles, cylinders and spheres, and also
 * defines the physics globals and the clock's static readings. The Make functions tag a shape with
 * its Type, and NExpandedCollision::Sweep uses the tag to pick the shape's own test. Each test
 * solves for the fraction of the path at first contact, then ThickSurfaceTest pulls it back by the
 * skin width. A sweep returns true when the path is clear and false on a hit; result may be
 * overwritten even on true, so it describes a hit only after false.
 */
#include "physics/NCollisionResult.h"

#include <cmath>

#include "core/NString.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsClock.h"
#include "render/NCamera.h"

namespace NPhysicsGlobals
{
NVec3 WorldUp(0.0f, 0.0f, 1.0f);
float SlideAlphaHorizontal = 0.0f;
float SlideAlphaVertical = 0.0f;
} // namespace NPhysicsGlobals

namespace
{
// Cameras take their world-up lock from the physics' up direction; the address is fixed, so the
// camera reads whatever the game sets later.
const bool CameraWorldUpInstalled = (NCamera::WorldUpSource = &NPhysicsGlobals::WorldUp, true);
} // namespace

NPhysicsClock* NPhysicsClock::Installed = nullptr;

float NPhysicsClock::GameTime()
{
	return Installed != nullptr ? Installed->GetGameTime() : 0.0f;
}

float NPhysicsClock::StepLength()
{
	return Installed != nullptr ? Installed->GetStepLength() : 0.0f;
}

float NPhysicsClock::InterpolationFraction()
{
	return Installed != nullptr ? Installed->GetInterpolationFraction() : 1.0f;
}

float NPhysicsClock::EngineTime()
{
	return Installed != nullptr ? Installed->GetEngineTime() : 0.0f;
}

// The index of the matching word is cast straight to the enum, so Words must keep the enum's
// order: "bounce" is 3. A word not in the list gives slide.
CollisionResponse CollisionResponseFromWord(const char* word)
{
	static const char* const Words[] = {"stop", "slide", "redirect", "bounce", "penetrate"};
	const NString text(word != nullptr ? word : "");
	for (int32_t i = 0; i < 5; ++i)
	{
		if (text ^ Words[i])
			return static_cast<CollisionResponse>(i);
	}
	return CollisionResponse_Slide;
}

// The part of a that lies along b: a = (3, 4, 0) and b = (2, 0, 0) give (3, 0, 0). A zero-length b
// returns a whole, so subtracting the result from a then leaves zero.
NVec3 Projection(const NVec3& a, const NVec3& b)
{
	const float bb = b.dot(b);
	if (bb > 0.0f)
		return b * (a.dot(b) / bb);
	return a;
}

// Moves the surface towards its normal by thickness and lowers time to the moment that plane is
// reached; time is never raised. From z = 10 to z = 0 against a floor at z = 2 with thickness 0.5,
// time 0.8 becomes 0.75. Returns whether contact falls within the path.
bool ThickSurfaceTest(const NVec3& from, const NVec3& to, const NVec3& point, const NVec3& normal, float thickness,
                      float& time)
{
	// Zero when the motion runs parallel to the surface; no plane crossing can be solved then, so
	// the incoming time decides.
	const float h = normal.dot(to) - normal.dot(from);
	if (h == 0.0f || std::isnan(h))
		return time <= 1.0f;
	float s = (normal.dot(point) + thickness - normal.dot(from)) / h;
	if (s > time)
		s = time;
	// Also taken for NaN: the mover stands within the thickness and touches at once.
	if (!(s > 0.0f))
	{
		time = 0.0f;
		return true;
	}
	time = s;
	// The limit is tested after the pull-back, so a surface slightly beyond the path's end still
	// counts when its skin is reached.
	return s <= 1.0f;
}

namespace
{
float SkinWidth()
{
	return NCollisionSpace::GetInstance()->SkinWidth;
}

void SetContact(NCollisionResult& result, const NVec3& position, const NVec3& normal, float time)
{
	result.Position = position;
	result.Normal = normal;
	result.HitPrimitive = NHandle();
	result.Time = time;
}
} // namespace

// Acts as an upright wall seen from one side: the normal has no z part, so height plays no role in
// reaching the plane.
bool NExpColData_Line::Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to, const uint32_t&) const
{
	const NVec3 m = to - from;
	const NVec3 d = End - Start;
	// The fixed up (0, 0, 1), not WorldUp: a line from left to right faces -y.
	const NVec3 n = Normalize(d).cross(NVec3(0.0f, 0.0f, 1.0f));
	const float a = n.dot(m);
	// Only motion against the normal can hit; written this way, the test also turns away NaN.
	if (!(a < 0.0f))
		return true;
	float e = (n.dot(Start) - n.dot(from)) / a;
	if (!(e >= 0.0f))
		return true;
	const NVec3 contact = from + m * e;
	SetContact(result, contact, n, e);
	if (!ThickSurfaceTest(from, to, contact, n, SkinWidth(), e))
		return true;
	result.Time = e;
	const NVec3 stop = from + m * e;
	result.Position = stop;
	// A miss past an end needs both the contact and the pulled-back stop to lie beyond it. On a
	// line from x = 0 to 10, a contact at -0.1 with the stop at 0.05 is still a hit.
	if ((contact - Start).dot(d) < 0.0f && (stop - Start).dot(d) < 0.0f)
		return true;
	const NVec3 back = Start - End;
	if ((contact - End).dot(back) < 0.0f && (stop - End).dot(back) < 0.0f)
		return true;
	return false;
}

bool NExpColData_Triangle::Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to, const uint32_t&) const
{
	const NVec3 m = to - from;
	const NVec3 n = Normalize(Normalize(V1 - V0).cross(Normalize(V2 - V0)));
	const float a = n.dot(m);
	if (!(a < 0.0f))
		return true;
	float e = (n.dot(V0) - n.dot(from)) / a;
	if (!(e >= 0.0f))
		return true;
	const NVec3 contact = from + m * e;
	SetContact(result, contact, n, e);
	if (!ThickSurfaceTest(from, to, contact, n, SkinWidth(), e))
		return true;
	result.Time = e;
	result.Position = from + m * e;
	// The cross product of n with an edge points into the triangle, so a negative dot puts the
	// contact outside that edge; a contact exactly on an edge counts as inside. The contact is
	// used because it lies in the triangle's plane, unlike the pulled-back Position.
	if (n.cross(V1 - V0).dot(contact - V0) < 0.0f || n.cross(V2 - V1).dot(contact - V1) < 0.0f ||
	    n.cross(V0 - V2).dot(contact - V2) < 0.0f)
		return true;
	return false;
}

// Removing the parts along the axis leaves a moving point against a circle, a quadratic in the
// path fraction. With Radius 1 around the z axis, a path from x = 5 to x = 0 has roots 0.8 and
// 1.2, and the smaller is the entry at x = 1.
bool NExpColData_Cylinder::Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to, const uint32_t&) const
{
	const NVec3 m = to - from;
	const NVec3 axis = End - Start;
	const NVec3 f = from - Start;
	const NVec3 mPerp = m - Projection(m, axis);
	const NVec3 fPerp = f - Projection(f, axis);
	const float qa = mPerp.dot(mPerp);
	const float qb = 2.0f * fPerp.dot(mPerp);
	const float qc = fPerp.dot(fPerp) - Radius * Radius;
	const float disc = qb * qb - 4.0f * qa * qc;
	// qa is zero when the point does not move across the axis or the axis has no length; dividing
	// by it below would fail.
	if (!(disc >= 0.0f) || qa == 0.0f)
		return true;
	const float root = std::sqrt(disc);
	const float e1 = (root - qb) / (2.0f * qa);
	const float e2 = (-root - qb) / (2.0f * qa);
	float e = e1 < e2 ? e1 : e2;
	// A start inside the cylinder has a negative smaller root and so counts as no hit.
	if (!(e >= 0.0f))
		return true;
	const NVec3 contact = from + m * e;
	const NVec3 q = contact - Start;
	const NVec3 normal = Normalize(q - Projection(q, axis));
	SetContact(result, contact, normal, e);
	if (!ThickSurfaceTest(from, to, contact, normal, SkinWidth(), e))
		return true;
	result.Time = e;
	result.Position = from + m * e;
	// The cylinder has no caps: a contact beyond either end is a miss. For a mesh, the spheres at
	// the triangle's corners cover those ends.
	if (Projection(contact - Start, axis).dot(axis) < 0.0f)
		return true;
	const NVec3 back = Start - End;
	if (Projection(contact - End, back).dot(back) < 0.0f)
		return true;
	return false;
}

// Solves for the entry fraction on the sphere. From x = 0 to 10 with Center at x = 6 and Radius 1,
// tt is 100, v is 60 and a is 100, so the roots are 0.7 and 0.5 and contact is at x = 5. A start
// inside gives a negative smaller root, hence no hit.
bool NExpColData_Sphere::Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to, const uint32_t&) const
{
	const NVec3 m = to - from;
	const NVec3 w = Center - from;
	const float tt = m.dot(m);
	const float v = m.dot(w);
	if (tt == 0.0f)
		return true;
	const float a = v * v - tt * (w.dot(w) - Radius * Radius);
	const float root = std::sqrt(a);
	const float e1 = (v + root) / tt;
	const float e2 = (v - root) / tt;
	float e = e1 < e2 ? e1 : e2;
	// NaN when the path misses (a < 0).
	if (!(e >= 0.0f))
		return true;
	const NVec3 contact = from + m * e;
	const NVec3 normal = Normalize(contact - Center);
	SetContact(result, contact, normal, e);
	if (!ThickSurfaceTest(from, to, contact, normal, SkinWidth(), e))
		return true;
	result.Time = e;
	result.Position = from + m * e;
	return false;
}

bool NExpColData_Circle::Sweep(NCollisionResult&, const NVec3&, const NVec3&, const uint32_t&) const
{
	return true;
}

bool NExpandedCollision::Sweep(NCollisionResult& result, const NVec3& from, const NVec3& to,
                               const uint32_t& flags) const
{
	switch (Type)
	{
	case Type_Sphere:
		return Shape.Sphere.Sweep(result, from, to, flags);
	case Type_Cylinder:
		return Shape.Cylinder.Sweep(result, from, to, flags);
	case Type_Triangle:
		return Shape.Triangle.Sweep(result, from, to, flags);
	case Type_Line:
		return Shape.Line.Sweep(result, from, to, flags);
	default:
		// A Type without a case here, circles included, never blocks the path.
		return true;
	}
}

// Type and the matching Shape member are set together, here and in the other Make functions,
// because Sweep reads only the member that Type names.
NExpandedCollision NExpandedCollision::MakeLine(const NVec3& start, const NVec3& end)
{
	NExpandedCollision feature;
	feature.Type = Type_Line;
	feature.Shape.Line.Start = start;
	feature.Shape.Line.End = end;
	return feature;
}

NExpandedCollision NExpandedCollision::MakeTriangle(const NVec3& v0, const NVec3& v1, const NVec3& v2)
{
	NExpandedCollision feature;
	feature.Type = Type_Triangle;
	feature.Shape.Triangle.V0 = v0;
	feature.Shape.Triangle.V1 = v1;
	feature.Shape.Triangle.V2 = v2;
	return feature;
}

NExpandedCollision NExpandedCollision::MakeSphere(const NVec3& center, float radius)
{
	NExpandedCollision feature;
	feature.Type = Type_Sphere;
	feature.Shape.Sphere.Center = center;
	feature.Shape.Sphere.Radius = radius;
	return feature;
}

NExpandedCollision NExpandedCollision::MakeCylinder(const NVec3& start, const NVec3& end, float radius)
{
	NExpandedCollision feature;
	feature.Type = Type_Cylinder;
	feature.Shape.Cylinder.Start = start;
	feature.Shape.Cylinder.End = end;
	feature.Shape.Cylinder.Radius = radius;
	return feature;
}
