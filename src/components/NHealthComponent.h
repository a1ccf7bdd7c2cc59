#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's health, maximum health and shield. Reads the events of its block; saves nothing yet.
class NHealthComponent : public NSerialComponent
{
	NRTTI_DECLARE(NHealthComponent, NSerialComponent)

public:
	explicit NHealthComponent(EEnforcement);
	~NHealthComponent() override = default;

	// "Health".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Health".
	static const NComponentTableRow CreationRow;
};
