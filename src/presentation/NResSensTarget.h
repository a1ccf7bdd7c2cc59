#pragma once

#include "presentation/NResolutionSensitive.h"
#include "render/NRenderTarget.h"

// A render target sized as a fraction of the render resolution. A resolution change stores the
// new size; the renderer rebuilds every target at its stored size when it is reset.
class NResSensTarget : public NRenderTarget, public NResolutionSensitive
{
	NRTTI_DECLARE(NResSensTarget, NRenderTarget)

public:
	// Scales 1 and 1.
	NResSensTarget(EEnforcement, NHashedString name, NTextureFormat format, bool mips, bool depthStencil);
	// Built at the current render size times the scales (see FitSize for the limits).
	NResSensTarget(EEnforcement, float xScale, float yScale, NHashedString name, NTextureFormat format, bool mips,
	               bool depthStencil);
	~NResSensTarget() override = default;

	// n x XScale (YScale), truncated toward zero.
	int ScaleX(int n) const;
	int ScaleY(int n) const;
	// The stored size becomes the scaled width and height (fitted as FitSize does); the GL objects
	// are not rebuilt here.
	void ResolutionChanged(int width, int height) override;

	// Fits a target size to what can be built: a side below 1 becomes 1, a side above the renderer's
	// limit (once known) becomes the limit. False when a side had to be cut down.
	static bool FitSize(int& width, int& height);
	// Whether a target of that size fits the renderer's limit (always, before the limit is known).
	static bool WithinLimit(int width, int height);

	float XScale = 1.0f;
	float YScale = 1.0f;
};
