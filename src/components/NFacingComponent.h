#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The direction the entity faces. Reads the events of its block; saves nothing yet.
class NFacingComponent : public NSerialComponent
{
	NRTTI_DECLARE(NFacingComponent, NSerialComponent)

public:
	explicit NFacingComponent(EEnforcement);
	~NFacingComponent() override = default;

	// "Facing".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Facing".
	static const NComponentTableRow CreationRow;
};
