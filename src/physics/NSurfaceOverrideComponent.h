#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Overrides the surface the entity stands on. Reads the events of its block; saves nothing yet.
class NSurfaceOverrideComponent : public NSerialComponent
{
	NRTTI_DECLARE(NSurfaceOverrideComponent, NSerialComponent)

public:
	explicit NSurfaceOverrideComponent(EEnforcement);
	~NSurfaceOverrideComponent() override = default;

	// "SurfaceOverride".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "SurfaceOverride".
	static const NComponentTableRow CreationRow;
};
