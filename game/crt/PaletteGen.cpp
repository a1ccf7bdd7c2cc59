#include "crt/PaletteGen.h"

#include "core/NColor.h"
#include "render/NImage.h"

int PaletteGen::LevelValue(int level)
{
	return level * 255 / 31;
}

void PaletteGen::MakeIdentityLUT(NImage& image)
{
	image.free();
	(void)image.init(LUTWidth, LUTHeight, 3, 0);
	for (int y = 0; y < LUTHeight; ++y)
		for (int x = 0; x < LUTWidth; ++x)
			image.setPixel(x, y,
			               NColor8(static_cast<uint8_t>(LevelValue(x % 32)), static_cast<uint8_t>(LevelValue(y)),
			                       static_cast<uint8_t>(LevelValue(x / 32)), 255));
}
