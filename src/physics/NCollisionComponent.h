#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's collision primitives. Reads the events of its block; saves nothing yet.
class NCollisionComponent : public NSerialComponent
{
	NRTTI_DECLARE(NCollisionComponent, NSerialComponent)

public:
	explicit NCollisionComponent(EEnforcement);
	~NCollisionComponent() override = default;

	// Turns the collision of the component's primitives on or off.
	void SetCollision(bool on) { bCollisionOn = on; }
	bool GetCollision() const { return bCollisionOn; }

	// "Collision".
	NHashedString GetSerialDataTag() override;
	// Writes nothing yet.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Coll", "Collision", "Collide".
	static const NComponentTableRow CreationRow;

	bool bCollisionOn = true;
};
