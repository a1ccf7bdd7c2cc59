#include "frontend/IdleComponent.h"

const NComponentTableRow IdleComponent::CreationRow{&NComponentTableRow::Handle<IdleComponent>, {"Idle"}};

IdleComponent::IdleComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString IdleComponent::GetSerialDataTag()
{
	static const NHashedString tag("Idle", false);
	return tag;
}

void IdleComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
