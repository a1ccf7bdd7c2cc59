/*
 * Keeps a map from achievement name to unlocked flag and mirrors its unlocked entries to the
 * storefront. Definition and save blocks fill the map through ApplyDefinitionData, and PostLoad
 * then pushes the result, so the storefront catches up with a loaded save. Unlocking and resetting
 * change the map first and the storefront second. CollateSerialData writes the same "Ach" form
 * that ApplyDefinitionData reads, so the two must agree on the keys.
 */
#include "components/NAchievementsComponent.h"

#include "components/NAchievementsHost.h"
#include "core/NSteamworks.h"
#include "data/NDefFileNode.h"

const NComponentTableRow NAchievementsComponent::CreationRow{&NComponentTableRow::Handle<NAchievementsComponent>,
                                                             {"Achievements"}};

namespace
{
const NHashedString& AchTag()
{
	static const NHashedString tag("Ach", false);
	return tag;
}
const NHashedString& NameKey()
{
	static const NHashedString key("Name", false);
	return key;
}
const NHashedString& UnlockedKey()
{
	static const NHashedString key("Unlocked", false);
	return key;
}
} // namespace

NAchievementsComponent::NAchievementsComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NAchievementsComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& strings,
                                                 bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, strings, bFromSave);
	for (NDefFileNodeIterator it = node.IterBegin(AchTag()); it; it.Advance())
	{
		const NDefFileNode& ach = it.Get();
		if (!ach.KeyValues.exists(NameKey()) || !ach.KeyValues.exists(UnlockedKey()))
			continue;
		const NHashedString name = ach.GetKeyValue(NameKey()).GetHashed(false);
		// The flag is overwritten, not merged: if "A" comes with true and a later child says
		// false, "A" ends up locked.
		AchievementFlags[name] = ach.GetKeyValue(UnlockedKey()).GetBool();
	}
}

void NAchievementsComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	TouchAchievements();
}

NHashedString NAchievementsComponent::GetSerialDataTag()
{
	static const NHashedString tag("Achievements", false);
	return tag;
}

void NAchievementsComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	for (NUtilMapIter<bool, NHashedString> it(AchievementFlags); it.IsValid(); it.next())
	{
		NDefFileNode ach;
		ach.Name = AchTag();
		const char* text = it.GetKey().getString();
		// A name without text is written as an empty string, so the child still has both keys and
		// is not skipped on load.
		ach.SetKeyValue(NameKey(), text != nullptr ? text : "");
		ach.SetKeyValue(UnlockedKey(), it.GetValue());
		block.AddChild(ach);
	}
}

void NAchievementsComponent::UnlockAchievement(NHashedString name)
{
	AchievementFlags[name] = true;
	// Pushes the whole map, not just this name: with A already unlocked, unlocking B reports A
	// again as well.
	TouchAchievements();
}

void NAchievementsComponent::ResetAchievements()
{
	AchievementFlags.clear();
	NSteamworks::GetInstance()->ResetAchievements();
}

void NAchievementsComponent::TouchAchievements()
{
	NSteamworks* steam = NSteamworks::GetInstance();
	for (NUtilMapIter<bool, NHashedString> it(AchievementFlags); it.IsValid(); it.next())
	{
		if (!it.GetValue())
			continue;
		// Without a storefront client the push is refused; the component's own record still counts.
		static_cast<void>(steam->SetAchievement(it.GetKey()));
		NAchievementsHost::CallOnAchievementPushed(it.GetKey());
	}
}

bool NAchievementsComponent::IsUnlocked(NHashedString name) const
{
	// Looks the name up without adding it, unlike the [] used when unlocking, so asking about an
	// unknown name leaves the save unchanged.
	const bool* flag = AchievementFlags(name);
	return flag != nullptr && *flag;
}
