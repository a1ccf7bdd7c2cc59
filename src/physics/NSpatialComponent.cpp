#include "physics/NSpatialComponent.h"

const NComponentTableRow NSpatialComponent::CreationRow{&NComponentTableRow::Handle<NSpatialComponent>,
                                                        {"Space", "Spatial"}};

NSpatialComponent::NSpatialComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NSpatialComponent::GetSerialDataTag()
{
	static const NHashedString tag("Spatial", false);
	return tag;
}

void NSpatialComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
