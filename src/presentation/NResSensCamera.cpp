#include "presentation/NResSensCamera.h"

NResSensCamera::NResSensCamera(float fovDegrees, float aspect, float nearPlane, float farPlane)
    : NCamera(fovDegrees, aspect, nearPlane, farPlane)
{
}

void NResSensCamera::ResolutionChanged(int width, int height)
{
	// No real resolution has no height; an infinite ratio would poison the projection.
	if (height <= 0)
		return;
	setAspectRatio(static_cast<float>(width) / static_cast<float>(height));
}
