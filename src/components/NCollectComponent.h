#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Makes the entity a collectable or a collector. Reads the events of its block; saves nothing yet.
class NCollectComponent : public NSerialComponent
{
	NRTTI_DECLARE(NCollectComponent, NSerialComponent)

public:
	explicit NCollectComponent(EEnforcement);
	~NCollectComponent() override = default;

	// "Collect".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Collect".
	static const NComponentTableRow CreationRow;
};
