#include "physics/NKeptBoxIndex.h"

#include <algorithm>
#include <cmath>

NKeptBoxIndex::~NKeptBoxIndex()
{
	Sorted.free();
	Large.free();
	Where.free();
}

namespace
{
// Every band has a next one, and the bands of the coordinates a float holds fit in an int32_t.
constexpr int32_t LowestBand = -(1 << 30);
constexpr int32_t HighestBand = 1 << 30;
} // namespace

bool NKeptBoxIndex::Sortable(const NAABB& box)
{
	// False for a width or height that is not a number or infinite: a sorted box's left and bottom edges
	// are numbers (finite, or infinite only in a box turned inside out).
	return box.Max.x - box.Min.x <= LargeWidth && box.Max.y - box.Min.y <= LargeWidth;
}

int32_t NKeptBoxIndex::BandOf(double y) const
{
	const double band = std::floor(y / BandHeight);
	if (!(band > static_cast<double>(LowestBand)))
		return LowestBand;
	if (band > static_cast<double>(HighestBand))
		return HighestBand;
	return static_cast<int32_t>(band);
}

uint32_t NKeptBoxIndex::FirstFrom(uint32_t first, int32_t band, double x) const
{
	const Entry* const data = Sorted.Data;
	const uint32_t count = Sorted.Count;
	const auto before = [&](uint32_t i)
	{ return data[i].Band < band || (data[i].Band == band && static_cast<double>(data[i].Box.Min.x) < x); };
	// Galloping: the place looked for is mostly a few entries on, in the next band.
	uint32_t lo = first;
	uint32_t hi = first;
	uint32_t step = 1;
	while (hi < count && before(hi))
	{
		lo = hi + 1;
		if (step >= count - first)
		{
			hi = count;
			break;
		}
		hi = first + step;
		step *= 2;
	}
	while (lo < hi)
	{
		const uint32_t mid = lo + (hi - lo) / 2;
		if (before(mid))
			lo = mid + 1;
		else
			hi = mid;
	}
	return lo;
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
	MaxHeight = 0.0f;
	BandHeight = MinBandHeight;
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
	Entry* const data = Sorted.Data;
	const uint32_t count = Sorted.Count;
	MaxWidth = 0.0f;
	MaxHeight = 0.0f;
	for (uint32_t i = 0; i < count; ++i)
	{
		const float width = data[i].Box.Max.x - data[i].Box.Min.x;
		const float height = data[i].Box.Max.y - data[i].Box.Min.y;
		if (width > MaxWidth)
			MaxWidth = width;
		if (height > MaxHeight)
			MaxHeight = height;
	}
	// A band is at least as tall as every box, so a query looks back one band at most for the boxes
	// reaching up into its area. A power of two changes seldom as the tallest box grows and shrinks.
	double bandHeight = MinBandHeight;
	while (bandHeight < static_cast<double>(MaxHeight))
		bandHeight *= 2.0;
	BandHeight = bandHeight;
	for (uint32_t i = 0; i < count; ++i)
		data[i].Band = BandOf(static_cast<double>(data[i].Box.Min.y));
	// Between two weapon tests most boxes keep their place or move a little: an insertion sort is about
	// one pass then. A Reset's boxes come in the order of the list, where std::sort does better.
	const auto inOrder = [](const Entry& a, const Entry& b)
	{ return a.Band < b.Band || (a.Band == b.Band && a.Box.Min.x < b.Box.Min.x); };
	uint32_t displaced = 0;
	for (uint32_t i = 1; i < count; ++i)
	{
		if (inOrder(data[i], data[i - 1]))
			++displaced;
	}
	if (displaced > 8)
		std::sort(data, data + count, inOrder);
	else
	{
		for (uint32_t i = 1; i < count; ++i)
		{
			const Entry moving = data[i];
			uint32_t at = i;
			while (at > 0 && inOrder(moving, data[at - 1]))
			{
				data[at] = data[at - 1];
				--at;
			}
			data[at] = moving;
		}
	}
	for (uint32_t i = 0; i < count; ++i)
		Where.Data[data[i].Slot] = i;
}

bool NKeptBoxIndex::Near(const NAABB& area, NUtilVector<uint32_t>& out) const
{
	if (std::isnan(area.Min.x) || std::isnan(area.Max.x))
		return false;
	const uint32_t first = out.Count;
	// A box may overlap the area only if its right edge reaches area.Min.x, so its left edge lies at
	// most MaxWidth before that; the same holds for its bottom edge and MaxHeight. The maxima are rounded
	// differences of the edges: each bound is widened by more than that rounding (and the double sum's
	// own), so no box the area touches is left out.
	const auto lowBound = [](float edge, float reach)
	{
		const double e = static_cast<double>(edge);
		return e - static_cast<double>(reach) * (1.0 + 1.0e-6) - 1.0e-9 * (std::fabs(e) + 1.0);
	};
	const double from = lowBound(area.Min.x, MaxWidth);
	// An area with no number for y is apart from no box on that axis: every band is looked at.
	const bool yKnown = !std::isnan(area.Min.y) && !std::isnan(area.Max.y);
	const int32_t lowBand = yKnown ? BandOf(lowBound(area.Min.y, MaxHeight)) : LowestBand;
	const int32_t highBand = yKnown ? BandOf(static_cast<double>(area.Max.y)) : HighestBand;
	const Entry* const data = Sorted.Data;
	const uint32_t count = Sorted.Count;
	// Within each band from lowBand to highBand, the boxes whose left edge lies from `from` to the
	// area's right edge; bands without boxes are stepped over by the search.
	uint32_t i = FirstFrom(0, lowBand, from);
	while (i < count)
	{
		const Entry& entry = data[i];
		if (entry.Band > highBand)
			break;
		if (static_cast<double>(entry.Box.Min.x) < from)
		{
			// The first box of a band further on, left of the area's reach.
			i = FirstFrom(i, entry.Band, from);
			continue;
		}
		if (entry.Box.Min.x > area.Max.x)
		{
			if (entry.Band == highBand)
				break;
			i = FirstFrom(i, entry.Band + 1, from);
			continue;
		}
		if (!Apart(entry.Box, area))
			out.push(entry.Slot);
		++i;
	}
	for (uint32_t k = 0; k < Large.Count; ++k)
	{
		if (!Apart(Large.Data[k].Box, area))
			out.push(Large.Data[k].Slot);
	}
	std::sort(out.Data + first, out.Data + out.Count);
	return true;
}
