#pragma once

#include <cstdint>

#include "core/NUtilVector.h"
#include "physics/NCollisionResult.h"

// The collision space's kept boxes sorted by the band of rows their bottom edge lies in, then by their
// left edge, so a query visits the boxes near its area on both axes instead of every one. Boxes are
// named by their slot (the primitive's place in the space's list); a slot holds one box or none. Boxes
// wider or taller than LargeWidth, or with a coordinate that is not a number or not finite, are kept
// apart and handed to every query. Main thread only.
class NKeptBoxIndex
{
public:
	// The first question of every query: boxes that only touch still overlap; z is never compared.
	static bool Apart(const NAABB& box, const NAABB& area)
	{
		return box.Min.x > area.Max.x || box.Min.y > area.Max.y || area.Min.x > box.Max.x || area.Min.y > box.Max.y;
	}

	NKeptBoxIndex() = default;
	// Frees the lists.
	~NKeptBoxIndex();
	NKeptBoxIndex(const NKeptBoxIndex&) = delete;
	NKeptBoxIndex& operator=(const NKeptBoxIndex&) = delete;

	// Empties the index and makes room for slots 0 to count - 1, all without a box.
	void Reset(uint32_t count);
	// Gives slot (below the count of the last Reset) its box; once per slot after a Reset.
	void Add(uint32_t slot, const NAABB& box);
	// Replaces the box of a slot given one since the last Reset. False when the index must be built
	// again (the box joined or left the boxes kept apart); the index is then unchanged.
	[[nodiscard]] bool Move(uint32_t slot, const NAABB& box);
	// Puts the boxes back in order after Add and Move; queries need it.
	void Settle();
	// Appends to out, in ascending order, every slot whose box is not Apart from area. False (and
	// nothing appended) when area's x is not a number: then only a look at every box answers.
	[[nodiscard]] bool Near(const NAABB& area, NUtilVector<uint32_t>& out) const;

	// The widest (and tallest) box sorted by its edges; larger ones are kept apart.
	static constexpr float LargeWidth = 1024.0f;
	// The least height of a band: the power of two at least as tall as every sorted box, and at least this.
	static constexpr float MinBandHeight = 16.0f;

private:
	struct Entry
	{
		NAABB Box;
		uint32_t Slot = 0;
		// BandOf(Box.Min.y) once settled.
		int32_t Band = 0;
	};
	static constexpr uint32_t Nowhere = 0xffffffffu;
	static bool Sortable(const NAABB& box);
	// The band of height y: floor(y / BandHeight), clamped so every band has a next one; never falls as
	// y grows. Not a number falls to the lowest band.
	int32_t BandOf(double y) const;
	// The first place at or after first whose entry is not before (band, x) in the sorted order.
	uint32_t FirstFrom(uint32_t first, int32_t band, double x) const;

	// Sorted by Band, then by Box.Min.x, once settled.
	NUtilVector<Entry> Sorted;
	// Kept apart, in ascending order of slot.
	NUtilVector<Entry> Large;
	// Per slot: its place in Sorted, or Nowhere.
	NUtilVector<uint32_t> Where;
	// No box in Sorted is wider or taller than these (measured as Max - Min).
	float MaxWidth = 0.0f;
	float MaxHeight = 0.0f;
	double BandHeight = MinBandHeight;
	bool bUnsorted = false;
};
