#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"
#include "ui/NTimedSubroutine.h"

// The move through a door or teleport to a room of a map, arriving at an entry entity, behind a
// palette wipe of 1.55 s of fixed steps: the picture fades to black over 0.65 s, the room loads at the
// first update at or after 0.775 s, and from 0.9 s the picture fades back in over 0.65 s. However it
// ends, its Deinit loads the room when it has not yet, clears the fade, retires the previous room's
// meshes, builds the rest of the room's entities and shows the player. Its callers run it under the
// name "Door Transition" with priority 0, after finishing the one that runs.
class DoorTransition : public NTimedSubroutine
{
public:
	// The null entry name places the player at the room's first start.
	DoorTransition(NHashedString map, NPoint room, NHashedString entry);
	~DoorTransition() override = default;

	// Sets the 1.55 s time limit, then the base's; the fade to 0.
	void Init() override;
	// The base's (clock and finish), then UpdateWipe at the new elapsed time; answers the base's result.
	bool Update(float time, float dt) override;
	// The same steps whether it ran out or was ended from outside (see above).
	void Deinit(bool endedFromOutside) override;
	// One step of the wipe at elapsed time t: the room load when t is the first time at or after
	// RoomLoadTime, then the fade for t.
	void UpdateWipe(float t);

	// The fade for elapsed time t: rising over the first FadeLength seconds, full until FadeInStart,
	// falling over FadeLength seconds after it; clamped to 0 .. 1.
	static float WipeFade(float t);

	static constexpr float Duration = 1.55f;
	static constexpr float FadeLength = 0.65f;
	static constexpr float RoomLoadTime = 0.775f;
	static constexpr float FadeInStart = 0.9f;

	NHashedString TargetMap;
	NPoint TargetRoom;
	NHashedString TargetEntry;
	// The elapsed time the previous wipe step saw; below 0 before the first.
	float LastWipeTime = -1.0f;
};
