#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Gives a spawned pickup its burst of velocity. Only the class is here so far: it reads nothing and
// saves nothing. Ticked each fixed step and rendered frame; does nothing yet.
class AutoCollectComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(AutoCollectComponent, NSerialComponent)

public:
	explicit AutoCollectComponent(EEnforcement);
	~AutoCollectComponent() override = default;

	// "AutoCollect".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "AutoCollect".
	static const NComponentTableRow CreationRow;
};
