#include "world/EventLockComponent.h"

#include "base/GameHost.h"
#include "world/TavrinWorld.h"
#include "world/WholeKey.h"

namespace
{

// A lock that starts or ends changes which cells beside the room count as void: the background layer is
// rebuilt on the world's next update.
void RequestRebuild()
{
	if (TavrinWorld* world = GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorld() : nullptr)
		world->RebuildRequested = true;
}

} // namespace

const NComponentTableRow EventLockComponent::CreationRow{&NComponentTableRow::Handle<EventLockComponent>,
                                                         {"EventLock"}};

EventLockComponent::EventLockComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void EventLockComponent::SetLocked(bool bLock)
{
	const bool wasLocked = IsLocked();
	LockCounter += bLock ? 1 : -1;
	if (wasLocked != IsLocked())
		RequestRebuild();
}

void EventLockComponent::ReleaseAll()
{
	const bool wasLocked = IsLocked();
	LockCounter = 0;
	if (wasLocked)
		RequestRebuild();
}

void EventLockComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                             bool bFromSave)
{
	static const NHashedString CounterKey("LockCounter", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	NString text;
	if (!DoEZLoad(node, CounterKey, text))
		return;
	// Only a count the room's creatures can have raised is read: as a plain int, "4294967295" would be
	// -1, which the creature built again from the save raises only to 0.
	if (!ReadWholeKey(&text, WholeKey{"LockCounter", "is", 0, MaxLockCounter}, "the event lock", "it counts as 0",
	                  LockCounter))
		LockCounter = 0;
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
