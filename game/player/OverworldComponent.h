#pragma once

#include <cstdint>

#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Walks its entity over the overworld map's 16-unit grid (points at 8 + 16k on both axes), one
// point in StepTime seconds, in the four directions: it faces the way it steps ("North", "South",
// "East", "West"), refuses steps into walls and, arriving outside the room, hands the exit to its
// PlayerBase owner's TransitionRooms. Reads nothing and saves nothing: a new or loaded component
// starts idle and ignores input for InputDelay seconds. Main thread only.
class OverworldComponent : public NSerialComponent
{
	NRTTI_DECLARE(OverworldComponent, NSerialComponent)

public:
	explicit OverworldComponent(EEnforcement);
	~OverworldComponent() override = default;

	// "Overworld".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// One fixed step of dt seconds with input in [-1, 1] on both axes (y down). Idle: starts a step
	// in the direction input points most (south or north for a diagonal), unless a wall lies 12.5
	// units that way (it then only turns); stepping: moves on along the step, and once StepTime has
	// passed at the start of a call arrives (collision back on, the room-exit test) and may start the
	// next step in the same call.
	void HandleOverworldMovement(float dt, NVec2 input);

	// The direction of the current or last step.
	NVec2 StepDirection;
	// 0 idle, 1 stepping.
	int32_t State = 0;
	NVec2 StepStart;
	NVec2 StepTarget;
	// Seconds per step.
	float StepTime = 0.25f;
	float StepElapsed = 0.0f;
	// Seconds left during which input is ignored; keeps falling below 0.
	float InputDelay = 0.2f;

	// The definition tag "Overworld".
	static const NComponentTableRow CreationRow;

private:
	// Places the owner along the step by StepElapsed / StepTime.
	void MoveAlongStep();
	// The end of a step: idle, collision on, and the room-exit test.
	void Arrive();
	// Whether the owner's active primitive can move 12.5 units along direction.
	bool IsPathClear(NVec2 direction);
};
