#pragma once

#include <cstdint>

// The engine's pixel font: 5 x 7 glyphs for the printable ASCII characters 32 to 126 and the two
// signs the dialogs print beyond them (the option cursor U+00BB and the count's U+00D7), drawn for
// this project. Row 0 is the top row; bit 4 of a row is its leftmost pixel.
namespace pixelfont
{

constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 7;
constexpr int FirstCode = 32;
constexpr int LastCode = 126;
// Every glyph a font holds: ASCII first, in code order, then the extra signs.
constexpr int GlyphCount = LastCode - FirstCode + 1 + 2;

// The character code of the index'th glyph (0 <= index < GlyphCount).
int CodeAt(int index);

// The seven rows of a character; all zero for a code the font does not hold.
const uint8_t* Rows(int code);

} // namespace pixelfont
