#include "components/NRespawnComponent.h"

const NComponentTableRow NRespawnComponent::CreationRow{&NComponentTableRow::Handle<NRespawnComponent>, {"Respawn"}};

NRespawnComponent::NRespawnComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NRespawnComponent::GetSerialDataTag()
{
	static const NHashedString tag("Respawn", false);
	return tag;
}

void NRespawnComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
