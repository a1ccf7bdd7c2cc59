// The zero-content campaign's tile sheet and sub-palette atlas. Sheet pixels are palette indices:
// 0, 16 and 32 are the sub-palette channels a tile is coloured through, 13 the mask left empty.
#include "CampaignContent.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "ContentCanvas.h"
#include "EndingContent.h"
#include "IntroContent.h"

namespace
{

using contentgen::Put32;
using contentgen::WriteFile;

constexpr uint8_t ChanR = 0;
constexpr uint8_t ChanG = 16;
constexpr uint8_t ChanB = 32;
constexpr uint8_t Mask = 13;

constexpr int SheetColumns = 16;
constexpr int SheetRows = 4;
constexpr int Cell = 8;

// 256 entries of red, green, blue, alpha from a RIFF "PAL " file; false when it is not one.
bool ReadPalette(const std::string& path, uint8_t entries[256][4])
{
	FILE* f = fopen(path.c_str(), "rb");
	if (!f)
	{
		fprintf(stderr, "contentgen: cannot read %s\n", path.c_str());
		return false;
	}
	uint8_t header[24];
	bool ok = fread(header, 1, sizeof(header), f) == sizeof(header) && fread(entries, 4, 256, f) == 256;
	fclose(f);
	ok = ok && header[0] == 'R' && header[8] == 'P' && header[22] == 0x00 && header[23] == 0x01;
	if (!ok)
		fprintf(stderr, "contentgen: %s is not a 256-entry palette\n", path.c_str());
	return ok;
}

void PutHeader(std::string& b, uint32_t width, uint32_t height, uint16_t bits, uint32_t paletteEntries,
               uint32_t pixelBytes)
{
	const uint32_t offset = 54 + paletteEntries * 4;
	b = "BM";
	Put32(b, offset + pixelBytes);
	Put32(b, 0);
	Put32(b, offset);
	Put32(b, 40);
	Put32(b, width);
	Put32(b, height); // bottom-up rows
	b.push_back(1);   // planes
	b.push_back(0);
	b.push_back(static_cast<char>(bits & 0xFF));
	b.push_back(static_cast<char>(bits >> 8));
	Put32(b, 0); // uncompressed
	Put32(b, pixelBytes);
	Put32(b, 2835);
	Put32(b, 2835);
	Put32(b, paletteEntries);
	Put32(b, 0);
}

// One 8 x 8 cell of the sheet, drawn by a rule of its own.
using CellRule = uint8_t (*)(int x, int y, int frame);

uint8_t Brick(int x, int y, int)
{
	const bool mortar = y % 4 == 3 || (x + (y / 4 % 2) * 4) % 8 == 7;
	return mortar ? ChanR : ChanG;
}
uint8_t Ledge(int x, int y, int)
{
	return y == 0 ? ChanB : (y < 3 && x % 4 != 3 ? ChanG : Mask);
}
uint8_t Ladder(int x, int y, int)
{
	return x == 1 || x == 6 ? ChanG : (y % 4 == 1 && x > 1 && x < 6 ? ChanB : Mask);
}
uint8_t Water(int x, int y, int frame)
{
	return y == 0 && (x + frame * 4) % 8 < 4 ? ChanB : ChanG;
}
uint8_t Ice(int x, int y, int)
{
	return x == y || x == y + 4 ? ChanB : ChanG;
}
uint8_t Soft(int x, int y, int)
{
	return x == 0 || y == 0 || x == y || x == 7 - y ? ChanR : ChanG;
}
uint8_t Hard(int x, int y, int)
{
	return x == 0 || y == 0 || x == 7 || y == 7 ? ChanB : ChanR;
}
uint8_t Crumble(int x, int y, int)
{
	return (x * 3 + y * 5) % 7 == 0 ? ChanR : ChanG;
}
// A lever on its base, its stick to the left (frame 0) or to the right (frame 1).
uint8_t Lever(int x, int y, int frame)
{
	if (y >= 5)
		return ChanR;
	const int stick = frame == 0 ? 3 - (4 - y) / 2 : 4 + (4 - y) / 2;
	return x == stick ? ChanB : Mask;
}
uint8_t Backdrop(int x, int y, int)
{
	return (x + y) % 4 == 0 ? ChanG : ChanR;
}
uint8_t Spikes(int x, int y, int)
{
	return y >= 7 - (x % 4 < 2 ? x % 4 : 3 - x % 4) * 3 ? ChanB : Mask;
}
// Toxic water: a ragged surface and bubbles rising through it.
uint8_t Toxic(int x, int y, int)
{
	if (y == 0)
		return x % 3 == 0 ? ChanB : ChanR;
	return (x == 2 && y == 3) || (x == 5 && y == 5) || (x == 6 && y == 2) ? ChanB : ChanR;
}

struct SheetCell
{
	int Column;
	CellRule Rule;
	int Frame;
};

// Row 0 of the sheet; the collision file content/game/world/XP_Tiles.collision.txt gives each its type.
const SheetCell Cells[] = {
    {0, Brick, 0}, {1, Ledge, 0},   {2, Ladder, 0}, {3, Water, 0},  {4, Water, 1},     {5, Ice, 0},     {6, Soft, 0},
    {7, Hard, 0},  {8, Crumble, 0}, {9, Lever, 0},  {10, Lever, 1}, {11, Backdrop, 0}, {12, Spikes, 0}, {13, Toxic, 0},
};

bool WriteTileSheet(const std::string& path, const uint8_t palette[256][4])
{
	const uint32_t width = SheetColumns * Cell;
	const uint32_t height = SheetRows * Cell;
	std::vector<uint8_t> pixels(width * height, Mask);
	for (const SheetCell& cell : Cells)
		for (int y = 0; y < Cell; ++y)
			for (int x = 0; x < Cell; ++x)
				pixels[y * width + cell.Column * Cell + x] = cell.Rule(x, y, cell.Frame);
	std::string b;
	PutHeader(b, width, height, 8, 256, width * height);
	for (int i = 0; i < 256; ++i)
	{
		b.push_back(static_cast<char>(palette[i][2]));
		b.push_back(static_cast<char>(palette[i][1]));
		b.push_back(static_cast<char>(palette[i][0]));
		b.push_back(0);
	}
	// Width 128 needs no row padding.
	for (int y = static_cast<int>(height) - 1; y >= 0; --y)
		b.append(reinterpret_cast<const char*>(&pixels[y * width]), width);
	return WriteFile(path, b);
}

// The placeholder marker: a cell the dressing must replace, drawn as a bold cross on a full field so
// a placeholder left in a dressed room is easy to see.
uint8_t Marker(int x, int y, int)
{
	return x == y || x == 7 - y ? ChanR : ChanB;
}
// Background of the biome sets: a sparse dotted wall.
uint8_t Dotted(int x, int y, int frame)
{
	return (x + y * 3 + frame) % 6 == 0 ? ChanR : ChanG;
}
// Canopy leaves, clouds and the boss edge's bars.
uint8_t Leaves(int x, int y, int frame)
{
	return (x * 5 + y * 3 + frame) % 4 == 0 ? ChanB : ((x + y + frame) % 3 == 0 ? ChanR : ChanG);
}
uint8_t Cloud(int x, int y, int frame)
{
	const int dx = x - 4, dy = y - 4 + frame % 2;
	return dx * dx + dy * dy < 10 ? ChanB : ChanG;
}
uint8_t Bars(int x, int, int)
{
	return x % 4 < 2 ? ChanR : ChanB;
}

struct PlacedCell
{
	int Column;
	int Row;
	CellRule Rule;
	int Frame;
};

// A sheet of columns x rows cells (an 8-bit indexed bitmap, rows bottom-up, each row padded to four
// bytes); cells not listed are the mask.
bool WriteSheet(const std::string& path, const uint8_t palette[256][4], int columns, int rows,
                const std::vector<PlacedCell>& cells)
{
	const uint32_t width = static_cast<uint32_t>(columns * Cell);
	const uint32_t height = static_cast<uint32_t>(rows * Cell);
	const uint32_t stride = (width + 3) / 4 * 4;
	std::vector<uint8_t> pixels(stride * height, Mask);
	for (const PlacedCell& cell : cells)
		for (int y = 0; y < Cell; ++y)
			for (int x = 0; x < Cell; ++x)
				pixels[(cell.Row * Cell + y) * stride + cell.Column * Cell + x] = cell.Rule(x, y, cell.Frame);
	std::string b;
	PutHeader(b, width, height, 8, 256, stride * height);
	for (int i = 0; i < 256; ++i)
	{
		b.push_back(static_cast<char>(palette[i][2]));
		b.push_back(static_cast<char>(palette[i][1]));
		b.push_back(static_cast<char>(palette[i][0]));
		b.push_back(0);
	}
	for (int y = static_cast<int>(height) - 1; y >= 0; --y)
		b.append(reinterpret_cast<const char*>(&pixels[y * stride]), stride);
	return WriteFile(path, b);
}

// The tile sets of the generated levels (their collision and customs files are in content/game/world):
// the biome sets hold every cell the dressing writes and the placeholders (column 15, the marker);
// the canopy, sky, quantum and boss-edge sets; a spare set for the unused indices.
bool WriteTileSets(const std::string& folder, const uint8_t palette[256][4])
{
	std::vector<PlacedCell> city;
	for (int v : {6, 8, 13})
		for (int u = 0; u <= 2; ++u)
			city.push_back({u, v, Brick, u});
	for (int u : {0, 2, 5, 6, 7})
		city.push_back({u, 14, Dotted, u});
	city.push_back({15, 15, Dotted, 0});
	city.push_back({14, 0, Ice, 0});
	for (int v = 0; v <= 2; ++v)
		city.push_back({15, v, Marker, 0});
	std::vector<PlacedCell> wild;
	for (int v = 1; v <= 10; ++v)
		for (int u = 1; u <= 6; ++u)
			wild.push_back({u, v, v == 1 ? Leaves : Brick, u + v});
	wild.push_back({14, 0, Ice, 0});
	for (int v = 0; v <= 1; ++v)
		wild.push_back({15, v, Marker, 0});
	std::vector<PlacedCell> canopy;
	for (int v = 0; v <= 1; ++v)
		for (int u = 0; u <= 3; ++u)
			canopy.push_back({u, v, Leaves, u + v});
	std::vector<PlacedCell> sky;
	for (int v = 0; v <= 3; ++v)
		for (int u = 0; u <= 4; ++u)
			sky.push_back({u, v, v == 0 && u == 0 ? Backdrop : Cloud, u + v});
	const std::vector<PlacedCell> quantum = {{0, 0, Dotted, 1}, {1, 0, Brick, 0}};
	const std::vector<PlacedCell> boss = {{0, 2, Bars, 0}, {1, 2, Bars, 0},   {0, 3, Bars, 0},
	                                      {1, 3, Bars, 0}, {2, 3, Spikes, 0}, {3, 3, Spikes, 0}};
	const std::vector<PlacedCell> spare = {{0, 0, Brick, 0}};
	bool ok = WriteSheet(folder + "/XP_CityTiles.bmp", palette, 16, 16, city);
	ok = WriteSheet(folder + "/XP_WildTiles.bmp", palette, 16, 16, wild) && ok;
	ok = WriteSheet(folder + "/XP_Canopy.bmp", palette, 4, 2, canopy) && ok;
	ok = WriteSheet(folder + "/XP_Sky.bmp", palette, 5, 4, sky) && ok;
	ok = WriteSheet(folder + "/XP_Quantum.bmp", palette, 4, 1, quantum) && ok;
	ok = WriteSheet(folder + "/XP_BossEdge.bmp", palette, 4, 4, boss) && ok;
	ok = WriteSheet(folder + "/XP_Spare.bmp", palette, 1, 1, spare) && ok;
	return ok;
}

// The sub-palettes in the order of XP_Subpalettes.xml, one row each: the master-palette entries that
// the red, green and blue channels become, 0xRC for row R and column C (columns in the hue order of
// content/engine/palette/master_palette.txt).
const uint8_t SubPalettes[][3] = {
    {0x16, 0x26, 0x30}, // Town: warm browns
    {0x01, 0x21, 0x31}, // Water: blues
    {0x0C, 0x2C, 0x3C}, // Ice: pale cyan
    {0x02, 0x22, 0x32}, // Blue
    {0x06, 0x26, 0x36}, // Red
    {0x07, 0x27, 0x37}, // Orange
    {0x00, 0x20, 0x30}, // Dying Boss 1
    {0x04, 0x24, 0x34}, // Dying Boss 2
    {0x0A, 0x2A, 0x3A}, // Dying Boss 3
    {0x09, 0x29, 0x39}, // Vireo
};

// The master-palette rows of the hue ramps' three channels: "Deep", "Dusk", "Bright", "Dim", "Pale".
const uint8_t HueRamps[5][3] = {{0, 1, 3}, {0, 2, 3}, {1, 2, 3}, {0, 1, 2}, {2, 3, 3}};

bool WriteSubPaletteAtlas(const std::string& path, const uint8_t palette[256][4])
{
	const uint32_t side = 16;
	const uint32_t stride = side * 3;
	std::vector<uint8_t> rgb(side * side * 3, 0);
	for (size_t row = 0; row < sizeof(SubPalettes) / sizeof(SubPalettes[0]); ++row)
		for (int channel = 0; channel < 3; ++channel)
		{
			const uint8_t* colour = palette[SubPalettes[row][channel]];
			uint8_t* pixel = &rgb[(row * side + channel) * 3];
			pixel[0] = colour[0];
			pixel[1] = colour[1];
			pixel[2] = colour[2];
		}
	// The 52 hue ramps of the generated levels, in the order of XP_Subpalettes.xml: ramp j takes hue column
	// 1 + j % 12 in the shades of HueRamps[j / 12], at (3 + (j % 4) * 3, j / 4).
	for (uint32_t j = 0; j < 52; ++j)
		for (int channel = 0; channel < 3; ++channel)
		{
			const uint8_t entry = static_cast<uint8_t>(HueRamps[j / 12][channel] * 16 + 1 + j % 12);
			const uint8_t* colour = palette[entry];
			uint8_t* pixel = &rgb[((j / 4) * side + 3 + (j % 4) * 3 + channel) * 3];
			pixel[0] = colour[0];
			pixel[1] = colour[1];
			pixel[2] = colour[2];
		}
	std::string b;
	PutHeader(b, side, side, 24, 0, stride * side);
	for (int y = static_cast<int>(side) - 1; y >= 0; --y)
		for (uint32_t x = 0; x < side; ++x)
		{
			const uint8_t* pixel = &rgb[(y * side + x) * 3];
			b.push_back(static_cast<char>(pixel[2]));
			b.push_back(static_cast<char>(pixel[1]));
			b.push_back(static_cast<char>(pixel[0]));
		}
	return WriteFile(path, b);
}

} // namespace

bool WriteCampaignContent(const std::string& folder, const std::string& palettePath)
{
	uint8_t palette[256][4];
	if (!ReadPalette(palettePath, palette))
		return false;
	bool ok = WriteTileSheet(folder + "/XP_Tiles.bmp", palette);
	ok = WriteSubPaletteAtlas(folder + "/XP_Subpalettes.bmp", palette) && ok;
	ok = WriteTileSets(folder, palette) && ok;
	ok = WriteEndingPages(folder, palette) && ok;
	ok = WriteIntroPages(folder, palette) && ok;
	return ok;
}
