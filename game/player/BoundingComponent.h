#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Deletes its entity once it leaves the view or the room. Only the class is here so far: it reads
// nothing and saves nothing. Ticked each fixed step and rendered frame; does nothing yet.
class BoundingComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(BoundingComponent, NSerialComponent)

public:
	explicit BoundingComponent(EEnforcement);
	~BoundingComponent() override = default;

	// "Bounding".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tags "Bound", "Bounds" and "Bounding".
	static const NComponentTableRow CreationRow;
};
