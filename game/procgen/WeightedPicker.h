#pragma once

#include "core/NMersenne.h"
#include "core/NUtilVector.h"

#include <cstdlib>

// Draws one of its entries with a chance proportional to its weight; an entry of weight 0 is never
// drawn. Entries are appended with Add (or to entries directly).
template <typename T> class WeightedPicker
{
public:
	struct Entry
	{
		T value{};
		float weight = 0.0f;
		// Running sum of the weights up to this entry, as of the last draw; -1 before the first.
		float cumulative = -1.0f;
	};

	void Add(const T& value, float weight)
	{
		Entry entry;
		entry.value = value;
		entry.weight = weight;
		entries.push(entry);
	}

	// One draw (GetRand_1Exc of rng, or the standard library's rand() × 2^-31 without one): the first
	// entry whose running weight exceeds total × u. Null when no entry has a positive weight. The
	// pointer stays valid until entries change.
	T* GetElement(NMersenne* rng)
	{
		float total = 0.0f;
		for (uint32_t i = 0; i < entries.Count; ++i)
		{
			total += entries.Data[i].weight;
			entries.Data[i].cumulative = total;
		}
		const float u = rng != nullptr ? rng->GetRand_1Exc() : static_cast<float>(std::rand()) * (1.0f / 2147483648.0f);
		const float threshold = total * u;
		Entry* lastPositive = nullptr;
		for (uint32_t i = 0; i < entries.Count; ++i)
		{
			Entry& entry = entries.Data[i];
			if (entry.weight > 0.0f)
				lastPositive = &entry;
			if (entry.cumulative > threshold && entry.weight > 0.0f)
				return &entry.value;
		}
		// A draw rounded up to 1 makes the threshold the total itself, which no running sum exceeds:
		// it belongs to the last entry that can be drawn.
		return lastPositive != nullptr ? &lastPositive->value : nullptr;
	}

	NUtilVector<Entry> entries;
};
