#pragma once

#include "core/NMat4.h"
#include "render/NMesh.h"

// A translucent panel that spans the screen's width and hangs from its top edge down to a height
// in pixels: the quad (-1, 0) to (1, 1) with a colour per corner, scaled by HeightMatrix, which it
// hands to its shader as "wvpMat". Black along the top, dark grey along the bottom, opaque on the
// left and 75 % opaque on the right. It owns neither its buffers nor its material: whoever builds
// it deletes its material, its vertex buffer and its index buffer, then the backdrop.
class NConsoleBackdrop : public NMesh
{
	NRTTI_DECLARE(NConsoleBackdrop, NMesh)

public:
	// The four vertices (positions, then RGBA colour bytes) and six indices; needs a current GL
	// context. HeightMatrix is the identity; the material stays unset.
	explicit NConsoleBackdrop(EEnforcement);
	~NConsoleBackdrop() override = default;

	// HeightMatrix becomes a scale by (1, -height, 0): the quad reaches height pixels down from the
	// top edge. Any height, 0 included.
	void SetHeight(float height);
	// "wvpMat": HeightMatrix, true. Any other name goes to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	NMat4 HeightMatrix;
};

// The panel behind the menus: the console backdrop recoloured black, half opaque along the top and
// 75 % opaque along the bottom.
class NMenuBackdrop : public NConsoleBackdrop
{
	NRTTI_DECLARE(NMenuBackdrop, NConsoleBackdrop)

public:
	// The console backdrop, then the menu colours written into the colour stream.
	explicit NMenuBackdrop(EEnforcement);
	~NMenuBackdrop() override = default;
};
