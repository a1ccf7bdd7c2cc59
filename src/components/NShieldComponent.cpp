#include "components/NShieldComponent.h"

const NComponentTableRow NShieldComponent::CreationRow{&NComponentTableRow::Handle<NShieldComponent>, {"Shield"}};

NShieldComponent::NShieldComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NShieldComponent::GetSerialDataTag()
{
	static const NHashedString tag("Shield", false);
	return tag;
}

void NShieldComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
