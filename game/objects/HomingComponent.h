#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Homing motion. Only the class is here so far: it reads nothing and saves nothing. Ticked each
// fixed step and rendered frame; does nothing yet.
class HomingComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(HomingComponent, NSerialComponent)

public:
	explicit HomingComponent(EEnforcement);
	~HomingComponent() override = default;

	// "Homing".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "Homing".
	static const NComponentTableRow CreationRow;
};
