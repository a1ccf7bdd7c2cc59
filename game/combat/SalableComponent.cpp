#include "combat/SalableComponent.h"

const NComponentTableRow SalableComponent::CreationRow{&NComponentTableRow::Handle<SalableComponent>, {"Salable"}};

SalableComponent::SalableComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString SalableComponent::GetSerialDataTag()
{
	static const NHashedString tag("Salable", false);
	return tag;
}

void SalableComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
