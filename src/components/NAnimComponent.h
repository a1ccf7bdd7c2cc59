#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's animation sequences. Reads the events of its block; saves nothing yet.
class NAnimComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAnimComponent, NSerialComponent)

public:
	explicit NAnimComponent(EEnforcement);
	~NAnimComponent() override = default;

	// "Anim".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Anim", "Animate", "Animation".
	static const NComponentTableRow CreationRow;
};
