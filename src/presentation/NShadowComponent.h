#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's drop shadow. Reads the events of its block; saves nothing yet.
class NShadowComponent : public NSerialComponent
{
	NRTTI_DECLARE(NShadowComponent, NSerialComponent)

public:
	explicit NShadowComponent(EEnforcement);
	~NShadowComponent() override = default;

	// "Shadow".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Shadow".
	static const NComponentTableRow CreationRow;
};
