#pragma once

#include "presentation/NResolutionSensitive.h"
#include "render/NCamera.h"

// A camera whose aspect ratio follows the render resolution's.
class NResSensCamera : public NCamera, public NResolutionSensitive
{
public:
	// The camera's constructor; the camera then joins the resolution-sensitive list.
	NResSensCamera(float fovDegrees, float aspect, float nearPlane, float farPlane);
	~NResSensCamera() override = default;

	// The aspect ratio becomes width / height, divided as floats; a height of 0 or less keeps it.
	void ResolutionChanged(int width, int height) override;
};
