#include "physics/NPhysicsComponent.h"

const NComponentTableRow NPhysicsComponent::CreationRow{&NComponentTableRow::Handle<NPhysicsComponent>,
                                                        {"Physics", "Jump", "Gravity"}};

NPhysicsComponent::NPhysicsComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NPhysicsComponent::GetSerialDataTag()
{
	static const NHashedString tag("Physics", false);
	return tag;
}

void NPhysicsComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
