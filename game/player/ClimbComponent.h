#pragma once

#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NAABB;

// Lets its entity climb ladders: tiles of type Ladder in the current room's grid. It holds no state:
// the entity climbs exactly while its animation component plays "Climb". Reads nothing, saves
// nothing. The player's control step mounts and dismounts; its commit pass runs Upkeep once per fixed
// step, after the physics and knockback upkeep and before the spatial integration. Main thread only.
class ClimbComponent : public NSerialComponent
{
	NRTTI_DECLARE(ClimbComponent, NSerialComponent)

public:
	explicit ClimbComponent(EEnforcement);
	~ClimbComponent() override = default;

	// Whether the owner's animation component plays "Climb"; false without one.
	bool IsClimbing();
	// IsOnLadder(bDown, bDown); when true, plays "Climb" (no restart). bDown looks only at the row just
	// below the box. False without an animation, spatial or collision component, an active primitive or
	// the game's WorldComponent.
	bool TryMount(bool bDown);
	// Stops "Climb" with its position reset; nothing without those companions.
	void Dismount();
	// Whether a cell of the plain box holds a ladder: its rows (bBottomRowOnly: the last only), the row
	// below them too with bExtendDown.
	bool IsOnLadder(bool bExtendDown, bool bBottomRowOnly);
	// The spatial position with x moved onto the ladder column the full box's cells show.
	NVec3 GuessLadderPos(bool bExtendDown);
	// Whether the climber's ladder ends at its feet: no ladder above the box's two lowest rows, one in
	// them or the row beneath. False when not climbing.
	bool IsAtTopOfLadder();
	// One fixed step of dt seconds while climbing: dismounts off the ladder (killing the inertia of an
	// entity with air friction at most 0.001), else centres a climber moving mainly along the ladder
	// by 10 x dt of the way.
	void Upkeep(float dt);
	// Nothing; the player's control step calls it every step.
	void Update() {}

	// "Climb".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Climb".
	static const NComponentTableRow CreationRow;

private:
	// The active primitive's box at the spatial position (flags 3: offset and skin; 0: plain); false
	// without a spatial or collision component or an active primitive.
	bool Box(uint32_t flags, NAABB& out);
	// Whether the cell (column, row) of the current room holds a ladder; false without a world.
	static bool IsLadderCell(int column, int row);
};
