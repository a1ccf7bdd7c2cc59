#include "components/NHealthComponent.h"

#include "core/NEntity.h"
#include "physics/NPhysicsComponent.h"

const NComponentTableRow NHealthComponent::CreationRow{&NComponentTableRow::Handle<NHealthComponent>, {"Health"}};

NHealthComponent::NHealthComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// The physics sits below this layer: it reaches health components through these look-ups,
	// which are in place whenever a health component exists.
	NPhysicsComponent::HealthSuppressesMotion = &NHealthComponent::SuppressMotionOf;
	NPhysicsComponent::HealthKillKnockback = &NHealthComponent::ConditionalKillKnockbackOf;
}

bool NHealthComponent::SuppressMotion()
{
	return false;
}

void NHealthComponent::KnockbackUpkeep(float) {}

void NHealthComponent::ConditionalKillKnockback(const NCollisionResult&) {}

bool NHealthComponent::SuppressMotionOf(NEntity* entity)
{
	NHealthComponent* health = entity != nullptr ? entity->GetComponent<NHealthComponent>() : nullptr;
	return health != nullptr && health->SuppressMotion();
}

void NHealthComponent::ConditionalKillKnockbackOf(NEntity* entity, const NCollisionResult& contact)
{
	if (NHealthComponent* health = entity != nullptr ? entity->GetComponent<NHealthComponent>() : nullptr)
		health->ConditionalKillKnockback(contact);
}

NHashedString NHealthComponent::GetSerialDataTag()
{
	static const NHashedString tag("Health", false);
	return tag;
}

void NHealthComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

NHealthComponent* NHealthComponent::ResolveHealth(bool* passedOn)
{
	if (passedOn != nullptr)
		*passedOn = false;
	return this;
}
