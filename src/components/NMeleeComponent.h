#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's melee attacks. Reads the events of its block; saves nothing yet.
class NMeleeComponent : public NSerialComponent
{
	NRTTI_DECLARE(NMeleeComponent, NSerialComponent)

public:
	explicit NMeleeComponent(EEnforcement);
	~NMeleeComponent() override = default;

	// "Melee".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Melee".
	static const NComponentTableRow CreationRow;
};
