#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The run's play time on the session event entity: the seconds of engine frames in which the player
// is playing (slow motion does not slow the count). Saved under "PlayTime".
class PlayTimeComponent : public NSerialComponent, public NTickableEngine
{
	NRTTI_DECLARE(PlayTimeComponent, NSerialComponent)

public:
	// Play time 0; ticked once per frame.
	explicit PlayTimeComponent(EEnforcement);
	~PlayTimeComponent() override = default;

	// The base, then "PlayTime" when the block has it.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "PlayTime".
	NHashedString GetSerialDataTag() override;
	// "PlayTime" ("%f").
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// With the engine group's bit in mask, dt is added while the game's player (a PlayerBase) is not
	// indisposed; without a game or a player the time stands still.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	// Seconds played.
	float PlayTime = 0.0f;

	// The definition tag "PlayTime".
	static const NComponentTableRow CreationRow;
};
