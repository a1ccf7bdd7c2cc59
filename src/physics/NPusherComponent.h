#pragma once

#include "core/NHandle.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// One queued push: the entity to push and the displacement to give it, in world units.
struct PushAttempt
{
	NHandle Target;
	NVec3 Offset;
};

// Lets entities shove each other: a pushing entity's swept move queues attempts against pushable
// entities it touches, and its next Integrate sweeps each target by its offset. Saves nothing.
class NPusherComponent : public NSerialComponent
{
	NRTTI_DECLARE(NPusherComponent, NSerialComponent)

public:
	explicit NPusherComponent(EEnforcement);
	~NPusherComponent() override = default;

	// Appends {target, offset} to the queue.
	void QueuePushAttempt(NHandle target, NVec3 offset);

	// Events, then "CanBePushed" and "CanPush": true for "true" in any case, false for any other word.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Pusher".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Pusher".
	static const NComponentTableRow CreationRow;

	bool bCanPush = false;
	bool bCanBePushed = false;
	// In the order made; emptying keeps the storage.
	NUtilVector<PushAttempt> PushAttempts;
};
