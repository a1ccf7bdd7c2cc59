#include "presentation/NShadowComponent.h"

const NComponentTableRow NShadowComponent::CreationRow{&NComponentTableRow::Handle<NShadowComponent>, {"Shadow"}};

NShadowComponent::NShadowComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NShadowComponent::GetSerialDataTag()
{
	static const NHashedString tag("Shadow", false);
	return tag;
}

void NShadowComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
