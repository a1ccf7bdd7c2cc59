/*
 * Queues the handles of primitives that hit the owner and drains that queue at the fixed-step
 * commit. PostLoad hooks a static function into the owner's collision component, and each hit
 * report finds its touch component again through the entity. The hit path appends to Touching and
 * runs the touch functions; the commit path runs the untouch functions and removes entries from
 * the front.
 */
#include "objects/TouchComponent.h"

#include "core/NEntity.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow TouchComponent::CreationRow{&NComponentTableRow::Handle<TouchComponent>, {"Touch"}};

TouchComponent::TouchComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void TouchComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	// The collision component has to be on the owner already; without one nothing is registered
	// here.
	if (NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner))
		collision->OnHitByOtherDelegate.Functions.push(&TouchComponent::OnHitByOther);
}

NHashedString TouchComponent::GetSerialDataTag()
{
	static const NHashedString tag("Touch", false);
	return tag;
}

void TouchComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void TouchComponent::OnHitByOther(NEntity* owner, NCollisionInterface*, NCollisionInterface* other,
                                  const NCollisionResult&)
{
	TouchComponent* touch = Resolve<TouchComponent>(owner);
	if (touch == nullptr || other == nullptr)
		return;
	const NHandle handle = other->GetHandle();
	// Recorded before the functions run, so a touch function already finds the contact in the
	// list.
	touch->Touching.push(handle);
	// The count is read on every pass, so a function registered by a touch function runs too.
	for (uint32_t i = 0; i < touch->dOnTouch.Functions.Count; ++i)
	{
		if (touch->dOnTouch.Functions.Data[i] != nullptr)
			touch->dOnTouch.Functions.Data[i](owner, handle);
	}
}

void TouchComponent::Tick_CommitUpdate(float, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner);
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	if (collision == nullptr || spatial == nullptr || Touching.Count == 0)
		return;
	// One vector for every touch component, kept at its working size.
	static NUtilVector<NCollisionResult> Results;
	NEntity* owner = static_cast<NEntity*>(Owner);
	NCollisionInterface* own = collision->GetActivePrimitive();
	while (Touching.Count > 0)
	{
		// Copied out, because an untouch function may grow Touching while the handle is still in
		// use.
		const NHandle stored = Touching.Data[0];
		NHandle reported = stored;
		Results.setNoShrink(true);
		Results.setSize(0);
		// An owner without an active primitive has nothing to re-test with: the contact is reported with
		// its stored handle, as one that still overlaps.
		if (own != nullptr)
		{
			NRTTIBase* otherPrimitive = stored.Get();
			NCollisionComponent* otherCollision =
			    otherPrimitive != nullptr ? Resolve<NCollisionComponent>(otherPrimitive) : nullptr;
			NSpatialComponent* otherSpatial =
			    otherPrimitive != nullptr ? Resolve<NSpatialComponent>(otherPrimitive) : nullptr;
			NCollisionInterface* active = otherCollision != nullptr ? otherCollision->GetActivePrimitive() : nullptr;
			if (otherSpatial != nullptr && active != nullptr)
			{
				// The other primitive is tested where its entity stands now, not where the hit
				// happened.
				const NVec3 at = otherSpatial->Game_Curr.Position + active->GetStandardOffset();
				if (!own->Intersects(active, at, active, Results))
					reported = active->GetHandle();
			}
		}
		for (uint32_t i = 0; i < dOnUntouch.Functions.Count; ++i)
		{
			if (dOnUntouch.Functions.Data[i] != nullptr)
				dOnUntouch.Functions.Data[i](owner, reported);
		}
		// Removed only after the functions ran; a contact they record lands behind this one and is
		// drained in the same commit.
		Touching.erase(0, 1);
	}
}
