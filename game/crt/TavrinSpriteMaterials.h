#pragma once

// The sprite side of the game's picture: the two sprite materials the sprite components look up by
// name, the unit quad every sprite instance draws, and the HUD's depth reset.
// The materials load "sprites.fxo" or "hudclear.fxo" under their shader names when built
// (a current GL context is needed) and unload them by name when deleted.
#include "render/NMaterial.h"
#include "render/NMesh.h"

class NShaderParamMapping;

// What both sprite materials answer: magenta is the sprites' transparent key colour.
class SpriteMaterialBase : public NMaterial
{
	NRTTI_DECLARE(SpriteMaterialBase, NMaterial)

public:
	explicit SpriteMaterialBase(EEnforcement) : NMaterial(EEnforcement_None) {}
	~SpriteMaterialBase() override = default;

	// "MaskColor" (1, 0, 1, 1); everything else goes to the informant chain.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};

// Sprites depth-tested between the tile layers ("Sprites Shader", "SpriteTech").
class SpriteMaterial : public SpriteMaterialBase
{
	NRTTI_DECLARE(SpriteMaterial, SpriteMaterialBase)

public:
	explicit SpriteMaterial(EEnforcement);
	~SpriteMaterial() override;
};

// Sprites drawn over everything ("Sprites Shader No Depth Test", "SpriteTechNoDepthTest").
class SpriteMaterialNoDepthTest : public SpriteMaterialBase
{
	NRTTI_DECLARE(SpriteMaterialNoDepthTest, SpriteMaterialBase)

public:
	explicit SpriteMaterialNoDepthTest(EEnforcement);
	~SpriteMaterialNoDepthTest() override;
};

// The full-screen quad's material in "HUD Clear Group": it resets the depth under the HUD.
class HUDClearMaterial : public NMaterial
{
	NRTTI_DECLARE(HUDClearMaterial, NMaterial)

public:
	explicit HUDClearMaterial(EEnforcement);
	~HUDClearMaterial() override;
};

// The HUD strip's depth reset, drawn with HUDClearMaterial: it writes the far plane's depth (1) and
// blends its colour away, so over a target whose depth is 1 everywhere it would leave the target as it is.
class HUDClearQuad : public NMesh
{
	NRTTI_DECLARE(HUDClearQuad, NMesh)

public:
	explicit HUDClearQuad(EEnforcement) : NMesh(EEnforcement_None) {}

	// True without buffers, or while the draw target's depth is 1 everywhere
	// (NRenderer::IsDrawTargetDepthFilledWith).
	bool DrawsNothing(NRenderableInst* instance) override;
	// The mesh's draw, left out while DrawsNothing.
	void RenderWith(NRenderer* renderer, NRenderableInst* instance) override;
};

// The unit quad (-0.5, -0.5) to (0.5, 0.5), texture (0, 0) to (1, 1), that every sprite instance
// draws, placed by its sprite component. Its buffers need a running renderer; without one it has none.
class TavrinSprite : public NMesh
{
	NRTTI_DECLARE(TavrinSprite, NMesh)

public:
	explicit TavrinSprite(EEnforcement);
	// Releases both buffers.
	~TavrinSprite() override;
};
