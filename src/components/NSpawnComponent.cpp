#include "components/NSpawnComponent.h"

const NComponentTableRow NSpawnComponent::CreationRow{&NComponentTableRow::Handle<NSpawnComponent>, {"Spawn"}};

NSpawnComponent::NSpawnComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NSpawnComponent::GetSerialDataTag()
{
	static const NHashedString tag("Spawn", false);
	return tag;
}

void NSpawnComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
