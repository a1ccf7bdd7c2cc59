#pragma once

#include "core/NDelegate.h"
#include "core/NHandle.h"
#include "core/NTickable.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "physics/NCollisionResult.h"

class NCollisionInterface;
class NEntity;

// Turns the collision system's hit reports into two notifications: a touch when another primitive
// hits one of the owner's primitives (swept moves and weapon tests alike), and one untouch per
// recorded contact at the owner's next fixed-step commit, whether or not the two still overlap.
// Reads no keys and saves nothing. Main thread only.
class TouchComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(TouchComponent, NSerialComponent)

public:
	explicit TouchComponent(EEnforcement);
	~TouchComponent() override = default;

	// The base's, then OnHitByOther appended to the owner's collision component (once per call).
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Touch".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	// Fixed step only: every recorded contact is re-tested against the owner's active primitive and
	// reported untouched (with the other's active primitive when the test answered no overlap, else
	// with the stored handle), then removed. Without a spatial or collision component the list waits.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// The hit-by-other entry: records other's handle and reports the touch. Null other: nothing.
	static void OnHitByOther(NEntity* owner, NCollisionInterface* own, NCollisionInterface* other,
	                         const NCollisionResult& result);

	// (owner entity, handle of the other primitive).
	NDelegate<VOID_TYPE, NEntity*, NHandle> dOnTouch;
	NDelegate<VOID_TYPE, NEntity*, NHandle> dOnUntouch;
	// The primitives that hit the owner since its last commit, in arrival order (repeats kept).
	NUtilVector<NHandle> Touching;

	// The definition tag "Touch".
	static const NComponentTableRow CreationRow;
};
