#pragma once

#include <string>

// The picture chain's content, written into folder: the five fade look-ups "FadePal0.dds" to
// "FadePal4.dds" (1024 x 32 colour cubes over the master palette file palettePath), the scanline and
// mask tile "scanlines_tall_crt_wide.dds" (16 x 16 with mips), the subcarrier phases "ntschack.bmp",
// the film grain "filmgrain.dds", the reference card "crtref.bmp" (256 x 240), and the television's
// meshes "Screen.m3d" (curved glass with normals) and "Monitor4.m3d" (the casing with normals). False
// when a file cannot be read or written.
bool WriteCRTContent(const std::string& folder, const std::string& palettePath);
