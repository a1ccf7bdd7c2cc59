// The game's drawn content: its two fonts, the controller glyphs in pixel style, the menu panel and
// font overlay and the start-up picture, all drawn from the pixel font and simple shapes.
#include "GameContent.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "ContentCanvas.h"
#include "PixelFont.h"

using namespace contentgen;

namespace
{

// A glyph's rows, top first. The six-row form drops one row of the seven: the first that repeats the
// row above it (rows 2, 5, 1 and 4 are tried, where letters keep a straight stem), else an empty top
// row (lower case), else row 4. Answers the number of rows.
int GlyphRows(int code, bool sixRows, uint8_t rows[pixelfont::GlyphHeight])
{
	const uint8_t* full = pixelfont::Rows(code);
	if (!sixRows)
	{
		memcpy(rows, full, pixelfont::GlyphHeight);
		return pixelfont::GlyphHeight;
	}
	int drop = -1;
	for (int k : {2, 5, 1, 4})
		if (full[k] == full[k - 1])
		{
			drop = k;
			break;
		}
	if (drop < 0)
		drop = full[0] == 0 ? 0 : 4;
	int n = 0;
	for (int r = 0; r < pixelfont::GlyphHeight; ++r)
		if (r != drop)
			rows[n++] = full[r];
	return n;
}

// A font's layout: the atlas, its square cells, the pixel font's scale, the line height and the
// glyph's top inside the line, all in pixels.
struct FontLayout
{
	const char* Stem;
	int AtlasWidth, AtlasHeight;
	int Cell;
	int Scale;
	int LineHeight;
	int Top;
	bool SixRows;
	// Extra pixels each stroke is widened to the right by (a bold face); 0 for a regular one.
	int Embolden;
};

// The ".uv" glyph file and the ".dds" atlas of a variable-width font: each glyph as wide as its
// pixels, one pixel (at the scale) after it, the space three pixels wide.
bool WriteVariableFont(const std::string& folder, const FontLayout& layout)
{
	Canvas atlas(layout.AtlasWidth, layout.AtlasHeight);
	const int columns = layout.AtlasWidth / layout.Cell;
	std::string uv = "font";
	Put32(uv, 1);
	Put32(uv, pixelfont::GlyphCount);
	Put32(uv, (uint32_t)layout.LineHeight);
	for (int i = 1; i < 14; ++i)
		Put32(uv, 0);
	auto putFloat = [&uv](float f)
	{
		uint32_t bits;
		memcpy(&bits, &f, 4);
		Put32(uv, bits);
	};
	for (int index = 0; index < pixelfont::GlyphCount; ++index)
	{
		const int code = pixelfont::CodeAt(index);
		const int cellX = (index % columns) * layout.Cell, cellY = (index / columns) * layout.Cell;
		uint8_t rows[pixelfont::GlyphHeight];
		const int rowCount = GlyphRows(code, layout.SixRows, rows);
		int left = pixelfont::GlyphWidth, right = -1;
		for (int r = 0; r < rowCount; ++r)
			for (int col = 0; col < pixelfont::GlyphWidth; ++col)
				if (rows[r] & (0x10 >> col))
				{
					left = col < left ? col : left;
					right = col > right ? col : right;
				}
		int width = 3 * layout.Scale;
		if (right >= left)
		{
			width = (right - left + 1) * layout.Scale + layout.Embolden;
			for (int r = 0; r < rowCount; ++r)
				for (int col = left; col <= right; ++col)
					if (rows[r] & (0x10 >> col))
						atlas.FillRect(cellX + (col - left) * layout.Scale, cellY + layout.Top + r * layout.Scale,
						               layout.Scale + layout.Embolden, layout.Scale, White);
		}
		uv.push_back((char)(code & 0xFF));
		uv.push_back((char)(code >> 8));
		Put32(uv, (uint32_t)width);
		putFloat((float)cellX / (float)layout.AtlasWidth);
		putFloat((float)cellY / (float)layout.AtlasHeight);
		putFloat((float)(cellX + width) / (float)layout.AtlasWidth);
		putFloat((float)(cellY + layout.LineHeight) / (float)layout.AtlasHeight);
		Put32(uv, 0);                      // pre-spacing
		Put32(uv, (uint32_t)layout.Scale); // post-spacing
	}
	const std::string stem = folder + "/" + layout.Stem;
	return WriteFile(stem + ".uv", uv) && WriteDDS(stem + ".dds", atlas);
}

constexpr int PixelCell = 16;

// One controller picture in pixel style in the 16-pixel cell at column c, row r, wCells wide.
void DrawPixelButton(Canvas& canvas, int c, int r, int wCells, const std::string& name, PadStyle style)
{
	const int x0 = c * PixelCell, y0 = r * PixelCell;
	const int w = wCells * PixelCell;
	const int cx = x0 + w / 2, cy = y0 + PixelCell / 2;
	const Colour dark{36, 36, 44, 255}, light{236, 236, 236, 255}, yellow{248, 216, 88, 255};
	if (name == "a" || name == "b" || name == "x" || name == "y")
	{
		const int face = name == "a" ? 0 : name == "b" ? 1 : name == "x" ? 2 : 3;
		if (style == PadStyle::PlayStation)
		{
			canvas.Circle((float)cx, (float)cy, 7.5f, 0, dark);
			const Colour marks[4] = {
			    {120, 160, 232, 255}, {232, 88, 88, 255}, {216, 128, 200, 255}, {80, 200, 160, 255}};
			switch (face)
			{
			case 0: // cross
				for (int i = -3; i <= 3; ++i)
				{
					canvas.Set(cx + i, cy + i, marks[0]);
					canvas.Set(cx + i, cy - i, marks[0]);
				}
				break;
			case 1: // ring
				canvas.Circle((float)cx, (float)cy, 4.5f, 3.0f, marks[1]);
				break;
			case 2: // square
				canvas.FillRect(cx - 3, cy - 3, 7, 1, marks[2]);
				canvas.FillRect(cx - 3, cy + 3, 7, 1, marks[2]);
				canvas.FillRect(cx - 3, cy - 3, 1, 7, marks[2]);
				canvas.FillRect(cx + 3, cy - 3, 1, 7, marks[2]);
				break;
			default: // triangle
				canvas.Arrow(cx - 4, cy - 4, 9, 0, marks[3]);
				canvas.Arrow(cx - 2, cy - 1, 5, 0, dark);
				break;
			}
			return;
		}
		const Colour fills[4] = {{56, 168, 56, 255}, {200, 48, 48, 255}, {48, 88, 200, 255}, {216, 184, 40, 255}};
		const char* xboxLabels[4] = {"A", "B", "X", "Y"};
		const char* genLabels[4] = {"1", "2", "3", "4"};
		canvas.Circle((float)cx, (float)cy, 7.5f, 0,
		              style == PadStyle::Xbox ? fills[face] : Colour{104, 104, 116, 255});
		canvas.Text(style == PadStyle::Xbox ? xboxLabels[face] : genLabels[face], cx + 1, cy + 1, 1, light);
		return;
	}
	if (name.rfind("dp_", 0) == 0)
	{
		canvas.FillRect(cx - 2, y0 + 1, 5, 14, dark);
		canvas.FillRect(x0 + 1, cy - 2, 14, 5, dark);
		const int dir = name == "dp_up" ? 0 : name == "dp_down" ? 1 : name == "dp_left" ? 2 : 3;
		const int ax[4] = {cx - 2, cx - 2, x0 + 2, x0 + 9};
		const int ay[4] = {y0 + 2, y0 + 9, cy - 2, cy - 2};
		canvas.Arrow(ax[dir], ay[dir], 5, dir, yellow);
		return;
	}
	if (name.size() == 4 && (name[0] == 'l' || name[0] == 'r') && name[1] == 's')
	{
		canvas.Circle((float)cx, (float)cy, 7.5f, 0, dark);
		canvas.Circle((float)cx, (float)cy, 7.5f, 6.5f, light);
		canvas.Text(name[0] == 'l' ? "L" : "R", cx + 1, cy + 1, 1, light);
		const bool vertical = name[2] == 'y';
		const bool positive = name[3] == '+';
		// Screen y grows downwards: a positive vertical axis points down.
		const int dir = vertical ? (positive ? 1 : 0) : (positive ? 3 : 2);
		const int ax[4] = {cx - 1, cx - 1, x0 + 1, x0 + 12};
		const int ay[4] = {y0 + 1, y0 + 12, cy - 1, cy - 1};
		canvas.Arrow(ax[dir], ay[dir], 3, dir, yellow);
		return;
	}
	static const PadLabel labels[] = {
	    {"lsb", "LS", "L3", "L3", true},     {"rsb", "RS", "R3", "R3", true}, {"back", "BK", "SHARE", "SL", false},
	    {"start", "ST", "OPT", "ST", false}, {"lb", "LB", "L1", "L1", false}, {"rb", "RB", "R1", "R1", false},
	    {"lt", "LT", "L2", "L2", false},     {"rt", "RT", "R2", "R2", false}, {"touchpad", "", "PAD", "", false},
	    {"home", "", "PS", "", true},
	};
	const PadLabel* label = FindPadLabel(labels, name);
	if (label == nullptr)
		return;
	if (label->Round)
		canvas.Circle((float)cx, (float)cy, 7.5f, 0, dark);
	else
		canvas.FillRect(x0 + 1, y0 + 3, w - 2, PixelCell - 6, dark);
	canvas.Text(label->For(style), cx + 1, cy + 1, 1, light);
}

// The controller glyphs on the engine's controller grid (4 x 8 cells), here of 16 pixels: 64 x 128.
bool WritePixelControllerAtlas(const std::string& path, PadStyle style)
{
	Canvas canvas(4 * PixelCell, 8 * PixelCell);
	LayOutControllerGrid(style, [&](int c, int r, int wCells, const char* name)
	                     { DrawPixelButton(canvas, c, r, wCells, name, style); });
	return WriteDDS(path, canvas);
}

// The panel under the game's menu items, in the engine panel's layout (64 x 64, corners and edges in
// the outer quarter): a deep blue plate inside a two-step pixel border with square corners.
bool WriteTavrinUnderlay(const std::string& path)
{
	// 256 x 256, the size the underlay material states: a 64-unit frame drawn four pixels a unit.
	Canvas canvas(256, 256);
	canvas.FillRect(0, 0, 256, 256, Colour{232, 232, 248, 232});
	canvas.FillRect(8, 8, 240, 240, Colour{64, 80, 176, 224});
	canvas.FillRect(16, 16, 224, 224, Colour{12, 16, 48, 208});
	// Notched corners, as pixel-art frames draw them.
	for (int x : {0, 252})
		for (int y : {0, 252})
			canvas.FillRect(x, y, 4, 4, Clear);
	return WriteDDS(path, canvas);
}

// The menu font's modulation: full white at the top of a line, a warm grey at its foot. 4 x 64.
bool WriteFontOverlay(const std::string& path)
{
	Canvas canvas(4, 64);
	for (int y = 0; y < 64; ++y)
	{
		const uint8_t r = (uint8_t)(255 - y * 40 / 63);
		const uint8_t g = (uint8_t)(255 - y * 56 / 63);
		const uint8_t b = (uint8_t)(255 - y * 96 / 63);
		canvas.FillRect(0, y, 4, 1, Colour{r, g, b, 255});
	}
	return WriteDDS(path, canvas);
}

// The start-up picture: the game's name over a scanlined night-blue ground. 512 x 256, 24-bit.
bool WriteSplash(const std::string& path)
{
	Canvas canvas(512, 256);
	for (int y = 0; y < 256; ++y)
	{
		const uint8_t shade = (uint8_t)(y % 2 == 0 ? 24 : 16);
		canvas.FillRect(0, y, 512, 1, Colour{shade, shade, (uint8_t)(shade * 3), 255});
	}
	canvas.Text("TAVRIN", 256 + 5, 100 + 5, 10, Colour{8, 8, 24, 255});
	canvas.Text("TAVRIN", 256, 100, 10, Colour{248, 216, 120, 255});
	canvas.Text("VARNHOLT SELVANE", 256, 200, 2, Colour{200, 200, 220, 255});
	return WriteBMP(path, canvas, false);
}

// The CRT tuner's back plate: a 64 x 128 test card of colour bars over a grey step wedge, with a
// light frame, so every setting of the CRT look shows on it. Opaque, 24-bit.
bool WriteTunerBack(const std::string& path)
{
	Canvas canvas(64, 128);
	const Colour bars[8] = {{232, 232, 232, 255}, {232, 232, 40, 255}, {40, 232, 232, 255}, {40, 232, 40, 255},
	                        {232, 40, 232, 255},  {232, 40, 40, 255},  {40, 40, 232, 255},  {24, 24, 24, 255}};
	for (int k = 0; k < 8; ++k)
		canvas.FillRect(k * 8, 0, 8, 80, bars[k]);
	for (int k = 0; k < 8; ++k)
	{
		const uint8_t v = (uint8_t)(k * 255 / 7);
		canvas.FillRect(k * 8, 80, 8, 48, Colour{v, v, v, 255});
	}
	const Colour frame{248, 248, 248, 255};
	canvas.FillRect(0, 0, 64, 1, frame);
	canvas.FillRect(0, 127, 64, 1, frame);
	canvas.FillRect(0, 0, 1, 128, frame);
	canvas.FillRect(63, 0, 1, 128, frame);
	return WriteBMP(path, canvas, false);
}

// The CRT tuner's ball: a 16 x 16 white disc with a darker rim on a clear ground, 32-bit with alpha.
bool WriteTunerBall(const std::string& path)
{
	Canvas canvas(16, 16);
	canvas.Circle(8.0f, 8.0f, 7.5f, 0.0f, Colour{96, 96, 112, 255});
	canvas.Circle(8.0f, 8.0f, 6.0f, 0.0f, Colour{248, 248, 248, 255});
	return WriteBMP(path, canvas, true);
}

} // namespace

bool WriteGameContent(const std::string& folder)
{
	// The menu font: the pixel font at five times its size on 64-pixel cells, a 40-pixel line.
	const FontLayout menuFont{"Structia_40_1024", 1024, 512, 64, 5, 40, 2, false, 0};
	// The game font: a six-pixel line, each glyph six rows high, on 8-pixel cells.
	const FontLayout gameFont{"PressStart2P_6_Var", 128, 64, 8, 1, 6, 0, true, 0};
	// The public-test notice's font: three times the pixel font's size on 32-pixel cells, a 24-pixel line.
	const FontLayout noticeFont{"Calibri_24_1024", 1024, 128, 32, 3, 24, 1, false, 0};
	// The credits' regular and bold faces, a 36-pixel line each.
	const FontLayout creditsFont{"OpenSans_36_1024", 1024, 512, 64, 4, 36, 4, false, 0};
	const FontLayout creditsBoldFont{"OpenSansBold_36_1024", 1024, 512, 64, 4, 36, 4, false, 2};
	bool ok = WriteVariableFont(folder, menuFont);
	ok = WriteVariableFont(folder, gameFont) && ok;
	ok = WriteVariableFont(folder, noticeFont) && ok;
	ok = WriteVariableFont(folder, creditsFont) && ok;
	ok = WriteVariableFont(folder, creditsBoldFont) && ok;
	ok = WritePixelControllerAtlas(folder + "/xbox_pixel.dds", PadStyle::Xbox) && ok;
	ok = WritePixelControllerAtlas(folder + "/ps_pixel.dds", PadStyle::PlayStation) && ok;
	ok = WritePixelControllerAtlas(folder + "/gen_pixel.dds", PadStyle::Generic) && ok;
	ok = WriteTavrinUnderlay(folder + "/tavrin_underlay.dds") && ok;
	ok = WriteFontOverlay(folder + "/tavrin_font_overlay.dds") && ok;
	ok = WriteSplash(folder + "/splash.bmp") && ok;
	ok = WriteTunerBack(folder + "/crttuner_back.bmp") && ok;
	ok = WriteTunerBall(folder + "/crttuner_ball.bmp") && ok;
	return ok;
}
