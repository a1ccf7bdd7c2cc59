#pragma once

#include <cstdint>

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The new-game-plus level. So far it keeps the potential level in memory; it reads and saves nothing yet.
class NewGamePlusComponent : public NSerialComponent
{
	NRTTI_DECLARE(NewGamePlusComponent, NSerialComponent)

public:
	explicit NewGamePlusComponent(EEnforcement);
	~NewGamePlusComponent() override = default;

	// "NewGamePlus".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Raises PotentialLevel by 1.
	void IncrementPotentialLevel() { ++PotentialLevel; }

	// The new-game-plus level the next run may take.
	int32_t PotentialLevel = 0;

	// The definition tag "NewGamePlus".
	static const NComponentTableRow CreationRow;
};
