#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The win and loss streak. Only the class is here so far: it reads nothing and saves nothing.
class StreakComponent : public NSerialComponent
{
	NRTTI_DECLARE(StreakComponent, NSerialComponent)

public:
	explicit StreakComponent(EEnforcement);
	~StreakComponent() override = default;

	// "Streak".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Streak".
	static const NComponentTableRow CreationRow;
};
