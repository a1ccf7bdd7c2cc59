#pragma once

// The front end's least materials: the CRT tuner's moving ball and the depth backdrop behind menus.
#include "frontend/TunerMaterial.h"
#include "presentation/NDepthBackdropQuad.h"

// The tuner's moving ball: a tuner material under a class name of its own; the tuner pages move it.
class TunerBallMaterial : public TunerMaterial
{
	NRTTI_DECLARE(TunerBallMaterial, TunerMaterial)

public:
	explicit TunerBallMaterial(EEnforcement) : TunerMaterial(EEnforcement_None) {}
	~TunerBallMaterial() override = default;
};

// The depth backdrop behind the menus: the engine's backdrop as it is.
class TavrinBackdropMaterial : public NDepthBackdropMaterial
{
	NRTTI_DECLARE(TavrinBackdropMaterial, NDepthBackdropMaterial)

public:
	explicit TavrinBackdropMaterial(EEnforcement) : NDepthBackdropMaterial(EEnforcement_None) {}
	~TavrinBackdropMaterial() override = default;
};
