#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// Lets the entity be picked up and carried. Reads the events of its block; saves nothing yet.
class NPickupComponent : public NSerialComponent
{
	NRTTI_DECLARE(NPickupComponent, NSerialComponent)

public:
	explicit NPickupComponent(EEnforcement);
	~NPickupComponent() override = default;

	// "Pickup".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The owner becomes carried by carrier: placed CarryHeight above it and hard-based on it, its
	// physics disabled and its shadow free to follow again. Nothing for a null carrier, the owner
	// itself, or when either lacks what basing needs.
	void PickedUpBy(NEntity* carrier);
	// The action row of "pickup".
	static void AddActionRows();

	// How far above the carrier's position a carried entity rides.
	static constexpr float CarryHeight = 1.8f;

	// The engine's creation-table row: "Pickup".
	static const NComponentTableRow CreationRow;
};
