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

	NCamera* GetCamera() { return &Camera; }

	// "Camera".
	NHashedString GetSerialDataTag() override;
	// Writes nothing yet.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Cam", "Camera".
	static const NComponentTableRow CreationRow;

	NCamera Camera;
};
