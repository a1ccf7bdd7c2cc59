#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The side the entity fights on. Reads the events of its block; saves nothing yet.
class NAllegianceComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAllegianceComponent, NSerialComponent)

public:
	explicit NAllegianceComponent(EEnforcement);
	~NAllegianceComponent() override = default;

	// "Allegiance".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Allegiance", "Alleg".
	static const NComponentTableRow CreationRow;
};
