#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Deletes its entity once the entity has left the visible area: the camera's view (CameraBounded) or
// the current room's scroll rectangle. An entity is outside when both its collision box and its sprite
// box lie wholly beyond an edge (strictly: touching is inside); edges can be exempted, and with
// MayStartOutside deletion waits until the entity has been inside once. Saves nothing. Ticked each
// fixed step and rendered frame. Main thread only.
class BoundingComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(BoundingComponent, NSerialComponent)

public:
	explicit BoundingComponent(EEnforcement);
	~BoundingComponent() override = default;

	// "IgnoreTop", "IgnoreBottom", "IgnoreSides", "MayStartOutside", "CameraBounded"; a missing key
	// sets false.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Bounding".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// On every tick of both groups: deletes the owner (NDeleteComponent::TryDelete(true)) when both of
	// its boxes are outside, unless it may start outside and has not been inside yet. Nothing without a
	// spatial or delete component.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Nothing.
	void Tick_CommitUpdate(float, unsigned char) override {}

	bool MayStartOutside = false;
	bool bHasBeenInside = false;
	bool IgnoreTop = false;
	bool IgnoreBottom = false;
	bool IgnoreSides = false;
	bool CameraBounded = false;

	// The definition tags "Bound", "Bounds" and "Bounding".
	static const NComponentTableRow CreationRow;

private:
	// Whether the owner has a delete component, and the owner's deletion for good through it. The
	// headless build has no delete component: there the first answers false and nothing is deleted.
	bool HasDeleter();
	void DeleteOwner();
	// Whether the box [minX, maxX] x [minY, maxY] lies outside [left, right] x [top, bottom] by the rule
	// of the exempted edges.
	bool IsOutside(float minX, float maxX, float minY, float maxY, float left, float right, float top,
	               float bottom) const;
};
