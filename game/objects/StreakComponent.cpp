#include "objects/StreakComponent.h"

const NComponentTableRow StreakComponent::CreationRow{&NComponentTableRow::Handle<StreakComponent>, {"Streak"}};

StreakComponent::StreakComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString StreakComponent::GetSerialDataTag()
{
	static const NHashedString tag("Streak", false);
	return tag;
}

void StreakComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
