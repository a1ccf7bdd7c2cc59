#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"
#include "render/NMaterial.h"

// The material of the CRT tuner's test quads (the back plate and, through its subclass, the moving
// ball), placed in a canvas of 256 x 240 units whose point (0, 0) is the lower-left corner of clip
// space and (256, 240) the upper-right. Every tuner material holds one reference to the shader set
// "tuner.fxo" ("Tuner Shader", technique "TunerTech") and to both tuner textures, whichever it draws.
class TunerMaterial : public NMaterial
{
	NRTTI_DECLARE(TunerMaterial, NMaterial)

public:
	// Loads the shader set and both textures (needs a running renderer).
	explicit TunerMaterial(EEnforcement);
	// Releases the shader and both textures by name.
	~TunerMaterial() override;

	// "wvpMat": the unit quad scaled by Size and moved to Position in the canvas, then mapped to clip
	// space; "DiffuseMap": TextureName. Any other name goes to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	// The texture this quad draws; set by the creator.
	NHashedString TextureName;
	// The quad's lower-left corner and its extent in canvas units.
	NVec3 Position = NVec3(0.0f, 0.0f, 0.0f);
	NVec3 Size = NVec3(0.0f, 0.0f, 0.0f);
};

// The tuner's back plate: a tuner material under a class name of its own.
class TunerBackMaterial : public TunerMaterial
{
	NRTTI_DECLARE(TunerBackMaterial, TunerMaterial)

public:
	explicit TunerBackMaterial(EEnforcement) : TunerMaterial(EEnforcement_None) {}
	~TunerBackMaterial() override = default;
};

// The tuner's moving ball: a tuner material under a class name of its own; the tuner pages move it.
class TunerBallMaterial : public TunerMaterial
{
	NRTTI_DECLARE(TunerBallMaterial, TunerMaterial)

public:
	explicit TunerBallMaterial(EEnforcement) : TunerMaterial(EEnforcement_None) {}
	~TunerBallMaterial() override = default;
};
