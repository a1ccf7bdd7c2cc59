#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Shows dialog that a provider supplies. Reads the events of its block; saves nothing yet.
class NDialogConsumerComponent : public NSerialComponent
{
	NRTTI_DECLARE(NDialogConsumerComponent, NSerialComponent)

public:
	explicit NDialogConsumerComponent(EEnforcement);
	~NDialogConsumerComponent() override = default;

	// "DialogConsumer".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "DialogConsumer".
	static const NComponentTableRow CreationRow;
};
