#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The state kept over a death restart. Only the class is here so far: it reads nothing and saves
// nothing.
class RolloverComponent : public NSerialComponent
{
	NRTTI_DECLARE(RolloverComponent, NSerialComponent)

public:
	explicit RolloverComponent(EEnforcement);
	~RolloverComponent() override = default;

	// "Rollover".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Rollover".
	static const NComponentTableRow CreationRow;
};
