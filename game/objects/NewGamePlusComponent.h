#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The new-game-plus level. Only the class is here so far: it reads nothing and saves nothing.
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

	// The definition tag "NewGamePlus".
	static const NComponentTableRow CreationRow;
};
