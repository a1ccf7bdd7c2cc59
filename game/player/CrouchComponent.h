#pragma once

#include <cstdint>

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Lets its entity crouch: holds its vertical intent. Reads nothing and saves nothing.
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

	// The vertical intent: 0 none, 1 down (crouch), 2 up. Elevators read it from their riders.
	int32_t Posture = 0;

	// The definition tag "Crouch".
	static const NComponentTableRow CreationRow;
};
