#pragma once

#include <cstdint>
#include <string>

// The master palette's text table (content/engine/palette/master_palette.txt): one cell a line,
// "column row red green blue alpha" (columns 0-13, rows 0-3, colours 0-255), '#' starts a comment line,
// blank lines are skipped. Each of the 56 cells appears exactly once; entry row x 16 + column of a
// 256-entry RIFF "PAL " file holds its colour and every other entry is opaque black.
namespace contentgen
{

constexpr int PaletteTableColumns = 14;
constexpr int PaletteTableRows = 4;

// Reads the table into entries (every entry set); false with a message naming the line (or the first
// missing cell) when a line is not a cell, a cell is given twice or a cell is missing.
bool ReadPaletteTable(const std::string& text, uint8_t (&entries)[256][4], std::string& error);
// The bytes of the RIFF palette file of the entries (version 0x0300, 256 entries).
std::string PaletteFileBytes(const uint8_t (&entries)[256][4]);

} // namespace contentgen
