/*
 * Gives its entity's velocity one push in a random direction, with bBurstDone as the latch that
 * PostLoad clears and Tick_CalcUpdate sets.
 */
#include "combat/AutoCollectComponent.h"

#include <cmath>
#include <cstdlib>

#include "core/NEntity.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow AutoCollectComponent::CreationRow{&NComponentTableRow::Handle<AutoCollectComponent>,
                                                           {"AutoCollect"}};

AutoCollectComponent::AutoCollectComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void AutoCollectComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	bBurstDone = false;
}

NHashedString AutoCollectComponent::GetSerialDataTag()
{
	static const NHashedString tag("AutoCollect", false);
	return tag;
}

void AutoCollectComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void AutoCollectComponent::Tick_CalcUpdate(float, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0 || bBurstDone)
		return;
	bBurstDone = true;
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (spatial == nullptr)
		return;
	// rand() spans [0, 2^31) here; the angle is a fraction of a whole turn.
	const double angle = 6.283185307179586 * static_cast<double>(std::rand()) / 2147483648.0;
	// Added to the velocity, not written over it, so motion the entity already has is kept: a
	// velocity of (30, 0) and an angle of a quarter turn give about (30, 100).
	spatial->Game_Curr.Velocity.x += BurstSpeed * static_cast<float>(std::cos(angle));
	spatial->Game_Curr.Velocity.y += BurstSpeed * static_cast<float>(std::sin(angle));
	// Comes after both additions, so that it works from the new velocity.
	spatial->Init();
}
