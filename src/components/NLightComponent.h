#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A light the entity casts. Reads the events of its block; saves nothing yet.
class NLightComponent : public NSerialComponent
{
	NRTTI_DECLARE(NLightComponent, NSerialComponent)

public:
	explicit NLightComponent(EEnforcement);
	~NLightComponent() override = default;

	// "Light".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Light".
	static const NComponentTableRow CreationRow;
};
