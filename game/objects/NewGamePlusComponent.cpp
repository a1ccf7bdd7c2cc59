/*
 * Keeps two new-game-plus levels and saves both. Raising touches the potential level alone, so
 * GetLevel answers the old value until CommitLevel brings the two together.
 */
#include "objects/NewGamePlusComponent.h"

#include "core/NMathUtil.h"

namespace
{
const NHashedString& PotentialKey()
{
	static const NHashedString key("PotentialLevel", false);
	return key;
}
const NHashedString& ActualKey()
{
	static const NHashedString key("ActualLevel", false);
	return key;
}
} // namespace

const NComponentTableRow NewGamePlusComponent::CreationRow{&NComponentTableRow::Handle<NewGamePlusComponent>,
                                                           {"NewGamePlus"}};

NewGamePlusComponent::NewGamePlusComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NewGamePlusComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                               bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
	(void)DoEZLoad(block, PotentialKey(), PotentialLevel);
	(void)DoEZLoad(block, ActualKey(), ActualLevel);
}

NHashedString NewGamePlusComponent::GetSerialDataTag()
{
	static const NHashedString tag("NewGamePlus", false);
	return tag;
}

void NewGamePlusComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, PotentialKey(), static_cast<int>(PotentialLevel));
	DoEZSave(block, ActualKey(), static_cast<int>(ActualLevel));
}

void NewGamePlusComponent::IncrementPotentialLevel()
{
	// The sum saturates, so a level at the largest 32-bit value stays there instead of
	// overflowing.
	PotentialLevel = SaturatingAdd(PotentialLevel, 1);
}

void NewGamePlusComponent::CommitLevel()
{
	// Taking the larger means a commit never lowers the actual level. Potential 3 and actual 1
	// both become 3; potential 0 and actual 2 both become 2, and a second commit in a row changes
	// nothing.
	const int32_t level = PotentialLevel > ActualLevel ? PotentialLevel : ActualLevel;
	PotentialLevel = level;
	ActualLevel = level;
}
