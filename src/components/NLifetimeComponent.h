#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Ends the entity after a time. Reads the events of its block; saves nothing yet.
class NLifetimeComponent : public NSerialComponent
{
	NRTTI_DECLARE(NLifetimeComponent, NSerialComponent)

public:
	explicit NLifetimeComponent(EEnforcement);
	~NLifetimeComponent() override = default;

	// "Lifetime".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Lifetime".
	static const NComponentTableRow CreationRow;
};
