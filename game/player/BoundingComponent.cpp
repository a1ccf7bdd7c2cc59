#include "player/BoundingComponent.h"

const NComponentTableRow BoundingComponent::CreationRow{&NComponentTableRow::Handle<BoundingComponent>,
                                                        {"Bound", "Bounds", "Bounding"}};

BoundingComponent::BoundingComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString BoundingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Bounding", false);
	return tag;
}

void BoundingComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
