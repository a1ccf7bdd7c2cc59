#include "components/NCollectComponent.h"

const NComponentTableRow NCollectComponent::CreationRow{&NComponentTableRow::Handle<NCollectComponent>, {"Collect"}};

NCollectComponent::NCollectComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NCollectComponent::GetSerialDataTag()
{
	static const NHashedString tag("Collect", false);
	return tag;
}

void NCollectComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
