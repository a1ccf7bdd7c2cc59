#pragma once

#include "core/NUtilVector.h"

class NComponent;
class NEntity;

// Components taken off an entity while logic runs. Logic may remove components whose own event,
// function, timer walk or tick is still running further up the stack (a respawn from a timer's
// "OnElapsed"); deleting them then would free them under their own feet. They are parked instead:
// out of the entity's map at once, so no lookup or tick finds them, and deleted when the outermost
// logic call returns (NLogicCallScope) or at the end of the fixed step. A walk whose own component
// was parked stops, and a parked tickable component is suppressed. Main thread only.
class NComponentParking
{
public:
	// Empties the entity's component map. With no logic call running, deletes every component once
	// (NEntity::RemoveAllComponents); otherwise parks each distinct component once.
	static void RemoveAllComponents(NEntity* entity);
	// Empties the entity's component map and parks each distinct component once, whether or not logic
	// runs: for callers that may sit under a component's own tick, event or timer walk (a respawn from
	// game code). Parked tickable components are suppressed, so they tick no more. DeleteParked (the
	// end of the outermost logic call or of the fixed step) deletes them.
	static void ParkAllComponents(NEntity* entity);
	// Parks one component that is already out of its entity's map (nothing when it is null or parked
	// already); a tickable one is suppressed. DeleteParked deletes it.
	static void ParkComponent(NComponent* component);
	// Whether the component waits in the parking for deletion.
	static bool IsParked(const NComponent* component);
	// Deletes the parked components, including any parked by their destructors.
	static void DeleteParked();

	static NUtilVector<NComponent*> Parked;
};
