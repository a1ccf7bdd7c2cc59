#pragma once

// The drawing helpers every generator of this tool shares: an RGBA canvas with simple shapes and
// pixel-font text, little-endian writing, and the uncompressed DDS writer.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PixelFont.h"

namespace contentgen
{

struct Colour
{
	uint8_t R = 0, G = 0, B = 0, A = 0;
};

constexpr Colour White{255, 255, 255, 255};
constexpr Colour Clear{0, 0, 0, 0};

// An RGBA picture, row 0 at the top.
class Canvas
{
public:
	Canvas(int width, int height) : Width(width), Height(height), Pixels((size_t)width * height) {}

	void Set(int x, int y, Colour c)
	{
		if (x >= 0 && y >= 0 && x < Width && y < Height)
			Pixels[(size_t)y * Width + x] = c;
	}
	Colour Get(int x, int y) const { return Pixels[(size_t)y * Width + x]; }

	void FillRect(int x0, int y0, int w, int h, Colour c)
	{
		for (int y = y0; y < y0 + h; ++y)
			for (int x = x0; x < x0 + w; ++x)
				Set(x, y, c);
	}
	// Filled disc (inner radius 0) or ring, centred on a pixel-corner position.
	void Circle(float cx, float cy, float outer, float inner, Colour c)
	{
		for (int y = (int)(cy - outer) - 1; y <= (int)(cy + outer) + 1; ++y)
			for (int x = (int)(cx - outer) - 1; x <= (int)(cx + outer) + 1; ++x)
			{
				const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
				const float d = std::sqrt(dx * dx + dy * dy);
				if (d <= outer && d >= inner)
					Set(x, y, c);
			}
	}
	// A rectangle with corners cut by radius r.
	void RoundRect(int x0, int y0, int w, int h, int r, Colour c)
	{
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < w; ++x)
			{
				const int cx = x < r ? r - x : (x >= w - r ? x - (w - r - 1) : 0);
				const int cy = y < r ? r - y : (y >= h - r ? y - (h - r - 1) : 0);
				if (cx * cx + cy * cy <= r * r)
					Set(x0 + x, y0 + y, c);
			}
	}
	// A filled triangle pointing in a direction (0 up, 1 down, 2 left, 3 right) inside a box.
	void Arrow(int x0, int y0, int size, int direction, Colour c)
	{
		for (int i = 0; i < size; ++i)
			for (int j = 0; j < size; ++j)
			{
				const int half = size / 2;
				int along = 0, across = 0;
				switch (direction)
				{
				case 0:
					along = j;
					across = i - half;
					break;
				case 1:
					along = size - 1 - j;
					across = i - half;
					break;
				case 2:
					along = i;
					across = j - half;
					break;
				default:
					along = size - 1 - i;
					across = j - half;
					break;
				}
				if (std::abs(across) * 2 <= along)
					Set(x0 + i, y0 + j, c);
			}
	}
	// Text in the pixel font at a scale, its box centred on (cx, cy).
	void Text(const char* text, int cx, int cy, int scale, Colour c)
	{
		const int n = (int)strlen(text);
		const int w = (n * (pixelfont::GlyphWidth + 1) - 1) * scale;
		const int h = pixelfont::GlyphHeight * scale;
		int x = cx - w / 2;
		const int y = cy - h / 2;
		for (int k = 0; k < n; ++k, x += (pixelfont::GlyphWidth + 1) * scale)
		{
			const uint8_t* rows = pixelfont::Rows((unsigned char)text[k]);
			for (int r = 0; r < pixelfont::GlyphHeight; ++r)
				for (int col = 0; col < pixelfont::GlyphWidth; ++col)
					if (rows[r] & (0x10 >> col))
						FillRect(x + col * scale, y + r * scale, scale, scale, c);
		}
	}

	int Width, Height;
	std::vector<Colour> Pixels;
};

// One picture of a sheet: drawing clipped to its rectangle, coordinates from its top-left corner.
class Sprite
{
public:
	Sprite(Canvas& sheet, int x0, int y0, int w, int h) : Sheet(sheet), X0(x0), Y0(y0), W(w), H(h) {}

	void Dot(int x, int y, Colour c)
	{
		if (x >= 0 && y >= 0 && x < W && y < H)
			Sheet.Set(X0 + x, Y0 + y, c);
	}
	void Rect(int x, int y, int w, int h, Colour c)
	{
		for (int j = y; j < y + h; ++j)
			for (int i = x; i < x + w; ++i)
				Dot(i, j, c);
	}
	void Disc(float cx, float cy, float r, Colour c)
	{
		for (int y = 0; y < H; ++y)
			for (int x = 0; x < W; ++x)
			{
				const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
				if (dx * dx + dy * dy <= r * r)
					Dot(x, y, c);
			}
	}
	// Fills every clear pixel beside a drawn one (left, right, above or below) with c: the dark edge
	// that keeps a figure readable on any backdrop. Shapes leave the picture's border for it.
	void Outline(Colour c)
	{
		std::vector<int> edge;
		for (int y = 0; y < H; ++y)
			for (int x = 0; x < W; ++x)
				if (!Drawn(x, y) && (Drawn(x - 1, y) || Drawn(x + 1, y) || Drawn(x, y - 1) || Drawn(x, y + 1)))
					edge.push_back(y * W + x);
		for (const int at : edge)
			Dot(at % W, at / W, c);
	}

private:
	bool Drawn(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H && Sheet.Get(X0 + x, Y0 + y).A != 0; }

	Canvas& Sheet;
	int X0, Y0, W, H;
};

inline void Put32(std::string& out, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		out.push_back((char)((v >> (8 * i)) & 0xFF));
}

inline void PutFloat(std::string& out, float v)
{
	uint32_t bits = 0;
	memcpy(&bits, &v, 4);
	Put32(out, bits);
}

inline void Put16(std::string& out, uint16_t v)
{
	out.push_back((char)(v & 0xFF));
	out.push_back((char)(v >> 8));
}

inline bool WriteFile(const std::string& path, const std::string& bytes)
{
	FILE* f = fopen(path.c_str(), "wb");
	if (!f)
	{
		fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
		return false;
	}
	const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
	return fclose(f) == 0 && ok;
}

// An uncompressed 32-bit DDS (blue, green, red, alpha bytes), one level, top row first.
inline bool WriteDDS(const std::string& path, const Canvas& canvas)
{
	std::string d = "DDS ";
	Put32(d, 124);
	Put32(d, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000); // caps, height, width, pitch, pixel format
	Put32(d, (uint32_t)canvas.Height);
	Put32(d, (uint32_t)canvas.Width);
	Put32(d, (uint32_t)canvas.Width * 4);
	Put32(d, 0);
	Put32(d, 1);
	for (int i = 0; i < 11; ++i)
		Put32(d, 0);
	Put32(d, 32);
	Put32(d, 0x41); // RGB with alpha
	Put32(d, 0);
	Put32(d, 32);
	Put32(d, 0x00FF0000);
	Put32(d, 0x0000FF00);
	Put32(d, 0x000000FF);
	Put32(d, 0xFF000000);
	Put32(d, 0x1000); // texture
	for (int i = 0; i < 4; ++i)
		Put32(d, 0);
	for (const Colour& c : canvas.Pixels)
	{
		d.push_back((char)c.B);
		d.push_back((char)c.G);
		d.push_back((char)c.R);
		d.push_back((char)c.A);
	}
	return WriteFile(path, d);
}

// An uncompressed 24-bit BMP (blue, green, red bytes, rows bottom-up, each padded to 4 bytes), the
// canvas's alpha dropped; or, with alpha, a 32-bit one (blue, green, red, alpha).
inline bool WriteBMP(const std::string& path, const Canvas& canvas, bool alpha)
{
	const uint32_t bytes = alpha ? 4u : 3u;
	const uint32_t stride = ((uint32_t)canvas.Width * bytes + 3) & ~3u;
	const uint32_t pixelBytes = stride * (uint32_t)canvas.Height;
	std::string b = "BM";
	Put32(b, 54 + pixelBytes);
	Put32(b, 0);
	Put32(b, 54);
	Put32(b, 40);
	Put32(b, (uint32_t)canvas.Width);
	Put32(b, (uint32_t)canvas.Height);
	b.push_back(1); // planes
	b.push_back(0);
	b.push_back((char)(bytes * 8)); // bits per pixel
	b.push_back(0);
	Put32(b, 0); // uncompressed
	Put32(b, pixelBytes);
	Put32(b, 2835);
	Put32(b, 2835);
	Put32(b, 0);
	Put32(b, 0);
	for (int y = canvas.Height - 1; y >= 0; --y)
	{
		for (int x = 0; x < canvas.Width; ++x)
		{
			const Colour c = canvas.Get(x, y);
			b.push_back((char)c.B);
			b.push_back((char)c.G);
			b.push_back((char)c.R);
			if (alpha)
				b.push_back((char)c.A);
		}
		for (uint32_t pad = (uint32_t)canvas.Width * bytes; pad < stride; ++pad)
			b.push_back(0);
	}
	return WriteFile(path, b);
}

// A 16-bit mono PCM WAV file at rate samples a second; samples holds the little-endian samples.
inline bool WriteWAV(const std::string& path, uint32_t rate, const std::string& samples)
{
	std::string d = "RIFF";
	Put32(d, (uint32_t)(36 + samples.size()));
	d += "WAVEfmt ";
	Put32(d, 16);
	Put16(d, 1); // PCM
	Put16(d, 1); // mono
	Put32(d, rate);
	Put32(d, rate * 2);
	Put16(d, 2);
	Put16(d, 16);
	d += "data";
	Put32(d, (uint32_t)samples.size());
	d += samples;
	return WriteFile(path, d);
}

// The styles of the controller glyph atlases.
enum class PadStyle
{
	Xbox,
	PlayStation,
	Generic
};

// The text a labelled controller button shows in each style; Round ones sit on a disc.
struct PadLabel
{
	const char* Name;
	const char* Xbox;
	const char* PlayStation;
	const char* Generic;
	bool Round;

	const char* For(PadStyle style) const
	{
		return style == PadStyle::Xbox ? Xbox : style == PadStyle::PlayStation ? PlayStation : Generic;
	}
};

// The entry of labels named name, or null.
template <size_t N> const PadLabel* FindPadLabel(const PadLabel (&labels)[N], const std::string& name)
{
	for (const PadLabel& label : labels)
	{
		if (name == label.Name)
			return &label;
	}
	return nullptr;
}

// Calls draw(column, row, widthInCells, name) for every picture of the engine's controller grid
// (4 x 8 cells) in the order and places of style's layout.
template <class Draw> void LayOutControllerGrid(PadStyle style, Draw draw)
{
	static const char* grid[4][4] = {
	    {"a", "b", "x", "y"},
	    {"dp_up", "dp_down", "dp_left", "dp_right"},
	    {"lsy-", "lsy+", "lsx-", "lsx+"},
	    {"rsy-", "rsy+", "rsx-", "rsx+"},
	};
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			draw(c, r, 1, grid[r][c]);
	if (style == PadStyle::PlayStation)
	{
		draw(0, 4, 1, "lsb");
		draw(1, 4, 1, "rsb");
		draw(0, 5, 1, "lb");
		draw(1, 5, 1, "rb");
		draw(2, 5, 1, "lt");
		draw(3, 5, 1, "rt");
		draw(0, 6, 2, "touchpad");
		draw(2, 6, 1, "home");
		draw(0, 7, 2, "back");
		draw(2, 7, 2, "start");
	}
	else
	{
		const char* row4[4] = {"lsb", "rsb", "back", "start"};
		const char* row5[4] = {"lb", "rb", "lt", "rt"};
		for (int c = 0; c < 4; ++c)
		{
			draw(c, 4, 1, row4[c]);
			draw(c, 5, 1, row5[c]);
		}
	}
}

} // namespace contentgen
