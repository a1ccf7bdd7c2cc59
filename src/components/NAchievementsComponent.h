#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The player's achievements: names declared in the definition's "Ach" blocks, each with an unlocked
// flag, changed by unlocking and resetting, kept in the save file and pushed to the storefront
// interface. The framework reaches it on the entity it names as the achievements owner.
//
// Block form (definition and save alike): any number of children "Ach" with "Name" and "Unlocked";
// a child missing either key is skipped.
class NAchievementsComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAchievementsComponent, NSerialComponent)

public:
	explicit NAchievementsComponent(EEnforcement);
	~NAchievementsComponent() override = default;

	// The events of the block, then its "Ach" children in order: each named achievement is added
	// (locked) when missing and takes the child's flag. Entries the block does not name keep theirs.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& strings, bool bFromSave) override;
	// The base's, then TouchAchievements: runs after every build of the owner, loaded or not.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Achievements".
	NHashedString GetSerialDataTag() override;
	// One child "Ach" per entry, locked ones too, in ascending order of the names' ids.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Marks the achievement unlocked, adding it when missing, then pushes every unlocked one.
	void UnlockAchievement(NHashedString name);
	// Forgets every achievement and tells the storefront to reset.
	void ResetAchievements();
	// Pushes every unlocked achievement to the storefront, in ascending order of ids, telling
	// NAchievementsHost of each after its storefront call; locked ones are never sent.
	void TouchAchievements();
	// Whether the achievement is held and unlocked.
	bool IsUnlocked(NHashedString name) const;

	// Achievement name to unlocked flag.
	NUtilMap<bool, NHashedString> AchievementFlags;

	// The engine's creation-table row: "Achievements".
	static const NComponentTableRow CreationRow;
};
