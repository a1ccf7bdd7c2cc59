#pragma once

#include <cmath>

#include "core/NMat4.h"
#include "core/NVector.h"

// A view: a position with three orthonormal axes (forward, left, up), a perspective or orthographic
// projection, and the view, projection and view-projection matrices built from them. Setters record
// values and mark the camera dirty; every matrix read rebuilds first when it is dirty. Matrices are
// used with row vectors (translation in elements 12 to 14); the view maps right (-left) to +x, up to
// +y and forward to -z. Header-only, so device-free code can hold one. Owns nothing; main thread only.
class NCamera
{
public:
	// 89 degrees in radians: how close to the up direction the forward axis may pitch.
	static constexpr float DefaultPitchLimit = 1.553343f;
	static constexpr float DegreesToRadians = 0.017453292f;

	// A placeholder with identity matrices and no field of view; give it one before use.
	NCamera() = default;
	// The field of view in degrees (stored as radians), the width-over-height ratio, the near and far
	// planes. The matrices are valid when it returns.
	NCamera(float fovDegrees, float aspect, float nearClip, float farClip)
	    : FOV(fovDegrees * DegreesToRadians), AspectRatio(aspect), NearPlane(nearClip), FarPlane(farClip)
	{
		update();
	}
	virtual ~NCamera() = default;

	// ---- Reading; each rebuilds first when dirty ----
	NMat4 getViewMatrix()
	{
		update();
		return View;
	}
	NMat4 getProjMatrix()
	{
		update();
		return Projection;
	}
	NMat4 getViewProjMatrix()
	{
		update();
		return ViewProj;
	}
	// (p, 1) x view-projection, divided by w.
	NVec3 project(const NVec3& p)
	{
		update();
		return RowTransform(p, ViewProj);
	}
	// (p, 1) x inverse(view-projection), divided by w.
	NVec3 unproject(const NVec3& p)
	{
		update();
		return RowTransform(p, ViewProj.getInverse());
	}
	// The world rectangle an orthographic camera looking along +-z sees, as bottom/top in y then
	// left/right in x: pos.y -+ h/2, pos.x -+ w/2 (w = h x aspect). All 0 for a perspective camera.
	// Rebuilds nothing.
	void GetOrthoBounds(float& minY, float& maxY, float& minX, float& maxX) const
	{
		minY = maxY = minX = maxX = 0.0f;
		if (!bOrthographic)
			return;
		const float h = FOV;
		const float w = h * AspectRatio;
		minY = Pos.y - h * 0.5f;
		maxY = Pos.y + h * 0.5f;
		minX = Pos.x - w * 0.5f;
		maxX = Pos.x + w * 0.5f;
	}

	// ---- Setters; each marks the camera dirty ----
	// Orthographic: the view height in world units; perspective: degrees, stored as radians.
	void setFOV(float value)
	{
		FOV = bOrthographic ? value : value * DegreesToRadians;
		bDirty = true;
	}
	void setAspectRatio(float ratio)
	{
		AspectRatio = ratio;
		bDirty = true;
	}
	// Below this width-over-height ratio the horizontal field of view of the ratio is held; -1: never.
	void setTargetAspectRatio(float ratio)
	{
		TargetAspectRatio = ratio;
		bDirty = true;
	}
	void setNearClip(float value)
	{
		NearPlane = value;
		bDirty = true;
	}
	void setFarClip(float value)
	{
		FarPlane = value;
		bDirty = true;
	}
	void setPos(const NVec3& position)
	{
		Pos = position;
		bDirty = true;
	}
	// Normalised; a zero vector stays zero and the axes degenerate.
	void setForward(const NVec3& forward)
	{
		Forward = Normalized(forward);
		bDirty = true;
	}
	void setUp(const NVec3& up)
	{
		Up = Normalized(up);
		bDirty = true;
	}
	// Orthographic with the given view height, or perspective; the value is stored unconverted in
	// both modes (a perspective camera needs setFOV afterwards).
	void toggleOrthographic(bool bOn, float height)
	{
		bOrthographic = bOn;
		FOV = height;
		bDirty = true;
	}
	// Snaps the orthographic view position to whole units (the stored position is kept). Marks the
	// camera dirty only when it is orthographic.
	void toggleOrthoQuantized(bool bOn)
	{
		bOrthoQuantized = bOn;
		if (bOrthographic)
			bDirty = true;
	}
	// forward = normalise(target - position); zero when they coincide.
	void lookAt(const NVec3& target)
	{
		Forward = Normalized(target - Pos);
		bDirty = true;
	}

	// ---- Moves ----
	void moveForward(float d) { move(Forward, d); }
	void moveLeft(float d) { move(Left, d); }
	void moveUp(float d) { move(Up, d); }
	void move(const NVec3& v)
	{
		Pos = Pos + v;
		bDirty = true;
	}
	void move(const NVec3& v, float s) { move(v * s); }
	// Along forward levelled to the ground plane, along left levelled, along the up direction U.
	void moveForwardFPS(float d) { move(Normalized(Left.cross(UpDirection())), d); }
	void moveLeftFPS(float d) { move(Normalized(UpDirection().cross(Forward)), d); }
	void moveUpFPS(float d) { move(UpDirection(), d); }

	// ---- Turns, right-handed, radians ----
	void adjustYaw(float a)
	{
		Forward = Normalized(CreateRotationMatrix(UpDirection(), a) * Forward);
		bDirty = true;
	}
	void adjustRoll(float a)
	{
		Up = Normalized(CreateRotationMatrix(Forward, a) * Up);
		bDirty = true;
	}
	// Positive a pitches toward U; forward never passes the pitch limit above or below the horizon,
	// nor over the pole.
	void adjustPitch(float a)
	{
		const NVec3 U = UpDirection();
		Left = Normalized(U.cross(Forward));
		const NVec3 f = Normalized(CreateRotationMatrix(Left, -a) * Forward);
		const float c = std::cos(1.5707964f - PitchLimit);
		const NVec3 n = f.cross(U).cross(f);
		if (std::fabs(f.dot(U)) <= c && Up.dot(n) >= 0.0f)
		{
			Forward = f;
		}
		else
		{
			const bool bAbove = f.dot(U) > 0.0f;
			const NVec3 level = Normalized(Left.cross(U));
			Forward = Normalized(CreateRotationMatrix(Left, bAbove ? -PitchLimit : PitchLimit) * level);
		}
		bDirty = true;
	}

	// Rebuilds the axes, the view, the projection and their product when dirty.
	void update()
	{
		if (!bDirty)
			return;
		bDirty = false;
		updateAxes();
		NVec3 p = Pos;
		if (bOrthographic && bOrthoQuantized)
		{
			p.x = std::floor(p.x + 0.5f);
			p.y = std::floor(p.y + 0.5f);
		}
		View = CreateViewMatrix(p, Forward, Left, Up);
		if (bOrthographic)
		{
			// FOV holds the view height; the width follows from the aspect ratio.
			const float h = 0.5f * FOV;
			Projection = CreateOrthoMatrix(-h * AspectRatio, h * AspectRatio, h, -h, NearPlane, FarPlane);
		}
		else
		{
			Projection = CreateProjMatrix(FOV, AspectRatio, NearPlane, FarPlane, TargetAspectRatio);
		}
		ViewProj = View * Projection;
	}

	// The up direction for yaw, pitch, the axis rebuild and the level moves: the world's up while
	// the lock is set, else the camera's own up axis.
	NVec3 UpDirection() const { return bWorldUpLock ? WorldUp() : Up; }
	// The world's up direction as the physics sets it; (0, 0, 1) until a layer above installs it.
	static NVec3 WorldUp() { return WorldUpSource != nullptr ? *WorldUpSource : NVec3(0.0f, 0.0f, 1.0f); }
	// Installed by the physics layer, which owns the world's up direction.
	static inline const NVec3* WorldUpSource = nullptr;

	static NVec3 Normalized(const NVec3& v)
	{
		const float length = v.length();
		return length > 0.0f ? v / length : NVec3();
	}
	// (p, 1) x m as a row vector, divided by w.
	static NVec3 RowTransform(const NVec3& p, const NMat4& m)
	{
		const float* e = m.m;
		const float x = p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12];
		const float y = p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13];
		const float z = p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14];
		const float w = p.x * e[3] + p.y * e[7] + p.z * e[11] + e[15];
		return NVec3(x, y, z) / w;
	}

	NVec3 Pos;
	NVec3 Forward = NVec3(1.0f, 0.0f, 0.0f);
	NVec3 Left = NVec3(0.0f, 1.0f, 0.0f);
	NVec3 Up = NVec3(0.0f, 0.0f, 1.0f);
	NMat4 View = CreateScaleMatrix(1.0f);
	NMat4 Projection = CreateScaleMatrix(1.0f);
	NMat4 ViewProj = CreateScaleMatrix(1.0f);
	// Radians in perspective mode; the view height in orthographic mode.
	float FOV = 0.0f;
	float AspectRatio = 1.0f;
	float NearPlane = 1.0f;
	float FarPlane = 1000.0f;
	// Below 0: none (the vertical field of view is held at every aspect ratio).
	float TargetAspectRatio = -1.0f;
	bool bOrthographic = false;
	bool bOrthoQuantized = false;
	// The game writes it directly: its scene cameras and the splash clear it.
	bool bWorldUpLock = true;
	float PitchLimit = DefaultPitchLimit;
	// Set by every setter, move and turn; cleared by the rebuild.
	bool bDirty = true;

private:
	// Left = normalise(U x forward); up = normalise(forward x left). Forward is never changed.
	void updateAxes()
	{
		const NVec3 U = UpDirection();
		Left = Normalized(U.cross(Forward));
		Up = Normalized(Forward.cross(Left));
	}
};
