#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// An elevator platform. Only the class is here so far: it reads nothing and saves nothing. Ticked
// each fixed step and rendered frame; does nothing yet.
class ElevatorComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(ElevatorComponent, NSerialComponent)

public:
	explicit ElevatorComponent(EEnforcement);
	~ElevatorComponent() override = default;

	// "Elevator".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "Elevator".
	static const NComponentTableRow CreationRow;
};
