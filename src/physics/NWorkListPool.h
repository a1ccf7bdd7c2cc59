#pragma once

#include "core/NUtilVector.h"

// Work lists for queries that may run inside each other's callbacks: each call leases its own list
// and gives it back emptied, its storage kept, so steady state allocates nothing. Main thread only.
template <typename T> class NWorkListPool
{
public:
	// A list of the pool, empty, no-shrink flag set; returned on destruction.
	class Lease
	{
	public:
		Lease() : List(NWorkListPool::Acquire()) {}
		~Lease() { NWorkListPool::Release(List); }
		Lease(const Lease&) = delete;
		Lease& operator=(const Lease&) = delete;

		NUtilVector<T>& operator*() const { return *List; }
		NUtilVector<T>* operator->() const { return List; }

	private:
		NUtilVector<T>* List;
	};

private:
	static NUtilVector<NUtilVector<T>*>& FreeLists()
	{
		// Kept until the program ends, like the lists it holds.
		static NUtilVector<NUtilVector<T>*>* lists = new NUtilVector<NUtilVector<T>*>();
		return *lists;
	}
	static NUtilVector<T>* Acquire()
	{
		NUtilVector<NUtilVector<T>*>& lists = FreeLists();
		NUtilVector<T>* list = nullptr;
		if (lists.Count > 0)
		{
			list = lists.Data[lists.Count - 1];
			lists.Data[lists.Count - 1] = nullptr;
			--lists.Count;
		}
		else
			list = new NUtilVector<T>();
		list->setNoShrink(true);
		list->setSize(0);
		return list;
	}
	static void Release(NUtilVector<T>* list)
	{
		list->setSize(0);
		FreeLists().push(list);
	}
};
