#pragma once

#include "core/NHashedString.h"
#include "core/NTickable.h"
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

// The tuner's moving ball: a tuner material that moves its own quad on a figure-of-eight over the
// back plate, from the framework's running time, once per frame (tick group 1) whether or not the quad
// is shown.
class TunerBallMaterial : public TunerMaterial, public NTickableEngine
{
	NRTTI_DECLARE(TunerBallMaterial, TunerMaterial)

public:
	explicit TunerBallMaterial(EEnforcement) : TunerMaterial(EEnforcement_None) {}
	~TunerBallMaterial() override = default;

	// With bit 1 of mask: Position = BallPosition(the framework's running time); dt is not used.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The ball's lower-left corner at running time t seconds: (184 + 14 L(6t + 2pi), 120 + 46 L(3t), 0),
	// L the sine of the table below, read with linear interpolation.
	static NVec3 BallPosition(float t);
	// Entry i of the 256-entry sine table: sin(2 pi i / 256) to six decimal places (i taken mod 256).
	static float SineTable(int i);
};
