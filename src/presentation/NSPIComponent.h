#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's shader-parameter informant. Reads the events of its block; saves nothing yet.
class NSPIComponent : public NSerialComponent
{
	NRTTI_DECLARE(NSPIComponent, NSerialComponent)

public:
	explicit NSPIComponent(EEnforcement);
	~NSPIComponent() override = default;

	// "SPI".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "SPI".
	static const NComponentTableRow CreationRow;
};
