#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's name. Reads the events of its block; saves nothing yet.
class NNameComponent : public NSerialComponent
{
	NRTTI_DECLARE(NNameComponent, NSerialComponent)

public:
	explicit NNameComponent(EEnforcement);
	~NNameComponent() override = default;

	// "Name".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Name".
	static const NComponentTableRow CreationRow;
};
