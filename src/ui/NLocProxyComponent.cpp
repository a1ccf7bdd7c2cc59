#include "ui/NLocProxyComponent.h"

const NComponentTableRow NLocProxyComponent::CreationRow{&NComponentTableRow::Handle<NLocProxyComponent>,
                                                         {"Loc", "LocProxy"}};

NLocProxyComponent::NLocProxyComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NLocProxyComponent::GetSerialDataTag()
{
	static const NHashedString tag("LocProxy", false);
	return tag;
}

void NLocProxyComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
