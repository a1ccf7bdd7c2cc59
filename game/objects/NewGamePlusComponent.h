#pragma once

#include <cstdint>

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The player's new-game-plus level in two steps: the potential level scripts raise during a run
// ("incngp") and the actual level the ending confirms. Saved under "NewGamePlus".
class NewGamePlusComponent : public NSerialComponent
{
	NRTTI_DECLARE(NewGamePlusComponent, NSerialComponent)

public:
	explicit NewGamePlusComponent(EEnforcement);
	~NewGamePlusComponent() override = default;

	// The base, then "PotentialLevel" and "ActualLevel" when the block's EZNode has them.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "NewGamePlus".
	NHashedString GetSerialDataTag() override;
	// "PotentialLevel" and "ActualLevel" ("%d").
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Raises PotentialLevel by 1 (held at the 32-bit limit).
	void IncrementPotentialLevel();
	// Both levels become the larger of the two.
	void CommitLevel();
	// The actual level.
	int32_t GetLevel() const { return ActualLevel; }

	int32_t PotentialLevel = 0;
	int32_t ActualLevel = 0;

	// The definition tag "NewGamePlus".
	static const NComponentTableRow CreationRow;
};
