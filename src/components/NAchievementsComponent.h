#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The achievements unlocked by the entity's player. Reads the events of its block; saves nothing yet.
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

	// The engine's creation-table row: "Achievements".
	static const NComponentTableRow CreationRow;
};
