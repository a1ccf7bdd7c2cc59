/*
 * Turns the crouch postures of a platform's riders into its vertical velocity. Each fixed step
 * Vote counts the basing children that stand within bounds, writes the velocity, and for an upward
 * vote lets StopUnderRiders shorten the rise to the room above the riders. The work is in static
 * functions that take the platform and the target separately, because a caller platform can steer
 * an elevator other than itself. OnSetPosition is hooked up in PostLoad and acts only after
 * blocked moves.
 */
#include "objects/ElevatorComponent.h"

#include <algorithm>

#include "core/NEntity.h"
#include "objects/CrouchComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "physics/NWorkListPool.h"

const NComponentTableRow ElevatorComponent::CreationRow{&NComponentTableRow::Handle<ElevatorComponent>, {"Elevator"}};

namespace
{
// The active primitive of entity when it is a box, with the entity's spatial component.
NCollisionBox* ActiveBox(NEntity* entity, NSpatialComponent*& spatial)
{
	// Set before any early return, so the caller's pointer is valid whenever a box comes back.
	spatial = Resolve<NSpatialComponent>(entity);
	NCollisionComponent* collision = Resolve<NCollisionComponent>(entity);
	if (spatial == nullptr || collision == nullptr)
		return nullptr;
	NCollisionInterface* active = collision->GetActivePrimitive();
	if (active == nullptr || !active->IsA(NCollisionBox::StaticGetClassName()))
		return nullptr;
	return static_cast<NCollisionBox*>(active);
}

// How far rider can rise by at most wanted before its box meets something above it.
float RiseRoom(NEntity* rider, float wanted)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(rider);
	NCollisionComponent* collision = Resolve<NCollisionComponent>(rider);
	NCollisionInterface* primitive = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	// A rider without a position or an active primitive cannot be swept, so it does not limit the
	// rise.
	if (spatial == nullptr || primitive == nullptr)
		return wanted;
	NWorkListPool<NCollisionResult>::Lease results;
	const NVec3 from = spatial->Game_Curr.Position;
	const NVec3 to = from + NPhysicsGlobals::WorldUp * wanted;
	// A true result is taken as a free path, as is an empty list; either way the full wanted
	// distance is granted.
	if (NCollisionSpace::GetInstance()->Sweep(*results, primitive, from, to, 0, collision->SweepFilter) ||
	    results->Count == 0)
		return wanted;
	// Only the part of the move along WorldUp counts as room; the clamp keeps it from going
	// negative or past wanted.
	const float room = (results->Data[results->Count - 1].Position - from).dot(NPhysicsGlobals::WorldUp);
	return std::clamp(room, 0.0f, wanted);
}
} // namespace

ElevatorComponent::ElevatorComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void ElevatorComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner))
		spatial->OnSetPosition.Functions.push(&ElevatorComponent::OnSetPosition);
}

NHashedString ElevatorComponent::GetSerialDataTag()
{
	static const NHashedString tag("Elevator", false);
	return tag;
}

void ElevatorComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void ElevatorComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	Vote(static_cast<NEntity*>(Owner), Resolve<NSpatialComponent>(Owner), dt);
}

bool ElevatorComponent::IsEntityWithinBounds(NEntity* rider, float& walkDirection)
{
	return WithinBounds(static_cast<NEntity*>(Owner), rider, walkDirection);
}

bool ElevatorComponent::NeedsWalkSuggestion(NEntity* entity, float& walkDirection)
{
	return WalkSuggestion(static_cast<NEntity*>(Owner), entity, walkDirection);
}

void ElevatorComponent::OnSetPosition(NEntity* entity, const NVec3&, bool blocked)
{
	if (!blocked)
		return;
	if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(entity))
		spatial->HACK_RoundToInteger();
}

bool ElevatorComponent::WithinBounds(NEntity* platform, NEntity* rider, float& walkDirection)
{
	walkDirection = 0.0f;
	if (platform == nullptr || rider == nullptr)
		return false;
	NSpatialComponent* platformSpatial = nullptr;
	NSpatialComponent* riderSpatial = nullptr;
	NCollisionBox* platformBox = ActiveBox(platform, platformSpatial);
	NCollisionBox* riderBox = ActiveBox(rider, riderSpatial);
	if (platformBox == nullptr || riderBox == nullptr)
		return false;
	const float P = platformSpatial->Game_Curr.Position.x;
	const float W = platformBox->HalfExtents.x;
	const float R = riderSpatial->Game_Curr.Position.x;
	const float w = riderBox->HalfExtents.x;
	// With P = 100 and W = 16 the limits are 83 and 117. A rider of half width 8 is inside at R =
	// 92 (left edge 84), but at R = 91 its edge is exactly 83, which fails the strict test and
	// suggests +1.
	const float low = P - W - 1.0f;
	const float high = P + W + 1.0f;
	const bool leftIn = R - w > low;
	const bool rightIn = R + w < high;
	if (leftIn && rightIn)
		return true;
	if (!leftIn && rightIn)
		walkDirection = 1.0f;
	else if (leftIn && !rightIn)
		walkDirection = -1.0f;
	// A rider sticking out on both sides also ends here, with walkDirection still 0.
	return false;
}

bool ElevatorComponent::WalkSuggestion(NEntity* platform, NEntity* entity, float& walkDirection)
{
	walkDirection = 0.0f;
	NBasingComponent* basing = platform != nullptr ? Resolve<NBasingComponent>(platform) : nullptr;
	if (basing == nullptr)
		return false;
	for (uint32_t i = 0; i < basing->Children.Count; ++i)
	{
		// Only a basing child can get a suggestion; for any other entity the result is false and
		// the direction 0.
		if (basing->Children.Data[i] == entity)
			return !WithinBounds(platform, entity, walkDirection);
	}
	return false;
}

void ElevatorComponent::Vote(NEntity* platform, NSpatialComponent* target, float dt)
{
	NBasingComponent* basing = platform != nullptr ? Resolve<NBasingComponent>(platform) : nullptr;
	if (target == nullptr || basing == nullptr || basing->Children.Count == 0)
		return;
	int32_t vote = 0;
	bool aboard = false;
	for (uint32_t i = 0; i < basing->Children.Count; ++i)
	{
		NEntity* rider = basing->Children.Data[i];
		const CrouchComponent* crouch = Resolve<CrouchComponent>(rider);
		float ignored = 0.0f;
		// A rider without a crouch component, or out of bounds, neither votes nor counts as
		// aboard.
		if (crouch == nullptr || !WithinBounds(platform, rider, ignored))
			continue;
		// Kept apart from the vote because a net vote of 0 with someone aboard must stop the
		// platform, while nobody aboard leaves its velocity alone.
		aboard = true;
		if (crouch->Posture == 1)
			--vote;
		else if (crouch->Posture == 2)
			++vote;
	}
	// Replaces the whole velocity, sideways parts included. Two riders in posture 2 and one in
	// posture 1 give a vote of 1, so 96 along WorldUp.
	if (aboard)
		target->Game_Curr.Velocity = NPhysicsGlobals::WorldUp * (static_cast<float>(vote) * SpeedPerVote);
	// Must follow the write above, since StopUnderRiders reads the rise from the velocity just
	// set.
	if (aboard && vote > 0)
		StopUnderRiders(target, dt);
}

void ElevatorComponent::StopUnderRiders(NSpatialComponent* elevator, float dt)
{
	// These are the riders of the elevator itself; when a caller steers it, they are not the ones
	// who voted.
	NBasingComponent* basing = elevator != nullptr ? Resolve<NBasingComponent>(elevator) : nullptr;
	const float rise = elevator != nullptr ? elevator->Game_Curr.Velocity.dot(NPhysicsGlobals::WorldUp) : 0.0f;
	// Written as negated comparisons so that a NaN rise or dt also returns here, before the
	// division by dt.
	if (basing == nullptr || !(rise > 0.0f) || !(dt > 0.0f))
		return;
	// The elevator carries its riders after its own move: it rises no further than the lowest room any
	// of them has above it, and so stops with its riders aboard where the first of them meets a ceiling.
	float allowed = rise * dt;
	for (uint32_t i = 0; i < basing->Children.Count; ++i)
	{
		// Each sweep asks only for the distance still allowed, so the value can only shrink from
		// rider to rider.
		if (NEntity* rider = basing->Children.Data[i])
			allowed = std::min(allowed, RiseRoom(rider, allowed));
	}
	// At 96 and dt 1/60 the full rise is 1.6; a rider with 0.4 of room cuts the velocity to 24,
	// and one with no room cuts it to 0.
	if (allowed < rise * dt)
		elevator->Game_Curr.Velocity = NPhysicsGlobals::WorldUp * (allowed / dt);
}
