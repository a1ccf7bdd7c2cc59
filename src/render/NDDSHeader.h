#pragma once

#include <cstdint>

#include "render/NTextureFormat.h"

// What the header of a DDS file says about its pixel data, once checked against the file's size.
struct NDDSHeader
{
	int Width = 0;
	int Height = 0;
	int Levels = 1;
	NTextureFormat Format = NTF_NONE;
	// Bytes per pixel, or per 4x4 block for compressed formats.
	int UnitBytes = 0;
	bool bCompressed = false;
	bool bCube = false;
};

// Bytes of the magic and header in front of the pixel data.
constexpr int64_t DDSHeaderBytes = 128;

// Reads the magic and the 124-byte header of a whole DDS file held in memory and checks that the
// pixel data of every level is there. False with why set to a short reason when the file is
// refused: no magic, sides not powers of two up to 16384, a pixel format other than DXT1/3/5 or
// 24/32-bit RGB, more than 32 levels, or data shorter than its levels.
[[nodiscard]] bool ParseDDSHeader(const uint8_t* bytes, int64_t length, NDDSHeader& out, const char*& why);
