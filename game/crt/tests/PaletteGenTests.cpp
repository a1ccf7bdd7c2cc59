// The NTSC palette and its colour cubes: the signal model's entries, the cube's layout and ties, the
// fade cubes, the look-up image from the shipped palette file and its hues against the model, damaged
// palette files read by the master palette's reader, and the two mended faults (no hue without scalars,
// luma above 1; unequal lists).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "crt/PaletteGen.h"
#include "presentation/NSubPalMgr.h"
#include "render/NImage.h"
#include "world/tests/GamePacks.h"

namespace
{

bool Same(const NColor8& a, const NColor8& b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

std::string Text(const NColor8& c)
{
	return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
	       std::to_string(c.a) + ")";
}

std::vector<NColor8> Palette(float tint, float i, float q)
{
	std::vector<NColor8> palette(256);
	PaletteGen::MakePalette(palette.data(), tint, i, q);
	return palette;
}

const float DefaultTint = 5.1831856f;

// A RIFF palette file's bytes: the header as the reader expects it, count entries given.
std::vector<unsigned char> PalFile(int16_t count, const std::vector<NColor8>& entries)
{
	std::vector<unsigned char> b;
	auto put32 = [&](uint32_t v)
	{
		for (int k = 0; k < 4; ++k)
			b.push_back((unsigned char)(v >> (8 * k)));
	};
	for (char c : std::string("RIFF"))
		b.push_back((unsigned char)c);
	put32(1044);
	for (char c : std::string("PAL data"))
		b.push_back((unsigned char)c);
	put32(1032);
	b.push_back(0x00);
	b.push_back(0x03);
	b.push_back((unsigned char)(count & 0xFF));
	b.push_back((unsigned char)((uint16_t)count >> 8));
	for (const NColor8& e : entries)
	{
		b.push_back(e.r);
		b.push_back(e.g);
		b.push_back(e.b);
		b.push_back(e.a);
	}
	return b;
}

NColor8 CubeAt(const std::vector<uint8_t>& rgb, int x, int y)
{
	const uint8_t* p = rgb.data() + ((size_t)y * PaletteGen::LUTWidth + x) * 3;
	return NColor8(p[0], p[1], p[2], 255);
}

// A colour's hue in degrees (0 red, 120 green, 240 blue).
float HueOf(const NColor8& c)
{
	return std::atan2(std::sqrt(3.0f) * (c.g - c.b), 2.0f * c.r - c.g - c.b) * 180.0f / 3.14159265f;
}

float HueDistance(float a, float b)
{
	const float d = std::fabs(std::fmod(a - b + 720.0f, 360.0f));
	return d > 180.0f ? 360.0f - d : d;
}

} // namespace

TEST(PaletteGen, TheSignalModelGivesTheEntriesOfItsRows)
{
	const std::vector<NColor8> palette = Palette(DefaultTint, 1.75f, 1.0f);
	const struct
	{
		int Entry;
		NColor8 Expected;
	} entries[] = {
	    {0, NColor8(101, 101, 101, 255)},  {16, NColor8(174, 174, 174, 255)}, {32, NColor8(255, 255, 255, 255)},
	    {48, NColor8(255, 255, 255, 255)}, {13, NColor8(0, 0, 0, 255)},       {29, NColor8(0, 0, 0, 255)},
	    {45, NColor8(78, 78, 78, 255)},    {61, NColor8(183, 183, 183, 255)}, {22, NColor8(227, 32, 0, 255)},
	    {25, NColor8(0, 148, 0, 255)},     {34, NColor8(153, 157, 255, 255)}, {255, NColor8(255, 0, 255, 255)},
	};
	for (const auto& e : entries)
		EXPECT_TRUE(Same(palette[e.Entry], e.Expected))
		    << "entry " << e.Entry << ": " << Text(palette[e.Entry]) << ", expected " << Text(e.Expected);
	for (int entry : {14, 15, 30, 31, 46, 47, 62, 63, 64, 100, 254})
		EXPECT_TRUE(Same(palette[entry], NColor8(0, 0, 0, 255))) << "entry " << entry << ": " << Text(palette[entry]);

	// The greys follow from the levels alone; a full turn of tint gives the same hues up to rounding.
	const std::vector<NColor8> other = Palette(1.0f, 0.5f, 3.0f);
	const std::vector<NColor8> turned = Palette(DefaultTint + 6.2831855f, 1.75f, 1.0f);
	for (int row = 0; row < 4; ++row)
	{
		EXPECT_TRUE(Same(other[16 * row], palette[16 * row])) << "row " << row;
		EXPECT_TRUE(Same(other[16 * row + 13], palette[16 * row + 13])) << "row " << row;
		for (int h = 1; h <= 12; ++h)
		{
			const NColor8 a = palette[16 * row + h], b = turned[16 * row + h];
			EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 3) << "entry " << 16 * row + h;
		}
	}
}

TEST(PaletteGen, FromYIQCases)
{
	const struct
	{
		const char* Name;
		float Y, I, Q;
		NColor8 Expected;
	} cases[] = {
	    {"negative luma", -0.2f, 0.5f, 0.5f, NColor8(0, 0, 0, 255)},
	    {"no luma, no chroma", 0.0f, 0.0f, 0.0f, NColor8(0, 0, 0, 255)},
	    {"full luma", 1.0f, 0.0f, 0.0f, NColor8(255, 255, 255, 255)},
	    // Mended: scalars of 0 make 0 / 0 hues; non-finite input has no colour.
	    {"NaN chroma", 0.5f, NAN, NAN, NColor8(0, 0, 0, 255)},
	    {"infinite luma", INFINITY, 0.0f, 0.0f, NColor8(0, 0, 0, 255)},
	    // Mended: luma above 1 used to loop for ever; one pass, then the clamp (green scaled below 0).
	    {"luma above 1 with chroma", 1.5f, 0.3f, 0.2f, NColor8(255, 0, 255, 255)},
	};
	for (const auto& c : cases)
		EXPECT_TRUE(Same(PaletteGen::FromYIQ(c.Y, c.I, c.Q), c.Expected))
		    << c.Name << ": " << Text(PaletteGen::FromYIQ(c.Y, c.I, c.Q));
	// Luma 0..1 keeps its one-pass result: a saturated hue still comes out bright and in range.
	const NColor8 hue = PaletteGen::FromYIQ(0.84f, 0.3f, 0.0f);
	EXPECT_EQ(hue.r, 255) << Text(hue);

	// Both scalars 0: every hue of every row is opaque black, the greys stay.
	const std::vector<NColor8> flat = Palette(DefaultTint, 0.0f, 0.0f);
	for (int row = 0; row < 4; ++row)
		for (int h = 1; h <= 12; ++h)
			EXPECT_TRUE(Same(flat[16 * row + h], NColor8(0, 0, 0, 255))) << "entry " << 16 * row + h;
	EXPECT_TRUE(Same(flat[0], NColor8(101, 101, 101, 255)));
}

TEST(PaletteGen, TheCubeTakesTheNearestEntryAndSettlesTiesByColumn)
{
	// Damaged and edge files, read by the master palette's reader.
	std::vector<NColor8> all(64, NColor8(0, 0, 0, 255));
	for (int e = 0; e < 64; ++e)
		all[e] = NColor8((uint8_t)(e * 4), (uint8_t)(255 - e * 4), (uint8_t)(e * 2), 255);
	// A tie: entries 1 (column 1, row 0) and 16 (column 0, row 1) are the same colour; column 0 wins.
	all[1] = NColor8(40, 40, 40, 255);
	all[16] = NColor8(40, 40, 40, 255);
	all[0] = NColor8(250, 250, 250, 255);
	const struct
	{
		const char* Name;
		std::vector<unsigned char> Bytes;
		int Read;
		int BlackCell; // the entry black (0, 0, 0) takes: the first black candidate by column, then row
	} files[] = {
	    {"whole", PalFile(64, all), 64, -1},
	    {"short: the count says 64, the file holds 10",
	     PalFile(64, std::vector<NColor8>(all.begin(), all.begin() + 10)), 10, 16},
	    {"negative count", PalFile(-3, all), 0, 0},
	    {"header only", PalFile(256, {}), 0, 0},
	    {"empty", {}, 0, 0},
	};
	std::vector<NColor8> palette(256);
	for (int e = 0; e < 256; ++e)
		palette[e] = NColor8((uint8_t)e, 0, 0, 255); // the index, readable in red
	for (const auto& f : files)
	{
		NColor8 entries[PaletteGen::FileEntries];
		EXPECT_EQ(NSubPalMgr::ReadPaletteEntries(f.Bytes.data(), (int)f.Bytes.size(), entries), f.Read) << f.Name;
		std::vector<uint8_t> rgb(PaletteGen::LUTBytes);
		PaletteGen::FillPaletteCube(rgb.data(), palette.data(), entries);
		if (f.Read == 64)
		{
			// The cell (8, 8, 8) is nearest to the tied grey: column 0 (entry 16) wins over column 1.
			EXPECT_EQ(CubeAt(rgb, 1 + 32 * 1, 1).r, 16) << f.Name;
			EXPECT_EQ(CubeAt(rgb, 1023, 31).r, 0) << f.Name << ": white is nearest entry 0";
		}
		else
		{
			// Entries not read stay opaque black, so they tie for black; the first candidate wins.
			EXPECT_EQ(CubeAt(rgb, 0, 0).r, f.BlackCell) << f.Name;
		}
	}
}

TEST(PaletteGen, FadeCubesMoveRowsDarkerAndTheShippedFileBuildsTheLookUp)
{
	gametest::AddGamePacks();
	NColor8 entries[PaletteGen::FileEntries];
	ASSERT_TRUE(PaletteGen::ReadReferencePalette(entries));
	std::vector<uint8_t> step0(PaletteGen::LUTBytes), step4(PaletteGen::LUTBytes);
	PaletteGen::FillFadeCube(step0.data(), 0, entries);
	PaletteGen::FillFadeCube(step4.data(), 4, entries);
	for (int x = 0; x < 1024; x += 37)
		for (int y = 0; y < 32; y += 5)
			EXPECT_TRUE(Same(CubeAt(step4, x, y), NColor8(entries[13].r, entries[13].g, entries[13].b, 255)))
			    << "step 4 is entry 13 everywhere, at (" << x << ", " << y << ")";
	EXPECT_TRUE(Same(CubeAt(step0, 1023, 31), NColor8(entries[32].r, entries[32].g, entries[32].b, 255)) ||
	            Same(CubeAt(step0, 1023, 31), NColor8(entries[48].r, entries[48].g, entries[48].b, 255)));

	NImage image;
	std::vector<NColor8> palette = Palette(DefaultTint, 1.75f, 1.0f);
	ASSERT_TRUE(PaletteGen::MakePaletteLUT(image, palette.data()));
	ASSERT_EQ(image.getWidth(), 1024);
	ASSERT_EQ(image.getHeight(), 32);
	// Every cell holds one of the 56 generated colours of columns 0..13.
	for (int x = 0; x < 1024; x += 13)
		for (int y = 0; y < 32; y += 3)
		{
			const NColor8 c = image.getPixel(x, y);
			bool found = false;
			for (int row = 0; row < 4 && !found; ++row)
				for (int column = 0; column < 14 && !found; ++column)
				{
					const NColor8& p = palette[16 * row + column];
					found = p.r == c.r && p.g == c.g && p.b == c.b;
				}
			EXPECT_TRUE(found) << "(" << x << ", " << y << ") " << Text(c);
		}
	ASSERT_TRUE(PaletteGen::MakeFadePaletteLUT(image, 4));
	EXPECT_TRUE(Same(image.getPixel(500, 20), NColor8(entries[13].r, entries[13].g, entries[13].b, 255)));
}

// The look-up keeps the index of the file entry nearest each colour and shows the generated colour of
// that index, so each hue cell of the shipped file must lie near the hue the signal model makes there,
// or the CRT look swaps the game's colours (blue bricks drawn olive, an orange tunic blue).
TEST(PaletteGen, TheShippedPalettesHuesFollowTheSignalModel)
{
	gametest::AddGamePacks();
	NColor8 entries[PaletteGen::FileEntries];
	ASSERT_TRUE(PaletteGen::ReadReferencePalette(entries));
	const std::vector<NColor8> palette = Palette(DefaultTint, 1.75f, 1.0f);
	for (int row = 0; row < 4; ++row)
		for (int column = 1; column <= 12; ++column)
		{
			const int e = 16 * row + column;
			EXPECT_LE(HueDistance(HueOf(entries[e]), HueOf(palette[e])), 40.0f)
			    << "entry " << e << ": file " << Text(entries[e]) << ", model " << Text(palette[e]);
		}
}

// The same for the greys of columns 0 and 13: taken from the darkest file entry to the lightest, the
// television's greys never get darker, or a dark backdrop snapped to a low-grey cell shows light grey.
TEST(PaletteGen, TheShippedPalettesGreysKeepTheSignalModelsOrder)
{
	gametest::AddGamePacks();
	NColor8 entries[PaletteGen::FileEntries];
	ASSERT_TRUE(PaletteGen::ReadReferencePalette(entries));
	const std::vector<NColor8> palette = Palette(DefaultTint, 1.75f, 1.0f);
	const auto luma = [](const NColor8& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
	std::vector<int> greys;
	for (int row = 0; row < 4; ++row)
		for (int column : {0, 13})
			greys.push_back(16 * row + column);
	std::sort(greys.begin(), greys.end(), [&](int a, int b) { return luma(entries[a]) < luma(entries[b]); });
	for (size_t k = 1; k < greys.size(); ++k)
	{
		const int darker = greys[k - 1], lighter = greys[k];
		EXPECT_LE(luma(palette[darker]), luma(palette[lighter]))
		    << "entry " << lighter << " " << Text(entries[lighter]) << " shows as " << Text(palette[lighter])
		    << ", darker than entry " << darker << " " << Text(entries[darker]) << " as " << Text(palette[darker]);
	}
}

TEST(PaletteGen, InterpolationReducesPairsAndStopsAtTheShorterList)
{
	NUtilVector<NVec3> points;
	NUtilVector<NVec4> values;
	points.push(NVec3(0.0f, 0.0f, 0.0f));
	points.push(NVec3(10.0f, 0.0f, 0.0f));
	values.push(NVec4(0.0f, 0.0f, 0.0f, 0.0f));
	values.push(NVec4(10.0f, 20.0f, 30.0f, 40.0f));
	PaletteGen::InterpolatePoints(points, values, NVec3(2.5f, 3.0f, 0.0f));
	ASSERT_EQ(points.Count, 1u);
	ASSERT_EQ(values.Count, 1u);
	EXPECT_NEAR(points.Data[0].x, 2.5f, 1e-5f);
	EXPECT_NEAR(values.Data[0].w, 10.0f, 1e-5f);

	// Mended: three points and two values used to read a third value past the list; now the pair is
	// reduced and the lone point left.
	NUtilVector<NVec3> three;
	NUtilVector<NVec4> two;
	for (float x : {0.0f, 4.0f, 8.0f})
		three.push(NVec3(x, 0.0f, 0.0f));
	two.push(NVec4(0.0f, 0.0f, 0.0f, 0.0f));
	two.push(NVec4(4.0f, 4.0f, 4.0f, 4.0f));
	PaletteGen::InterpolatePoints(three, two, NVec3(1.0f, 0.0f, 0.0f));
	EXPECT_EQ(two.Count, 1u);
	EXPECT_EQ(three.Count, 2u);
	EXPECT_NEAR(two.Data[0].x, 1.0f, 1e-5f);

	// A pair of equal points: no projection, the weight is the distance itself when it sums to 0.
	NUtilVector<NVec3> same;
	NUtilVector<NVec4> sameValues;
	same.push(NVec3(1.0f, 1.0f, 1.0f));
	same.push(NVec3(1.0f, 1.0f, 1.0f));
	sameValues.push(NVec4(2.0f, 2.0f, 2.0f, 2.0f));
	sameValues.push(NVec4(6.0f, 6.0f, 6.0f, 6.0f));
	PaletteGen::InterpolatePoints(same, sameValues, NVec3(1.0f, 1.0f, 1.0f));
	EXPECT_NEAR(sameValues.Data[0].x, 2.0f, 1e-5f);
	// Fewer than two entries: nothing changes.
	PaletteGen::InterpolatePoints(same, sameValues, NVec3(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(same.Count, 1u);
}
