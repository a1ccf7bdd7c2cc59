#pragma once

#include "core/NTickable.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Flies its entity at XSpeed along its facing while it weaves on a sine of height WaveMag and length
// WaveFreq (world units), through the velocity and acceleration it writes each fixed step; stun holds
// it still and pauses the wave. A spawned entity enters from 16 units outside the room's (or the
// camera's) left or right edge, away from a player near an edge; a placed one keeps its place and
// starts at WavePhase turns. Ticks before the movers of priority 0. Saves nothing.
class SineWaveComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(SineWaveComponent, NSerialComponent)

public:
	explicit SineWaveComponent(EEnforcement);
	~SineWaveComponent() override = default;

	// Events, then "XSpeed", "WaveMag", "WaveFreq", "WavePhase", "StartNearPlayerY",
	// "NearPlayerYRange", "NearPlayerYOffset", "UseCameraBounds".
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The start: the phase of a placed entity, or the side, phase and start place drawn from the
	// spawner's stream (parent is the spawner), then one zero step and the spatial history reset.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "SineWave".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only: the wave step.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	// A = WaveMag / 2, and omega = 2 pi |XSpeed| / WaveFreq, 0 whenever that is not finite.
	float Amplitude() const { return 0.5f * WaveMag; }
	float AngularSpeed() const;

	float WaveTime = 0.0f;
	NVec2 StartPos;
	float XSpeed = 64.0f;
	float WaveMag = 80.0f;
	float WaveFreq = 96.0f;
	float WavePhase = 0.0f;
	bool StartNearPlayerY = false;
	float NearPlayerYRange = 0.0f;
	float NearPlayerYOffset = 0.0f;
	bool UseCameraBounds = false;

	static constexpr int TickPriority = -50;
	// A player closer than this to an edge sends spawns in from the other one.
	static constexpr float EdgeMargin = 64.0f;
	// How far outside the edge a spawn starts.
	static constexpr float StartOutside = 16.0f;
	static constexpr float FullTurn = 6.2831855f;

	// The definition tag "SineWave".
	static const NComponentTableRow CreationRow;
};
