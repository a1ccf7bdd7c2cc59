#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Spawns entities from a template. Reads the events of its block; saves nothing yet.
class NSpawnComponent : public NSerialComponent
{
	NRTTI_DECLARE(NSpawnComponent, NSerialComponent)

public:
	explicit NSpawnComponent(EEnforcement);
	~NSpawnComponent() override = default;

	// "Spawn".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Spawn".
	static const NComponentTableRow CreationRow;
};
