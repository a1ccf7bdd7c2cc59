#pragma once

#include <cstdint>

#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

class NTickableBase;

// The members of one tick group.
struct NTickableSet
{
	// Current members in tick order; may hold null slots while a tick runs.
	NUtilVector<NTickableBase*> Tickables;
	// Members registered while a tick runs, adopted at its end.
	NUtilVector<NTickableBase*> PendingAdds;
};

// The one tick manager. Owns its three sets (groups 1, 2 and 4), never the tickables. Takes no
// lock: registering, unregistering and ticking belong on the main thread.
class NTickableManager
{
public:
	NTickableManager();
	~NTickableManager();
	NTickableManager(const NTickableManager&) = delete;
	NTickableManager& operator=(const NTickableManager&) = delete;

	// The manager, created on first use.
	static NTickableManager* GetInstance();
	// Deletes the manager (nothing when there is none); the next GetInstance starts empty.
	static void DestroyInstance();

	// Adds tickable to each set of mask: to the pending adds while a tick runs, else at once.
	// Registering twice adds twice.
	void Register(NTickableBase* tickable, unsigned char mask);
	// Removes the first occurrence from each set of mask: only nulls its slots while a tick
	// runs; during the post step also records it so the adoption passes skip it.
	void Unregister(NTickableBase* tickable, unsigned char mask);

	// One tick of the groups in mask: sort, calculate pass, commit pass, then the post step that
	// adopts tickables created meanwhile and gives them a calculate and commit with delta 0.
	void Tick(float dt, unsigned char mask);
	void Tick_Presort(unsigned char mask);
	void Tick_CalcUpdate(float dt, unsigned char mask);
	void Tick_CommitUpdate(float dt, unsigned char mask);
	void Tick_Post(float dt, unsigned char mask);
	// Compacts null slots out of the sets of mask and moves their pending adds to the end of
	// their lists, listing the adopted ones in adopted; returns how many were adopted.
	uint32_t MaintainList(unsigned char mask, NUtilVector<NTickableBase*>& adopted);

	// Priority of a minus priority of b; 0 when either pointer or tickable is null.
	static int SortTickables(NTickableBase* const* a, NTickableBase* const* b, void* userData);

	// Group bit -> set; exactly the keys 1, 2 and 4.
	NUtilMap<NTickableSet*, int> TickSets;
	bool bTicking = false;
	bool bPostTicking = false;
	NUtilVector<NTickableBase*> DestroyedDuringPost;

	static NTickableManager* Instance;
};
