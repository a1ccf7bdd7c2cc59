#pragma once

#include "presentation/NResolutionSensitive.h"
#include "render/NMesh.h"

// A full-screen quad sized as a fraction of the render resolution. Owns its vertex and index
// buffers and rebuilds them at every resolution change.
class NResSensQuad : public NMesh, public NResolutionSensitive
{
	NRTTI_DECLARE(NResSensQuad, NMesh)

public:
	// Scales 1 and 1, not NonVirtual; buffers made at the current render size.
	explicit NResSensQuad(EEnforcement);
	// Buffers made at the current render size.
	NResSensQuad(EEnforcement, float xScale, float yScale, bool nonVirtual);
	// Releases the buffers first.
	~NResSensQuad() override;

	// Stores both scales and rebuilds the buffers at the current render size.
	void SetScale(float xScale, float yScale);
	// Releases the current buffers and makes new ones for a render of width x height.
	void CreateBuffers(int width, int height);
	// The size the quad is generated at for a render of width x height: with NonVirtual set and an
	// odd Video.Tate the two are exchanged first, then scaled.
	void BufferSize(int width, int height, int& outWidth, int& outHeight) const;
	// n x XScale (YScale), truncated toward zero.
	int ScaleX(int n) const;
	int ScaleY(int n) const;

	// CreateBuffers(width, height).
	void ResolutionChanged(int width, int height) override;

	float XScale = 1.0f;
	float YScale = 1.0f;
	// Follows the display's own orientation: a quarter-turned picture is turned back before scaling.
	bool bNonVirtual = false;
};
