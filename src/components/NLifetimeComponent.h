#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Gives the entity a limited life: a countdown of game seconds, counted in the fixed step, after which
// the entity's delete component deletes it for good (asked again every fixed step while the entity
// exists). Below "Slow" seconds left the renderable flickers ten times a second, below "Fast" twenty,
// set every rendered frame. Ticks in both groups at priority 0. Saves the time left and the phase.
class NLifetimeComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(NLifetimeComponent, NSerialComponent)

public:
	// The phase comes from the C library's rand(), so entities built together flicker out of step.
	explicit NLifetimeComponent(EEnforcement);
	~NLifetimeComponent() override = default;

	// Events, then "Lifetime", "Slow" and "Fast" when present, then the saved "LifetimeRemaining" and
	// "FlickerStagger".
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Lifetime".
	NHashedString GetSerialDataTag() override;
	// "LifetimeRemaining" and "FlickerStagger" as floats; the thresholds come back from the definition.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only: counts down and, at or below 0, asks for a permanent deletion.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Rendered frames only: sets the renderable's visibility from the flicker.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// Whether the flicker shows the entity at engine time t; visible outside both flicker bands.
	bool FlickerVisibleAt(float t) const;
	// The shared sine table read with linear interpolation at angle radians. Any finite angle wraps
	// into the table (negative ones too, through a 64-bit index); a NaN or infinite angle reads 0.
	static float TableSine(float angle);

	// The engine's creation-table row: "Lifetime".
	static const NComponentTableRow CreationRow;

	// Game seconds left; keeps falling below 0.
	float LifetimeRemaining = 10.0f;
	// Phase of the flicker in radians.
	float FlickerStagger = 0.0f;
	float SlowFlickerTime = 3.0f;
	float FastFlickerTime = 1.0f;
};
