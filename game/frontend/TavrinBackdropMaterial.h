#pragma once

#include "presentation/NDepthBackdropQuad.h"

// The depth backdrop behind the menus: the engine's backdrop as it is.
class TavrinBackdropMaterial : public NDepthBackdropMaterial
{
	NRTTI_DECLARE(TavrinBackdropMaterial, NDepthBackdropMaterial)

public:
	explicit TavrinBackdropMaterial(EEnforcement) : NDepthBackdropMaterial(EEnforcement_None) {}
	~TavrinBackdropMaterial() override = default;
};
