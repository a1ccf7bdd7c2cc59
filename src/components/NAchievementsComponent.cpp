#include "components/NAchievementsComponent.h"

const NComponentTableRow NAchievementsComponent::CreationRow{&NComponentTableRow::Handle<NAchievementsComponent>,
                                                             {"Achievements"}};

NAchievementsComponent::NAchievementsComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NAchievementsComponent::GetSerialDataTag()
{
	static const NHashedString tag("Achievements", false);
	return tag;
}

void NAchievementsComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
