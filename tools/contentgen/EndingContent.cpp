// The ending's pages: three small scenes drawn in master-palette colours only, each in the top 144 rows
// over a black ground where the page's text is typed (from row 152). Page 1 is the last gate of the
// Wilderness at dusk, page 2 the City's roofs with their lamps lit, page 3 the road home under the
// stars.
#include "EndingContent.h"

#include "StoryCanvas.h"

namespace
{

using contentgen::Canvas;
using namespace contentgen::story;

bool WriteGate(const std::string& path, const Pen& pen)
{
	Canvas canvas(Width, Height);
	Bands(canvas, pen, {Night, Dusk, Ember, Orange, Gold}, 100);
	canvas.Circle(128.0f, 96.0f, 22.0f, 0.0f, pen(Pale));
	canvas.FillRect(0, 96, Width, SceneRows - 96, pen(Forest));
	for (int x = 0; x < Width; x += 24)
		canvas.FillRect(x, 80 + (x / 24 % 3) * 5, 14, 24, pen(Forest));
	// The gate: two towers and an arch, the road through it.
	canvas.FillRect(84, 36, 24, 84, pen(Stone));
	canvas.FillRect(148, 36, 24, 84, pen(Stone));
	canvas.FillRect(84, 36, 88, 18, pen(Stone));
	canvas.FillRect(108, 54, 40, 66, pen(Black));
	canvas.FillRect(112, 120, 32, SceneRows - 120, pen(Clay));
	canvas.FillRect(120, 120, 16, SceneRows - 120, pen(Brown));
	return Finish(path, canvas, pen);
}

bool WriteCity(const std::string& path, const Pen& pen)
{
	Canvas canvas(Width, Height);
	Bands(canvas, pen, {Black, Night, Night, Dusk}, 100);
	canvas.FillRect(0, 100, Width, SceneRows - 100, pen(Stone));
	// Roofs and walls, each house with its lit window.
	const int heights[8] = {46, 34, 56, 40, 62, 36, 50, 44};
	for (int i = 0; i < 8; ++i)
	{
		const int x = i * 32;
		const int top = 112 - heights[i];
		canvas.FillRect(x + 2, top, 28, heights[i], pen(Wall));
		canvas.FillRect(x, top - 6, 32, 6, pen(Clay));
		canvas.FillRect(x + 11, top + 10, 10, 10, pen(Gold));
	}
	// The bell tower and its bell.
	canvas.FillRect(116, 14, 24, 98, pen(Wall));
	canvas.FillRect(112, 8, 32, 8, pen(Clay));
	canvas.Circle(128.0f, 32.0f, 6.0f, 0.0f, pen(Gold));
	// Lamps along the street.
	for (int x = 16; x < Width; x += 48)
	{
		canvas.FillRect(x, 114, 3, 22, pen(Black));
		canvas.Circle(static_cast<float>(x) + 1.5f, 112.0f, 4.0f, 0.0f, pen(Orange));
	}
	canvas.FillRect(0, 136, Width, SceneRows - 136, pen(Brown));
	return Finish(path, canvas, pen);
}

bool WriteRoad(const std::string& path, const Pen& pen)
{
	Canvas canvas(Width, Height);
	Bands(canvas, pen, {Black, Night, Dusk, Sky, Haze}, 90);
	Stars(canvas, pen, 12345u, 60, 50);
	canvas.FillRect(0, 90, Width, SceneRows - 90, pen(Leaf));
	// The road narrows toward the horizon.
	for (int y = 90; y < SceneRows; ++y)
	{
		const int half = 2 + (y - 90) * 60 / (SceneRows - 90);
		canvas.FillRect(128 - half, y, 2 * half, 1, pen(Clay));
	}
	// The far city on the horizon.
	for (int x = 100; x < 156; x += 8)
		canvas.FillRect(x, 80 - (x / 8 % 3) * 4, 6, 10 + (x / 8 % 3) * 4, pen(Stone));
	return Finish(path, canvas, pen);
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
