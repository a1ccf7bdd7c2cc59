#pragma once

#include "core/NMat4.h"
#include "core/NVector.h"

// A view: position, axes, field of view, projection kind and the view-projection they give.
// Header-only, so device-free code (the entity camera of the headless build) can hold one.
class NCamera
{
public:
	// Position at the origin, default axes, no field of view; the matrices are zero until update.
	NCamera() = default;
	// A perspective camera: the field of view in degrees (stored as radians), the width-over-height
	// ratio, the near and far planes; no target aspect ratio (-1). Updated before it returns.
	NCamera(float fovDegrees, float aspect, float nearPlane, float farPlane)
	    : FOV(fovDegrees * 0.017453292f), AspectRatio(aspect), NearPlane(nearPlane), FarPlane(farPlane)
	{
		update();
	}
	virtual ~NCamera() = default;

	void setPos(const NVec3& position)
	{
		Pos = position;
		bDirty = true;
	}
	// Keeps the axes and recomputes the side axis: normalised up x forward.
	void setAxes(const NVec3& forward, const NVec3& up)
	{
		Forward = forward;
		Up = up;
		updateAxes();
	}
	void updateAxes()
	{
		NVec3 side = Up.cross(Forward);
		const float length = side.length();
		Side = length > 0.0f ? side / length : NVec3();
		bDirty = true;
	}
	// Degrees, stored as radians; an orthographic camera keeps the view width instead.
	void setFOV(float degrees)
	{
		if (!bOrthographic)
			FOV = degrees * 0.017453292f;
		bDirty = true;
	}
	// Orthographic with the given view width, or back to perspective (the FOV must be set again).
	void toggleOrthographic(bool bOrtho, float viewWidth)
	{
		bOrthographic = bOrtho;
		if (bOrtho)
			FOV = viewWidth;
		bDirty = true;
	}
	// The width-over-height ratio the projection uses.
	void setAspectRatio(float ratio)
	{
		AspectRatio = ratio;
		bDirty = true;
	}
	// Recomputes the side axis, the view, the projection and their product.
	void update()
	{
		updateAxes();
		View = CreateViewMatrix(Pos, Forward, Side, Up);
		if (bOrthographic)
		{
			// FOV holds the view width; the height follows from the aspect ratio.
			const float halfWidth = FOV * 0.5f;
			const float halfHeight = AspectRatio != 0.0f ? halfWidth / AspectRatio : halfWidth;
			Projection = CreateOrthoMatrix(-halfWidth, halfWidth, halfHeight, -halfHeight, NearPlane, FarPlane);
		}
		else
		{
			Projection = CreateProjMatrix(FOV, AspectRatio, NearPlane, FarPlane, TargetAspectRatio);
		}
		ViewProj = View * Projection;
		bDirty = false;
	}
	// View x projection, recomputed first when anything changed since the last update.
	const NMat4& getViewProjMatrix()
	{
		if (bDirty)
			update();
		return ViewProj;
	}

	NVec3 Pos;
	NVec3 Forward = NVec3(0.0f, 0.0f, 1.0f);
	NVec3 Up = NVec3(0.0f, 1.0f, 0.0f);
	NVec3 Side = NVec3(1.0f, 0.0f, 0.0f);
	// Radians in perspective mode; the view width in orthographic mode.
	float FOV = 0.0f;
	bool bOrthographic = false;
	float AspectRatio = 1.0f;
	// Below 0: none (the vertical field of view is kept at every aspect ratio).
	float TargetAspectRatio = -1.0f;
	float NearPlane = 1.0f;
	float FarPlane = 1000.0f;
	NMat4 View;
	NMat4 Projection;
	NMat4 ViewProj;
	// Set by every change; cleared by update.
	bool bDirty = true;
};
