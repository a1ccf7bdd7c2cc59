#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A door, and the player's means of using doors. Its least form: the player's probe settings are kept,
// no door is found, used or prompted for yet. Reads nothing and saves nothing.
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

	// Looks for the door in reach of the probe. Finds none so far.
	void Update() {}
	// Uses the door found by Update; true when a door was entered. None so far: false.
	bool Frob() { return false; }
	// Draws the "Enter" prompt while a door is in reach. Nothing so far.
	void Render() {}

	// The name of the owner's collision primitive that probes for doors (the null name: none).
	NHashedString FrobPrimitiveName;
	// A primitive is a candidate only when its collision filter type shares a bit with this mask.
	uint32_t FrobFilterMask = ~(0x2u | 0x10u | 0x800u);

	// The definition tag "Door".
	static const NComponentTableRow CreationRow;
};
