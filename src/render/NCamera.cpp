/*
 * Builds the camera's axes, then the view and projection matrices, then their product, which is
 * rebuilt on reading only while the camera is dirty.
 */
#include "render/NCamera.h"

NCamera::NCamera(float fovDegrees, float aspect, float nearPlane, float farPlane)
    : FOV(fovDegrees * 0.017453292f), AspectRatio(aspect), NearPlane(nearPlane), FarPlane(farPlane)
{
	update();
}

void NCamera::update()
{
	updateAxes();
	View = CreateViewMatrix(Pos, Forward, Side, Up);
	if (bOrthographic)
	{
		// FOV holds the view width; the height follows from the aspect ratio.
		const float halfWidth = FOV * 0.5f;
		// A zero aspect ratio gives a square view instead of a division by zero.
		const float halfHeight = AspectRatio != 0.0f ? halfWidth / AspectRatio : halfWidth;
		Projection = CreateOrthoMatrix(-halfWidth, halfWidth, halfHeight, -halfHeight, NearPlane, FarPlane);
	}
	else
	{
		Projection = CreateProjMatrix(FOV, AspectRatio, NearPlane, FarPlane, TargetAspectRatio);
	}
	// View comes first because points are row vectors multiplied from the left.
	ViewProj = View * Projection;
	bDirty = false;
}

const NMat4& NCamera::getViewProjMatrix()
{
	if (bDirty)
		update();
	return ViewProj;
}
