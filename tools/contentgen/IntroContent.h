#pragma once

#include <cstdint>
#include <string>

// The story intro's page pictures "intro_01.bmp" to "intro_03.bmp", written into folder: 256 x 240,
// uncompressed 24-bit with the 40-byte header, every pixel a colour of the master palette (red, green,
// blue, alpha per entry), the scene in the top 144 rows over black. False when a file cannot be
// written.
bool WriteIntroPages(const std::string& folder, const uint8_t palette[256][4]);
