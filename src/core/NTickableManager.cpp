/*
 * Runs registered tickables through a calculate pass and a commit pass, one list per group bit.
 * Tick raises bTicking, sorts the lists, makes both passes and ends with the post step; Register
 * and Unregister read that flag to choose between changing a list at once and deferring the
 * change. Deferred removals leave null slots and deferred adds wait in PendingAdds, so a walk in
 * progress never sees its list shift or grow. MaintainList settles both in the post step, for the
 * ticked groups only.
 */
#include "core/NTickableManager.h"

#include <cstdint>

#include "core/NLog.h"
#include "core/NSort.h"
#include "core/NTickable.h"

NTickableManager* NTickableManager::Instance = nullptr;

namespace
{
// The tickable's address as the log lines print it (its low 32 bits).
unsigned int LogAddress(const NTickableBase* tickable)
{
	return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(tickable));
}

// The first slot holding tickable becomes null.
void NullFirst(NUtilVector<NTickableBase*>& list, const NTickableBase* tickable)
{
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		if (list.Data[i] == tickable)
		{
			list.Data[i] = nullptr;
			return;
		}
	}
}

bool Contains(const NUtilVector<NTickableBase*>& list, const NTickableBase* tickable)
{
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		if (list.Data[i] == tickable)
			return true;
	}
	return false;
}
} // namespace

NTickableManager::NTickableManager()
{
	TickSets.insert(new NTickableSet(), ETickGroup_Engine);
	TickSets.insert(new NTickableSet(), ETickGroup_GameFixed);
	TickSets.insert(new NTickableSet(), ETickGroup_Render);
}

NTickableManager::~NTickableManager()
{
	// The map holds plain pointers, so clearing it would free its nodes but not the sets.
	for (NUtilMapIter<NTickableSet*, int> it(TickSets); it.IsValid(); it.next())
		delete it.GetValue();
	TickSets.clear();
	DestroyedDuringPost.free();
	if (Instance == this)
		Instance = nullptr;
}

void NTickableManager::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

// Tickable constructors and destructors come through here, so no set-up call is needed before the
// first tickable.
NTickableManager* NTickableManager::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NTickableManager();
	return Instance;
}

void NTickableManager::Register(NTickableBase* tickable, unsigned char mask)
{
	if (bPostTicking)
		NLogf("Creating tickable 0x%08x mid-post-tick!", LogAddress(tickable));

	for (NUtilMapIter<NTickableSet*, int> it(TickSets); it.IsValid(); it.next())
	{
		// A key is a single group bit: mask 6 reaches sets 2 and 4 and skips set 1.
		if ((it.GetKey() & mask) == 0)
			continue;
		NTickableSet* set = it.GetValue();
		// The flag covers ticks of other groups too. A tickable with mask 6 created during a tick
		// of group 4 waits in both sets: set 4 adopts it in this tick's post step, set 2 in that
		// of the next group 2 tick.
		if (bTicking)
			set->PendingAdds.push(tickable);
		else
			set->Tickables.push(tickable);
	}
}

void NTickableManager::Unregister(NTickableBase* tickable, unsigned char mask)
{
	if (bPostTicking)
	{
		NLogf("Destroying tickable 0x%08x mid-post-tick!", LogAddress(tickable));
		// Tick_Post walks its own copy of the adopted pointers, which the nulling below does not
		// reach.
		DestroyedDuringPost.push(tickable);
	}

	for (NUtilMapIter<NTickableSet*, int> it(TickSets); it.IsValid(); it.next())
	{
		if ((it.GetKey() & mask) == 0)
			continue;
		NTickableSet* set = it.GetValue();
		if (bTicking)
		{
			// A walk may be running over these lists: leave the slots in place.
			NullFirst(set->Tickables, tickable);
			// A tickable created and destroyed within one tick is found only here; the null stops
			// MaintainList from adopting it.
			NullFirst(set->PendingAdds, tickable);
		}
		else
		{
			set->Tickables.eraseElement(tickable);
			// An add made during another group's tick can still be pending here.
			set->PendingAdds.eraseElement(tickable);
		}
	}
}

void NTickableManager::Tick(float dt, unsigned char mask)
{
	bTicking = true;
	Tick_Presort(mask);
	Tick_CalcUpdate(dt, mask);
	Tick_CommitUpdate(dt, mask);
	Tick_Post(dt, mask);
	bTicking = false;
}

void NTickableManager::Tick_Presort(unsigned char mask)
{
	for (NUtilMapIter<NTickableSet*, int> it(TickSets); it.IsValid(); it.next())
	{
		if ((it.GetKey() & mask) == 0)
			continue;
		NUtilVector<NTickableBase*>& list = it.GetValue()->Tickables;
		if (list.Count > 1)
			QuickSort(list.Data, list.Count, &NTickableManager::SortTickables, nullptr);
	}
}

void NTickableManager::Tick_CalcUpdate(float dt, unsigned char mask)
{
	for (NUtilMapIter<NTickableSet*, int> it(TickSets); it.IsValid(); it.next())
	{
		if ((it.GetKey() & mask) == 0)
			continue;
		NUtilVector<NTickableBase*>& list = it.GetValue()->Tickables;
		// The count is read again after every call; removals only null slots meanwhile.
		for (uint32_t i = 0; i < list.Count; ++i)
		{
			NTickableBase* tickable = list.Data[i];
			if (tickable == nullptr || tickable->GetSuppressTick())
				continue;
			// The call may delete the tickable, so nothing after it touches the pointer.
			tickable->Tick_CalcUpdate(dt, mask);
		}
	}
}

void NTickableManager::Tick_CommitUpdate(float dt, unsigned char mask)
{
	for (NUtilMapIter<NTickableSet*, int> it(TickSets); it.IsValid(); it.next())
	{
		if ((it.GetKey() & mask) == 0)
			continue;
		NUtilVector<NTickableBase*>& list = it.GetValue()->Tickables;
		for (uint32_t i = 0; i < list.Count; ++i)
		{
			NTickableBase* tickable = list.Data[i];
			// Suppression is asked again here, so a tickable suppressed since its calculate pass
			// gets no commit.
			if (tickable == nullptr || tickable->GetSuppressTick())
				continue;
			tickable->Tick_CommitUpdate(dt, mask);
		}
	}
}

uint32_t NTickableManager::MaintainList(unsigned char mask, NUtilVector<NTickableBase*>& adopted)
{
	adopted.clear();
	for (NUtilMapIter<NTickableSet*, int> it(TickSets); it.IsValid(); it.next())
	{
		if ((it.GetKey() & mask) == 0)
			continue;
		NTickableSet* set = it.GetValue();
		// Going backwards, an erase shifts only slots already checked: A, null, null, B loses
		// index 2, then index 1, leaving A, B.
		for (uint32_t i = set->Tickables.Count; i > 0; --i)
		{
			if (set->Tickables.Data[i - 1] == nullptr)
				set->Tickables.erase(i - 1, 1);
		}
		for (uint32_t i = 0; i < set->PendingAdds.Count; ++i)
		{
			NTickableBase* tickable = set->PendingAdds.Data[i];
			if (tickable == nullptr)
				continue;
			set->Tickables.push(tickable);
			adopted.push(tickable);
		}
		set->PendingAdds.clear();
	}
	return adopted.Count;
}

void NTickableManager::Tick_Post(float, unsigned char mask)
{
	bPostTicking = true;
	NUtilVector<NTickableBase*> adopted;
	// bTicking is still set, so tickables created by these passes become pending and are adopted
	// in the next round. The loop ends when a round adopts nothing; that last MaintainList call
	// also drops the slots nulled meanwhile.
	for (;;)
	{
		if (MaintainList(mask, adopted) == 0)
			break;
		if (adopted.Count > 1)
			QuickSort(adopted.Data, adopted.Count, &NTickableManager::SortTickables, nullptr);

		// New members get their first calculate and commit of this tick with a zero delta.
		for (uint32_t i = 0; i < adopted.Count; ++i)
		{
			NTickableBase* tickable = adopted.Data[i];
			// The destroyed check must come before GetSuppressTick, which would otherwise be
			// called on a deleted object.
			if (tickable == nullptr || Contains(DestroyedDuringPost, tickable) || tickable->GetSuppressTick())
				continue;
			tickable->Tick_CalcUpdate(0.0f, mask);
		}
		for (uint32_t i = 0; i < adopted.Count; ++i)
		{
			NTickableBase* tickable = adopted.Data[i];
			if (tickable == nullptr || Contains(DestroyedDuringPost, tickable) || tickable->GetSuppressTick())
				continue;
			tickable->Tick_CommitUpdate(0.0f, mask);
		}
	}
	bPostTicking = false;
	DestroyedDuringPost.clear();
}

int NTickableManager::SortTickables(NTickableBase* const* a, NTickableBase* const* b, void*)
{
	if (a == nullptr || b == nullptr || *a == nullptr || *b == nullptr)
		return 0;
	// Negative puts a first: priorities -5 and 10 give -15.
	return (*a)->GetPriority() - (*b)->GetPriority();
}
