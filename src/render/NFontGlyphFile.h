#pragma once

#include <cstdint>
#include <vector>

class NBinaryReader;

// One glyph-table entry of a font: the glyph cell's texture rectangle and its spacing.
struct NFontMapping
{
	// Top-left texture coordinate of the cell, as fractions of the atlas.
	float U0 = 0.0f;
	float V0 = 0.0f;
	// Bottom-right texture coordinate.
	float U1 = 0.0f;
	float V1 = 0.0f;
	// Glyph width in pixels.
	float Width = 0.0f;
	// Pixels the pen moves before and after the glyph.
	float PreSpacing = 0.0f;
	float PostSpacing = 0.0f;
};

// One record of a glyph file.
struct NFontGlyphRecord
{
	uint16_t Code = 0;
	NFontMapping Mapping;
};

// The content of a ".uv" glyph file: 14 header words (word 0 is the line height in pixels)
// and the glyph records in file order.
struct NFontGlyphFile
{
	int32_t HeaderWords[14] = {};
	std::vector<NFontGlyphRecord> Records;
};

// Magic of the current form ("font" read as a little-endian u32).
constexpr uint32_t FontGlyphFileMagic = 0x746E6F66;

// Reads a glyph file in the current form (magic "font", 30-byte records with 16-bit codes) or
// the legacy form (no magic, 29-byte records with 8-bit codes). False, with out untouched, when
// the file is shorter than its header or than the records its count announces.
[[nodiscard]] bool ReadFontGlyphFile(NBinaryReader& file, NFontGlyphFile& out);
