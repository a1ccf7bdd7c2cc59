#pragma once

#include <cstdint>
#include <cstring>

// Exchanges the raw bytes of two elements; no constructor, destructor or assignment of T runs.
// Sorting moves elements this way so that sorting never allocates or releases anything.
template <typename T> inline void NSwapRaw(T* a, T* b)
{
	alignas(T) unsigned char tmp[sizeof(T)];
	std::memcpy(tmp, static_cast<void*>(a), sizeof(T));
	std::memcpy(static_cast<void*>(a), static_cast<const void*>(b), sizeof(T));
	std::memcpy(static_cast<void*>(b), tmp, sizeof(T));
}

// Sorts count items in place, ascending by compare (negative: the first argument goes first).
// The middle element is the pivot; elements equal to the pivot stay on its right. Not stable.
// userData is passed through to every comparison.
template <typename T>
void QuickSort(T* items, uint32_t count, int (*compare)(const T*, const T*, void*), void* userData)
{
	while (count > 1)
	{
		const uint32_t last = count - 1;
		const uint32_t mid = count / 2;
		if (mid != last)
			NSwapRaw(&items[mid], &items[last]);

		uint32_t k = 0;
		for (uint32_t j = 0; j < last; ++j)
		{
			if (compare(&items[j], &items[last], userData) < 0)
			{
				if (j != k)
					NSwapRaw(&items[j], &items[k]);
				++k;
			}
		}

		if (k == last)
		{
			// Every other element went left: the pivot is already in place at the end.
			count = last;
			continue;
		}

		NSwapRaw(&items[k], &items[last]);
		if (k > 0)
			QuickSort(items, k, compare, userData);
		items += k + 1;
		count = count - k - 1;
	}
}
