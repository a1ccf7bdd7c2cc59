#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's shield. Reads the events of its block; saves nothing yet.
class NShieldComponent : public NSerialComponent
{
	NRTTI_DECLARE(NShieldComponent, NSerialComponent)

public:
	explicit NShieldComponent(EEnforcement);
	~NShieldComponent() override = default;

	// "Shield".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Shield".
	static const NComponentTableRow CreationRow;
};
