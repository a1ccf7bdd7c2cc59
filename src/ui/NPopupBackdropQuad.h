#pragma once

#include "render/NMaterial.h"
#include "render/NMesh.h"

class NShaderParamMapping;

// The popup strip's mesh: the quad (-1, 1) to (1, -1) at depth 1 with texture coordinates (0, 0) to
// (1, 1). Owns its buffers and its PopupBackdropMaterial. Needs a current GL context.
class PopupBackdropQuad : public NMesh
{
	NRTTI_DECLARE(PopupBackdropQuad, NMesh)

public:
	explicit PopupBackdropQuad(EEnforcement);
	~PopupBackdropQuad() override;
};

// The strip's material: "popupbackdrop.fxo" (technique "BackdropTech") and "dialog_backdrop.dds".
// Answers "wvpMat" (scaled by WidthScale and HeightScale, standing on the screen's bottom edge) and
// "BackdropTexture"; the rest goes to the deferred informant (the popup component).
class PopupBackdropMaterial : public NMaterial
{
	NRTTI_DECLARE(PopupBackdropMaterial, NMaterial)

public:
	explicit PopupBackdropMaterial(EEnforcement);
	~PopupBackdropMaterial() override;

	bool SetParam(NShaderParamMapping* mapping, NHashedString passName, NShaderParamInformant* requester) override;
	// The strip's placement matrix for the scales.
	static NMat4 StripMatrix(float widthScale, float heightScale);

	float WidthScale = 0.0f;
	float HeightScale = 0.0f;
};
