#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class NImage;

// The image targets' input, loaded as the game loads an image file, and the valid files their seed
// corpus starts from (shared with the test that checks a valid file reaches the pixel decoder).
namespace fuzzimage
{

enum Kind : int
{
	Kind_BMP,
	Kind_TGA,
	Kind_PNG,
	Kind_NCI,
	Kind_RAW,
	Kind_PAL,
	Kind_Count,
};

// The file name the input is loaded under ("input.bmp" ...).
const char* FileName(Kind kind);
// Writes the bytes under FileName(kind) in the fuzz folder, which is the one stream source, and loads
// them by that name, as the game loads a file from its packs and folders. RAW: the first two bytes are
// the width and height the caller would pass, the rest the file. PAL: read into a 256-entry palette
// image, as the tile atlas reads the master palette. Returns the loader's answer (PAL: always true).
bool Load(Kind kind, const uint8_t* data, size_t size, NImage& image);

// One small valid file of the kind (variant 0, 1, ...; the empty string past the last), each made by
// the engine's own writer where it has one (BMP, NCI), else field by field (TGA, PNG, RAW, PAL). Every
// variant is 3 pixels wide and 2 high; its pixel (x, y) from the top has the colour Colour(x, y)
// (NCI keeps column 0 only, in 5 bits per channel; RAW and palette images keep the red byte).
std::string Seed(Kind kind, int variant);
// The colour the seeds give pixel (x, y) as red, green, blue, alpha; alpha is 255 in opaque forms.
void Colour(int x, int y, uint8_t rgba[4]);

} // namespace fuzzimage
