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
	// Normalised (a zero vector stays zero).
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
	// Faces the target: forward becomes the normalised target - position (kept when they coincide).
	void lookAt(const NVec3& target)
	{
		const NVec3 toward = target - Pos;
		if (toward.length() > 0.0f)
			Forward = Normalized(toward);
		bDirty = true;
	}
	// The width-over-height ratio at and above which the vertical field of view is kept; below it the
	// horizontal extent of that ratio is kept instead. Below 0: none.
	void setTargetAspectRatio(float ratio)
	{
		TargetAspectRatio = ratio;
		bDirty = true;
	}
	// Whether the axes are built from the world up vector (0, 0, 1) instead of the camera's own up
	// vector.
	void setUseWorldUp(bool bUse)
	{
		bUseWorldUp = bUse;
		bDirty = true;
	}
	// Keeps the axes and recomputes the side axis: normalised up x forward.
	void setAxes(const NVec3& forward, const NVec3& up)
	{
		Forward = forward;
		Up = up;
		updateAxes();
	}
	// With the world up vector, the side axis is world up x forward and up becomes forward x side;
	// otherwise the side axis is the camera's up x forward. Both normalised.
	void updateAxes()
	{
		if (bUseWorldUp)
		{
			const NVec3 side = Normalized(NVec3(0.0f, 0.0f, 1.0f).cross(Forward));
			if (side.length() > 0.0f)
			{
				Side = side;
				Up = Normalized(Forward.cross(Side));
			}
		}
		else
		{
			Side = Normalized(Up.cross(Forward));
		}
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

	static NVec3 Normalized(const NVec3& v)
	{
		const float length = v.length();
		return length > 0.0f ? v / length : NVec3();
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
	// Axes from the world up vector instead of Up (see updateAxes); off unless asked for, so the
	// cameras that set their own axes keep them.
	bool bUseWorldUp = false;
	// Set by every change; cleared by update.
	bool bDirty = true;
};
