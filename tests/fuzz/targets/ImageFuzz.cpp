// Images, one target per loader (chosen by FUZZ_IMAGE_KIND at build time): BMP, TGA, PNG, NCI, RAW
// (the first two bytes give the width and height the caller would pass) and RIFF palettes. The input
// is opened by name through the stream sources, as the game opens its pictures.
#include "ImageInput.h"
#include "render/NImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static_assert(FUZZ_IMAGE_KIND >= 0 && FUZZ_IMAGE_KIND < fuzzimage::Kind_Count, "FUZZ_IMAGE_KIND names no loader");
	NImage image;
	(void)fuzzimage::Load(static_cast<fuzzimage::Kind>(FUZZ_IMAGE_KIND), data, size, image);
	return 0;
}
