#include "world/EventLockComponent.h"

#include "base/GameHost.h"
#include "world/TavrinWorld.h"

const NComponentTableRow EventLockComponent::CreationRow{&NComponentTableRow::Handle<EventLockComponent>,
                                                         {"EventLock"}};

EventLockComponent::EventLockComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void EventLockComponent::SetLocked(bool bLock)
{
	const bool wasLocked = IsLocked();
	LockCounter += bLock ? 1 : -1;
	// A lock that starts or ends changes which cells beside the room count as void: the background
	// layer is rebuilt on the world's next update.
	if (wasLocked != IsLocked())
		if (TavrinWorld* world = GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorld() : nullptr)
			world->RebuildRequested = true;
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
