/*
 * Keeps a lock count that is saved and loaded, and calls one hook shared by all instances when
 * SetLocked changes the locked state. Loading writes the count directly and does not call the
 * hook.
 */
#include "player/EventLockComponent.h"

EventLockComponent::LockChangedHook EventLockComponent::LockChanged = nullptr;

const NComponentTableRow EventLockComponent::CreationRow{&NComponentTableRow::Handle<EventLockComponent>,
                                                         {"EventLock"}};

EventLockComponent::EventLockComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void EventLockComponent::SetLocked(bool bLock)
{
	// Taken before the count moves, so a nested lock or a partial release that leaves IsLocked
	// unchanged is not announced. Each lock needs its own release to bring the count back.
	const bool wasLocked = IsLocked();
	LockCounter += bLock ? 1 : -1;
	if (wasLocked != IsLocked() && LockChanged != nullptr)
		LockChanged(this);
}

void EventLockComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                             bool bFromSave)
{
	static const NHashedString CounterKey("LockCounter", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)DoEZLoad(node, CounterKey, LockCounter);
}

NHashedString EventLockComponent::GetSerialDataTag()
{
	static const NHashedString tag("EventLock", false);
	return tag;
}

void EventLockComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString CounterKey("LockCounter", false);
	DoEZSave(block, CounterKey, LockCounter);
}
