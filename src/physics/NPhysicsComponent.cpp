#include "physics/NPhysicsComponent.h"

const NComponentTableRow NPhysicsComponent::CreationRow{&NComponentTableRow::Handle<NPhysicsComponent>,
                                                        {"Physics", "Jump", "Gravity"}};

NPhysicsComponent::NPhysicsComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NPhysicsComponent::PreMove() {}

void NPhysicsComponent::PostMove() {}

void NPhysicsComponent::OverrideCollisionResult(NCollisionResult&) {}

void NPhysicsComponent::OverrideSlideAlphas(float&, float&, bool) {}

void NPhysicsComponent::Land(const NCollisionResult&) {}

void NPhysicsComponent::HitWall(const NCollisionResult&) {}

bool NPhysicsComponent::AllowBasingCollision(NBasingComponent*, NBasingComponent*, const NCollisionResult&)
{
	return true;
}

bool NPhysicsComponent::IgnoreShallowLedges()
{
	return false;
}

NHashedString NPhysicsComponent::GetSerialDataTag()
{
	static const NHashedString tag("Physics", false);
	return tag;
}

void NPhysicsComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
