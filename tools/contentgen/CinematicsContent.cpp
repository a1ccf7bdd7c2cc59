#include "CinematicsContent.h"

#include "ContentCanvas.h"

using namespace contentgen;

bool WriteCinematicsContent(const std::string& folder)
{
	const Colour band{16, 8, 24, 176};
	const Colour gold{224, 176, 64, 255};
	const Colour shade{120, 88, 32, 255};
	// The picture's middle row lies on the banner's place, y 200 of the screen; the archetype's line
	// is written from y 184 and the title's from y 200, each 6 rows high: the band spans y 174 to 213.
	const int width = 256;
	const int height = 64;
	const int top = 6;
	const int bottom = 46;
	Canvas banner(width, height);
	banner.FillRect(0, top, width, bottom - top, band);
	// The rules along the top and bottom, each with a darker line inside it.
	banner.FillRect(8, top + 1, width - 16, 1, gold);
	banner.FillRect(8, top + 2, width - 16, 1, shade);
	banner.FillRect(8, bottom - 3, width - 16, 1, shade);
	banner.FillRect(8, bottom - 2, width - 16, 1, gold);
	// A diamond at each end, between the two lines of text.
	const int middle = (top + bottom) / 2;
	for (const int cx : {6, width - 7})
		for (int row = -4; row <= 4; ++row)
		{
			const int half = 4 - (row < 0 ? -row : row);
			banner.FillRect(cx - half, middle + row, 2 * half + 1, 1, gold);
		}
	return WriteDDS(folder + "/bossintro_banner.dds", banner);
}
