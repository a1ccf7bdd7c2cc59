#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A platform that drives an elevator. Only the class is here so far: it reads nothing and saves
// nothing. Ticked each fixed step and rendered frame; does nothing yet.
class ElevatorCallerComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(ElevatorCallerComponent, NSerialComponent)

public:
	explicit ElevatorCallerComponent(EEnforcement);
	~ElevatorCallerComponent() override = default;

	// "ElevatorCaller".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "ElevatorCaller".
	static const NComponentTableRow CreationRow;
};
