#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's mana. Reads the events of its block; saves nothing yet.
class NManaComponent : public NSerialComponent
{
	NRTTI_DECLARE(NManaComponent, NSerialComponent)

public:
	explicit NManaComponent(EEnforcement);
	~NManaComponent() override = default;

	// "Mana".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Mana".
	static const NComponentTableRow CreationRow;
};
