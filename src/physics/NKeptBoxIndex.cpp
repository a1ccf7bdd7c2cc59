#include "physics/NKeptBoxIndex.h"

#include <algorithm>
#include <cmath>

NKeptBoxIndex::~NKeptBoxIndex()
{
	Sorted.free();
	Large.free();
	Where.free();
}

bool NKeptBoxIndex::Sortable(const NAABB& box)
{
	// False for a width that is not a number or infinite, so both x edges of a sorted box are finite.
	return box.Max.x - box.Min.x <= LargeWidth;
}

void NKeptBoxIndex::Reset(uint32_t count)
{
	Sorted.setNoShrink(true);
	Large.setNoShrink(true);
	Where.setNoShrink(true);
	Sorted.setSize(0);
	Large.setSize(0);
	Where.setSize(count);
	for (uint32_t i = 0; i < count; ++i)
		Where.Data[i] = Nowhere;
	MaxWidth = 0.0f;
	bUnsorted = false;
}

void NKeptBoxIndex::Add(uint32_t slot, const NAABB& box)
{
	Entry entry;
	entry.Box = box;
	entry.Slot = slot;
	if (Sortable(box))
	{
		Where.Data[slot] = Sorted.Count;
		Sorted.push(entry);
		bUnsorted = true;
	}
	else
	{
		// Slots are added in ascending order; a later one lands in its place all the same.
		uint32_t at = Large.Count;
		while (at > 0 && Large.Data[at - 1].Slot > slot)
			--at;
		Large.insert(entry, at);
	}
}

bool NKeptBoxIndex::Move(uint32_t slot, const NAABB& box)
{
	if (slot >= Where.Count)
		return false;
	const bool sortable = Sortable(box);
	if (Where.Data[slot] != Nowhere)
	{
		if (!sortable)
			return false;
		Sorted.Data[Where.Data[slot]].Box = box;
		bUnsorted = true;
		return true;
	}
	for (uint32_t i = 0; i < Large.Count; ++i)
	{
		if (Large.Data[i].Slot != slot)
			continue;
		if (sortable)
			return false;
		Large.Data[i].Box = box;
		return true;
	}
	// A slot that never had a box.
	return false;
}

void NKeptBoxIndex::Settle()
{
	if (!bUnsorted)
		return;
	bUnsorted = false;
	// Between two weapon tests most boxes keep their place or move a little: an insertion sort is about
	// one pass then. A Reset's boxes come in the order of the list, where std::sort does better.
	Entry* const data = Sorted.Data;
	const uint32_t count = Sorted.Count;
	uint32_t displaced = 0;
	for (uint32_t i = 1; i < count; ++i)
	{
		if (data[i].Box.Min.x < data[i - 1].Box.Min.x)
			++displaced;
	}
	const auto byLeftEdge = [](const Entry& a, const Entry& b) { return a.Box.Min.x < b.Box.Min.x; };
	if (displaced > 8)
		std::sort(data, data + count, byLeftEdge);
	else
	{
		for (uint32_t i = 1; i < count; ++i)
		{
			const Entry moving = data[i];
			uint32_t at = i;
			while (at > 0 && byLeftEdge(moving, data[at - 1]))
			{
				data[at] = data[at - 1];
				--at;
			}
			data[at] = moving;
		}
	}
	MaxWidth = 0.0f;
	for (uint32_t i = 0; i < count; ++i)
	{
		Where.Data[data[i].Slot] = i;
		const float width = data[i].Box.Max.x - data[i].Box.Min.x;
		if (width > MaxWidth)
			MaxWidth = width;
	}
}

bool NKeptBoxIndex::Near(const NAABB& area, NUtilVector<uint32_t>& out) const
{
	if (std::isnan(area.Min.x) || std::isnan(area.Max.x))
		return false;
	const uint32_t first = out.Count;
	// A box may overlap the area only if its right edge reaches area.Min.x, so its left edge lies at
	// most MaxWidth before that. MaxWidth is a rounded difference of the edges: the bound is widened by
	// more than that rounding (and the double sum's own), so no box the area touches is left out.
	const double reach = static_cast<double>(MaxWidth) * (1.0 + 1.0e-6);
	const double from =
	    static_cast<double>(area.Min.x) - reach - 1.0e-9 * (std::fabs(static_cast<double>(area.Min.x)) + 1.0);
	const Entry* const data = Sorted.Data;
	uint32_t lo = 0;
	uint32_t hi = Sorted.Count;
	while (lo < hi)
	{
		const uint32_t mid = lo + (hi - lo) / 2;
		if (static_cast<double>(data[mid].Box.Min.x) < from)
			lo = mid + 1;
		else
			hi = mid;
	}
	for (uint32_t i = lo; i < Sorted.Count && data[i].Box.Min.x <= area.Max.x; ++i)
	{
		if (!Apart(data[i].Box, area))
			out.push(data[i].Slot);
	}
	for (uint32_t i = 0; i < Large.Count; ++i)
	{
		if (!Apart(Large.Data[i].Box, area))
			out.push(Large.Data[i].Slot);
	}
	std::sort(out.Data + first, out.Data + out.Count);
	return true;
}
