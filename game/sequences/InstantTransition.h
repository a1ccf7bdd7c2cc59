#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"
#include "ui/NTimedSubroutine.h"

// The move to a room of a map without a wipe: at its first update it loads the map and room as the
// primary room (the player at the entrance), builds the pending entities and ends the mesh cycling. Its
// callers queue it under the name "Instant Transition" with priority 0, after finishing the one that runs.
class InstantTransition : public NTimedSubroutine
{
public:
	// The null entrance places the player at the room's first start.
	InstantTransition(NHashedString map, NPoint room, NHashedString entrance);
	~InstantTransition() override = default;

	// The load, once; then the subroutine finishes. Nothing without a game.
	bool Update(float time, float dt) override;

	NHashedString TargetMap;
	NPoint TargetRoom;
	NHashedString TargetEntrance;
};
