#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"
#include "ui/NTimedSubroutine.h"

// The move to a room of a map without a wipe: a one-shot whose time limit is 0, so the subroutine
// manager ends it right after Init, inside the call that starts it, and keeps no record of it. Its
// Deinit loads the room (early entities only, forced even when it is the current room), builds the
// rest of the room's entities and retires the previous room's meshes; no fade, the player's
// visibility unchanged. Its callers defer it under the name "Instant Transition" with priority 0.
class InstantTransition : public NTimedSubroutine
{
public:
	// The null entry name places the player at the room's first start.
	InstantTransition(NHashedString map, NPoint room, NHashedString entry);
	~InstantTransition() override = default;

	// Sets the time limit 0, then the base's.
	void Init() override;
	// The base's; never called in practice (the manager ends the one-shot before any update).
	bool Update(float time, float dt) override;
	// The room load, the pending entities, the end of the mesh cycle, in that order; nothing without a
	// game.
	void Deinit(bool endedFromOutside) override;

	NHashedString TargetMap;
	NPoint TargetRoom;
	NHashedString TargetEntry;
};
