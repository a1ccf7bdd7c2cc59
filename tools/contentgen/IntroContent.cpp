// The intro's pages, three small scenes in master-palette colours only: page 1 is Varnholt at evening,
// its gate open under the bell tower; page 2 the Wilderness awake, an iron maw biting through the gate
// under a red sky while briars cross the road; page 3 a wanderer with a lantern leaving the last lit
// house under the stars.
#include "IntroContent.h"

#include <cmath>

#include "StoryCanvas.h"

namespace
{

using contentgen::Canvas;
using namespace contentgen::story;

// The road from the gate down to the bottom of the scene, widening toward the viewer.
void Road(Canvas& canvas, const Pen& pen, int top, Entry edge, Entry middle)
{
	for (int y = top; y < SceneRows; ++y)
	{
		const int half = 10 + (y - top) * 40 / (SceneRows - top);
		canvas.FillRect(128 - half, y, 2 * half, 1, pen(edge));
		canvas.FillRect(128 - half / 2, y, half, 1, pen(middle));
	}
}

// The wall with its gate towers; the gate's opening is left to the caller.
void Walls(Canvas& canvas, const Pen& pen, Entry wall, Entry tower)
{
	canvas.FillRect(0, 72, Width, 40, pen(wall));
	for (int x = 0; x < Width; x += 16)
		canvas.FillRect(x, 66, 8, 6, pen(wall));
	canvas.FillRect(92, 50, 20, 62, pen(tower));
	canvas.FillRect(144, 50, 20, 62, pen(tower));
	for (int x : {92, 100, 108, 144, 152, 160})
		canvas.FillRect(x, 44, 4, 6, pen(tower));
}

bool WriteEvening(const std::string& path, const Pen& pen)
{
	Canvas canvas(Width, Height);
	Bands(canvas, pen, {Dusk, Sky, Haze, Pale, Orange}, 100);
	canvas.FillRect(0, 100, Width, SceneRows - 100, pen(Leaf));
	// The bell tower behind the wall, its bell lit.
	canvas.FillRect(196, 20, 22, 60, pen(Wall));
	canvas.FillRect(192, 14, 30, 8, pen(Clay));
	canvas.Circle(207.0f, 34.0f, 5.0f, 0.0f, pen(Gold));
	Walls(canvas, pen, Wall, Stone);
	// The open gate: an arched opening with the lit street beyond and both doors swung out.
	canvas.FillRect(112, 80, 32, 32, pen(Gold));
	canvas.Circle(128.0f, 80.0f, 16.0f, 0.0f, pen(Gold));
	canvas.FillRect(104, 82, 8, 30, pen(Brown));
	canvas.FillRect(144, 82, 8, 30, pen(Brown));
	// Windows lit along the wall.
	for (int x = 16; x < Width; x += 40)
		if (x < 84 || x > 168)
			canvas.FillRect(x, 84, 6, 8, pen(Gold));
	Road(canvas, pen, 112, Clay, Brown);
	return Finish(path, canvas, pen);
}

bool WriteAwake(const std::string& path, const Pen& pen)
{
	Canvas canvas(Width, Height);
	Bands(canvas, pen, {Black, Plum, Ember, Ember, Orange}, 100);
	canvas.FillRect(0, 100, Width, SceneRows - 100, pen(Forest));
	Walls(canvas, pen, Stone, Stone);
	// The gate is gone: a dark breach, and the maw closing on it, iron jaws set with pale teeth.
	canvas.FillRect(112, 76, 32, 36, pen(Black));
	canvas.Circle(128.0f, 60.0f, 34.0f, 24.0f, pen(Wall));
	canvas.FillRect(94, 60, 68, 10, pen(Black));
	for (int x = 100; x < 158; x += 10)
	{
		canvas.FillRect(x, 50, 4, 10, pen(White));
		canvas.FillRect(x + 5, 70, 4, 10, pen(White));
	}
	canvas.Circle(110.0f, 40.0f, 3.0f, 0.0f, pen(Ember));
	canvas.Circle(146.0f, 40.0f, 3.0f, 0.0f, pen(Ember));
	Road(canvas, pen, 112, Brown, Clay);
	// Briars across the road: two thorny stems swinging over the scene's foot.
	for (int stem = 0; stem < 2; ++stem)
		for (int x = 0; x < Width; ++x)
		{
			const float phase = static_cast<float>(x) / 18.0f + static_cast<float>(stem) * 2.1f;
			const int y = 122 + stem * 10 + static_cast<int>(std::lround(5.0 * std::sin(phase)));
			canvas.FillRect(x, y, 1, 3, pen(Leaf));
			if (x % 9 == stem * 4)
				canvas.FillRect(x, y - 3, 1, 3, pen(Leaf));
		}
	return Finish(path, canvas, pen);
}

bool WriteLantern(const std::string& path, const Pen& pen)
{
	Canvas canvas(Width, Height);
	Bands(canvas, pen, {Black, Black, Night, Night, Dusk}, 96);
	Stars(canvas, pen, 4242u, 70, 60);
	// The hill and its path climbing to the right.
	for (int x = 0; x < Width; ++x)
	{
		const int top = 96 - x / 8;
		canvas.FillRect(x, top, 1, SceneRows - top, pen(Forest));
	}
	for (int x = 0; x < Width; ++x)
		canvas.FillRect(x, 130 - x * 30 / Width, 1, 4, pen(Brown));
	// The last lit house behind, at the foot of the hill.
	canvas.FillRect(20, 84, 30, 22, pen(Stone));
	canvas.FillRect(16, 78, 38, 6, pen(Clay));
	canvas.FillRect(30, 90, 8, 8, pen(Gold));
	// The wanderer on the path: a cloaked figure with a lantern and its glow.
	canvas.Circle(176.0f, 104.0f, 14.0f, 0.0f, pen(Brown));
	canvas.FillRect(160, 100, 8, 18, pen(Black));
	canvas.FillRect(161, 94, 6, 6, pen(Black));
	canvas.FillRect(168, 104, 6, 2, pen(Black));
	canvas.Circle(176.0f, 106.0f, 3.0f, 0.0f, pen(Gold));
	canvas.Circle(176.0f, 106.0f, 1.5f, 0.0f, pen(Pale));
	return Finish(path, canvas, pen);
}

} // namespace

bool WriteIntroPages(const std::string& folder, const uint8_t palette[256][4])
{
	const Pen pen{palette};
	bool ok = WriteEvening(folder + "/intro_01.bmp", pen);
	ok = WriteAwake(folder + "/intro_02.bmp", pen) && ok;
	ok = WriteLantern(folder + "/intro_03.bmp", pen) && ok;
	return ok;
}
