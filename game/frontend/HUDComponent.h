#pragma once

#include "core/NHashedString.h"
#include "core/NTickable.h"
#include "core/NUtilSet.h"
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

	// ---- Suppression reasons ----
	// The reasons that hide the HUD, each held once ("StagingSuppression" for staging cards,
	// "ActionSuppression" for the script verb "sethudvis"); the HUD draws only while the set is empty.
	NUtilSet<NHashedString> SuppressionReasons;
	// ---- End of the suppression reasons ----

	// The definition tag "HUD".
	static const NComponentTableRow CreationRow;
};
