/*
 * Moves an entity between lying free, riding on a carrier and being stowed in an inventory. Being
 * picked up or retrieved goes through AttachTo, which ties the basing components of both entities
 * together; being thrown or stowed releases that tie with TryUnbase. Around this, the methods
 * switch physics, ticking and membership among the dynamic entities, and position changes are
 * written to Game_Curr before Init is called.
 */
#include "components/NPickupComponent.h"

#include "components/NComponentGameHost.h"
#include "core/NEntity.h"
#include "core/NTickable.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NBasingComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NActorEntity.h"
#include "presentation/NPresentationLinks.h"

const NComponentTableRow NPickupComponent::CreationRow{&NComponentTableRow::Handle<NPickupComponent>, {"Pickup"}};

namespace
{
// The entity's rotation applied to (1, 0, 0); zero without a spatial component.
NVec3 XAxisOf(NEntity* entity)
{
	NSpatialComponent* spatial = entity != nullptr ? entity->GetComponent<NSpatialComponent>() : nullptr;
	if (spatial == nullptr)
		return NVec3();
	return spatial->Game_Curr.Rotation.toMatrix(false) * NVec3(1.0f, 0.0f, 0.0f);
}

void SetPhysicsDisabled(NEntity* entity, bool disabled)
{
	if (NPhysicsComponent* physics = entity->GetComponent<NPhysicsComponent>())
		physics->bPhysicsDisabled = disabled;
	// Made non-static whether physics goes off or on, since a carried entity moves with its
	// carrier and a thrown one on its own.
	NPresentationLinks::Get().SetShadowStatic(entity, false);
}

void SetTicking(NEntity* entity, bool ticking)
{
	// Entities that are not actors are left as they are.
	if (NActorEntity* actor = Cast<NActorEntity>(entity))
		actor->SetSuppressTick(!ticking);
}
} // namespace

NPickupComponent::NPickupComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NPickupComponent::GetSerialDataTag()
{
	static const NHashedString tag("Pickup", false);
	return tag;
}

void NPickupComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

// Links both ways: the entity stores its base, and the carrier lists the entity among its
// children. Without a basing component on both sides neither link is made.
void NPickupComponent::AttachTo(NEntity* carrier)
{
	NBasingComponent* mine = Resolve<NBasingComponent>(this);
	NBasingComponent* theirs = carrier->GetComponent<NBasingComponent>();
	if (mine == nullptr || theirs == nullptr)
		return;
	// A base other than the carrier keeps its riders by pointer: leave it, or it would carry the
	// entity along and point at it after it is destroyed.
	if (mine->Base != nullptr && mine->Base != carrier)
		mine->TryUnbase(true);
	mine->Base = carrier;
	// The entity may already ride on this same carrier, in which case it was not unbased above;
	// the search keeps it from being listed twice.
	bool listed = false;
	for (uint32_t i = 0; i < theirs->Children.Count && !listed; ++i)
		listed = theirs->Children.Data[i] == Owner;
	if (!listed)
		theirs->Children.push(Owner);
	mine->bHardAttached = true;
	mine->HardAttachOffset = NVec3(0.0f, 0.0f, CarryHeight);
}

void NPickupComponent::PickedUpBy(NEntity* carrier)
{
	NEntity* owner = Owner;
	if (carrier == nullptr || owner == nullptr || carrier == owner)
		return;
	if (NSpatialComponent* spatial = owner->GetComponent<NSpatialComponent>())
		spatial->Init();
	AttachTo(carrier);
	static const NHashedString PickupSound("Pickup", false);
	PlayAtVolume(PickupSound, 0.8f);
	SetPhysicsDisabled(owner, true);
}

void NPickupComponent::ThrownBy(NEntity* thrower, float strength)
{
	NEntity* owner = Owner;
	if (owner == nullptr)
		return;
	if (NSpatialComponent* spatial = owner->GetComponent<NSpatialComponent>())
	{
		// Replaces the old velocity instead of adding to it. A thrower facing along x with
		// strength 2 gives (6, 0, 0) + (0, 0, 3) = (6, 0, 3); without a thrower the direction is
		// zero and the entity goes straight up.
		spatial->Game_Curr.Velocity = XAxisOf(thrower) * (3.0f * strength) + NVec3(0.0f, 0.0f, 1.5f * strength);
		spatial->Game_Curr.Position.z += 0.1f;
		spatial->Init();
	}
	if (NBasingComponent* basing = owner->GetComponent<NBasingComponent>())
		basing->TryUnbase(true);
	if (NPhysicsComponent* physics = owner->GetComponent<NPhysicsComponent>())
		physics->BouncesRemaining = 1;
	static const NHashedString ThrowSound("Throw", false);
	PlayAtVolume(ThrowSound, 0.45f);
	// Physics comes back last, once the velocity, the release from the carrier and the bounce
	// count are in place.
	SetPhysicsDisabled(owner, false);
}

void NPickupComponent::SentToInventoryBy(NEntity*)
{
	NEntity* owner = Owner;
	if (owner == nullptr)
		return;
	// Released before the height changes, because a base still holding the entity would carry it
	// along.
	if (NBasingComponent* basing = owner->GetComponent<NBasingComponent>())
		basing->TryUnbase(true);
	if (NSpatialComponent* spatial = owner->GetComponent<NSpatialComponent>())
	{
		spatial->Game_Curr.Position.z = StowedHeight;
		spatial->Init();
	}
	SetTicking(owner, false);
	NComponentGameHost::CallRemoveDynamicEntity(owner);
}

void NPickupComponent::RetrievedFromInventoryBy(NEntity* carrier)
{
	NEntity* owner = Owner;
	if (owner == nullptr || carrier == nullptr || carrier == owner)
		return;
	// Undoes the stowing in reverse order: the entity rejoins the dynamic entities first and ticks
	// again last, when it is already placed and attached. Neither method sets bPhysicsDisabled
	// itself.
	NComponentGameHost::CallAddDynamicEntity(owner);
	NSpatialComponent* mine = owner->GetComponent<NSpatialComponent>();
	NSpatialComponent* theirs = carrier->GetComponent<NSpatialComponent>();
	if (mine != nullptr && theirs != nullptr)
	{
		// One unit ahead of the carrier, which also replaces the stowed height: a carrier at (5,
		// 2, 0) facing along x gives (6, 2, 0).
		mine->Game_Curr.Position = theirs->Game_Curr.Position + XAxisOf(carrier);
		mine->Init();
	}
	AttachTo(carrier);
	SetTicking(owner, true);
}

namespace
{
// "pickup": self is carried by other, when self can be picked up and other is an entity.
void Act_Pickup(const NUtilVector<NString>&, NHandle self, NHandle other)
{
	NPickupComponent* pickup = Resolve<NPickupComponent>(self.Get());
	NEntity* carrier = Resolve<NEntity>(other.Get());
	if (pickup != nullptr && carrier != nullptr)
		pickup->PickedUpBy(carrier);
}
} // namespace

void NPickupComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("pickup", Act_Pickup);
}
