#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Lets its entity climb ladders. Only the class is here so far: it reads nothing and saves nothing.
class ClimbComponent : public NSerialComponent
{
	NRTTI_DECLARE(ClimbComponent, NSerialComponent)

public:
	explicit ClimbComponent(EEnforcement);
	~ClimbComponent() override = default;

	// "Climb".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Climb".
	static const NComponentTableRow CreationRow;
};
