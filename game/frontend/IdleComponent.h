#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The demo mode's idle watchdog. Only the class is here so far: it reads nothing and saves nothing.
// Ticked once per frame; does nothing yet.
class IdleComponent : public NSerialComponent, public NTickableEngine
{
	NRTTI_DECLARE(IdleComponent, NSerialComponent)

public:
	explicit IdleComponent(EEnforcement);
	~IdleComponent() override = default;

	// "Idle".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "Idle".
	static const NComponentTableRow CreationRow;
};
