#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Lets its entity swim. Only the class is here so far: it reads nothing and saves nothing. Ticked
// each fixed step and rendered frame; does nothing yet.
class SwimComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(SwimComponent, NSerialComponent)

public:
	explicit SwimComponent(EEnforcement);
	~SwimComponent() override = default;

	// "Swim".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "Swim".
	static const NComponentTableRow CreationRow;
};
