#pragma once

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

	// The base, then "LockCounter" from the node's saved values when present.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "EventLock".
	NHashedString GetSerialDataTag() override;
	// "LockCounter".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	int LockCounter = 0;

	// The definition tag "EventLock".
	static const NComponentTableRow CreationRow;
};
