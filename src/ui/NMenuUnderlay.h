#pragma once

#include <cstdint>

#include "core/NVector.h"
#include "render/NMesh.h"
#include "render/NShaderParamInformant.h"
#include "ui/NMenu.h"

class NRenderableInst;

// The unit quad template behind every underlay panel (see NMenuQuad for its buffers).
class NMenuUnderlayMesh : public NMesh
{
	NRTTI_DECLARE(NMenuUnderlayMesh, NMesh)

public:
	explicit NMenuUnderlayMesh(EEnforcement);
	~NMenuUnderlayMesh() override = default;
};

// A panel behind a group of widgets, its texture stretched with fixed corners (nine-slice). Placed
// by an anchor, a pin and a size that is set, never measured. Owns one instance of the shared
// underlay template, hidden until its menu shows it. Owned by its menu.
class NMenuUnderlay : public NShaderParamInformant
{
public:
	// The first live underlay builds the template with the application's underlay material (when a
	// renderer is initialised); this one's instance is hidden, in the menu underlay group.
	NMenuUnderlay();
	// Releases the instance; the last live underlay releases the template with its material.
	~NMenuUnderlay() override;
	NMenuUnderlay(const NMenuUnderlay&) = delete;
	NMenuUnderlay& operator=(const NMenuUnderlay&) = delete;

	// "wvpMat" (the unit quad scaled by the size, moved to left and top), "elemTex"
	// ("MENU_UNDERLAY_TEXTURE"), "AspectRatio" (width / height), "CornerScale" (32 / height);
	// others to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
	// Left and top from anchor, size and pin, rounded down.
	virtual void UpdateInternal();

	void SetLocation(EPinLocation pin, float x, float y);
	void SetDimensions(float width, float height);
	bool MouseOver(NVec2 point) const { return IsInRegion(point); }
	bool IsInRegion(NVec2 point) const;
	// Shows or hides the instance (nothing without one).
	void SetVisible(bool visible);

	float AnchorX = 0.0f;
	float AnchorY = 0.0f;
	float Left = 0.0f;
	float Top = 0.0f;
	float Width = 0.0f;
	float Height = 0.0f;
	EPinLocation Pin = Pin_Center;
	// Owned; null without a renderer.
	NRenderableInst* Instance = nullptr;

	static NMenuUnderlayMesh* MeshTemplate;
	static int32_t MeshRefCt;
};
