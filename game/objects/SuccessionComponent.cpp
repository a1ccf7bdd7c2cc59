#include "objects/SuccessionComponent.h"

const NComponentTableRow SuccessionComponent::CreationRow{&NComponentTableRow::Handle<SuccessionComponent>,
                                                          {"Succession"}};

SuccessionComponent::SuccessionComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString SuccessionComponent::GetSerialDataTag()
{
	static const NHashedString tag("Succession", false);
	return tag;
}

void SuccessionComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
