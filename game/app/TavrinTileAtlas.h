#pragma once

// Where the sheets of a map's palettes go in the world tile atlas.
#include "core/NUtilVector.h"
#include "core/NVector.h"

#include <cstdint>

class TavrinTileAtlas
{
public:
	// Side (a power of two, at least 1) and one position per sheet, (-1, -1) for a sheet left out.
	struct TileAtlasLayout
	{
		int32_t Side = 1;
		NUtilVector<NPoint> Positions;
		// Set when some sheet did not fit even at the largest side.
		bool Overflow = false;
	};
	// The smallest power of two S with S × S at least area (1 for an area of 0 or 1).
	static int32_t TileAtlasSideForArea(uint64_t area);
	// Shelf packing in sheet order: sheets fill a row left to right, a sheet crossing the right edge
	// starts a new row under the tallest sheet of the row. Starts at the side the total area asks for
	// and doubles it while a sheet does not fit, up to maxSide; what does not fit at maxSide is left
	// out. No sheet ever reaches outside the atlas.
	static TileAtlasLayout LayOutTileAtlas(const NUtilVector<NPoint>& sheetSizes, int32_t maxSide);
};
