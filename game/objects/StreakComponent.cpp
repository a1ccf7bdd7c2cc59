/*
 * Keeps a signed run of results in one number, where the sign tells wins from losses and the size
 * tells how many in a row. From 3, a loss gives -1, a second loss -2, and a win then gives 1.
 * Loading and saving share one key, which is also the serial tag.
 */
#include "objects/StreakComponent.h"

#include "core/NMathUtil.h"

namespace
{
const NHashedString& StreakKey()
{
	static const NHashedString key("Streak", false);
	return key;
}
} // namespace

const NComponentTableRow StreakComponent::CreationRow{&NComponentTableRow::Handle<StreakComponent>, {"Streak"}};

StreakComponent::StreakComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void StreakComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                          bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
	(void)DoEZLoad(block, StreakKey(), Streak);
}

NHashedString StreakComponent::GetSerialDataTag()
{
	return StreakKey();
}

void StreakComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, StreakKey(), static_cast<int>(Streak));
}

void StreakComponent::AddWin()
{
	// A saved streak may already sit at the limit: it stays there rather than wrap to a loss.
	Streak = Streak < 0 ? 1 : SaturatingAdd(Streak, 1);
}

void StreakComponent::AddLoss()
{
	// Mirrors AddWin: 0 takes the adding branch and becomes -1.
	Streak = Streak > 0 ? -1 : SaturatingAdd(Streak, -1);
}
