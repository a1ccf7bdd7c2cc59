#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Supplies a dialog tree. Reads the events of its block; saves nothing yet.
class NDialogProviderComponent : public NSerialComponent
{
	NRTTI_DECLARE(NDialogProviderComponent, NSerialComponent)

public:
	explicit NDialogProviderComponent(EEnforcement);
	~NDialogProviderComponent() override = default;

	// "DialogProvider".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "DialogProvider".
	static const NComponentTableRow CreationRow;
};
