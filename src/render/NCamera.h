#pragma once

#include "core/NVector.h"

// A view: position, axes, field of view and projection kind.
class NCamera
{
public:
	void setPos(const NVec3& position) { Pos = position; }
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
	}
	// Degrees, stored as radians; an orthographic camera keeps the view width instead.
	void setFOV(float degrees)
	{
		if (!bOrthographic)
			FOV = degrees * 0.017453292f;
	}
	// Orthographic with the given view width, or back to perspective (the FOV must be set again).
	void toggleOrthographic(bool bOrtho, float viewWidth)
	{
		bOrthographic = bOrtho;
		if (bOrtho)
			FOV = viewWidth;
	}

	NVec3 Pos;
	NVec3 Forward = NVec3(0.0f, 0.0f, 1.0f);
	NVec3 Up = NVec3(0.0f, 1.0f, 0.0f);
	NVec3 Side = NVec3(1.0f, 0.0f, 0.0f);
	// Radians in perspective mode; the view width in orthographic mode.
	float FOV = 0.0f;
	bool bOrthographic = false;
};
