#include "components/NAchievementsComponent.h"

#include "core/NSteamworks.h"

const NComponentTableRow NAchievementsComponent::CreationRow{&NComponentTableRow::Handle<NAchievementsComponent>,
                                                             {"Achievements"}};

NAchievementsComponent::NAchievementsComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NAchievementsComponent::GetSerialDataTag()
{
	static const NHashedString tag("Achievements", false);
	return tag;
}

void NAchievementsComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void NAchievementsComponent::UnlockAchievement(NHashedString name)
{
	Unlocked[name] = true;
	// Without a storefront client the report is refused; the component's own record still counts.
	static_cast<void>(NSteamworks::GetInstance()->SetAchievement(name));
}

void NAchievementsComponent::ResetAchievements()
{
	Unlocked.clear();
}

bool NAchievementsComponent::IsUnlocked(NHashedString name) const
{
	return Unlocked.exists(name);
}
