#include "components/NCheckpointComponent.h"

const NComponentTableRow NCheckpointComponent::CreationRow{&NComponentTableRow::Handle<NCheckpointComponent>,
                                                           {"Check", "Checkpoint"}};

NCheckpointComponent::NCheckpointComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NCheckpointComponent::GetSerialDataTag()
{
	static const NHashedString tag("Checkpoint", false);
	return tag;
}

void NCheckpointComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
