#pragma once

// What the story pages of the intro and the ending share: their size, the rows of the scene above the
// black ground where the page's text is typed, the master-palette entries they are drawn with, and the
// pen that turns an entry into its colour, so the palette fade steps the pages like the rest of the
// picture.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ContentCanvas.h"

namespace contentgen::story
{

constexpr int Width = 256;
constexpr int Height = 240;
// The rows of the scene; below them the ground stays black for the text.
constexpr int SceneRows = 144;

// Master-palette entries the pages use.
enum Entry : uint8_t
{
	Black = 0x0F,
	Night = 0x01,
	Dusk = 0x11,
	Sky = 0x21,
	Haze = 0x31,
	Plum = 0x04,
	Ember = 0x16,
	Orange = 0x27,
	Gold = 0x28,
	Pale = 0x38,
	Forest = 0x0A,
	Leaf = 0x1A,
	Stone = 0x00,
	Wall = 0x10,
	Brown = 0x07,
	Clay = 0x17,
	White = 0x30,
};

struct Pen
{
	const uint8_t (*Palette)[4];
	Colour operator()(Entry e) const { return Colour{Palette[e][0], Palette[e][1], Palette[e][2], 255}; }
};

// Horizontal bands of sky from the top down to row bottom, one per entry.
inline void Bands(Canvas& canvas, const Pen& pen, std::initializer_list<Entry> entries, int bottom)
{
	const int count = static_cast<int>(entries.size());
	int band = 0;
	for (Entry e : entries)
	{
		const int y0 = bottom * band / count;
		const int y1 = bottom * (band + 1) / count;
		canvas.FillRect(0, y0, Width, y1 - y0, pen(e));
		++band;
	}
}

// count white stars scattered over the rows above bottom, in a fixed order drawn from seed.
inline void Stars(Canvas& canvas, const Pen& pen, unsigned seed, int count, int bottom)
{
	for (int k = 0; k < count; ++k)
	{
		seed = seed * 1103515245u + 12345u;
		const int x = static_cast<int>((seed >> 8) % Width);
		seed = seed * 1103515245u + 12345u;
		const int y = static_cast<int>((seed >> 8) % static_cast<unsigned>(bottom));
		canvas.Set(x, y, pen(White));
	}
}

// Blackens the ground under the scene and writes the page as an uncompressed 24-bit BMP.
inline bool Finish(const std::string& path, Canvas& canvas, const Pen& pen)
{
	canvas.FillRect(0, SceneRows, Width, Height - SceneRows, pen(Black));
	return WriteBMP(path, canvas, false);
}

} // namespace contentgen::story
