#pragma once

// The front end's least materials: the CRT tuner's two quads and the depth backdrop behind menus.
#include "core/NHashedString.h"
#include "core/NVector.h"
#include "presentation/NDepthBackdropQuad.h"
#include "render/NMaterial.h"

class NShaderParamMapping;

// A tuner quad: a texture on the unit quad, placed and sized in the 256 x 240 game screen. Loads the
// game's textured-mesh shader set when built (a current GL context is needed), unloads it when deleted.
class TunerQuadMaterial : public NMaterial
{
	NRTTI_DECLARE(TunerQuadMaterial, NMaterial)

public:
	explicit TunerQuadMaterial(EEnforcement);
	~TunerQuadMaterial() override;

	// "MeshMap": TextureName; "MeshTint": white; "wvpMat": the quad at Position with Size in the game
	// screen (y down) as clip space. Others go to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	NHashedString TextureName;
	NVec3 Position{0.0f, 0.0f, 0.0f};
	NVec3 Size{1.0f, 1.0f, 1.0f};
};

// The tuner's back plate.
class TunerBackMaterial : public TunerQuadMaterial
{
	NRTTI_DECLARE(TunerBackMaterial, TunerQuadMaterial)

public:
	explicit TunerBackMaterial(EEnforcement) : TunerQuadMaterial(EEnforcement_None) {}
	~TunerBackMaterial() override = default;
};

// The tuner's moving ball; the tuner pages move it.
class TunerBallMaterial : public TunerQuadMaterial
{
	NRTTI_DECLARE(TunerBallMaterial, TunerQuadMaterial)

public:
	explicit TunerBallMaterial(EEnforcement) : TunerQuadMaterial(EEnforcement_None) {}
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
