#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A checkpoint the entity offers. Reads the events of its block; saves nothing yet.
class NCheckpointComponent : public NSerialComponent
{
	NRTTI_DECLARE(NCheckpointComponent, NSerialComponent)

public:
	explicit NCheckpointComponent(EEnforcement);
	~NCheckpointComponent() override = default;

	// "Checkpoint".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Check", "Checkpoint".
	static const NComponentTableRow CreationRow;
};
