#pragma once

#include "render/NCamera.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity-borne camera. Reads the events of its block; saves nothing yet.
class NCameraComponent : public NSerialComponent
{
	NRTTI_DECLARE(NCameraComponent, NSerialComponent)

public:
	explicit NCameraComponent(EEnforcement);
	~NCameraComponent() override = default;

	// The camera in use: its own at construction, or the one SetCamera gave (null: none).
	NCamera* GetCamera() { return CurrentCamera; }
	void SetCamera(NCamera* camera) { CurrentCamera = camera; }
	// The identity without a camera, else the camera's view-projection.
	NMat4 GetModifiedViewProj();

	// "Camera".
	NHashedString GetSerialDataTag() override;
	// Writes nothing yet.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Cam", "Camera".
	static const NComponentTableRow CreationRow;

	NCamera Camera;
	NCamera* CurrentCamera = &Camera;
};
