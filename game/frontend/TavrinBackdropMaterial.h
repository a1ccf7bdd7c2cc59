#pragma once

#include "core/NColor.h"
#include "core/NVector.h"
#include "render/NMaterial.h"

// The material of the depth backdrop behind the menus: the shader set "backdrop.fxo" ("Backdrop
// Shader", technique "BackdropTech") and the backdrop's colour, opaque black while the start-up
// splashes run, then "CRT"/"BackgroundColor" read at every draw. Needs a running renderer.
class TavrinBackdropMaterial : public NMaterial
{
	NRTTI_DECLARE(TavrinBackdropMaterial, NMaterial)

public:
	// Loads the shader set; the fixed colour is in use.
	explicit TavrinBackdropMaterial(EEnforcement);
	// Unloads the shader by name.
	~TavrinBackdropMaterial() override;

	// "BackdropColor": FixedColor while bFixedColor is set, else "CRT"/"BackgroundColor"; true. Any other
	// name goes to the deferred informant (false without one).
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	// Cleared by the game once its intro starts; nothing sets it again.
	bool bFixedColor = true;
	NVec4 FixedColor = NVec4(0.0f, 0.0f, 0.0f, 1.0f);
};
