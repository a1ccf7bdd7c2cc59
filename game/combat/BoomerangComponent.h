#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Accelerates its entity along its facing. Only the class is here so far: it reads nothing and
// saves nothing. Ticked each fixed step and rendered frame; does nothing yet.
class BoomerangComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(BoomerangComponent, NSerialComponent)

public:
	explicit BoomerangComponent(EEnforcement);
	~BoomerangComponent() override = default;

	// "Boomerang".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "Boomerang".
	static const NComponentTableRow CreationRow;
};
