#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NTickable.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "data/NDefFileNode.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// One countdown timer, in seconds of game time.
struct TimerRecord
{
	// Starts a period from duration when not yet started (remaining below 0) or when restart is
	// set, else goes on from remaining; then runs.
	void Start(bool restart);
	// remaining = duration; the running state is kept.
	void Reset();
	// Stops and refills: active false, remaining = duration.
	void Stop();
	// Toggles the running state.
	void Pause();
	// Sets the duration, keeping the time already elapsed in a started period.
	void SetDuration(float d);
	void SetLooping(bool value) { looping = value; }
	void SetRemaining(float value) { remaining = value; }
	void SetActive(bool value) { active = value; }
	// Replaces function with a copy of node.
	void SetFunction(const NDefFileNode& node);
	// One countdown step of dt seconds: true when the timer elapsed in it (once however many
	// periods dt covered). Then remaining is refilled into (0, duration], carrying the overshoot
	// (duration when remaining was not a finite number), and active becomes looping. A stopped
	// timer, or one whose duration is 0 or below, does nothing.
	bool Tick(float dt);

	// The "OnElapsed" node run when the timer elapses.
	NDefFileNode function;
	float duration = -1.0f;
	bool looping = false;
	// Below 0: not started yet.
	float remaining = -1.0f;
	bool active = false;
};

// An entity's named countdown timers from its "Timer" blocks. Each counts down in the fixed game
// steps and runs its "OnElapsed" node for the owning entity when it elapses. The remaining time and
// running state of every timer are saved; duration, looping and the node come from the definitions.
// Main thread only.
class NTimerComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(NTimerComponent, NSerialComponent)

public:
	// Registers for the fixed game step and the rendered frame (the latter does nothing).
	explicit NTimerComponent(EEnforcement);
	// Unregisters the tickable.
	~NTimerComponent() override;

	// Reads every "Timer" child with a "Name": Duration, Looping ("true" only), OnElapsed, then
	// Remaining and Active, in that order, each only when present.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Timer".
	NHashedString GetSerialDataTag() override;
	// One "Timer" child per timer, in name order: Name, Remaining ("%f") and Active.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// In the fixed game step (mask 2): counts every timer down in name order and runs the node of
	// each that elapsed before going on. Timers the node adds are visited in the same walk when
	// their name comes later; the walk ends when the node deletes the component.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Does nothing.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// The record operations by timer name; a name not seen yet gets a default record first.
	void StartTimer(NHashedString name, bool restart);
	void StopTimer(NHashedString name);
	void PauseTimer(NHashedString name);
	void ResetTimer(NHashedString name);
	void SetTimerActive(NHashedString name, bool value);
	void SetTimerRemaining(NHashedString name, float value);
	void SetTimerFunction(NHashedString name, const NDefFileNode& node);
	void SetTimerLooping(NHashedString name, bool value);
	void SetTimerDuration(NHashedString name, float value);

	// The timers by name, in ascending order of the name's id.
	NUtilMap<TimerRecord, NHashedString> timers;

	// The engine's creation-table row: "Timer".
	static const NComponentTableRow CreationRow;
};
