#include "components/NFacingComponent.h"

const NComponentTableRow NFacingComponent::CreationRow{&NComponentTableRow::Handle<NFacingComponent>, {"Facing"}};

NFacingComponent::NFacingComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NFacingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Facing", false);
	return tag;
}

void NFacingComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
