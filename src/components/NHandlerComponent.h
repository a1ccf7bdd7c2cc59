#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Names the entity that handles this one. Reads the events of its block; saves nothing yet.
class NHandlerComponent : public NSerialComponent
{
	NRTTI_DECLARE(NHandlerComponent, NSerialComponent)

public:
	explicit NHandlerComponent(EEnforcement);
	~NHandlerComponent() override = default;

	// "Handler".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Handler".
	static const NComponentTableRow CreationRow;
};
