#pragma once

#include <cstdint>

// The engine's pixel font: 5 x 7 glyphs for the printable ASCII characters 32 to 126, drawn for
// this project. Row 0 is the top row; bit 4 of a row is its leftmost pixel.
namespace pixelfont
{

constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 7;
constexpr int FirstCode = 32;
constexpr int LastCode = 126;

// The seven rows of a character; all zero outside 32..126.
const uint8_t* Rows(int code);

} // namespace pixelfont
