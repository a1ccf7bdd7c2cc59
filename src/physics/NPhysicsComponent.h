#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's motion: gravity, jumps and movement speed. Reads the events of its block; saves nothing yet.
class NPhysicsComponent : public NSerialComponent
{
	NRTTI_DECLARE(NPhysicsComponent, NSerialComponent)

public:
	explicit NPhysicsComponent(EEnforcement);
	~NPhysicsComponent() override = default;

	// "Physics".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Physics", "Jump", "Gravity".
	static const NComponentTableRow CreationRow;
};
