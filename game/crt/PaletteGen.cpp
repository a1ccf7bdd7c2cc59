// The NImage half of PaletteGen: the cubes as images for the game's look-up texture.
#include "crt/PaletteGen.h"

#include <vector>

#include "render/NImage.h"

namespace
{
void CopyCube(NImage& image, const std::vector<uint8_t>& rgb)
{
	for (int y = 0; y < PaletteGen::LUTHeight; ++y)
		for (int x = 0; x < PaletteGen::LUTWidth; ++x)
		{
			// Rows follow one another without padding: pixel (33, 2) starts at byte (2 x 1024 +
			// 33) x 3 = 6243.
			const uint8_t* p = rgb.data() + ((size_t)y * PaletteGen::LUTWidth + (size_t)x) * 3;
			image.setPixel(x, y, NColor8(p[0], p[1], p[2], 255));
		}
}
} // namespace

bool PaletteGen::MakePaletteLUT(NImage& image, NColor8* palette)
{
	// Freed before the file is read, so a failed read cannot leave the previous cube behind.
	image.free();
	NColor8 entries[FileEntries];
	if (!ReadReferencePalette(entries))
		return false;
	std::vector<uint8_t> rgb(LUTBytes);
	// Only the indices of columns 0 to 13 are read from palette, the highest being 16 x 3 + 13 =
	// 61.
	FillPaletteCube(rgb.data(), palette, entries);
	(void)image.init(LUTWidth, LUTHeight, 3, 0);
	CopyCube(image, rgb);
	return true;
}

bool PaletteGen::MakeFadePaletteLUT(NImage& image, int steps)
{
	image.free();
	NColor8 entries[FileEntries];
	if (!ReadReferencePalette(entries))
		return false;
	std::vector<uint8_t> rgb(LUTBytes);
	FillFadeCube(rgb.data(), steps, entries);
	(void)image.init(LUTWidth, LUTHeight, 3, 0);
	CopyCube(image, rgb);
	return true;
}

void PaletteGen::MakeIdentityLUT(NImage& image)
{
	image.free();
	(void)image.init(LUTWidth, LUTHeight, 3, 0);
	// Pixel (33, 31) has red level 1, green level 31 and blue level 1, so it holds (8, 255, 8).
	for (int y = 0; y < LUTHeight; ++y)
		for (int x = 0; x < LUTWidth; ++x)
			image.setPixel(x, y,
			               NColor8(static_cast<uint8_t>(LevelValue(x % 32)), static_cast<uint8_t>(LevelValue(y)),
			                       static_cast<uint8_t>(LevelValue(x / 32)), 255));
}
