#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Accelerates its entity along its facing by Acc (negative: against it), so a thrown boomerang slows,
// stops and comes back. Writes the spatial acceleration every fixed step; never the velocity. Saves
// nothing: after a load Acc comes from the definition and PostLoad applies it again.
class BoomerangComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(BoomerangComponent, NSerialComponent)

public:
	explicit BoomerangComponent(EEnforcement);
	~BoomerangComponent() override = default;

	// Events, then "Acc" when present, through ReadMotionKey (one it refuses leaves Acc as it was).
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The base's, then the acceleration rule, then the spatial component's Init when the rule applied.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Boomerang".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only: the acceleration rule.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The spatial acceleration becomes Acc times the unit facing vector (zero with no facing set);
	// false, nothing written, without a facing or spatial component.
	bool ApplyAcceleration();

	// World units per second squared along the facing.
	float Acc = 0.0f;

	// The definition tag "Boomerang".
	static const NComponentTableRow CreationRow;
};
