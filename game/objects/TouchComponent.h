#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entities touching its entity. Only the class is here so far: it reads nothing and saves
// nothing. Ticked each fixed step and rendered frame; does nothing yet.
class TouchComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(TouchComponent, NSerialComponent)

public:
	explicit TouchComponent(EEnforcement);
	~TouchComponent() override = default;

	// "Touch".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "Touch".
	static const NComponentTableRow CreationRow;
};
