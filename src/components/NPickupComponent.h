#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Lets the entity be picked up and carried. Reads the events of its block; saves nothing yet.
class NPickupComponent : public NSerialComponent
{
	NRTTI_DECLARE(NPickupComponent, NSerialComponent)

public:
	explicit NPickupComponent(EEnforcement);
	~NPickupComponent() override = default;

	// "Pickup".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Pickup".
	static const NComponentTableRow CreationRow;
};
