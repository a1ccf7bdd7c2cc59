#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The achievements unlocked by the entity's player. Reads the events of its block; saves nothing yet.
// Each unlock is reported to the storefront as well.
class NAchievementsComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAchievementsComponent, NSerialComponent)

public:
	explicit NAchievementsComponent(EEnforcement);
	~NAchievementsComponent() override = default;

	// "Achievements".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Marks the achievement unlocked and tells the storefront.
	void UnlockAchievement(NHashedString name);
	// Empties the map of unlocked achievements.
	void ResetAchievements();
	// Whether the achievement is unlocked here.
	bool IsUnlocked(NHashedString name) const;

	// Unlocked achievements by name (the value is always true).
	NUtilMap<bool, NHashedString> Unlocked;

	// The engine's creation-table row: "Achievements".
	static const NComponentTableRow CreationRow;
};
