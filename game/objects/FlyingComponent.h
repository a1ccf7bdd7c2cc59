#pragma once

#include "core/NHashedString.h"
#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Flies its entity after the player: each fixed step it accelerates horizontally toward the player
// (keeping its last choice while within MinDist), caps the horizontal speed, faces its direction of
// travel and bobs on 12 sin(3t + PhaseShift) through the velocity and acceleration it writes; the
// entity's commit pass integrates them. The phase is drawn once from the owner's random stream RNGName.
// Saves bNeedsPhaseShiftInit, PhaseShift and bActive.
class FlyingComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(FlyingComponent, NSerialComponent)

public:
	explicit FlyingComponent(EEnforcement);
	~FlyingComponent() override = default;

	// Events, "RNG", "AccRate", "VelCap", "MinDist", then the serial keys "bNeedsPhaseShiftInit",
	// "PhaseShift" and "bActive".
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The base's; then, when the phase is still to be drawn, the flag cleared and DoPhaseShiftInit.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Flying".
	NHashedString GetSerialDataTag() override;
	// "bNeedsPhaseShiftInit", "PhaseShift", "bActive".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only, while active: the flight step.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	// A new random phase, and the height moved onto the bob curve at the current game time. Nothing
	// without a random component; no height change without a spatial component.
	void DoPhaseShiftInit();

	NHashedString RNGName;
	bool bNeedsPhaseShiftInit = true;
	// Radians.
	float PhaseShift = 0.0f;
	float AccRate = 128.0f;
	float VelCap = 128.0f;
	float MinDist = 48.0f;
	// Whether the flyer flies; the game's base entity reads it too.
	bool bActive = true;

	static constexpr float BobAmplitude = 12.0f;
	static constexpr float BobFrequency = 3.0f;
	static constexpr float FullTurn = 6.2831855f;

	// The definition tag "Flying".
	static const NComponentTableRow CreationRow;
};
