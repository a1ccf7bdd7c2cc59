#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's named random streams. Sorts first (key -100), so its streams load and save before the components that
// draw from them. Saves nothing yet.
class NRNGComponent : public NSerialComponent
{
	NRTTI_DECLARE(NRNGComponent, NSerialComponent)

public:
	explicit NRNGComponent(EEnforcement);
	~NRNGComponent() override = default;

	// "RNG".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "RNG".
	static const NComponentTableRow CreationRow;
};
