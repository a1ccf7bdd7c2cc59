#include "combat/SubWeapDirComponent.h"

const NComponentTableRow SubWeapDirComponent::CreationRow{&NComponentTableRow::Handle<SubWeapDirComponent>,
                                                          {"SubWeapDir"}};

SubWeapDirComponent::SubWeapDirComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString SubWeapDirComponent::GetSerialDataTag()
{
	static const NHashedString tag("SubWeapDir", false);
	return tag;
}

void SubWeapDirComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
