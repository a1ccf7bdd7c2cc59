#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's walking. Reads the events of its block; saves nothing yet.
class NWalkComponent : public NSerialComponent
{
	NRTTI_DECLARE(NWalkComponent, NSerialComponent)

public:
	explicit NWalkComponent(EEnforcement);
	~NWalkComponent() override = default;

	// "Walk".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Walk".
	static const NComponentTableRow CreationRow;
};
