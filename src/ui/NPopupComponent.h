#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A popup the entity shows. Reads the events of its block; saves nothing yet.
class NPopupComponent : public NSerialComponent
{
	NRTTI_DECLARE(NPopupComponent, NSerialComponent)

public:
	explicit NPopupComponent(EEnforcement);
	~NPopupComponent() override = default;

	// "Popup".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Popup".
	static const NComponentTableRow CreationRow;
};
