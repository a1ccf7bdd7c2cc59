#include "objects/HomingComponent.h"

const NComponentTableRow HomingComponent::CreationRow{&NComponentTableRow::Handle<HomingComponent>, {"Homing"}};

HomingComponent::HomingComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString HomingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Homing", false);
	return tag;
}

void HomingComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
