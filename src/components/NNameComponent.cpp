#include "components/NNameComponent.h"

const NComponentTableRow NNameComponent::CreationRow{&NComponentTableRow::Handle<NNameComponent>, {"Name"}};

NNameComponent::NNameComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NNameComponent::GetSerialDataTag()
{
	static const NHashedString tag("Name", false);
	return tag;
}

void NNameComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
