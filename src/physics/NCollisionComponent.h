#pragma once

#include <cstdint>

#include "core/NDelegate.h"
#include "core/NHashedString.h"
#include "core/NTickable.h"
#include "core/NUtilMap.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "physics/NCollisionResult.h"

class NCollisionInterface;
class NEntity;

// The entity's named collision primitives (boxes and points), of which one primary primitive is
// active at a time; the swept moves use it. Decides how its boxes answer the collision space
// ("Blocker", "ShallowLedge") and turns their contacts into the events "OnTouchedOther",
// "OnTouchedByOther", "OnTouch" and three delegates. A switch of the active primitive that would
// put the entity inside a blocker waits and is retried on every tick. Saves nothing.
class NCollisionComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(NCollisionComponent, NSerialComponent)

public:
	explicit NCollisionComponent(EEnforcement);
	// Deletes the primitives.
	~NCollisionComponent() override;

	// OverridePrimitiveName unless empty, else DefaultPrimitiveName.
	NHashedString GetActivePrimitiveName();
	// The primitive under the active name, or null.
	NCollisionInterface* GetActivePrimitive();
	// The primitive stored under name (the empty text stands for the default), or null.
	NCollisionInterface* GetPrimitiveByName(NHashedString name);
	// Stores primitive under name and owns it from then on; a different primitive stored there
	// before is deleted. Sets no controller and installs no hooks.
	void AddPrimitive(NCollisionInterface* primitive, NHashedString name);
	// Deletes every primitive and empties the map.
	void DeletePrimitives();
	// Switches the primitives on (of the primary ones only the active one) or off; switching one on
	// while it overlaps others raises the touch events on both sides, both ways.
	void SetCollision(bool on);
	// Sets the current response of every primitive (defaults unchanged).
	void SetCollisionResponse(CollisionResponse response);
	// The default response of the active primitive; slide without one.
	CollisionResponse GetDefaultCollisionResponse();
	// Whether the named primitive, placed at the entity's position, overlaps a blocker.
	bool IsIntersectingBlockers(NHashedString name);
	// True with an attachment component, else !IsIntersectingBlockers(name).
	bool CanActivatePrimitive(NHashedString name);
	// True exactly when the entity has an attachment component.
	bool GetMayIntersectBlockers();
	// Makes the named primitive active (its collision state taken from the old one), or queues the
	// switch while it would overlap a blocker.
	void ActivatePrimitive(NHashedString name);

	// Retries a queued activation (both groups).
	void Tick_CalcUpdate(float dt, unsigned char group) override;
	void Tick_CommitUpdate(float dt, unsigned char group) override;

	// Hooks installed on every box made from the definition; own is the component's primitive.
	static bool OnHitOther(NCollisionInterface* own, NCollisionInterface* other, const NCollisionResult& contact);
	static bool OnHitByOther(NCollisionInterface* own, NCollisionInterface* other, const NCollisionResult& contact);
	static void OnAnyHit(NCollisionInterface* own, NCollisionInterface* other, const NCollisionResult& contact);
	// bBlocker or bShallowLedge.
	static bool BlocksOther(NCollisionInterface* own, NCollisionInterface* other);
	// bBlocker; a shallow ledge blocks only contacts facing up (dot with WorldUp > 0.707107) of
	// entities that do not ignore ledges.
	static bool BlocksOtherResult(NCollisionInterface* own, NCollisionInterface* other,
	                              const NCollisionResult& contact);
	// True: every contact with these boxes is recorded.
	static bool PingsOther(NCollisionInterface* own, NCollisionInterface* other);

	// Events, "Sweep" (hex), "Blocker" and "ShallowLedge" ("True" in any case), then each
	// "Primitive" child: with "Type" "Box" or "Point" a new primitive, else the one stored under its
	// "Name"; then "Filter", "Default", "Response". A box's "Extents" and a primitive's "Offset" are
	// read through AppendMotionVector.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Collision".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Coll", "Collision", "Collide".
	static const NComponentTableRow CreationRow;
	// The action row of "collision" entity enable|disable.
	static void AddActionRows();

	// (owner, own primitive, other primitive, contact).
	NDelegate<VOID_TYPE, NEntity*, NCollisionInterface*, NCollisionInterface*, NCollisionResult const&>
	    OnHitOtherDelegate;
	NDelegate<VOID_TYPE, NEntity*, NCollisionInterface*, NCollisionInterface*, NCollisionResult const&>
	    OnHitByOtherDelegate;
	NDelegate<VOID_TYPE, NEntity*, NCollisionInterface*, NCollisionInterface*, NCollisionResult const&>
	    OnAnyHitDelegate;
	// Tested against other primitives' filter types in this entity's sweeps and overlap tests.
	uint32_t SweepFilter = 0xffffffffu;
	NHashedString DefaultPrimitiveName = NHashedString("", false);
	NHashedString OverridePrimitiveName = NHashedString("", false);
	// gNullStr: nothing queued.
	NHashedString QueuedPrimitiveName;
	bool bBlocker = false;
	bool bShallowLedge = false;
	// Owned.
	NUtilMap<NCollisionInterface*, NHashedString> NamedPrimitives;
};
