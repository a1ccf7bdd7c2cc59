#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NMathUtil.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Turns the distance an entity walks into footstep sounds and a walk cycle: one footstep every 3
// units, right and left in turn, each a little quieter down to 0.7; stopping plays one more at
// full volume. The cycle repeats every 6 units (two steps). Not tickable: Walk and Landed act only
// when called. Reads no keys of its own; saves nothing. Main thread only.
class NWalkComponent : public NSerialComponent
{
	NRTTI_DECLARE(NWalkComponent, NSerialComponent)

public:
	explicit NWalkComponent(EEnforcement);
	~NWalkComponent() override = default;

	// One step of movement: dt seconds at velocity (world units per second, all three axes).
	void Walk(float dt, const NVec3& velocity);
	// Full volume again, and the next moving Walk steps at once; the cycle is kept.
	void Landed();
	// The swing angle of the cycle in radians, -pi/2 to pi/2.
	float GetCycleAngle();
	// 3 / (2 pi): the radius of a wheel that rolls one step per turn.
	float GetCycleRadius();

	// "Walk".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Walk".
	static const NComponentTableRow CreationRow;

	// Plays the named sound at volume; true when an instance plays. The audio build plays it
	// through the audio manager; the build without audio plays nothing. Tests may replace it.
	using FootstepPlayer = bool (*)(const NHashedString& name, float volume);
	static FootstepPlayer PlayFootstep;
	static bool PlayFootstepSound(const NHashedString& name, float volume);

	// The shared table of sin(2 pi i / 256) (gSineTable256).
	static constexpr const float* sintable = gSineTable256;

	// Distance still to walk before the next footstep; a step is due at or below 0.
	float StepCountdown = -1.0f;
	// Position in the cycle, in [0, 6).
	float CyclePos = 0.0f;
	// The distance of the last Walk call.
	float LastStride = 0.0f;
	float StepVolume = 1.0f;
	// 0: the right foot steps next; any other value: the left.
	int32_t NextFoot = 0;

private:
	// Only while the entity's physics component stands on ground.
	void PlayStep();
};
