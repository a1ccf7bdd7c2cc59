/*
 * Holds the pushes an entity's swept move has queued until that entity's Integrate carries them
 * out, with two flags, both needed for a push: one on the pusher, one on the pushed.
 */
#include "physics/NPusherComponent.h"

#include "data/NDefFileNode.h"

const NComponentTableRow NPusherComponent::CreationRow{&NComponentTableRow::Handle<NPusherComponent>, {"Pusher"}};

NPusherComponent::NPusherComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// Integrate empties the queue with setSize(0), so the storage is kept for later contacts.
	PushAttempts.setNoShrink(true);
}

void NPusherComponent::QueuePushAttempt(NHandle target, NVec3 offset)
{
	PushAttempt attempt;
	attempt.Target = target;
	attempt.Offset = offset;
	PushAttempts.push(attempt);
}

void NPusherComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                           bool bFromSave)
{
	static const NHashedString CanBePushedKey("CanBePushed", false);
	static const NHashedString CanPushKey("CanPush", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	// A missing key leaves its flag as it was, so a definition can set one alone.
	if (const NString* value = node.KeyValues(CanBePushedKey))
		bCanBePushed = *value ^ "true";
	if (const NString* value = node.KeyValues(CanPushKey))
		bCanPush = *value ^ "true";
}

NHashedString NPusherComponent::GetSerialDataTag()
{
	static const NHashedString tag("Pusher", false);
	return tag;
}

void NPusherComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
