#pragma once

#include "base/EPosture.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The vertical intent of its entity (EPosture's values): 0 none, 1 down (crouching), 2 up. The player
// writes it every control step; elevators read it from their riders. Reads nothing, saves nothing.
class CrouchComponent : public NSerialComponent
{
	NRTTI_DECLARE(CrouchComponent, NSerialComponent)

public:
	explicit CrouchComponent(EEnforcement);
	~CrouchComponent() override = default;

	// "Crouch".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// 0 none, 1 down, 2 up; 0 until the owner writes it.
	int Posture = EPosture_None;

	// The definition tag "Crouch".
	static const NComponentTableRow CreationRow;
};
