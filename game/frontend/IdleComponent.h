#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The demo mode's idle watchdog: counts the frame time while no control is active (and no menu that
// refuses a demo reset is on top); in demo mode ("DemoMode"), past 15 s while the game counts as
// paused or past 45 s while it plays, it opens the idle prompt (DemoIdleMenu with its resume button)
// and starts again from 0. Reads no keys and saves nothing. Ticked once per frame; main thread only.
class IdleComponent : public NSerialComponent, public NTickableEngine
{
	NRTTI_DECLARE(IdleComponent, NSerialComponent)

public:
	explicit IdleComponent(EEnforcement);
	~IdleComponent() override = default;

	// "Idle".
	NHashedString GetSerialDataTag() override;
	// Writes nothing: the idle time is never saved.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Once per frame: any active input sets the idle time to 0; otherwise it grows by dt unless the
	// top menu refuses a demo reset.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// In demo mode, strictly past the limit for the game's paused state: the prompt opens, the time is 0.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// The limits, in seconds, while the game counts as paused and while it plays.
	static constexpr float PausedLimit = 15.0f;
	static constexpr float PlayingLimit = 45.0f;

	float IdleTime = 0.0f;

	// The definition tag "Idle".
	static const NComponentTableRow CreationRow;
};
