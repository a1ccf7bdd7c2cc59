// Generates the engine's drawn content: the default font's atlas and glyph file, the controller,
// interface and HUD glyph atlases, the plain modulation texture, the title and calibration pictures
// and the maker's logo splash (pictures, mesh and stinger). Everything is drawn here from
// the pixel font and simple shapes; nothing is read from elsewhere.
//
// Usage: tavrin_contentgen <output folder> <palette table>; with --game <output folder>, the game's
// drawn content (GameContent.h).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ContentCanvas.h"
#include "CRTContent.h"
#include "CampaignContent.h"
#include "CharacterSheets.h"
#include "CinematicsContent.h"
#include "GameContent.h"
#include "SplashContent.h"
#include "SpriteSheets.h"
#include "PaletteTable.h"
#include "PixelFont.h"

using namespace contentgen;

namespace
{

// The default font: 8-pixel lines, glyph cells of 16 x 16 on a 256 x 256 atlas.
bool WriteFont(const std::string& folder)
{
	constexpr int Atlas = 256, Cell = 16, LineHeight = 8;
	Canvas atlas(Atlas, Atlas);
	std::string uv = "font";
	Put32(uv, 1);
	Put32(uv, pixelfont::GlyphCount);
	Put32(uv, LineHeight);
	for (int i = 1; i < 14; ++i)
		Put32(uv, 0);
	for (int index = 0; index < pixelfont::GlyphCount; ++index)
	{
		const int code = pixelfont::CodeAt(index);
		const int cellX = (index % 16) * Cell, cellY = (index / 16) * Cell;
		const uint8_t* rows = pixelfont::Rows(code);
		int left = pixelfont::GlyphWidth, right = -1;
		for (int r = 0; r < pixelfont::GlyphHeight; ++r)
			for (int col = 0; col < pixelfont::GlyphWidth; ++col)
				if (rows[r] & (0x10 >> col))
				{
					left = col < left ? col : left;
					right = col > right ? col : right;
				}
		int width = 3; // the space
		if (right >= left)
		{
			width = right - left + 1;
			for (int r = 0; r < pixelfont::GlyphHeight; ++r)
				for (int col = left; col <= right; ++col)
					if (rows[r] & (0x10 >> col))
						atlas.Set(cellX + col - left, cellY + r, White);
		}
		uv.push_back((char)(code & 0xFF));
		uv.push_back((char)(code >> 8));
		Put32(uv, (uint32_t)width);
		auto putFloat = [&uv](float f)
		{
			uint32_t bits;
			memcpy(&bits, &f, 4);
			Put32(uv, bits);
		};
		putFloat((float)cellX / Atlas);
		putFloat((float)cellY / Atlas);
		putFloat((float)(cellX + width) / Atlas);
		putFloat((float)(cellY + LineHeight) / Atlas);
		Put32(uv, 0); // pre-spacing
		Put32(uv, 1); // post-spacing
	}
	return WriteFile(folder + "/Font_Tahoma_8_256.uv", uv) && WriteDDS(folder + "/Font_Tahoma_8_256.dds", atlas);
}

constexpr int GlyphCell = 32;

// Draws one controller picture into the cell at column c, row r (w cells wide).
void DrawButton(Canvas& canvas, int c, int r, int wCells, const std::string& name, PadStyle style)
{
	const int x0 = c * GlyphCell, y0 = r * GlyphCell;
	const int w = wCells * GlyphCell;
	const float cx = x0 + w / 2.0f, cy = y0 + GlyphCell / 2.0f;
	const Colour dark{40, 40, 48, 255}, light{230, 230, 230, 255};
	if (name == "a" || name == "b" || name == "x" || name == "y")
	{
		const int face = name == "a" ? 0 : name == "b" ? 1 : name == "x" ? 2 : 3;
		if (style == PadStyle::Xbox)
		{
			const Colour fills[4] = {{60, 170, 60, 255}, {200, 50, 50, 255}, {50, 90, 200, 255}, {220, 190, 40, 255}};
			const char* labels[4] = {"A", "B", "X", "Y"};
			canvas.Circle(cx, cy, 14, 0, fills[face]);
			canvas.Text(labels[face], (int)cx, (int)cy, 2, light);
		}
		else if (style == PadStyle::Generic)
		{
			const char* labels[4] = {"1", "2", "3", "4"};
			canvas.Circle(cx, cy, 14, 0, Colour{110, 110, 120, 255});
			canvas.Text(labels[face], (int)cx, (int)cy, 2, light);
		}
		else
		{
			canvas.Circle(cx, cy, 14, 0, dark);
			const Colour marks[4] = {
			    {120, 160, 230, 255}, {230, 90, 90, 255}, {220, 130, 200, 255}, {80, 200, 160, 255}};
			switch (face)
			{
			case 0: // cross
				for (int i = -6; i <= 6; ++i)
				{
					canvas.FillRect((int)cx + i - 1, (int)cy + i - 1, 3, 3, marks[0]);
					canvas.FillRect((int)cx + i - 1, (int)cy - i - 1, 3, 3, marks[0]);
				}
				break;
			case 1: // ring
				canvas.Circle(cx, cy, 8, 5.5f, marks[1]);
				break;
			case 2: // square
				canvas.FillRect((int)cx - 7, (int)cy - 7, 15, 3, marks[2]);
				canvas.FillRect((int)cx - 7, (int)cy + 5, 15, 3, marks[2]);
				canvas.FillRect((int)cx - 7, (int)cy - 7, 3, 15, marks[2]);
				canvas.FillRect((int)cx + 5, (int)cy - 7, 3, 15, marks[2]);
				break;
			default: // triangle outline drawn as a filled triangle with a hollow centre
				canvas.Arrow((int)cx - 8, (int)cy - 8, 17, 0, marks[3]);
				canvas.Arrow((int)cx - 4, (int)cy - 2, 9, 0, dark);
				break;
			}
		}
		return;
	}
	if (name.rfind("dp_", 0) == 0)
	{
		canvas.FillRect((int)cx - 4, y0 + 3, 9, 26, dark);
		canvas.FillRect(x0 + 3, (int)cy - 4, 26, 9, dark);
		const int dir = name == "dp_up" ? 0 : name == "dp_down" ? 1 : name == "dp_left" ? 2 : 3;
		const int ax[4] = {(int)cx - 4, (int)cx - 4, x0 + 4, x0 + 19};
		const int ay[4] = {y0 + 4, y0 + 19, (int)cy - 4, (int)cy - 4};
		canvas.Arrow(ax[dir], ay[dir], 9, dir, light);
		return;
	}
	if (name.size() == 4 && (name[0] == 'l' || name[0] == 'r') && name[1] == 's')
	{
		canvas.Circle(cx, cy, 14, 0, dark);
		canvas.Circle(cx, cy, 14, 12, light);
		canvas.Text(name[0] == 'l' ? "L" : "R", (int)cx, (int)cy, 1, light);
		const bool vertical = name[2] == 'y';
		const bool positive = name[3] == '+';
		// Screen y grows downwards: a positive vertical axis points down.
		const int dir = vertical ? (positive ? 1 : 0) : (positive ? 3 : 2);
		const int ax[4] = {(int)cx - 3, (int)cx - 3, x0 + 4, x0 + 22};
		const int ay[4] = {y0 + 4, y0 + 22, (int)cy - 3, (int)cy - 3};
		canvas.Arrow(ax[dir], ay[dir], 7, dir, Colour{250, 210, 80, 255});
		return;
	}
	static const PadLabel labels[] = {
	    {"lsb", "LS", "L3", "L3", true},       {"rsb", "RS", "R3", "R3", true},
	    {"back", "BK", "SHARE", "SEL", false}, {"start", "ST", "OPTIONS", "ST", false},
	    {"lb", "LB", "L1", "L1", false},       {"rb", "RB", "R1", "R1", false},
	    {"lt", "LT", "L2", "L2", false},       {"rt", "RT", "R2", "R2", false},
	    {"touchpad", "", "PAD", "", false},    {"home", "", "PS", "", true},
	};
	const PadLabel* label = FindPadLabel(labels, name);
	if (label == nullptr)
		return;
	const char* text = label->For(style);
	if (label->Round)
		canvas.Circle(cx, cy, 14, 0, dark);
	else
		canvas.RoundRect(x0 + 2, y0 + 6, w - 4, GlyphCell - 12, 5, dark);
	canvas.Text(text, (int)cx, (int)cy, (int)strlen(text) * 12 + 4 <= w - 4 ? 2 : 1, light);
}

bool WriteControllerAtlas(const std::string& path, PadStyle style)
{
	Canvas canvas(4 * GlyphCell, 8 * GlyphCell);
	LayOutControllerGrid(style, [&](int c, int r, int wCells, const char* name)
	                     { DrawButton(canvas, c, r, wCells, name, style); });
	return WriteDDS(path, canvas);
}

// Slider track pieces, the knob and two check-box cells on a 4 x 4 grid of 32-pixel cells.
bool WriteInterfaceAtlas(const std::string& path)
{
	Canvas canvas(4 * GlyphCell, 4 * GlyphCell);
	const Colour track{150, 150, 160, 255}, edge{220, 220, 230, 255}, knob{240, 200, 70, 255};
	canvas.FillRect(8, 13, 24, 6, track); // s_l
	canvas.FillRect(6, 11, 3, 10, edge);
	canvas.FillRect(32, 13, 32, 6, track); // s_m
	canvas.FillRect(64, 13, 24, 6, track); // s_r
	canvas.FillRect(87, 11, 3, 10, edge);
	canvas.RoundRect(105, 4, 14, 24, 3, knob); // s_b: u 0.8125, half a cell wide
	canvas.RoundRect(4, 36, 24, 24, 3, edge);  // c_0
	canvas.RoundRect(7, 39, 18, 18, 2, Colour{50, 50, 60, 255});
	canvas.RoundRect(36, 36, 24, 24, 3, edge); // c_1
	canvas.RoundRect(39, 39, 18, 18, 2, Colour{50, 50, 60, 255});
	canvas.FillRect(42, 42, 12, 12, knob);
	return WriteDDS(path, canvas);
}

// The HUD icons on an 8 x 8 grid of 16-pixel cells. Shapes are tested per pixel centre with
// plain arithmetic only (no trigonometry), so every build draws the same bytes.
class HUDPainter
{
public:
	explicit HUDPainter(Canvas& canvas) : C(canvas) {}

	// Fills the pixels of the w x h box at cell (col, row) whose centres pass inside(x, y), the
	// centre given in box-local pixels.
	template <class F> void Fill(int col, int row, int w, int h, Colour c, F inside)
	{
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < w; ++x)
				if (inside(x + 0.5f, y + 0.5f))
					C.Set(col * Cell + x, row * Cell + y, c);
	}
	// A segment of the given thickness from (ax, ay) to (bx, by), box-local.
	void Line(int col, int row, float ax, float ay, float bx, float by, float thickness, Colour c)
	{
		Fill(col, row, 4 * Cell, 4 * Cell, c,
		     [=](float x, float y)
		     {
			     const float dx = bx - ax, dy = by - ay;
			     float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
			     t = t < 0 ? 0 : (t > 1 ? 1 : t);
			     const float ex = ax + t * dx - x, ey = ay + t * dy - y;
			     return ex * ex + ey * ey <= thickness * thickness / 4;
		     });
	}
	void Disc(int col, int row, float cx, float cy, float outer, float inner, Colour c)
	{
		Fill(col, row, 4 * Cell, 4 * Cell, c,
		     [=](float x, float y)
		     {
			     const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
			     return d <= outer * outer && d >= inner * inner;
		     });
	}
	// A heart filling columns [from, to) of its cell.
	void Heart(int col, int row, Colour c, float from, float to)
	{
		Fill(col, row, Cell, Cell, c,
		     [=](float x, float y)
		     {
			     if (x < from || x >= to)
				     return false;
			     const float l = (x - 5) * (x - 5) + (y - 6) * (y - 6), r = (x - 11) * (x - 11) + (y - 6) * (y - 6);
			     const float half = x < 8 ? 8 - x : x - 8;
			     return l <= 10.0f || r <= 10.0f || (y >= 6 && y <= 14 && half <= (14 - y) * 0.95f);
		     });
	}
	// A shield filling columns [from, to) of its cell.
	void Shield(int col, int row, Colour c, float from, float to)
	{
		Fill(col, row, Cell, Cell, c,
		     [=](float x, float y)
		     {
			     const float half = x < 8 ? 8 - x : x - 8;
			     return x >= from && x < to && y >= 2 && y <= 14 && (y <= 8 ? half <= 6 : half <= (14 - y));
		     });
	}
	// One piece of the HUD bar: frame lines along the top and bottom and `filled` of 8 steps lit.
	void Bar(int col, int row, int filled)
	{
		Fill(col, row, Cell, Cell, Frame, [](float, float y) { return (y > 4 && y < 6) || (y > 10 && y < 12); });
		Fill(col, row, Cell, Cell, Dark, [](float, float y) { return y > 6 && y < 10; });
		Fill(col, row, Cell, Cell, Lit, [=](float x, float y) { return y > 6 && y < 10 && x < 2.0f * filled; });
	}
	// The rounded end of the bar; mirrored for the right end.
	void BarEnd(int col, int row, bool right)
	{
		Fill(col, row, Cell, Cell, Frame,
		     [=](float x, float y)
		     {
			     const float u = right ? Cell - x : x;
			     const float d = (u - 16) * (u - 16) + (y - 8) * (y - 8);
			     return u >= 10 && d <= 16.0f && d >= 6.0f;
		     });
	}

	static constexpr int Cell = 16;
	const Colour Frame{220, 220, 230, 255}, Dark{40, 40, 50, 255}, Lit{90, 210, 90, 255};
	Canvas& C;
};

bool WriteHUDAtlas(const std::string& path)
{
	Canvas canvas(8 * HUDPainter::Cell, 8 * HUDPainter::Cell);
	HUDPainter p(canvas);
	const Colour red{220, 40, 50, 255}, grey{90, 90, 100, 255}, gold{240, 200, 60, 255}, brown{140, 90, 40, 255};
	const Colour steel{190, 200, 210, 255}, blue{60, 110, 220, 255}, orange{250, 150, 40, 255};
	// Row 0: "empty" stays clear; hearts, coin, ammo, shields.
	p.Heart(1, 0, red, 0, 16);
	p.Heart(2, 0, grey, 0, 16);
	p.Heart(3, 0, grey, 0, 16);
	p.Heart(3, 0, red, 0, 8);
	p.Disc(4, 0, 8, 8, 6, 0, gold);
	p.Disc(4, 0, 8, 8, 4.5f, 3.5f, brown);
	p.Fill(5, 0, 16, 16, gold, [](float x, float y) { return x > 6 && x < 10 && y > 6 && y < 14; });
	p.Disc(5, 0, 8, 6.5f, 2, 0, steel);
	p.Shield(6, 0, blue, 0, 16);
	p.Shield(7, 0, grey, 0, 16);
	p.Shield(7, 0, blue, 0, 8);
	// Rows 1 and 2: the bar pieces, bomb and key.
	for (int filled = 8; filled >= 1; --filled)
	{
		const int k = 8 - filled; // bar_8 .. bar_5 on row 1, bar_4 .. bar_1 on row 2
		p.Bar(k % 4, 1 + k / 4, filled);
	}
	p.BarEnd(4, 2, false);
	p.Bar(5, 2, 0);
	p.BarEnd(6, 2, true);
	p.Disc(4, 1, 7, 9.5f, 5, 0, grey);
	p.Line(4, 1, 9, 5, 12, 2.5f, 1.5f, brown);
	p.Disc(4, 1, 12.5f, 2.5f, 1.5f, 0, orange);
	p.Disc(5, 1, 5, 8, 3.5f, 2, gold);
	p.Fill(5, 1, 16, 16, gold,
	       [](float x, float y)
	       {
		       const bool shaft = x > 8 && x < 15 && y > 7 && y < 9;
		       const bool teeth = ((x > 11 && x < 12) || (x > 13 && x < 14)) && y > 9 && y < 11;
		       return shaft || teeth;
	       });
	// Row 3: lives (two cells), the equipped mark and the decoration pieces. The mark is a bold tick: drawn
	// one character cell high beside an item's name it reads as "worn", where an empty frame read as an
	// icon that failed to draw.
	p.Disc(0, 3, 7, 8, 5, 0, orange);
	canvas.Text("x", 24, 3 * 16 + 8, 1, Colour{255, 255, 255, 255});
	p.Line(2, 3, 2.5f, 8.5f, 6.5f, 12.5f, 4.0f, gold);
	p.Line(2, 3, 6.5f, 12.5f, 13.5f, 3.0f, 4.0f, gold);
	auto diamond = [](float cx)
	{ return [cx](float x, float y) { return (x > cx ? x - cx : cx - x) + (y > 8 ? y - 8 : 8 - y) <= 3.5f; }; };
	p.Fill(3, 3, 32, 16, steel, [](float, float y) { return y > 7 && y < 9; });
	p.Fill(3, 3, 32, 16, gold, diamond(16));
	p.Fill(5, 3, 16, 16, steel, [](float x, float y) { return x > 6 && y > 7 && y < 9; });
	p.Fill(5, 3, 16, 16, gold, diamond(4));
	p.Fill(6, 3, 16, 16, steel, [](float, float y) { return y > 7 && y < 9; });
	p.Fill(7, 3, 16, 16, steel, [](float x, float y) { return x < 10 && y > 7 && y < 9; });
	p.Fill(7, 3, 16, 16, gold, diamond(12));
	// Rows 4 to 7: the secondary weapons, two cells square each.
	p.Disc(0, 4, 21, 10, 8, 0, steel); // axe: the blade, then the handle over it
	p.Line(0, 4, 8, 27, 21, 6, 3, brown);
	p.Line(2, 4, 7, 25, 25, 7, 4, steel); // knife
	p.Line(2, 4, 5, 27, 11, 21, 4, brown);
	p.Disc(4, 4, 8, 20, 3.5f, 0, orange); // threeshot
	p.Disc(4, 4, 16, 11, 3.5f, 0, orange);
	p.Disc(4, 4, 24, 20, 3.5f, 0, orange);
	p.Disc(6, 4, 16, 16, 12, 6, steel); // spindisc
	p.Disc(6, 4, 16, 16, 3, 0, blue);
	// "radial" is the boomerang's glyph (the HUD shows it for the boomerang, which no glyph is named
	// after): two arms meeting at a rounded elbow, a light edge along their leading side.
	p.Line(0, 6, 5, 12, 23, 7, 6, brown);
	p.Line(0, 6, 23, 7, 19, 27, 6, brown);
	p.Line(0, 6, 5, 10, 22, 5, 1.5f, orange);
	p.Line(0, 6, 25, 7, 21, 26, 1.5f, orange);
	p.Line(2, 6, 3, 16, 24, 16, 3, steel); // lancer
	canvas.Arrow(2 * 16 + 18, 6 * 16 + 10, 12, 3, steel);
	for (int k = 0; k < 4; ++k) // wave: four arcs, alternately up and down
	{
		const float cx = 4 + 8.0f * k, cy = 16;
		const bool up = k % 2 == 0;
		p.Fill(4, 6, 32, 32, blue,
		       [=](float x, float y)
		       {
			       const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
			       return x >= cx - 4 && x < cx + 4 && (up ? y <= cy : y >= cy) && d <= 36.0f && d >= 12.0f;
		       });
	}
	p.Line(6, 6, 6, 22, 22, 6, 3, red); // dual
	p.Line(6, 6, 10, 26, 26, 10, 3, red);
	return WriteDDS(path, canvas);
}

// The menu underlay panel, drawn as a nine-slice: 64 x 64, the outer 16 texels of each side
// holding the rounded corners and edges (a light rim around a dark translucent fill), the middle a
// plain fill that stretches.
bool WriteMenuUnderlay(const std::string& path)
{
	Canvas canvas(64, 64);
	canvas.RoundRect(0, 0, 64, 64, 12, Colour{200, 200, 215, 220});
	canvas.RoundRect(3, 3, 58, 58, 10, Colour{20, 20, 34, 200});
	return WriteDDS(path, canvas);
}

// The dialog box's frame, drawn by the backdrop shader as nine pieces split at a quarter of the
// texture (8 pixels): a light rounded rim with a dark inner line round an interior in the mask colour
// (magenta), which the shader replaces by the box's fill. 32 x 32.
bool WriteDialogBox(const std::string& path)
{
	Canvas canvas(32, 32);
	canvas.RoundRect(0, 0, 32, 32, 5, Colour{225, 225, 235, 255});
	canvas.RoundRect(2, 2, 28, 28, 4, Colour{30, 30, 45, 255});
	canvas.RoundRect(3, 3, 26, 26, 3, Colour{255, 0, 255, 255});
	return WriteDDS(path, canvas);
}

// The popup strip: a dark translucent band with a light rule along its top edge. 32 x 32.
bool WritePopupBackdrop(const std::string& path)
{
	Canvas canvas(32, 32);
	canvas.FillRect(0, 0, 32, 32, Colour{15, 15, 30, 200});
	canvas.FillRect(0, 0, 32, 2, Colour{210, 210, 225, 230});
	return WriteDDS(path, canvas);
}

// The item icons shown beside option descriptions, on 24-pixel cells, 4 columns by 3 rows: coin, potion,
// key, sword; heart, shield, bomb, scroll; axe, knife, spinning disc, boomerang. Each in its own colours:
// the dialog's icon sprite shows the picture as drawn. The cells fill the top left 96 x 72 of a 128 x 128 picture:
// textures are a power of two on each side.
bool WriteItemIcons(const std::string& path)
{
	const Colour lit{255, 255, 255, 255}, mid{170, 170, 170, 255}, dark{80, 80, 80, 255};
	Canvas canvas(128, 128);
	canvas.Circle(12.0f, 12.0f, 8.0f, 0.0f, lit);
	canvas.Circle(12.0f, 12.0f, 5.0f, 3.0f, mid);
	canvas.RoundRect(24 + 8, 3, 8, 5, 1, mid);
	canvas.Circle(36.0f, 15.0f, 7.0f, 0.0f, lit);
	canvas.Circle(60.0f, 8.0f, 5.0f, 2.0f, lit);
	canvas.FillRect(59, 12, 3, 10, lit);
	canvas.FillRect(62, 17, 3, 2, lit);
	canvas.FillRect(62, 20, 3, 2, lit);
	canvas.FillRect(83, 2, 3, 15, lit);
	canvas.FillRect(78, 16, 13, 2, mid);
	canvas.FillRect(83, 18, 3, 4, dark);
	canvas.Circle(8.0f, 32.0f, 4.5f, 0.0f, lit);
	canvas.Circle(16.0f, 32.0f, 4.5f, 0.0f, lit);
	canvas.Arrow(4, 32, 16, 1, lit);
	canvas.RoundRect(24 + 5, 26, 14, 12, 2, lit);
	canvas.FillRect(24 + 7, 38, 10, 4, mid);
	canvas.Circle(60.0f, 36.0f, 8.0f, 0.0f, dark);
	canvas.FillRect(60, 26, 2, 4, mid);
	canvas.FillRect(75, 27, 18, 14, lit);
	canvas.FillRect(75, 27, 18, 2, mid);
	canvas.FillRect(75, 39, 18, 2, mid);
	// The first two rows take their colours by cell, from the white and greys: gold coin and key, red
	// potion and heart, steel sword and shield, the dark bomb as drawn, a paper scroll.
	const Colour tints[2][4] = {{{235, 190, 70, 255}, {230, 80, 80, 255}, {235, 190, 70, 255}, {210, 225, 240, 255}},
	                            {{230, 60, 70, 255}, {190, 205, 225, 255}, {255, 255, 255, 255}, {240, 225, 185, 255}}};
	for (int row = 0; row < 2; ++row)
		for (int col = 0; col < 4; ++col)
			for (int y = row * 24; y < row * 24 + 24; ++y)
				for (int x = col * 24; x < col * 24 + 24; ++x)
				{
					const Colour c = canvas.Get(x, y);
					const Colour& t = tints[row][col];
					canvas.Set(x, y,
					           Colour{(uint8_t)(c.R * t.R / 255), (uint8_t)(c.G * t.G / 255),
					                  (uint8_t)(c.B * t.B / 255), c.A});
				}
	// Third row, y 48 to 71.
	const Colour wood{150, 95, 45, 255}, steel{200, 215, 230, 255}, edge{245, 250, 255, 255};
	const Colour brass{235, 190, 70, 255}, bone{235, 220, 180, 255};
	// Axe: a steel head, a half disc with a bright edge, on a slanted wooden haft.
	canvas.Circle(12.0f, 57.0f, 8.5f, 0.0f, steel);
	canvas.Circle(12.0f, 57.0f, 8.5f, 7.0f, edge);
	canvas.FillRect(2, 47, 10, 20, Colour{0, 0, 0, 0});
	for (int k = 0; k < 20; ++k)
		canvas.FillRect(5 + k * 2 / 5, 70 - k, 2, 1, wood);
	// Knife: a short upright blade over a brass guard and a wooden grip.
	canvas.FillRect(24 + 10, 51, 4, 11, steel);
	canvas.FillRect(24 + 11, 50, 2, 1, steel);
	canvas.FillRect(24 + 10, 51, 1, 11, edge);
	canvas.FillRect(24 + 7, 62, 10, 2, brass);
	canvas.FillRect(24 + 10, 64, 4, 6, wood);
	// Spinning disc: a brass ring with a hub and four notches.
	canvas.Circle(60.0f, 60.0f, 9.0f, 0.0f, brass);
	canvas.Circle(60.0f, 60.0f, 3.0f, 0.0f, Colour{0, 0, 0, 0});
	canvas.Circle(60.0f, 60.0f, 6.0f, 5.0f, edge);
	canvas.FillRect(59, 50, 2, 3, Colour{0, 0, 0, 0});
	canvas.FillRect(59, 67, 2, 3, Colour{0, 0, 0, 0});
	canvas.FillRect(50, 59, 3, 2, Colour{0, 0, 0, 0});
	canvas.FillRect(67, 59, 3, 2, Colour{0, 0, 0, 0});
	// Boomerang: a bone-coloured bend, two arms meeting at the top left.
	for (int k = 0; k < 14; ++k)
	{
		canvas.FillRect(76 + k, 52, 3, 4, bone);
		canvas.FillRect(76, 52 + k, 4, 3, bone);
	}
	canvas.FillRect(76, 52, 3, 1, wood);
	canvas.FillRect(76, 52, 1, 3, wood);
	return WriteDDS(path, canvas);
}

// The title picture the default title-screen menu draws: the product name in large pixel letters
// with a shadow and a rule beneath, on a transparent ground. 512 x 256.
bool WriteTitlePicture(const std::string& path)
{
	Canvas canvas(512, 256);
	canvas.Text("TAVRIN", 256 + 6, 110 + 6, 12, Colour{20, 10, 40, 200});
	canvas.Text("TAVRIN", 256, 110, 12, Colour{235, 205, 120, 255});
	canvas.FillRect(96, 190, 320, 6, Colour{235, 205, 120, 255});
	canvas.FillRect(96, 196, 320, 3, Colour{120, 80, 30, 255});
	return WriteDDS(path, canvas);
}

// The calibration picture behind the brightness menus: sixteen grey steps from black to white
// over a band of the darkest steps, each dark step with a slightly lighter square inside, so a
// player can see where detail is lost. 512 x 256, opaque.
bool WriteCalibrationPicture(const std::string& path)
{
	Canvas canvas(512, 256);
	canvas.FillRect(0, 0, 512, 256, Colour{0, 0, 0, 255});
	for (int k = 0; k < 16; ++k)
	{
		const uint8_t v = (uint8_t)(k * 17);
		canvas.FillRect(k * 32, 0, 32, 128, Colour{v, v, v, 255});
	}
	for (int k = 0; k < 8; ++k)
	{
		const uint8_t v = (uint8_t)(k * 4);
		const uint8_t inner = (uint8_t)(v + 6);
		canvas.FillRect(k * 64, 128, 64, 128, Colour{v, v, v, 255});
		canvas.FillRect(k * 64 + 16, 160, 32, 64, Colour{inner, inner, inner, 255});
	}
	return WriteDDS(path, canvas);
}

// The maker's flat logo: a diamond emblem beside the word "DRELLWICK" on a transparent ground.
// 512 x 256.
bool WriteDrellwickLogo(const std::string& path)
{
	Canvas canvas(512, 256);
	const Colour ink{90, 200, 255, 255}, rim{230, 245, 255, 255};
	for (int y = 0; y < 256; ++y)
		for (int x = 0; x < 120; ++x)
		{
			const int d = std::abs(x - 60) + std::abs(y - 128);
			if (d <= 52 && d >= 38)
				canvas.Set(x, y, rim);
			else if (d <= 24)
				canvas.Set(x, y, ink);
		}
	canvas.Text("DRELLWICK", 310, 128, 6, rim);
	canvas.FillRect(140, 160, 340, 4, ink);
	// The splash turns its quad a quarter to the right on screen, so the picture is stored turned a
	// quarter the other way: the texture's rows run along the logo's width and its columns along its
	// height (each axis resampled to the 512 x 256 texture).
	Canvas stored(512, 256);
	for (int y = 0; y < 256; ++y)
		for (int x = 0; x < 512; ++x)
			stored.Set(x, y, canvas.Get(y * 2, 255 - x / 2));
	return WriteDDS(path, stored);
}

// The grid swept over the 3D logo: thin bright lines every 16 pixels on a faint ground. 256 x 256.
bool WriteDrellwickGrid(const std::string& path)
{
	Canvas canvas(256, 256);
	for (int y = 0; y < 256; ++y)
		for (int x = 0; x < 256; ++x)
		{
			const bool line = x % 16 == 0 || y % 16 == 0;
			canvas.Set(x, y, line ? Colour{160, 230, 255, 255} : Colour{10, 30, 50, 255});
		}
	return WriteDDS(path, canvas);
}

// The mask that reveals the grid: a diagonal ramp, black at the top left, white at the bottom
// right, so shifting its coordinates sweeps the reveal across the logo. 256 x 256.
bool WriteDrellwickGridMask(const std::string& path)
{
	Canvas canvas(256, 256);
	for (int y = 0; y < 256; ++y)
		for (int x = 0; x < 256; ++x)
		{
			const float t = (x + y) / 510.0f;
			const float ramp = t < 0.4f ? 0.0f : (t > 0.6f ? 1.0f : (t - 0.4f) / 0.2f);
			const uint8_t v = (uint8_t)(ramp * 255.0f + 0.5f);
			canvas.Set(x, y, Colour{v, v, v, 255});
		}
	return WriteDDS(path, canvas);
}

// The maker's 3D logo: the emblem of the flat logo, a diamond ring around a small diamond, as a
// flat-shaded solid 0.2 thick in z, in the x-y plane about the origin (outer corners at 1).
// Streams: positions (usage 0), normals (usage 1), texture coordinates (usage 5, the x-y plane
// mapped onto 0..1). 16-bit indices.
bool WriteDrellwickMesh(const std::string& path)
{
	struct V
	{
		float P[3], N[3], T[2];
	};
	std::vector<V> verts;
	std::vector<uint16_t> indices;
	auto vertex = [&](float x, float y, float z, float nx, float ny, float nz)
	{
		verts.push_back(V{{x, y, z}, {nx, ny, nz}, {x * 0.5f + 0.5f, 0.5f - y * 0.5f}});
		return (uint16_t)(verts.size() - 1);
	};
	auto quad = [&](const float* a, const float* b, const float* c, const float* d, float nx, float ny, float nz)
	{
		const uint16_t i0 = vertex(a[0], a[1], a[2], nx, ny, nz), i1 = vertex(b[0], b[1], b[2], nx, ny, nz);
		const uint16_t i2 = vertex(c[0], c[1], c[2], nx, ny, nz), i3 = vertex(d[0], d[1], d[2], nx, ny, nz);
		const uint16_t tri[6] = {i0, i1, i2, i0, i2, i3};
		indices.insert(indices.end(), tri, tri + 6);
	};
	const float half = 0.1f;
	const float dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
	// One ring of four corners between radii inner and outer (inner 0: a solid diamond).
	auto ring = [&](float outer, float inner)
	{
		for (int k = 0; k < 4; ++k)
		{
			const float* a = dirs[k];
			const float* b = dirs[(k + 1) % 4];
			const float oa[2] = {a[0] * outer, a[1] * outer}, ob[2] = {b[0] * outer, b[1] * outer};
			const float ia[2] = {a[0] * inner, a[1] * inner}, ib[2] = {b[0] * inner, b[1] * inner};
			const float f[4][3] = {
			    {oa[0], oa[1], -half}, {ob[0], ob[1], -half}, {ib[0], ib[1], -half}, {ia[0], ia[1], -half}};
			const float r[4][3] = {
			    {oa[0], oa[1], half}, {ia[0], ia[1], half}, {ib[0], ib[1], half}, {ob[0], ob[1], half}};
			quad(f[0], f[1], f[2], f[3], 0, 0, -1);
			quad(r[0], r[1], r[2], r[3], 0, 0, 1);
			// The outer side faces away from the centre, the inner side towards it.
			const float nx = (a[0] + b[0]) * 0.70710678f, ny = (a[1] + b[1]) * 0.70710678f;
			const float so[4][3] = {
			    {oa[0], oa[1], -half}, {oa[0], oa[1], half}, {ob[0], ob[1], half}, {ob[0], ob[1], -half}};
			quad(so[0], so[1], so[2], so[3], nx, ny, 0);
			if (inner > 0.0f)
			{
				const float si[4][3] = {
				    {ia[0], ia[1], -half}, {ib[0], ib[1], -half}, {ib[0], ib[1], half}, {ia[0], ia[1], half}};
				quad(si[0], si[1], si[2], si[3], -nx, -ny, 0);
			}
		}
	};
	ring(1.0f, 0.73f);
	ring(0.46f, 0.0f);

	std::string d = ".m3d";
	d.push_back((char)2); // version 2.1
	d.push_back((char)1);
	Put16(d, 0);
	Put32(d, 3);
	Put32(d, (uint32_t)verts.size());
	Put32(d, (uint32_t)indices.size());
	d.push_back((char)0); // no tangents
	Put32(d, 2);
	for (uint16_t i : indices)
		Put16(d, i);
	Put32(d, 0);
	Put32(d, 12);
	for (const V& v : verts)
		for (float f : v.P)
			PutFloat(d, f);
	Put32(d, 1);
	Put32(d, 12);
	for (const V& v : verts)
		for (float f : v.N)
			PutFloat(d, f);
	Put32(d, 5);
	Put32(d, 8);
	for (const V& v : verts)
		for (float f : v.T)
			PutFloat(d, f);
	return WriteFile(path, d);
}

// The logo's stinger: 1.6 s of 16-bit mono PCM at 22050 Hz, a bright major chord that sweeps up a
// fifth in its first tenth of a second and rings out, with a soft low thump at its start.
bool WriteDrellwickStinger(const std::string& path)
{
	const uint32_t rate = 22050;
	const uint32_t count = rate * 16 / 10;
	std::string samples;
	const double freqs[3] = {440.0, 554.37, 659.25};
	double phase[3] = {0, 0, 0};
	double thump = 0;
	for (uint32_t n = 0; n < count; ++n)
	{
		const double t = (double)n / rate;
		const double sweep = t < 0.1 ? 0.6667 + 0.3333 * (t / 0.1) : 1.0;
		const double attack = t < 0.01 ? t / 0.01 : 1.0;
		double v = 0;
		for (int k = 0; k < 3; ++k)
		{
			phase[k] += 2.0 * M_PI * freqs[k] * sweep / rate;
			v += std::sin(phase[k]) + 0.3 * std::sin(2.0 * phase[k]);
		}
		v *= 0.18 * attack * std::exp(-2.2 * t);
		thump += 2.0 * M_PI * 70.0 / rate;
		v += 0.35 * std::sin(thump) * std::exp(-12.0 * t);
		const double clipped = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
		Put16(samples, (uint16_t)(int16_t)std::lround(clipped * 32000.0));
	}
	return WriteWAV(path, rate, samples);
}

// The master palette: a RIFF "PAL " file of 256 entries from the text table (PaletteTable.h).
bool WriteMasterPalette(const std::string& tablePath, const std::string& path)
{
	FILE* table = fopen(tablePath.c_str(), "rb");
	if (!table)
	{
		fprintf(stderr, "contentgen: cannot read %s\n", tablePath.c_str());
		return false;
	}
	std::string text;
	char chunk[4096];
	for (size_t n = 0; (n = fread(chunk, 1, sizeof(chunk), table)) > 0;)
		text.append(chunk, n);
	fclose(table);
	uint8_t entries[256][4];
	std::string error;
	if (!ReadPaletteTable(text, entries, error))
	{
		fprintf(stderr, "contentgen: %s: %s\n", tablePath.c_str(), error.c_str());
		return false;
	}
	return WriteFile(path, PaletteFileBytes(entries));
}

// The tests' hurt palettes: an 18 x 1 uncompressed 32-bit BMP holding, left to right, the three
// colour keys of "Blue", "Red", "Orange", "Dying Boss 1", "Dying Boss 2" and "Dying Boss 3" (the
// order of the sub-palette definition beside the actor fixtures). Every key differs from the others.
bool WriteHurtPalettes(const std::string& path)
{
	static const uint8_t keys[18][3] = {
	    {0x00, 0x58, 0xF8}, {0x3C, 0xBC, 0xFC}, {0x00, 0x00, 0xA8}, // Blue
	    {0xF8, 0x38, 0x00}, {0xF8, 0x78, 0x58}, {0xA8, 0x10, 0x00}, // Red
	    {0xF8, 0x78, 0x00}, {0xFC, 0xA0, 0x44}, {0xAC, 0x50, 0x00}, // Orange
	    {0xF8, 0xF8, 0xF8}, {0xBC, 0xBC, 0xBC}, {0x7C, 0x7C, 0x7C}, // Dying Boss 1
	    {0xD8, 0x00, 0xCC}, {0xF8, 0x78, 0xF8}, {0x94, 0x00, 0x84}, // Dying Boss 2
	    {0x00, 0xA8, 0x00}, {0x58, 0xD8, 0x54}, {0x00, 0x68, 0x00}, // Dying Boss 3
	};
	Canvas canvas(18, 1);
	for (int x = 0; x < 18; ++x)
		canvas.Set(x, 0, Colour{keys[x][0], keys[x][1], keys[x][2], 0xFF});
	return WriteBMP(path, canvas, true);
}

// The animation tests' sheet: 256 x 128, eight columns by four rows of 32 x 32 cells, cell (c, r)
// filled with (30 + 25c, 40 + 50r, 220 - 20c), opaque.
bool WriteAnimTestSheet(const std::string& path)
{
	Canvas sheet(256, 128);
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 8; ++c)
			sheet.FillRect(c * 32, r * 32, 32, 32,
			               Colour{(uint8_t)(30 + 25 * c), (uint8_t)(40 + 50 * r), (uint8_t)(220 - 20 * c), 255});
	return WriteDDS(path, sheet);
}

// The background behind each menu widget, tinted by the widget's state colour: 64 x 64, a soft
// white plate whose opacity falls off towards the edges (the quad reaches a quarter of the widget's
// size beyond it on each side).
bool WriteMenuQuad(const std::string& path)
{
	Canvas canvas(64, 64);
	for (int ring = 0; ring < 12; ++ring)
		canvas.RoundRect(ring, ring, 64 - 2 * ring, 64 - 2 * ring, 12 - ring,
		                 Colour{255, 255, 255, (uint8_t)(12 + ring * 6)});
	canvas.RoundRect(12, 12, 40, 40, 4, Colour{255, 255, 255, 96});
	return WriteDDS(path, canvas);
}

// ---- The game's scene content (written by the "--game" mode beside the drawn content) ----

// An uncompressed 32-bit BMP of one colour, stored bottom row first.
bool WriteSolidBMP(const std::string& path, uint32_t width, uint32_t height, Colour colour)
{
	const uint32_t pixelBytes = width * height * 4;
	std::string b = "BM";
	Put32(b, 54 + pixelBytes);
	Put32(b, 0);
	Put32(b, 54);
	Put32(b, 40);
	Put32(b, width);
	Put32(b, height);
	Put16(b, 1);  // planes
	Put16(b, 32); // bits per pixel
	Put32(b, 0);  // uncompressed
	Put32(b, pixelBytes);
	Put32(b, 2835);
	Put32(b, 2835);
	Put32(b, 0);
	Put32(b, 0);
	for (uint32_t i = 0; i < width * height; ++i)
	{
		b.push_back((char)colour.B);
		b.push_back((char)colour.G);
		b.push_back((char)colour.R);
		b.push_back((char)colour.A);
	}
	return WriteFile(path, b);
}

// The menu's blip: 60 ms of a 1320 Hz tone falling to 880 Hz, 16-bit mono PCM at 22050 Hz.
bool WriteMenuBlip(const std::string& path)
{
	const uint32_t rate = 22050;
	const uint32_t count = rate * 6 / 100;
	std::string samples;
	double phase = 0;
	for (uint32_t n = 0; n < count; ++n)
	{
		const double t = (double)n / rate;
		const double freq = 1320.0 - 440.0 * (t / 0.06);
		phase += 2.0 * M_PI * freq / rate;
		const double attack = t < 0.004 ? t / 0.004 : 1.0;
		const double v = 0.45 * attack * std::exp(-40.0 * t) * (std::sin(phase) > 0 ? 1.0 : -1.0) * 0.5 +
		                 0.25 * attack * std::exp(-30.0 * t) * std::sin(phase);
		Put16(samples, (uint16_t)(int16_t)std::lround(v * 32000.0));
	}
	return WriteWAV(path, rate, samples);
}

// The sounds the engine and the game play by name, all 16-bit mono PCM at 22050 Hz. Noise comes from a
// fixed linear congruential stream, so every build writes the same bytes.
struct NoiseStream
{
	uint32_t State;
	// The next value in -1..1.
	double Next()
	{
		State = State * 1664525u + 1013904223u;
		return (double)(State >> 8) / 8388608.0 - 1.0;
	}
};

// Appends one sample, clipped to -1..1.
void PutSample(std::string& samples, double v)
{
	const double clipped = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
	Put16(samples, (uint16_t)(int16_t)std::lround(clipped * 32000.0));
}

// "Pickup": 120 ms, two quick rising square-ish notes (880 Hz, then 1320 Hz).
bool WritePickupSound(const std::string& path)
{
	const uint32_t rate = 22050;
	const uint32_t count = rate * 12 / 100;
	std::string samples;
	double phase = 0;
	for (uint32_t n = 0; n < count; ++n)
	{
		const double t = (double)n / rate;
		const double freq = t < 0.05 ? 880.0 : 1320.0;
		phase += 2.0 * M_PI * freq / rate;
		const double attack = t < 0.003 ? t / 0.003 : 1.0;
		const double v =
		    attack * std::exp(-12.0 * t) * (0.22 * (std::sin(phase) > 0 ? 1.0 : -1.0) + 0.2 * std::sin(phase));
		PutSample(samples, v);
	}
	return WriteWAV(path, rate, samples);
}

// "Throw": 180 ms of noise through a one-pole low-pass whose cut-off sweeps down: a whoosh.
bool WriteThrowSound(const std::string& path)
{
	const uint32_t rate = 22050;
	const uint32_t count = rate * 18 / 100;
	std::string samples;
	NoiseStream noise{0x5eed7001u};
	double low = 0;
	for (uint32_t n = 0; n < count; ++n)
	{
		const double t = (double)n / rate;
		const double k = 0.35 - 0.3 * (t / 0.18);
		low += k * (noise.Next() - low);
		const double envelope = std::sin(M_PI * t / 0.18);
		PutSample(samples, 1.1 * envelope * low);
	}
	return WriteWAV(path, rate, samples);
}

// "Talky": 25 ms of a soft 660 Hz triangle, played for each revealed run of a dialog's text.
bool WriteTalkySound(const std::string& path)
{
	const uint32_t rate = 22050;
	const uint32_t count = rate * 25 / 1000;
	std::string samples;
	for (uint32_t n = 0; n < count; ++n)
	{
		const double t = (double)n / rate;
		const double cycle = std::fmod(t * 660.0, 1.0);
		const double triangle = cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
		const double envelope = std::sin(M_PI * t / 0.025);
		PutSample(samples, 0.3 * envelope * triangle);
	}
	return WriteWAV(path, rate, samples);
}

// "Footstep_<foot>_<n>": 70 ms of a low thump with a short scuff of noise; each foot and variant has
// its own pitch and noise so no two steps sound alike.
bool WriteFootstepSound(const std::string& path, int foot, int variant)
{
	const uint32_t rate = 22050;
	const uint32_t count = rate * 7 / 100;
	std::string samples;
	NoiseStream noise{0xf007u + (uint32_t)(foot * 16 + variant)};
	const double freq = 95.0 + 12.0 * variant + 6.0 * foot;
	double phase = 0;
	double low = 0;
	for (uint32_t n = 0; n < count; ++n)
	{
		const double t = (double)n / rate;
		phase += 2.0 * M_PI * freq / rate;
		low += 0.25 * (noise.Next() - low);
		const double v = 0.45 * std::sin(phase) * std::exp(-45.0 * t) + 0.5 * low * std::exp(-60.0 * t);
		PutSample(samples, v);
	}
	return WriteWAV(path, rate, samples);
}

bool WriteNamedSounds(const std::string& folder)
{
	bool ok = WritePickupSound(folder + "/pickup.wav");
	ok = WriteThrowSound(folder + "/throw.wav") && ok;
	ok = WriteTalkySound(folder + "/talky.wav") && ok;
	const char* feet[2] = {"right", "left"};
	for (int foot = 0; foot < 2; ++foot)
		for (int variant = 1; variant <= 4; ++variant)
			ok = WriteFootstepSound(folder + "/footstep_" + feet[foot] + "_" + std::to_string(variant) + ".wav", foot,
			                        variant) &&
			     ok;
	return ok;
}

bool WriteGameSceneContent(const std::string& folder)
{
	bool ok = WriteSolidBMP(folder + "/blank.bmp", 8, 8, Colour{255, 255, 255, 255});
	ok = WriteMenuBlip(folder + "/menu.wav") && ok;
	ok = WriteNamedSounds(folder) && ok;
	return ok;
}

} // namespace

int main(int argc, char** argv)
{
	// The test fixtures' modes: one picture to the path given.
	if (argc == 3 && std::string(argv[1]) == "--hurt-palettes")
		return WriteHurtPalettes(argv[2]) ? 0 : 1;
	if (argc == 3 && std::string(argv[1]) == "--anim-test-sheet")
		return WriteAnimTestSheet(argv[2]) ? 0 : 1;
	// The game's drawn and scene content, into the folder given.
	if (argc == 3 && std::string(argv[1]) == "--game")
	{
		const bool drawn = WriteGameContent(argv[2]);
		const bool scene = WriteGameSceneContent(argv[2]);
		const bool sprites = WriteSpriteSheets(argv[2]);
		const bool characters = WriteCharacterSheets(argv[2]);
		const bool splash = WriteSplashContent(argv[2]);
		const bool cinematics = WriteCinematicsContent(argv[2]);
		return drawn && scene && sprites && characters && splash && cinematics ? 0 : 1;
	}
	// The picture chain's content; the fade palettes come from the master palette file.
	if (argc == 4 && std::string(argv[1]) == "--crt")
		return WriteCRTContent(argv[2], argv[3]) ? 0 : 1;
	// The zero-content campaign's tile sheet and sub-palettes, coloured from the master palette file.
	if (argc == 4 && std::string(argv[1]) == "--campaign")
		return WriteCampaignContent(argv[2], argv[3]) ? 0 : 1;
	if (argc != 3)
	{
		fprintf(stderr, "usage: tavrin_contentgen <output folder> <palette table>\n"
		                "       tavrin_contentgen --game <output folder>\n"
		                "       tavrin_contentgen --crt <output folder> <master palette>\n"
		                "       tavrin_contentgen --hurt-palettes <output bmp>\n"
		                "       tavrin_contentgen --anim-test-sheet <output file>\n");
		return 2;
	}
	const std::string folder = argv[1];
	Canvas white(4, 4);
	for (Colour& c : white.Pixels)
		c = White;
	bool ok = WriteFont(folder);
	ok = WriteControllerAtlas(folder + "/xbox_dxt5.dds", PadStyle::Xbox) && ok;
	ok = WriteControllerAtlas(folder + "/ps_dxt5.dds", PadStyle::PlayStation) && ok;
	ok = WriteControllerAtlas(folder + "/gen_dxt5.dds", PadStyle::Generic) && ok;
	ok = WriteInterfaceAtlas(folder + "/uiglyphs.dds") && ok;
	ok = WriteMenuUnderlay(folder + "/menu_underlay.dds") && ok;
	ok = WriteDialogBox(folder + "/dialog_box.dds") && ok;
	ok = WritePopupBackdrop(folder + "/dialog_backdrop.dds") && ok;
	ok = WriteItemIcons(folder + "/item_icons.dds") && ok;
	ok = WriteHUDAtlas(folder + "/hud_glyphs.dds") && ok;
	ok = WriteDDS(folder + "/mod_white.dds", white) && ok;
	ok = WriteMenuQuad(folder + "/menu_quad.dds") && ok;
	ok = WriteTitlePicture(folder + "/default_title.dds") && ok;
	ok = WriteCalibrationPicture(folder + "/default_calibration.dds") && ok;
	ok = WriteDrellwickLogo(folder + "/drellwick.dds") && ok;
	ok = WriteDrellwickGrid(folder + "/drellwick_grid.dds") && ok;
	ok = WriteDrellwickGridMask(folder + "/drellwick_grid_mask.dds") && ok;
	ok = WriteDrellwickMesh(folder + "/drellwick.m3d") && ok;
	ok = WriteDrellwickStinger(folder + "/drellwick3.wav") && ok;
	ok = WriteMasterPalette(argv[2], folder + "/nes_palette_w_trans.pal") && ok;
	(void)Clear;
	return ok ? 0 : 1;
}
