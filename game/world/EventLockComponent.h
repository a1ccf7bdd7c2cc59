#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Counts the scripted events that lock the room; it sits on the game's world entity. The room is
// locked exactly while LockCounter > 0: the tile world then treats the rooms beside the current
// rectangle as void. Locks and unlocks are counted, not nested by name. Saves the counter.
class EventLockComponent : public NSerialComponent
{
	NRTTI_DECLARE(EventLockComponent, NSerialComponent)

public:
	explicit EventLockComponent(EEnforcement);
	~EventLockComponent() override = default;

	// LockCounter + 1 when bLock, else - 1 (it may go below 0). When the room's locked state changed,
	// asks the game's tile world (GameHost::GetWorld) for a rebuild.
	void SetLocked(bool bLock);
	void IncrementLockCounter() { SetLocked(true); }
	void DecrementLockCounter() { SetLocked(false); }
	// Whether the room is locked (LockCounter > 0).
	bool IsLocked() const { return LockCounter > 0; }
	// Every lock released in one step: LockCounter 0, from below 0 as well. Asks for a rebuild as
	// SetLocked does when the room was locked.
	void ReleaseAll();

	// The base, then "LockCounter" from the node's saved values when present, read whole from 0 to
	// MaxLockCounter; any other text gives one Dev Error line and counts as 0.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "EventLock".
	NHashedString GetSerialDataTag() override;
	// "LockCounter".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	int LockCounter = 0;

	// The most locks a saved counter may hold. Each is held by a creature of the room, and no room holds
	// nearly so many: a larger count, or one below 0, is a damaged save.
	static constexpr int32_t MaxLockCounter = 1 << 16;

	// The definition tag "EventLock".
	static const NComponentTableRow CreationRow;
};
