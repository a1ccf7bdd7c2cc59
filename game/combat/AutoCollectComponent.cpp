#include "combat/AutoCollectComponent.h"

const NComponentTableRow AutoCollectComponent::CreationRow{&NComponentTableRow::Handle<AutoCollectComponent>,
                                                           {"AutoCollect"}};

AutoCollectComponent::AutoCollectComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString AutoCollectComponent::GetSerialDataTag()
{
	static const NHashedString tag("AutoCollect", false);
	return tag;
}

void AutoCollectComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
