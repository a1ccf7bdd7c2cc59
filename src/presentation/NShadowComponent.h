#pragma once

#include "core/NMat4.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "render/NShaderParamInformant.h"

class NRenderableInterface;

// The entity's drop shadow: probes 100 units along -z from the entity's drawn position through the
// collision space, lies on the first surface found (0.015 below it), scaled with the entity, and
// answers "wvpMat" for the shadow's material. Frozen (static), it keeps the transform captured when
// it froze. Made by the tag "Shadow"; saves nothing. Main thread only: the probe's result list is
// shared by every shadow.
//
// Ownership: the component owns its probe and ShadowRenderable (when one is attached, its informant
// must defer to the component).
class NShadowComponent : public NSerialComponent, public NShaderParamInformant
{
	NRTTI_DECLARE(NShadowComponent, NSerialComponent)

public:
	explicit NShadowComponent(EEnforcement);
	~NShadowComponent() override;

	// Scale(ShadowScale x drawn scale) x surface rotation x translation to the surface point (or the
	// entity's position when nothing is within 100 below), lowered by the skin width. The identity
	// without a spatial component.
	NMat4 GetWorldMat();
	// Freezing captures the transform unless already frozen.
	void SetStatic(bool frozen);
	// Captures again while frozen.
	void UpdateStatic();
	// "wvpMat": the frozen or probed transform, times the camera component's plain view-projection.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* originator) override;

	// "Shadow".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Shadow".
	static const NComponentTableRow CreationRow;

	float ShadowScale = 1.0f;
	bool bStatic = false;
	NMat4 StaticWorldMat;
	NRenderableInterface* ShadowRenderable = nullptr;
	// The collision probe, made through the presentation links; null without a collision space.
	void* Probe = nullptr;
};
