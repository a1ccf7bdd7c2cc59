#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Marks an entity built before the others of its level. Reads the events of its block; saves nothing yet.
class NEarlyBuildComponent : public NSerialComponent
{
	NRTTI_DECLARE(NEarlyBuildComponent, NSerialComponent)

public:
	explicit NEarlyBuildComponent(EEnforcement);
	~NEarlyBuildComponent() override = default;

	// "EarlyBuild".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "EarlyBuild".
	static const NComponentTableRow CreationRow;
};
