#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Its entity's loot tables and drops. Only the drop call is here so far: it reads nothing and saves
// nothing.
class LootComponent : public NSerialComponent
{
	NRTTI_DECLARE(LootComponent, NSerialComponent)

public:
	explicit LootComponent(EEnforcement);
	~LootComponent() override = default;

	// Rolls the loot opportunity named by opportunity (null: every one) and builds what it gives at
	// position (null: the entity's drop point). There are no loot tables yet, so nothing rolls.
	virtual void DropLoot(NVec2* position, NHashedString* opportunity);

	// "Loot".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Loot".
	static const NComponentTableRow CreationRow;
};
