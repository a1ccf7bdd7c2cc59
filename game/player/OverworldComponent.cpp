#include "player/OverworldComponent.h"

const NComponentTableRow OverworldComponent::CreationRow{&NComponentTableRow::Handle<OverworldComponent>,
                                                         {"Overworld"}};

OverworldComponent::OverworldComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString OverworldComponent::GetSerialDataTag()
{
	static const NHashedString tag("Overworld", false);
	return tag;
}

void OverworldComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
