#include "components/NFrobComponent.h"

const NComponentTableRow NFrobComponent::CreationRow{&NComponentTableRow::Handle<NFrobComponent>, {"Frob"}};

NFrobComponent::NFrobComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NFrobComponent::GetSerialDataTag()
{
	static const NHashedString tag("Frob", false);
	return tag;
}

void NFrobComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
