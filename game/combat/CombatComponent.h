#pragma once

#include "core/NHandle.h"
#include "core/NTickable.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Its entity's attacks and weapon hit tests. Only the class is here so far: it reads nothing and
// saves nothing. Ticked each fixed step and rendered frame; does nothing yet.
class CombatComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(CombatComponent, NSerialComponent)

public:
	explicit CombatComponent(EEnforcement);
	~CombatComponent() override = default;

	// "Combat".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// ---- Default targets (the script verb "setdeftarget") ----
	// Adds target to the default targets under priority; nothing for an empty handle.
	void SetDefaultTargetEnemy(NHandle target, float priority);
	// The default targets by priority, each list in the order added.
	NUtilMap<NUtilVector<NHandle>, float> DefaultTargets;
	// ---- End of the default targets ----

	// The definition tag "Combat".
	static const NComponentTableRow CreationRow;
};
