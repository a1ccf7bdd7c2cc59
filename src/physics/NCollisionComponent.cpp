#include "physics/NCollisionComponent.h"

const NComponentTableRow NCollisionComponent::CreationRow{&NComponentTableRow::Handle<NCollisionComponent>,
                                                          {"Coll", "Collision", "Collide"}};

NCollisionComponent::NCollisionComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NCollisionComponent::GetSerialDataTag()
{
	static const NHashedString tag("Collision", false);
	return tag;
}

void NCollisionComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
