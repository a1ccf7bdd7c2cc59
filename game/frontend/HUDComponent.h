#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The in-game heads-up display. Only the class is here so far: it reads nothing and saves nothing.
// Ticked each fixed step and rendered frame; does nothing yet.
class HUDComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(HUDComponent, NSerialComponent)

public:
	explicit HUDComponent(EEnforcement);
	~HUDComponent() override = default;

	// "HUD".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "HUD".
	static const NComponentTableRow CreationRow;
};
