#pragma once

#include <cstdint>
#include <string>

// The ending's page pictures "ending_01.bmp" to "ending_03.bmp", written into folder: 256 x 240,
// uncompressed 24-bit with the 40-byte header, every pixel a colour of the master palette (red, green,
// blue, alpha per entry), so the palette fade steps them like the rest of the picture. False when a
// file cannot be written.
bool WriteEndingPages(const std::string& folder, const uint8_t palette[256][4]);
