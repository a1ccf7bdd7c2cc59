#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A door. Only the class is here so far: it reads nothing and saves nothing.
class DoorComponent : public NSerialComponent
{
	NRTTI_DECLARE(DoorComponent, NSerialComponent)

public:
	explicit DoorComponent(EEnforcement);
	~DoorComponent() override = default;

	// "Door".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Door".
	static const NComponentTableRow CreationRow;
};
