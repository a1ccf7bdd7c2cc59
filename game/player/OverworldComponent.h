#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Moves its entity on the overworld map. Only the class is here so far: it reads nothing and saves
// nothing.
class OverworldComponent : public NSerialComponent
{
	NRTTI_DECLARE(OverworldComponent, NSerialComponent)

public:
	explicit OverworldComponent(EEnforcement);
	~OverworldComponent() override = default;

	// "Overworld".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Overworld".
	static const NComponentTableRow CreationRow;
};
