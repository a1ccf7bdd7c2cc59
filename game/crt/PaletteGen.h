#pragma once

// The NTSC palette and the colour cubes of the picture chain. The palette's 64 colours come from a
// model of a composite signal (four rows of two signal levels, twelve hue phases); a cube is a
// 32 x 32 x 32 look-up laid out as 1024 x 32 pixels, pixel (x, y) standing for red level x mod 32, blue
// level x div 32 and green level y, a level l standing for floor(255 l / 31). Each cell takes the
// colour of the reference palette entry ("nes_palette_w_trans.pal") nearest to it. Single precision
// throughout, so the 32-bit and 64-bit builds agree. No state is kept between calls.
//
// The cube functions come in two forms: over a bare 1024 x 32 x 3 byte buffer (device-free; the
// content generator uses them) and over an NImage (the game's rebuild of its look-up texture).
#include <cstdint>

#include "core/NColor.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"

class NImage;

namespace PaletteGen
{
constexpr int LUTWidth = 1024;
constexpr int LUTHeight = 32;
// Bytes of a cube buffer: three per pixel, row by row.
constexpr int LUTBytes = LUTWidth * LUTHeight * 3;
// Entries of the reference palette file's buffer.
constexpr int FileEntries = 256;

// The component value of a cube level 0..31: floor(255 x level / 31).
int LevelValue(int level);

// The displayable colour of one signal sample, alpha 255. Chroma that drives a channel above 1 is
// scaled back once toward the luma; the channels are then clamped to 0..1 and scaled to restore the
// luma. A negative Y, a zero or undefined luma sum and any non-finite input give opaque black.
NColor8 FromYIQ(float y, float i, float q);

// Overwrites all 256 entries: for each row r of 0..3, 16r the row's high grey, 16r + 1 .. 16r + 12 the
// twelve hues 30 degrees apart turned by tint (radians) and weighted on the I and Q axes, 16r + 13 the
// row's low grey; every other entry opaque black but 255, opaque magenta.
void MakePalette(NColor8* palette, float tint, float iScalar, float qScalar);

// Reads "nes_palette_w_trans.pal" through the stream sources into entries (every entry preset to
// opaque black). False when the file cannot be opened (entries stay preset).
bool ReadReferencePalette(NColor8 (&entries)[FileEntries]);

// The palette cube over the reference entries: each cell the colour of palette[index] for the index
// of the nearest of the 56 reference entries of columns 0..13 (ties: the lower column, then the lower
// row). rgb holds LUTBytes.
void FillPaletteCube(uint8_t* rgb, const NColor8* palette, const NColor8 (&entries)[FileEntries]);
// The fade cube for steps (0..4): each cell the reference colour of its nearest entry moved steps
// rows darker, entry 13 past row 0.
void FillFadeCube(uint8_t* rgb, int steps, const NColor8 (&entries)[FileEntries]);

// Initialises image afresh (1024 x 32, three bytes a pixel) and fills it with the palette cube over the
// reference file; false, with the image left empty, when the file cannot be opened.
bool MakePaletteLUT(NImage& image, NColor8* palette);
// The same with the fade cube for steps.
bool MakeFadePaletteLUT(NImage& image, int steps);
// Initialises image afresh as the identity cube: each cell holds its own colour.
void MakeIdentityLUT(NImage& image);

// Reduces the parallel lists of points and values, two entries at a time from the front, to the value
// at target: the first two give one entry placed between them by the ratio of their projected
// distances to target along the segment. Stops when either list holds fewer than two entries.
void InterpolatePoints(NUtilVector<NVec3>& points, NUtilVector<NVec4>& values, const NVec3& target);
} // namespace PaletteGen
