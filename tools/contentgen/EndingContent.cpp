// The ending's pages: three small scenes drawn in master-palette colours only. Page 1 is the last gate
// of the Wilderness at dusk, page 2 the City's roofs with their lamps lit, page 3 the road home under
// the stars.
#include "EndingContent.h"

#include "ContentCanvas.h"

namespace
{

using contentgen::Canvas;
using contentgen::Colour;

constexpr int Width = 256;
constexpr int Height = 240;

// Master-palette entries the pages use.
enum Entry : uint8_t
{
	Black = 0x0F,
	Night = 0x01,
	Dusk = 0x11,
	Sky = 0x21,
	Haze = 0x31,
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

// Horizontal bands of sky from top to bottom.
void Bands(Canvas& canvas, const Pen& pen, std::initializer_list<Entry> entries, int bottom)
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

bool WriteGate(const std::string& path, const Pen& pen)
{
	Canvas canvas(Width, Height);
	Bands(canvas, pen, {Night, Dusk, Ember, Orange, Gold}, 150);
	canvas.Circle(128.0f, 150.0f, 30.0f, 0.0f, pen(Pale));
	canvas.FillRect(0, 140, Width, Height - 140, pen(Forest));
	for (int x = 0; x < Width; x += 24)
		canvas.FillRect(x, 120 + (x / 24 % 3) * 6, 14, 40, pen(Forest));
	// The gate: two towers and an arch, the road through it.
	canvas.FillRect(80, 70, 28, 110, pen(Stone));
	canvas.FillRect(148, 70, 28, 110, pen(Stone));
	canvas.FillRect(80, 70, 96, 22, pen(Stone));
	canvas.FillRect(108, 92, 40, 88, pen(Black));
	canvas.FillRect(112, 180, 32, 60, pen(Clay));
	canvas.FillRect(120, 180, 16, 60, pen(Brown));
	return contentgen::WriteBMP(path, canvas, false);
}

bool WriteCity(const std::string& path, const Pen& pen)
{
	Canvas canvas(Width, Height);
	Bands(canvas, pen, {Black, Night, Night, Dusk}, 140);
	canvas.FillRect(0, 140, Width, Height - 140, pen(Stone));
	// Roofs and walls, each house with its lit window.
	const int heights[8] = {70, 50, 85, 60, 95, 55, 75, 65};
	for (int i = 0; i < 8; ++i)
	{
		const int x = i * 32;
		const int top = 150 - heights[i];
		canvas.FillRect(x + 2, top, 28, heights[i] + 20, pen(Wall));
		canvas.FillRect(x, top - 8, 32, 8, pen(Clay));
		canvas.FillRect(x + 11, top + 14, 10, 12, pen(Gold));
	}
	// The bell tower and its bell.
	canvas.FillRect(116, 20, 24, 140, pen(Wall));
	canvas.FillRect(112, 12, 32, 10, pen(Clay));
	canvas.Circle(128.0f, 44.0f, 7.0f, 0.0f, pen(Gold));
	// Lamps along the street.
	for (int x = 16; x < Width; x += 48)
	{
		canvas.FillRect(x, 176, 3, 36, pen(Black));
		canvas.Circle(static_cast<float>(x) + 1.5f, 174.0f, 5.0f, 0.0f, pen(Orange));
	}
	canvas.FillRect(0, 212, Width, Height - 212, pen(Brown));
	return contentgen::WriteBMP(path, canvas, false);
}

bool WriteRoad(const std::string& path, const Pen& pen)
{
	Canvas canvas(Width, Height);
	Bands(canvas, pen, {Black, Night, Dusk, Sky, Haze}, 130);
	// Stars in a fixed scatter.
	unsigned seed = 12345u;
	for (int k = 0; k < 60; ++k)
	{
		seed = seed * 1103515245u + 12345u;
		const int x = static_cast<int>((seed >> 8) % Width);
		seed = seed * 1103515245u + 12345u;
		const int y = static_cast<int>((seed >> 8) % 70);
		canvas.Set(x, y, pen(White));
	}
	canvas.FillRect(0, 130, Width, Height - 130, pen(Leaf));
	// The road narrows toward the horizon.
	for (int y = 130; y < Height; ++y)
	{
		const int half = 2 + (y - 130) * 70 / (Height - 130);
		canvas.FillRect(128 - half, y, 2 * half, 1, pen(Clay));
	}
	// The far city on the horizon.
	for (int x = 100; x < 156; x += 8)
		canvas.FillRect(x, 118 - (x / 8 % 3) * 4, 6, 12 + (x / 8 % 3) * 4, pen(Stone));
	return contentgen::WriteBMP(path, canvas, false);
}

} // namespace

bool WriteEndingPages(const std::string& folder, const uint8_t palette[256][4])
{
	const Pen pen{palette};
	bool ok = WriteGate(folder + "/ending_01.bmp", pen);
	ok = WriteCity(folder + "/ending_02.bmp", pen) && ok;
	ok = WriteRoad(folder + "/ending_03.bmp", pen) && ok;
	return ok;
}
