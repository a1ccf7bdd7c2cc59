#pragma once

#include "core/NHandle.h"
#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Turns its entity's velocity toward a target entity at Speed (the share of the way per second,
// clamped to one step), keeping the speed. The target is bound from "Target" when the definition is
// applied. Saves nothing.
class HomingComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(HomingComponent, NSerialComponent)

public:
	explicit HomingComponent(EEnforcement);
	~HomingComponent() override = default;

	// Events, then "Target" (an entity token resolved at once, self the component) and "Speed".
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Homing".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only: the steering step.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	NHandle TargetHandle;
	float Speed = 10000.0f;

	// The definition tag "Homing".
	static const NComponentTableRow CreationRow;
};
