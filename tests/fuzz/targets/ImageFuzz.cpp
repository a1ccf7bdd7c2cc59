// Images, one target per loader (chosen by FUZZ_IMAGE_KIND at build time): BMP, TGA, PNG, NCI, RAW
// (the first two bytes give the width and height the caller would pass) and RIFF palettes.
#include "FuzzSupport.h"
#include "render/NImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	NImage image;
#if FUZZ_IMAGE_KIND == 0
	(void)image.loadBMP(fuzzsupport::WriteInput(data, size, "input.bmp").c_str());
#elif FUZZ_IMAGE_KIND == 1
	(void)image.loadTGA(fuzzsupport::WriteInput(data, size, "input.tga").c_str());
#elif FUZZ_IMAGE_KIND == 2
	(void)image.loadPNG(fuzzsupport::WriteInput(data, size, "input.png").c_str());
#elif FUZZ_IMAGE_KIND == 3
	(void)image.loadNCI(fuzzsupport::WriteInput(data, size, "input.nci").c_str());
#elif FUZZ_IMAGE_KIND == 4
	if (size < 2)
		return 0;
	(void)image.loadRAW(fuzzsupport::WriteInput(data + 2, size - 2, "input.raw").c_str(), data[0], data[1]);
#elif FUZZ_IMAGE_KIND == 5
	if (!image.init(4, 4, 1, 8))
		return 0;
	image.loadPAL(fuzzsupport::WriteInput(data, size, "input.pal").c_str());
#else
#error "FUZZ_IMAGE_KIND names no loader"
#endif
	return 0;
}
