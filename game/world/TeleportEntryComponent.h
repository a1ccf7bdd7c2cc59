#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entry walk after arriving through a teleport: for 0.3 s it steers the player's horizontal move
// input toward a target, and reports the player busy while more than 0.075 s are left. Idle (timer
// below 0) it changes nothing. Saves nothing.
class TeleportEntryComponent : public NSerialComponent
{
	NRTTI_DECLARE(TeleportEntryComponent, NSerialComponent)

public:
	explicit TeleportEntryComponent(EEnforcement);
	~TeleportEntryComponent() override = default;

	// Starts an entry: timer 0.3 s, target as given (only x is used).
	void Init(const NVec2& target);
	// One step of dt seconds: busy becomes true when more than 0.075 s are left (an earlier true
	// stays); while the timer is 0 or more, value moves toward the target by sqrt(timer / 0.3) of the
	// distance (the timer taken before it counts down by dt).
	void Upkeep(float dt, bool& busy, float& value);

	// "TeleportEntry".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Seconds left of the current entry; -1 when idle.
	float EntryTimer = -1.0f;
	NVec2 Target;

	// The definition tag "TeleportEntry".
	static const NComponentTableRow CreationRow;
};
