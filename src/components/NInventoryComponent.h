#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The items the entity carries. Reads the events of its block; saves nothing yet.
class NInventoryComponent : public NSerialComponent
{
	NRTTI_DECLARE(NInventoryComponent, NSerialComponent)

public:
	explicit NInventoryComponent(EEnforcement);
	~NInventoryComponent() override = default;

	// "Inventory".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Inventory".
	static const NComponentTableRow CreationRow;
};
