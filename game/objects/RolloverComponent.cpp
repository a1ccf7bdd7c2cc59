#include "objects/RolloverComponent.h"

const NComponentTableRow RolloverComponent::CreationRow{&NComponentTableRow::Handle<RolloverComponent>, {"Rollover"}};

RolloverComponent::RolloverComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString RolloverComponent::GetSerialDataTag()
{
	static const NHashedString tag("Rollover", false);
	return tag;
}

void RolloverComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
