#include "components/NLightComponent.h"

const NComponentTableRow NLightComponent::CreationRow{&NComponentTableRow::Handle<NLightComponent>, {"Light"}};

NLightComponent::NLightComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NLightComponent::GetSerialDataTag()
{
	static const NHashedString tag("Light", false);
	return tag;
}

void NLightComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
