#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"
#include "ui/NTimedSubroutine.h"

// The move through a door or teleport to a room of a map, arriving at an entry entity. It lasts
// 1.55 s of fixed steps; the room loads when it ends, however it ends (there is no wipe yet). Its
// callers run it under the name "Door Transition" with priority 0, after finishing the one that runs.
class DoorTransition : public NTimedSubroutine
{
public:
	// The null entry name places the player at the room's first start.
	DoorTransition(NHashedString map, NPoint room, NHashedString entry);
	~DoorTransition() override = default;

	// Sets the 1.55 s time limit, then the base's.
	void Init() override;
	// Loads the target room through the game's PrimaryRoomLoad (its early entities only, forced even
	// when it is the current room), retires the previous room's meshes, builds the rest of the room's
	// entities and shows the player again. Nothing without a game.
	void Deinit(bool endedFromOutside) override;

	static constexpr float Duration = 1.55f;

	NHashedString TargetMap;
	NPoint TargetRoom;
	NHashedString TargetEntry;
};
