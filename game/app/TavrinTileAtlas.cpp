// The shelf packing of the world tile atlas.
#include "app/TavrinTileAtlas.h"

namespace
{

// One shelf packing at side; false when a sheet does not fit (it is then left at (-1, -1)).
bool PackShelves(const NUtilVector<NPoint>& sizes, int32_t side, NUtilVector<NPoint>& positions)
{
	positions.clear();
	bool all = true;
	int64_t x = 0;
	int64_t y = 0;
	int64_t rowHeight = 0;
	for (uint32_t i = 0; i < sizes.Count; ++i)
	{
		const int64_t w = sizes.Data[i].x;
		const int64_t h = sizes.Data[i].y;
		if (w <= 0 || h <= 0)
		{
			// An empty sheet takes no room and copies nothing.
			positions.push(NPoint(0, 0));
			continue;
		}
		if (x + w > side)
		{
			y += rowHeight;
			x = 0;
			rowHeight = 0;
		}
		if (w > side || y + h > side)
		{
			positions.push(NPoint(-1, -1));
			all = false;
			continue;
		}
		positions.push(NPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)));
		rowHeight = h > rowHeight ? h : rowHeight;
		x += w;
	}
	return all;
}

} // namespace

int32_t TavrinTileAtlas::TileAtlasSideForArea(uint64_t area)
{
	uint64_t side = 1;
	while (side * side < area && side < (uint64_t(1) << 31))
		side *= 2;
	return static_cast<int32_t>(side > uint64_t(INT32_MAX) ? INT32_MAX : side);
}

TavrinTileAtlas::TileAtlasLayout TavrinTileAtlas::LayOutTileAtlas(const NUtilVector<NPoint>& sheetSizes,
                                                                  int32_t maxSide)
{
	uint64_t area = 0;
	for (uint32_t i = 0; i < sheetSizes.Count; ++i)
		if (sheetSizes.Data[i].x > 0 && sheetSizes.Data[i].y > 0)
			area += uint64_t(sheetSizes.Data[i].x) * uint64_t(sheetSizes.Data[i].y);
	TileAtlasLayout layout;
	layout.Side = TileAtlasSideForArea(area);
	if (maxSide < 1)
		maxSide = 1;
	if (layout.Side > maxSide)
		layout.Side = maxSide;
	// Shelves waste what a row leaves free: a side the area allows can still be too small, and the
	// next power of two is tried before anything is left out.
	while (!PackShelves(sheetSizes, layout.Side, layout.Positions))
	{
		if (layout.Side >= maxSide)
		{
			layout.Overflow = true;
			break;
		}
		layout.Side *= 2;
	}
	return layout;
}
