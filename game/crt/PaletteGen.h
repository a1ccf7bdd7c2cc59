#pragma once

// The NTSC look-up image of the picture chain: a 32 x 32 x 32 colour cube laid out as 1024 x 32
// pixels, pixel (x, y) standing for red level x mod 32, blue level x div 32 and green level y, a level
// l standing for the value floor(255 l / 31). In its least form the cube is the identity: each cell
// holds its own colour, so the NTSC pass changes no colour.
class NImage;

namespace PaletteGen
{
constexpr int LUTWidth = 1024;
constexpr int LUTHeight = 32;

// The component value of a cube level 0..31: floor(255 x level / 31).
int LevelValue(int level);
// Initialises image afresh as the 1024 x 32 three-byte identity cube.
void MakeIdentityLUT(NImage& image);
} // namespace PaletteGen
